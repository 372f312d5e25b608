// ylcc: compiles one rule-language table text into a YLC file and its MONI list.
//   ylcc <input.txt> [output folder]
// Writes <stem>.ylc and <stem>.json into the output folder (default: the current one)
// and prints every log record at the level given by YLCC_LOG_LEVEL (0 to 3, default 1).
// Exit status: 0 written; 1 the text does not compile or the files cannot be written;
// 2 wrong arguments or an input that cannot be read.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "passes/ycompile/Compiler.h"

using namespace LanugageV4;

namespace {

void PrintRecord(const std::string& sourceId, const CCompileLogInfo* record, void*)
{
    std::cout << sourceId << " " << record->ToString() << std::endl;
}

// The whole file, or why it cannot be read: a directory opens, but reading it fails.
bool ReadFile(const std::string& path, std::string& text, std::string& reason)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    char block[1 << 16];
    size_t length = 0;
    while ((length = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, length);
    bool failed = std::ferror(file) != 0;
    reason = failed ? std::strerror(errno) : "";
    std::fclose(file);
    return !failed;
}

bool WriteFile(const std::string& path, const char* data, size_t length)
{
    std::ofstream out(path, std::ios::binary);
    out.write(data, static_cast<std::streamsize>(length));
    return static_cast<bool>(out);
}

std::string Stem(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int Run(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: ylcc <input.txt> [output folder]" << std::endl;
        return 2;
    }
    std::string text;
    std::string reason;
    if (!ReadFile(argv[1], text, reason)) {
        std::cerr << "cannot read " << argv[1] << ": " << reason << std::endl;
        return 2;
    }
    // The compiler reads its input up to the first zero byte; whatever follows
    // would be left out without a word.
    size_t zero = text.find('\0');
    if (zero != std::string::npos) {
        std::cerr << "compile failed: " << argv[1] << " holds a zero byte at byte offset " << zero << std::endl;
        return 1;
    }
    const std::string folder = argc == 3 ? argv[2] : ".";
    const char* level = std::getenv("YLCC_LOG_LEVEL");

    CCompiler compiler;
    std::map<YConfigType, std::string> config{{Y_CONFIG_LOGOUT_LEVEL, level ? level : "1"}};
    compiler.SetConfig(config);
    compiler.SetLogout("ylcc", PrintRecord, nullptr);

    _YFile in;
    in.data = &text[0];
    in.length = static_cast<uint32_t>(text.size());
    std::map<Y_FILE_TYPE, _YFile> out;
    if (!compiler.Compile(in, out)) {
        CCompileLogInfo* err = compiler.GetErr();
        std::cerr << "compile failed" << (err ? ": " + err->ToString() : std::string()) << std::endl;
        return 1;
    }
    const std::string base = folder + "/" + Stem(argv[1]);
    bool written = WriteFile(base + ".ylc", out[Y_FILE_TYPE_YLC].data, out[Y_FILE_TYPE_YLC].length) &&
        WriteFile(base + ".json", out[Y_FILE_TYPE_MONI].data, out[Y_FILE_TYPE_MONI].length - 1);
    std::free(out[Y_FILE_TYPE_YLC].data);
    std::free(out[Y_FILE_TYPE_MONI].data);
    if (!written) {
        std::cerr << "cannot write into " << folder << std::endl;
        return 1;
    }
    std::cout << "wrote " << base << ".ylc (" << out[Y_FILE_TYPE_YLC].length << " bytes) and " << base << ".json"
              << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "ylcc: " << e.what() << std::endl;
        return 1;
    }
}
