// How a set of outputs is put in place, and undone, inside one output folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "qxCLI/CliEarlierSet.h"
#include "qxCLI/CliHiddenFolder.h"
#include "qxCLI/CliOutputSet.h"
#include "tests/qxCLI/CliFolder.h"

namespace {

// Called with the folder and the name of each folder this program makes with mkdirat,
// once it is made: what it does happens in the moment between a hidden folder's making
// and its lock.
std::function<void(int folder, const char* name)> g_madeFolder;

} // namespace

// Stands in for the C library's mkdirat in this program (the set's code is linked into
// it), so that a test can act where no other way of timing could.
extern "C" int mkdirat(int folder, const char* name, mode_t mode) noexcept
{
    const int made = static_cast<int>(syscall(SYS_mkdirat, folder, name, mode));
    if (made == 0 && g_madeFolder)
        g_madeFolder(folder, name);
    return made;
}

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

void Add(CliOutputSet& set, const std::string& name)
{
    const std::string bytes = "new " + name;
    set.Add(name, bytes.data(), bytes.size());
}

// The names in a folder, sorted.
Lines NamesIn(const fs::path& folder)
{
    Lines names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The set's hidden folder in the output folder, the one name there beginning with a dot.
std::string HiddenFolder(const fs::path& out)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        if (entry.path().filename().string()[0] == '.')
            return entry.path().filename().string();
    return "";
}

// A file renamed into place that cannot be taken away again, and an earlier file
// that cannot come back, are each named, with where the earlier file is kept: the
// folder no longer holds what it held before, so the failure does not say that
// nothing was written. Here what cannot go is a folder put in the place of a staged
// file (the hidden folder names them by their order), once it was renamed into place.
TEST(CliOutputSetTest, AnUndoThatCannotPutBackWhatStoodSaysWhichNames)
{
    CliFolder folder;
    const fs::path out = folder.path / "out";
    fs::create_directories(out / "blocked");
    folder.Write("out/blocked/inside", "kept");
    folder.Write("out/earlier", "old earlier");
    folder.Write("out/marker", "old marker");
    const std::string outPath = out.string();
    std::string hidden;
    {
        CliOutputSet set(outPath);
        for (const std::string name : {"earlier", "fresh", "blocked", "marker"})
            Add(set, name);
        hidden = HiddenFolder(out);
        ASSERT_FALSE(hidden.empty());
        for (const std::string staged : {"0.new", "1.new"}) {
            fs::remove(out / hidden / staged);
            fs::create_directory(out / hidden / staged);
            folder.Write("out/" + hidden + "/" + staged + "/inside", "");
        }
        EXPECT_FALSE(set.Commit());
        EXPECT_EQ(set.Failure(),
                  (Lines{"输出文件是目录，不能替换:" + outPath + "/blocked",
                         "未能恢复原有文件:" + outPath + "/earlier，原有文件留在:" + outPath + "/" + hidden + "/0.old",
                         "未能删除新写出的文件:" + outPath + "/fresh"}));
    }
    // The earlier marker came back; the hidden folder stays, with what it keeps and the
    // record of the set's names, which tells the next set what this one may have left.
    EXPECT_EQ(folder.Read("out/marker"), "old marker");
    EXPECT_EQ(folder.Read("out/" + hidden + "/0.old"), "old earlier");
    EXPECT_EQ(folder.Read("out/blocked/inside"), "kept");
    EXPECT_TRUE(fs::is_directory(out / "earlier"));
    EXPECT_TRUE(fs::is_directory(out / "fresh"));
    EXPECT_EQ(NamesIn(out / hidden), (Lines{"0.old", "names"}));
}

// A name taken away with a set goes when a file or a link stands there (never what
// the link leads to); anything else, or nothing, stays there without failing the set,
// which would otherwise fail every later run into the folder.
TEST(CliOutputSetTest, ANameTakenAwayGoesOnlyWhenAFileOrALinkStandsThere)
{
    CliFolder folder;
    const fs::path out = folder.path / "out";
    fs::create_directories(out / "folder");
    folder.Write("target", "kept");
    folder.Write("out/file", "old file");
    fs::create_symlink("../target", out / "link");
    folder.Fifo("out/fifo");
    {
        CliOutputSet set(out.string());
        Add(set, "marker");
        for (const std::string name : {"file", "link", "folder", "fifo", "missing"})
            set.Remove(name);
        EXPECT_TRUE(set.Commit());
    }
    EXPECT_EQ(NamesIn(out), (Lines{"fifo", "folder", "marker"}));
    EXPECT_EQ(folder.Read("target"), "kept");
}

// A set holds the lock of its hidden folder for as long as it lives, so that a later
// run, which removes the hidden folders of ended runs, tells its folder from theirs;
// the lock goes with the set.
TEST(CliOutputSetTest, ASetHoldsTheLockOfItsHiddenFolderWhileItLives)
{
    CliFolder folder;
    const fs::path out = folder.path / "out";
    fs::create_directory(out);
    fs::path hidden;
    {
        CliOutputSet set(out.string());
        Add(set, "marker");
        hidden = out / HiddenFolder(out);
        const int probe = open(hidden.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(probe, 0);
        EXPECT_NE(flock(probe, LOCK_EX | LOCK_NB), 0);
        close(probe);
        EXPECT_TRUE(set.Commit());
    }
    EXPECT_FALSE(fs::exists(hidden));
}

// What the sets in these tests take away: the names a record lists that begin with
// "stale"; there is no summary.
CliEarlierSet::Reading StaleNames(const std::function<void()>& whileReading = nullptr)
{
    return {"summary",
            [whileReading](const std::string& line) {
                if (whileReading)
                    whileReading();
                return line.rfind("stale", 0) == 0;
            },
            [](const std::string&, std::set<std::string>&) { return false; }};
}

// Puts a set with its marker into the folder, taking away what the earlier sets there
// name; whether it is in place.
bool CommitTakingEarlier(const std::string& out)
{
    CliOutputSet set(out);
    Add(set, "marker");
    for (const std::string& name : set.Earlier(StaleNames()).Names())
        set.Remove(name);
    return set.Commit();
}

// Whatever reads the output folder without holding its lock (a run checking its command
// line) only looks: while it holds the hidden folder of a killed run, another reader
// reads that run's record, and a set that holds the folder's lock takes the folder for
// an ended run's, takes away what its record names, and removes it.
TEST(CliOutputSetTest, AReaderNeverMakesAHiddenFolderLookAlive)
{
    CliFolder folder;
    const fs::path out = folder.path / "out";
    const std::string killed = "out/.qxCLI-00000000000000c1";
    fs::create_directories(folder.path / killed);
    folder.Write(killed + "/names", "stale\n");
    folder.Write(killed + "/0.new", "staged");
    folder.Write("out/stale", "left by the killed run");
    std::set<std::string> otherReaderSaw;
    bool committed = false;
    bool once = false;
    const CliEarlierSet reader(out.string(), StaleNames([&] {
                                   if (once)
                                       return;
                                   once = true;
                                   otherReaderSaw = CliEarlierSet(out.string(), StaleNames()).Names();
                                   committed = CommitTakingEarlier(out.string());
                               }));
    ASSERT_TRUE(once);
    EXPECT_EQ(otherReaderSaw, (std::set<std::string>{"stale"}));
    EXPECT_TRUE(committed);
    EXPECT_EQ(NamesIn(out), (Lines{"marker"}));
}

// Nobody holds a set up through its hidden folder. The set makes it under an unborn
// name, which no reader opens, and takes its lock there before it gives it its name;
// a program that opens and locks the new folder first (as `flock -s` would) only
// makes the set give that one up and make another. Here such a program keeps its lock
// until the set is in place, or for seconds if the set waited for it.
TEST(CliOutputSetTest, NoReaderOfItsNewHiddenFolderHoldsASetUp)
{
    CliFolder folder;
    const fs::path out = folder.path / "out";
    fs::create_directory(out);
    std::vector<std::string> made;
    std::promise<void> setMade;
    std::atomic<bool> waitedFor{false};
    std::thread reader;
    g_madeFolder = [&](int in, const char* name) {
        made.push_back(name);
        if (reader.joinable())
            return;
        const int held = openat(in, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(flock(held, LOCK_SH | LOCK_NB), 0);
        reader = std::thread([&waitedFor, held, done = setMade.get_future()] {
            waitedFor = done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
            close(held);
        });
    };
    bool committed = false;
    {
        CliOutputSet set(out.string());
        setMade.set_value();
        Add(set, "marker");
        committed = set.Commit();
    }
    g_madeFolder = nullptr;
    ASSERT_TRUE(reader.joinable());
    reader.join();
    EXPECT_FALSE(waitedFor);
    EXPECT_TRUE(committed);
    ASSERT_EQ(made.size(), 2u);
    for (const std::string& name : made)
        EXPECT_TRUE(CliHiddenFolder::IsUnborn(name)) << name;
    EXPECT_EQ(NamesIn(out), (Lines{"marker"}));
}

// A run killed as it made its hidden folder leaves an empty unborn folder: the next set
// in place takes it away, and leaves one that holds anything, which no set made.
TEST(CliOutputSetTest, ASetInPlaceRemovesTheEmptyUnbornFoldersOfKilledRuns)
{
    CliFolder folder;
    const fs::path out = folder.path / "out";
    fs::create_directories(out / ".qxCLI-making-00000000000000c1");
    fs::create_directories(out / ".qxCLI-making-00000000000000c2");
    folder.Write("out/.qxCLI-making-00000000000000c2/notes", "kept");
    EXPECT_TRUE(CommitTakingEarlier(out.string()));
    EXPECT_EQ(NamesIn(out), (Lines{".qxCLI-making-00000000000000c2", "marker"}));
}

// Writes a set of files and its marker into the folder, each file holding `bytes`,
// in a process of its own that starts once the pipe `start` is closed; answers its pid.
pid_t StartRun(const std::string& folder, int files, const std::string& bytes, const int start[2])
{
    const pid_t run = fork();
    if (run != 0)
        return run;
    close(start[1]);
    char nothing;
    while (read(start[0], &nothing, 1) > 0) {}
    CliOutputSet set(folder);
    for (int file = 0; file < files; ++file)
        set.Add("file" + std::to_string(file), bytes.data(), bytes.size());
    set.Add("marker", bytes.data(), bytes.size());
    _exit(set.Commit() ? 0 : 1);
}

// Two runs that put their sets into one folder at once: one waits until the other's
// set is in place, so that both succeed and the folder holds one whole set, never a
// marker among files of the other run.
TEST(CliOutputSetTest, TwoRunsAtOnceLeaveOneWholeSet)
{
    constexpr int kPairs = 300;
    constexpr int kFiles = 20;
    CliFolder folder;
    const fs::path out = folder.path / "out";
    fs::create_directory(out);
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE(pair);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        const pid_t runs[] = {StartRun(out.string(), kFiles, std::to_string(pair) + "a", start),
                              StartRun(out.string(), kFiles, std::to_string(pair) + "b", start)};
        close(start[0]);
        close(start[1]);
        for (const pid_t run : runs) {
            int status = -1;
            ASSERT_EQ(waitpid(run, &status, 0), run);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string marker = folder.Read("out/marker");
        int others = 0;
        for (int file = 0; file < kFiles; ++file)
            others += folder.Read("out/file" + std::to_string(file)) != marker;
        ASSERT_EQ(others, 0) << "files of the other run under the marker " << marker;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), kFiles + 1);
}

} // namespace
