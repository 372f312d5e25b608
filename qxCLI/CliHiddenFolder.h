#ifndef QXCLI_CLIHIDDENFOLDER_H
#define QXCLI_CLIHIDDENFOLDER_H

#include <cstddef>
#include <functional>
#include <string>

// The hidden folders that sets make in an output folder, ".qxCLI-" and 16 hex digits:
// a set writes its files there before it renames them into place, sets aside there
// what stood at their names, and keeps there the record of the names it touches. No
// output's name begins with a dot, so that a hidden folder never takes an output's
// place.
//
// A set holds an exclusive advisory lock (flock) on its hidden folder for as long as
// its run lives, and the lock goes with the process however it ends. Whoever else opens
// a hidden folder takes a shared lock, which it gets unless the folder's run is alive:
// a hidden folder whose shared lock can be taken is one of a run that has ended,
// killed, or with an entry it could not put back, and one whose run is alive is never
// touched. Shared locks go together, so that a run that only looks at the output
// folder (checking its command line, without the folder's lock) never makes a hidden
// folder look alive to another, nor to the set that takes away what it names.
//
// A set makes its folder under an unborn name, ".qxCLI-making-" and 16 hex digits,
// which no reader opens, takes its lock there, and only then gives it its name: a
// reader never holds a live run's folder before the run does, so no reader can hold a
// set up. A run killed in between leaves an empty unborn folder, which the next set
// in place removes.
class CliHiddenFolder {
public:
    CliHiddenFolder() = delete;

    // The record of a set's names, one to a line, and the ends of the names of its
    // new files and of what it set aside, after their place in the set.
    static constexpr char kRecordName[] = "names";
    static constexpr char kNewSuffix[] = ".new";
    static constexpr char kOldSuffix[] = ".old";

    // A call of the system that failed in a folder that takes files, and its error.
    struct FailedCall {
        const char* call = nullptr; // null when none did
        int error = 0;
    };

    static bool IsOne(const std::string& name);
    static bool IsUnborn(const std::string& name);
    static std::string StagedName(size_t index, const char* suffix);

    // Makes a hidden folder afresh in the open folder, never taking over a name that
    // exists, a link among them, and holds its lock; the descriptor open on it, and
    // its name, or -1 when none can be made, with the rename that failed, if one did. It
    // waits for nobody: an unborn folder that someone else opened and locked first is
    // given up for another.
    static int Make(int folder, std::string& name, FailedCall& failed);
    // Opens the hidden folder of that name in the open folder, not following a link,
    // when its run has ended, holding a shared lock until the descriptor is closed; -1
    // otherwise.
    static int OpenEnded(int folder, const std::string& name);
    // Calls `visit` with each entry of the open hidden folder that a set made there (a
    // staged file, a file or link it set aside, its record) and that removing the
    // folder takes away, as long as it answers true: a regular file or a link.
    static void ForEachOwn(int hidden, const std::function<bool(const std::string& name, bool isLink)>& visit);
    // Takes away the unborn folder of that name of a run that has ended, when nothing
    // stands in it.
    static void RemoveUnborn(int folder, const std::string& name);
    // Takes away the hidden folder of that name, of an ended run, open at `hidden`:
    // each entry ForEachOwn names, then the folder, unless something else is left in it
    // (a folder, or anything a set does not make), which stays with it.
    static void Remove(int folder, const std::string& name, int hidden);
};

#endif
