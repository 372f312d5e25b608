#ifndef QXCOMPILER_EMIT_INPUTTXT_H
#define QXCOMPILER_EMIT_INPUTTXT_H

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
    // Every stored line, in order.
    std::string& getFile();
    int getRow();
    std::string& GetName();
    std::vector<int> getNoVec();
    // Adds a number the table does not cover yet.
    void setNoVec(int no);
    void clear();

private:
    std::string name;
    std::vector<int> noVec;
    std::string fileText;
    std::vector<std::string> tableList;
    // The numbers of noVec, so that adding one stays cheap on long tables.
    std::set<int> covered;
};

} // namespace QuixaLanugage

#endif
