#ifndef LANGUAGE_INPUTTXT_H
#define LANGUAGE_INPUTTXT_H

#include <string>

namespace LanugageV4 {

class CInputTxtPrivate;

// Assembles a rule-language table text in memory, one line at a time.
class CInputTxt {
public:
    explicit CInputTxt(std::string name);
    ~CInputTxt();

    CInputTxt(const CInputTxt&) = delete;
    CInputTxt& operator=(const CInputTxt&) = delete;

    void setTable(std::string line);
    std::string getFile();
    void clear();

private:
    CInputTxtPrivate* d;
};

} // namespace LanugageV4

#endif
