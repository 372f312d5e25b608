#ifndef QXCOMPILER_EMIT_TRANSFERTXTPRIVATE_H
#define QXCOMPILER_EMIT_TRANSFERTXTPRIVATE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qxcompiler/emit/InputTxt.h"
#include "qxcompiler/emit/TransferTxt.h"

namespace QuixaLanugage {

class YlcFileInfoData;

// What the group texts have grown to, in bytes, up to a group: its statement table,
// the statement tables of all groups, and all group texts with their declarations.
struct GroupSizes {
    size_t table;
    size_t tables;
    size_t texts;
};

class TransferTxt::TransferTxtPrivate {
public:
    explicit TransferTxtPrivate(QXLanguageData* data);
    TransferTxtPrivate(const TransferTxtPrivate&) = delete;
    TransferTxtPrivate& operator=(const TransferTxtPrivate&) = delete;
    virtual ~TransferTxtPrivate();

    void TransferFile(std::map<int, std::vector<QxLogicData*>>& logicMap, std::vector<QXFileInfo*>& files);
    std::map<TransferConfigType, std::string> getConfigMap();
    std::string tansferGetTokenList();
    bool Init(bool compileMode, const std::map<QX_INTFILE_TYPE, std::string>& files);

    // The declaration tables. Only the variables can fail (null), when a product
    // or property is not defined.
    std::unique_ptr<InputTxt> makeVariable();
    std::unique_ptr<InputTxt> makeConst();
    std::unique_ptr<InputTxt> makeFunc();
    // One statement table per output group, up to the first group with an unknown
    // statement, and none when the texts would pass a budget, given the bytes of the
    // declarations that every group text carries; without groups one table "1" of
    // every statement.
    void makeLogics(std::map<int, std::vector<QxLogicData*>>& logicMap, size_t declarationBytes,
                    std::vector<std::unique_ptr<InputTxt>>& tables);

    QXLanguageData* languageData;
    int logicRow;

private:
    // The three declaration tables joined, and the number of their lines; false
    // when the variables cannot be written.
    bool MakeDeclarations(std::string& text, int* rows);
    std::unique_ptr<InputTxt> AllStatementsTable(std::map<int, std::vector<QxLogicData*>>& logicMap);
    // A group names a statement that was not generated: Error 120.
    void UnknownStatement(int number);
    // What the group texts have grown to, up to this group, within every budget;
    // else false after Error 123 naming the group and the budget it passed.
    bool WithinBudgets(const YlcFileInfoData& group, const GroupSizes& sizes);

    // A data object that Init made; the one given to the constructor is the caller's.
    std::unique_ptr<QXLanguageData> ownData;
};

} // namespace QuixaLanugage

#endif
