// The command line around the compiler: inputs it refuses, and that it then writes nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/RecordLine.h"

namespace fs = std::filesystem;

namespace {

const std::string kValid = "<<变量表>>\n变量名称|数据类型|唯一标识\na|int8|k-a\n<<语句表>>\n语句内容\na==1@a=0!\n";

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Ylcc : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ylcc_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        folder = pattern;
        fs::create_directory(folder / "out");
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }

    // Runs ylcc on the input into the out folder; the exit status, with its error output in `errors`.
    int run(const fs::path& input)
    {
        std::string command = std::string("'") + YLCC_PROGRAM + "' '" + input.string() + "' '" +
            (folder / "out").string() + "' >'" + (folder / "stdout").string() + "' 2>'" + (folder / "stderr").string() +
            "'";
        int status = std::system(command.c_str());
        errors = readAll(folder / "stderr");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool wroteNothing() const { return fs::is_empty(folder / "out"); }

    fs::path folder;
    std::string errors;
};

} // namespace

// Many editors begin a text with a UTF-8 byte-order mark: it compiles like the text behind it.
TEST_F(Ylcc, ValidTextIsWritten)
{
    ASSERT_EQ(run(write("rules.txt", kValid)), 0) << errors;
    const std::string ylc = readAll(folder / "out" / "rules.ylc");
    EXPECT_FALSE(ylc.empty());
    EXPECT_TRUE(fs::exists(folder / "out" / "rules.json"));

    ASSERT_EQ(run(write("marked.txt", "\xEF\xBB\xBF" + kValid)), 0) << errors;
    EXPECT_EQ(readAll(folder / "out" / "marked.ylc"), ylc);
}

// An action that changes nothing is no error, but the log says so.
TEST_F(Ylcc, AnActionThatChangesNothingIsWarnedOf)
{
    const std::string text = "<<变量表>>\n变量名称|数据类型|唯一标识\na|int8|k-a\n<<语句表>>\n语句内容\na==1@a==0!\n";
    ASSERT_EQ(run(write("rules.txt", text)), 0) << errors;
    EXPECT_NE(readAll(folder / "stdout")
                  .find("ylcc SenseCheck:6:5: Warning(4600) tokenValue:a==0; "
                        "动作不改变任何值,应为赋值或函数调用\n"),
              std::string::npos)
        << readAll(folder / "stdout");
    EXPECT_TRUE(fs::exists(folder / "out" / "rules.ylc"));
}

// The compiler reads up to a zero byte, so a text holding one would lose
// whatever follows it while the compile succeeds.
TEST_F(Ylcc, ZeroByteIsRefusedWithItsOffset)
{
    const std::pair<std::string, size_t> cases[] = {
        {kValid + std::string(1, '\0') + "a==2@a=1!\n", kValid.size()},
        {std::string(1, '\0') + kValid, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        fs::path input = write("zero.txt", c.first);
        EXPECT_EQ(run(input), 1);
        EXPECT_EQ(errors,
                  "compile failed: " + input.string() + " holds a zero byte at byte offset " +
                      std::to_string(c.second) + "\n");
        EXPECT_TRUE(wroteNothing());
    }
}

// Every record the compiler prints is one line of bounded length that moves no
// terminal, whatever the text quotes: at level 0 each tree and each statement, and
// the error that names a string literal holding a terminal's escape.
TEST_F(Ylcc, EveryRecordIsOneShownLine)
{
    const std::string literal = "\"x\x1b[2J" + std::string(1 << 20, 'y') + "\"";
    setenv("YLCC_LOG_LEVEL", "0", 1);
    const int status = run(
        write("rules.txt",
              "<<变量表>>\n变量名称|数据类型|唯一标识\na|int8|k-a\n<<语句表>>\n语句内容\na==1@a=" + literal + "!\n"));
    unsetenv("YLCC_LOG_LEVEL");
    EXPECT_EQ(status, 1);
    const std::string out = readAll(folder / "stdout");
    for (const std::string& part :
         {std::string("\nylcc Parser:-1:-1: Debug(0)  \\x0D树层序0:  @(Parent:NULL)  \\x0A"),
          std::string("\nylcc SenseCheck:6:6: Error(4501) dataTypeLeft:a;dataTypeRight:\"x\\x1B[2Jyyy")})
        EXPECT_NE(out.find(part), std::string::npos) << part;
    std::istringstream lines(out + errors);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(RawControlIn(line), "") << line.substr(0, 200);
        EXPECT_LE(line.size(), 2 * kOneFieldRecordLine) << line.substr(0, 200);
    }
}

TEST_F(Ylcc, UnreadableInputEndsWithItsReason)
{
    const std::pair<fs::path, std::string> cases[] = {
        {folder, "Is a directory"},
        {folder / "absent.txt", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        EXPECT_EQ(run(c.first), 2);
        EXPECT_EQ(errors, "cannot read " + c.first.string() + ": " + c.second + "\n");
        EXPECT_TRUE(wroteNothing());
    }
}
