#ifndef QXCLI_CLIOUTPUTPLAN_H
#define QXCLI_CLIOUTPUTPLAN_H

#include <cstddef>
#include <string>
#include <vector>

#include "qxCLI/CliEarlierSet.h"
#include "qxcompiler/api/QxOutFiles.h"

// The files a run is to write into its output folder, under which names and with
// which bytes, worked out before any of them is written; CliOutputSet then writes
// them as one set.
//
// A compile's set is a file for each produced file, named by its kind and its
// output group's id (outFileYlc_<id>.ylc, outFileTxt_<id>.txt, outFileMoni_<id>.json),
// kinds in that order and each kind's files in the compile's order, and then the
// summary outFile.json, which lists them all. A token list's set is its one file,
// getTokenListData.json. The file planned last marks the set.
//
// A compile's set replaces the earlier one: the files of earlier sets that it does not
// write go with its placement. Which they are is outside input (anyone who may write
// into the folder may have written the summary), so only a group's file name counts,
// taken in the output folder itself, where the summary lies: a summary names them
// when it is in the shape a compile writes it and every entry's path ends in its
// group's file name, whatever folder the path names it in (the earlier run may have
// been given the folder from anywhere), and not one name of it otherwise.
//
// Whatever would stop one of the files is looked at before the first is written,
// so that a run writes all or none: a group id that names no file of its own (the
// compile refuses such a project, QxGroupId, and the summary of an earlier one is
// read by the same rule), a file name longer than the folder's file system takes, a
// path longer than the system takes, or an output that is one of the run's input
// files, which writing it would destroy.
class CliOutputPlan {
public:
    struct File {
        std::string name;  // in the output folder
        std::string path;  // as the run names it: the folder as given, "/", the name
        const char* label; // how the run names the file when it is written ("outFile")
        const char* data;
        size_t size;
        QuixaLanugage::QXFileInfo* produced; // null for the summary and the token list
    };
    // Whether the path names one of the run's input files.
    using InputTest = bool (*)(const std::string& path);

    // The fixed name of the summary, and the base name of the token list's file.
    static constexpr char g_outFile[] = "outFile.json";
    static constexpr char g_tokenListFile[] = "getTokenListData";

    // The produced files of the outputs (a group that failed has none) and the
    // summary; the summary's file alone, empty, when a group's id names no file,
    // which Refusal then says. The plan points into the outputs, which must outlive it.
    CliOutputPlan(const std::string& folder, const QuixaLanugage::QxOutFiles& outputs);
    // The token list's one file, holding the text, which must outlive the plan.
    CliOutputPlan(const std::string& folder, const std::string& tokens);
    CliOutputPlan(const CliOutputPlan&) = delete;
    CliOutputPlan& operator=(const CliOutputPlan&) = delete;

    // Whether the path names a file that some run may write into that output folder,
    // however it reaches it: which groups there are is known only after a compile,
    // so every name an output may have counts.
    static bool IsOutputFile(const std::string& path, const std::string& folder);

    // Why the files cannot all be written, the message to print; empty when they can.
    std::string Refusal(InputTest isInput) const;
    // Every file, the marker last.
    const std::vector<File>& Files() const;
    // How the earlier sets of that output folder are read: the summary, and which
    // names of a record are groups' files.
    static CliEarlierSet::Reading EarlierReading(const std::string& folder);
    // Whether the set replaces the earlier one: a compile's does, a token list's does
    // not, and takes nothing away.
    bool ReplacesEarlier() const;
    // The names of the files of earlier sets that this one does not write, for the set
    // to take away: those the summary in place lists, and those that runs killed before
    // their end may have left.
    std::vector<std::string> Stale(const CliEarlierSet& earlier) const;

private:
    std::string InFolder(const std::string& name) const;
    void Add(const std::string& name, const char* label, const char* data, size_t size,
             QuixaLanugage::QXFileInfo* produced);
    std::string Summary() const;

    const std::string folder;
    std::string idRefusal; // why a group's id names no file; empty when every id does
    std::vector<File> files;
    std::string summary;
};

#endif
