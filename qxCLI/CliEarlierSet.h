#ifndef QXCLI_CLIEARLIERSET_H
#define QXCLI_CLIEARLIERSET_H

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What the sets written earlier into an output folder say of the names they may have
// left there: the summary in place, which lists the files of the last whole set, and
// the records in the hidden folders of runs that ended before their set was whole
// (CliHiddenFolder), which list the names those runs were putting in place or taking
// away. A hidden folder of a run still alive is passed over.
//
// All of it is outside input, which anyone who may write into the folder may have
// written, so it costs a bounded amount, whatever stands there: one budget for all of
// it together, the summary first; each file read once, whatever names it has; a
// record's lines taken one by one, only those that end within the budget and name a
// file. What is past the budget is not taken, and said so; a hidden folder whose
// record was not taken whole stays for a later run.
class CliEarlierSet {
public:
    // Room for the summary and the records of 500 groups (the most statements a project
    // holds unless it says otherwise, each group holding one at least) with ids and an
    // output folder's path of some hundred bytes; a summary of a home is a few KiB.
    static constexpr size_t kBudget = 1024 * 1024;
    // What a file costs of the budget at least, so that many small records are read no
    // further than a few large ones.
    static constexpr size_t kFileCost = 4096;

    // How the names are read: the summary's name, whether a line of a record names a
    // file a set may have left, and the names a summary lists when it is one that a
    // compile wrote into this folder (false otherwise).
    struct Reading {
        std::string summaryName;
        std::function<bool(const std::string& name)> isName;
        std::function<bool(const std::string& summary, std::set<std::string>& names)> listed;
    };
    // Whether a path is one the caller looks for.
    using PathTest = std::function<bool(const std::string& path)>;

    // Reads the folder open at `folder`, whose descriptor stays the caller's, named
    // `folderPath` in the lines it says; the hidden folder `own` is the reading set's.
    CliEarlierSet(int folder, const std::string& folderPath, const std::string& own, const Reading& reading);
    // Reads the folder of that path, when it can be opened.
    CliEarlierSet(const std::string& folderPath, const Reading& reading);
    CliEarlierSet(const CliEarlierSet&) = delete;
    CliEarlierSet& operator=(const CliEarlierSet&) = delete;
    ~CliEarlierSet();

    // The names the summary and the records list, each once.
    const std::set<std::string>& Names() const;
    // What was not taken, and why, one line each.
    const std::vector<std::string>& Notices() const;
    // The path of the first file a compile would take away or replace that passes the
    // test: a file at one of the names, or one of the files in the hidden folders it
    // removes (RemoveEnded); empty when none does.
    std::string FirstTaken(const PathTest& test) const;
    // Removes the hidden folders of ended runs that this reading took over: those
    // without a record, and those whose record it took whole; and the empty unborn
    // folders of runs killed as they made theirs.
    void RemoveEnded() const;

private:
    using FileId = std::pair<dev_t, ino_t>;
    // Sees a hidden folder, open, and its name; false to stop.
    using HiddenVisit = std::function<bool(int hidden, const std::string& name)>;

    void ReadSummary(const Reading& reading);
    void ReadRecords(const Reading& reading);
    void ReadRecord(int hidden, const std::string& name, const Reading& reading);
    bool Spend(int file, std::string& text);
    bool TakenOver(int hidden) const;
    void ForEachTakenOver(const HiddenVisit& visit) const;
    void ForEachEnded(const HiddenVisit& visit) const;
    std::string InFolder(const std::string& name) const;

    int owned = -1;
    const int folder;
    const std::string folderPath;
    const std::string own;
    size_t left = kBudget;
    std::set<std::string> names;
    std::map<FileId, bool> read; // each file read, and whether whole
    std::vector<std::string> notices;
    bool recordCut = false;
};

#endif
