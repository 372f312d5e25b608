#ifndef QXCOMPILER_EMIT_TRANSFERTXT_H
#define QXCOMPILER_EMIT_TRANSFERTXT_H

#include <map>
#include <string>
#include <vector>

#include "qxcompiler/QXFileType.h"
#include "qxcompiler/emit/QXFileInfo.h"
#include "qxcompiler/emit/QxLogicData.h"
#include "qxcompiler/emit/QxSdkVersion.h"
#include "qxcompiler/model/SLogInfo.h"

namespace QuixaLanugage {

class QXLanguageData;

// Keys of the lower compiler's configuration, numbered as the lower compiler
// numbers them so that the map is copied key for key.
enum TransferConfigType : int {
    TRANSFER_CONFIG_VM_FILE_TYPE = 0,
    TRANSFER_CONFIG_VM_FILE_VERSION = 1,
    TRANSFER_CONFIG_LOGOUT_LEVEL = 2,
    TRANSFER_CONFIG_VM_FILE_VAR = 3,
    TRANSFER_CONFIG_VM_FILE_FUN = 4,
    TRANSFER_CONFIG_MAX_LOGIC_SEG_BYTES = 5,
    TRANSFER_CONFIG_MAX_LOGIC_TRIGGERED = 6,
    TRANSFER_CONFIG_LOGIC_NO = 7
};

// Writes the loaded data of a compile as rule-language texts for the lower
// compiler: the variable, constant and function tables, which every group text
// shares, and each output group's own statement table.
class TransferTxt {
public:
    class TransferTxtPrivate;

    explicit TransferTxt(QXLanguageData* data);
    TransferTxt(const TransferTxt&) = delete;
    TransferTxt& operator=(const TransferTxt&) = delete;
    virtual ~TransferTxt();

    // Appends one text record per output group, in group order, to files (the
    // caller deletes them). Groups are written up to the first one that refers to
    // a statement the links do not hold; nothing is written when a variable's
    // product or property is not defined, or when the texts would grow past a
    // budget in proportion to the text ceiling. Each is logged as an Error record.
    void TransferFile(std::map<int, std::vector<QxLogicData*>>& logicMap, std::vector<QXFileInfo*>& files);
    std::map<TransferConfigType, std::string> getConfigMap();
    // How many lines stand before the first statement line of every group text.
    int getBeginToBasicLogicRow();
    // The three declaration tables alone; empty when the variables cannot be written.
    std::string tansferGetTokenList();
    // False without a data object.
    bool SetLogout(const std::string& sourceId, QXLogCallBack callback, void* user);
    // Loads a data object of its own from the texts when it was given none.
    bool Init(bool compileMode, const std::map<QX_INTFILE_TYPE, std::string>& files);

private:
    TransferTxtPrivate* d;
};

} // namespace QuixaLanugage

#endif
