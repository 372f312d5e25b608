#ifndef QXCOMPILER_EMIT_INPUTTXT_H
#define QXCOMPILER_EMIT_INPUTTXT_H

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace QuixaLanugage {

// The lines of one table of a rule-language text while it is written, and the
// statement numbers that the table covers.
class InputTxt {
public:
    InputTxt(std::string name, std::vector<int>& noVec);
    InputTxt(const InputTxt&) = delete;
    InputTxt& operator=(const InputTxt&) = delete;
    virtual ~InputTxt();

    // Stores one line; its line break is added here.
    void setTable(std::string line);
    // Appends every stored line, in order, to the text and lets the lines go: a
    // table is written out once, and a group's table may be as long as its text.
    void MoveLinesTo(std::string& text);
    int getRow();
    // The bytes of the lines stored, their line breaks included.
    size_t getBytes() const;
    std::string& GetName();
    std::vector<int> getNoVec();
    // Adds a number the table does not cover yet.
    void setNoVec(int no);
    void clear();

private:
    std::string name;
    std::vector<int> noVec;
    std::vector<std::string> tableList;
    int rows = 0;
    size_t bytes = 0;
    // The numbers of noVec, so that adding one stays cheap on long tables.
    std::set<int> covered;
};

} // namespace QuixaLanugage

#endif
