// Compiles a home and lists the tokens of one of its statements on several threads at
// once through the class QXCompiler, and checks that every thread got the same answers:
//     compile_threads user.txt system.json project.json threads
// As a service that takes system files from others, it takes only one that carries its
// conversion script itself (docs/script_inline.c).
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "docs/script_inline.h"
#include "qxcompiler/QXCompiler.h"

using namespace QuixaLanugage;

using Texts = std::map<QX_INTFILE_TYPE, std::string>;

// What one thread got.
struct Answer {
    bool compiled = false;
    std::map<std::string, std::string> ylcFiles; // group id -> bytes
    std::string tokens;
    std::vector<std::string> records; // the Warnings and Errors, each as its one line

    bool operator==(const Answer& other) const
    {
        return compiled == other.compiled && ylcFiles == other.ylcFiles && tokens == other.tokens &&
            records == other.records;
    }
};

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record is the compiler's, valid during the call only: keep its text.
void KeepRecord(const std::string& sourceId, QXCompileLogInfo* record, void* answer)
{
    (void)sourceId;
    if (record->GetLevel() >= Warning)
        static_cast<Answer*>(answer)->records.push_back(record->LogToString());
}

// One object for each request: an object's data is never cleared.
void Compile(const Texts& texts, Answer& answer)
{
    QXCompiler compiler;
    compiler.SetLogout("myhome", KeepRecord, &answer);
    // Handed in empty; every file the compile puts in is ours to delete.
    std::map<QX_OUTFILE_TYPE, std::vector<QXFileInfo*>> files;
    answer.compiled = compiler.QXCompile(texts, files);
    for (const QXFileInfo* file : files[QX_FILE_TYPE_YLC])
        if (file) // null for a group that failed
            answer.ylcFiles[file->getName()] = std::string(file->getData(), file->getDataSize());
    for (auto& [type, list] : files)
        QXFileInfo::ReleaseFiles(list);
}

void ListTokens(const Texts& texts, Answer& answer)
{
    QXCompiler compiler;
    compiler.SetLogout("myhome", KeepRecord, &answer);
    answer.tokens = compiler.GetTokenList(texts, "室温高于28", "卧室人感是有人", "把空调设为制冷同时关闭窗帘", "");
}

int main(int argc, char** argv)
{
    const int count = argc == 5 ? std::atoi(argv[4]) : 0;
    if (count < 1) {
        std::cerr << "usage: compile_threads user.txt system.json project.json threads\n";
        return 2;
    }
    const Texts texts = {{QX_FILE_TYPE_USER, ReadFile(argv[1])},
                         {QX_FILE_TYPE_SYSTEM, ReadFile(argv[2])},
                         {QX_FILE_TYPE_PROJECT, ReadFile(argv[3])}};
    if (!ScriptGivenInline(texts.at(QX_FILE_TYPE_SYSTEM).c_str())) {
        std::cerr << argv[2] << ": its conversion script is not given inline (\"LuaData\" of type 1)\n";
        return 1;
    }
    // A std::thread has the process's default stack, far more than a request needs.
    std::vector<Answer> answers(count);
    std::vector<std::thread> threads;
    for (Answer& answer : answers)
        threads.emplace_back([&texts, &answer] {
            Compile(texts, answer);
            ListTokens(texts, answer);
        });
    for (std::thread& thread : threads)
        thread.join();

    const Answer& first = answers.front();
    for (const std::string& record : first.records)
        std::cerr << record << '\n';
    for (size_t i = 1; i < answers.size(); ++i) {
        if (!(answers[i] == first)) {
            std::cerr << "thread " << i + 1 << " answered otherwise than thread 1\n";
            return 1;
        }
    }
    if (!first.compiled || first.tokens.empty()) {
        std::cerr << "编译失败！\n";
        return 1;
    }
    std::cout << count << " threads, each a compile and a token list, answered alike:\n";
    for (const auto& [group, bytes] : first.ylcFiles)
        std::cout << group << ".ylc: " << bytes.size() << " bytes\n";
    return 0;
}
