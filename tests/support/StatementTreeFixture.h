#pragma once

// Statement trees built by hand, the way the passes leave them for the packer, and a
// data object whose logger's records are kept.

#include <map>
#include <string>
#include <vector>

#include "language/BasicData.h"
#include "language/LanguageLogger.h"
#include "language/SyntaxTreeNode.h"
#include "language/Token.h"
#include "makefile/PackContext.h"
#include "seedtables/LanguageData.h"
#include "tests/support/LogRecorder.h"

namespace packtest {

using namespace LanugageV4;
using logtest::LoggedRecord;
using logtest::LogRecorder;
using Bytes = std::vector<unsigned char>;

// A configured data object at Debug level; config entries override the defaults.
class PackerData {
public:
    explicit PackerData(std::map<YConfigType, std::string> config = {})
        : logger_("test", LEVEL_DEBUG, &LogRecorder::Record, &log),
          data_(&logger_)
    {
        if (config.find(Y_CONFIG_LOGOUT_LEVEL) == config.end())
            config[Y_CONFIG_LOGOUT_LEVEL] = "0";
        data_.setLanguageConfig(config);
        log.records.clear();
    }

    CLanguageData* get() { return &data_; }

    LogRecorder log;

private:
    CLanguageLogger logger_;
    CLanguageData data_;
};

inline CSyntaxTreeNode* Node(const std::string& text, TokenTypeE type, DataType result, const std::string& id,
                             std::vector<CSyntaxTreeNode*> children)
{
    CSyntaxTreeNode* node = new CSyntaxTreeNode(new CToken(text, 0, 1, 1, type, id), nullptr, nullptr);
    node->SetReturnType(result);
    for (CSyntaxTreeNode* child : children)
        node->Add(child);
    return node;
}

inline CSyntaxTreeNode* Var(const std::string& id, DataType result = TYPE_INT8)
{
    return Node("v" + id, TOKEN_VARIABLE, result, id, {});
}

inline CSyntaxTreeNode* Const(const std::string& text, DataType result)
{
    return Node(text, TOKEN_CONST, result, "-1", {});
}

inline CSyntaxTreeNode* Op(const std::string& symbol, DataType result, std::vector<CSyntaxTreeNode*> operands)
{
    return Node(symbol, TOKEN_OPERATOR, result, "-1", operands);
}

inline CSyntaxTreeNode* Call(const std::string& id, DataType result, std::vector<CSyntaxTreeNode*> arguments)
{
    return Node("f" + id, TOKEN_FUNCTION, result, id, arguments);
}

// Variable id > constant, the usual shape of an event condition.
inline CSyntaxTreeNode* Greater(const std::string& id, const std::string& constant)
{
    return Op(">", TYPE_BOOL, {Var(id), Const(constant, TYPE_INT8)});
}

inline CSyntaxTreeNode* Assign(const std::string& id, const std::string& constant)
{
    return Op("=", TYPE_INT8, {Var(id), Const(constant, TYPE_INT8)});
}

inline void SetStatementNo(CSyntaxTreeNode* node, int number)
{
    node->GetToken()->SetRowNo(number);
    for (CSyntaxTreeNode* child : node->GetChilds())
        SetStatementNo(child, number);
}

// "@" over "?" (event, participating) and the results: ":" (true, false) or the true action alone.
inline CSyntaxTreeNode* Statement(int number, CSyntaxTreeNode* event, CSyntaxTreeNode* participating,
                                  CSyntaxTreeNode* trueAction, CSyntaxTreeNode* falseAction = nullptr)
{
    CSyntaxTreeNode* results = falseAction == nullptr ? trueAction : Op(":", TYPE_UNKNOW, {trueAction, falseAction});
    CSyntaxTreeNode* root = Op("@", TYPE_UNKNOW, {Op("?", TYPE_BOOL, {event, participating}), results});
    SetStatementNo(root, number);
    return root;
}

// The statement trees of one compile, released at the end of the test.
struct Trees {
    std::vector<CSyntaxTreeNode*> list;
    ~Trees() { CSyntaxTreeNode::ReleaseSyntaxNode(list); }
};

inline Bytes BlobBytes(const msgpack_blob* blob)
{
    return blob == nullptr ? Bytes{} : Bytes(blob->data, blob->data + blob->length);
}

} // namespace packtest
