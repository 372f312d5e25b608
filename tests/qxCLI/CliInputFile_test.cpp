// How the program reads one input file, with a ceiling small enough to reach.
#include <gtest/gtest.h>

#include <string>

#include "qxCLI/CliInputFile.h"
#include "tests/qxCLI/CliFolder.h"

namespace {

// The ceiling is held against the size the file system gives and, since a file may
// grow, or its size be unknown to the file system, against the bytes read as well.
TEST(CliInputFileTest, ReadsUpToTheCeilingAndNoFurther)
{
    CliFolder folder;
    folder.Write("ten", "0123456789");
    const std::string ten = (folder.path / "ten").string();
    // Its file system gives it the size 0, and it holds far more than 16 bytes.
    const std::string procFile = "/proc/self/status";
    const struct {
        std::string path;
        size_t ceiling;
        std::string refusal;
        std::string text; // its beginning
    } cases[] = {
        {ten, 10, "", "0123456789"},
        {ten, 9, "输入文件大于9字节:" + ten, ""},
        {procFile, 16, "输入文件大于16字节:" + procFile, ""},
        {procFile, 1 << 20, "", "Name:"},
        {(folder.path / "none").string(), 10, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " under " + std::to_string(c.ceiling));
        std::string text = "earlier";
        EXPECT_EQ(CliInputFile::Read(c.path, c.ceiling, text), c.refusal);
        if (c.text.empty())
            EXPECT_EQ(text, "");
        else
            EXPECT_EQ(text.substr(0, c.text.size()), c.text);
    }
}

} // namespace
