#ifndef QXCLI_CLIOUTPUTSET_H
#define QXCLI_CLIOUTPUTSET_H

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "qxCLI/CliEarlierSet.h"
#include "qxCLI/CliHiddenFolder.h"
#include "qxCLI/CliOutputFile.h"

// The files one run writes into its output folder, written whole or not at all.
//
// Each file is first written under a name of a hidden folder of the set's own, made
// inside the output folder, and only once all of them are written are they renamed
// into place, one after the other. An output name is never opened: whatever stands
// there (an earlier run's file, a read-only one, a link planted to redirect the
// write, dangling or not) is renamed aside into the hidden folder, and removed
// once every file is in place. A link is thus replaced, never followed, and a file
// with further hard links keeps its contents under them. An entry that is no file
// or link (a folder, a fifo) is not replaced, and fails the set.
//
// One set at a time is put into a folder: a set holds an advisory lock on the output
// folder itself (so that no further entry appears in it) from before its first file
// is written until its last is in place or every step is undone, and a set that
// finds the folder locked waits for it. Two runs into one folder thus place their
// sets one after the other, each whole, whichever comes second replacing the first.
// The lock goes with the process, however it ends. Once it holds the lock, the set
// makes sure that the folder's path still names the folder it locked: one renamed,
// or replaced by a link, while the set waited takes no files, since the run would
// name them where they are not.
//
// The file added last marks the set (a compile's summary, which names the others):
// what stands at its name is set aside before any other name is touched, and it is
// put in place after all of them, so that wherever a marker stands, every file of
// its set stands with it. A run killed in between leaves no marker, and the hidden
// folder. When any step fails, the files already renamed go and the entries set
// aside come back, the earlier marker last, so the output folder holds what it held
// before; the hidden folder is removed, unless it keeps an entry that could not come
// back.
//
// A set may also take names of an earlier set away (files the new one does not
// write): what stands there is set aside with the earlier marker, before the new
// marker is put in place, and comes back with it when a step fails. Before it touches
// the folder, the set writes the names of every entry into its hidden folder, and
// removes that record with the folder once it is done: a hidden folder left by a
// killed run thus tells the next set which names that run may have left in the
// output folder, whatever stood at the marker's name then (CliEarlierSet). A set
// that read what the earlier sets say removes, once it is in place, the hidden
// folders of ended runs whose records it took over (CliHiddenFolder holds the lock of
// a live run's folder, which is never touched).
class CliOutputSet {
public:
    // Ends a failure's first line when the output folder holds what it held before.
    static constexpr char kNothingWritten[] = "，未写出任何文件";

    // Told the output folder's path when the set has to wait for another's.
    using WaitNotice = CliOutputFile::WaitNotice;

    // Whether the file at the path is also a file of the output folder, or of a hidden
    // folder a set made there, under another name than the path's own: writing into
    // the path would write into that file. Links are not followed.
    static bool HoldsAnotherName(const std::string& folder, const std::string& path);

    // The output folder is taken as given: a link named there is followed. The set
    // locks it, waiting as long as another set holds it.
    explicit CliOutputSet(const std::string& folder, WaitNotice waiting = nullptr);
    CliOutputSet(const CliOutputSet&) = delete;
    CliOutputSet& operator=(const CliOutputSet&) = delete;
    ~CliOutputSet();

    // Writes the bytes under a name of the hidden folder, to be renamed to `name`. A
    // file that cannot be written fails the set: nothing later is taken, and the
    // commit fails.
    void Add(const std::string& name, const char* data, size_t size);
    // Takes what stands at the name, a name no file of the set has, away with the
    // set: a file or a link goes, anything else stays. Called after every Add.
    void Remove(const std::string& name);
    // What the earlier sets in the output folder say, read once: the summary in place
    // and the records of ended runs. Once this set is in place, which takes over what
    // they say, the hidden folders it took over are removed.
    const CliEarlierSet& Earlier(const CliEarlierSet::Reading& reading);
    // Renames every file into place, the marker last; false, after undoing what it
    // did, when one cannot be. Either way the set is then done, and the folder free.
    bool Commit();

    // After a failure, what to tell the user: the file at fault (or the folder that
    // took no files), then each name that could not get back what it held.
    std::vector<std::string> Failure() const;

private:
    struct Entry {
        std::string name;
        bool removed = false;  // no new file takes the name
        bool setAside = false; // what stood at the name is in the hidden folder
        bool placed = false;   // the new file stands at the name
    };

    // What the output folder did when it took no files.
    enum class FolderFault { Unwritable, Unlockable, Moved };

    bool Lock(WaitNotice waiting);
    bool StillNamed();
    bool MakeStaging();
    bool Record();
    bool Fail(const std::string& name, mode_t kind, bool removal = false);
    // Moves what stands at the entry's name into the hidden folder.
    bool SetAside(size_t index);
    bool Place(size_t index);
    void Undo();
    void Restore(size_t index);
    void Clean();
    void Finish();
    std::string InFolder(const std::string& name) const;
    std::string FailedCallText() const;

    const std::string folderPath;
    int folder = -1;
    int staging = -1;
    std::string stagingName;
    CliHiddenFolder::FailedCall stagingFault; // why the hidden folder could not be made
    std::vector<Entry> entries;
    size_t marker = 0; // the entry of the file added last
    std::unique_ptr<CliEarlierSet> earlier;
    bool failed = false;
    bool committed = false;
    FolderFault folderFault = FolderFault::Unwritable;
    std::string failedName;     // empty when the output folder itself took no files
    mode_t failedKind = 0;      // what stood in the way; 0 when the file system refused a step
    bool failedRemoval = false; // the step that failed took a name of an earlier set away
};

#endif
