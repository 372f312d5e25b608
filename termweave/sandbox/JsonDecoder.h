#ifndef TERMWEAVE_SANDBOX_JSONDECODER_H
#define TERMWEAVE_SANDBOX_JSONDECODER_H

#include <cstddef>

#include "termweave/sandbox/JsonSettings.h"

struct lua_State;

namespace TERMWEAVE {

// Reads JSON text into Lua values the way lua-cjson 2.1.0 does, so that
// scripts get the same values and error messages, but with every byte in the
// script's memory and without recursion in C: each open array or object keeps
// its frame on the Lua stack. Numbers are read in no locale. Lives for one
// call; an error raised at any point leaves nothing to release.
class JsonDecoder {
public:
    JsonDecoder(lua_State* L, const JsonSettings& settings, const char* text, size_t length);
    JsonDecoder(const JsonDecoder&) = delete;
    JsonDecoder& operator=(const JsonDecoder&) = delete;

    // Pushes the value the whole text holds, or raises the error a script can
    // catch: the text refused, the memory or the budget spent.
    void decode();

    // The tokens, then what else a byte can begin: whitespace, or a longer
    // token (a string, a number, a literal) or none.
    enum Kind {
        OBJ_BEGIN,
        OBJ_END,
        ARR_BEGIN,
        ARR_END,
        STRING,
        NUMBER,
        BOOLEAN,
        NUL,
        COLON,
        COMMA,
        END,
        ERROR,
        SPACE,
        OTHER
    };

private:
    struct Token {
        Kind kind;
        size_t at;
        const char* error;
        double number;
        bool truth;
    };

    bool startValue(Token& token);
    void openContainer(const Token& token);
    void readKey(Token& token);
    bool storeValue(Token& token);
    void fail(const char* expected, const Token& token);

    void next(Token& token);
    void readString(Token& token);
    bool readEscapes(Token& token, const char* first, const char* scan);
    bool readUnicode(const char*& from, char* utf8, size_t& length);
    void readNumber(Token& token);
    bool isInvalidNumber() const;
    bool readLiteral(Token& token);
    void setError(Token& token, const char* where, const char* error);

    lua_State* L;
    const JsonSettings& settings;
    const char* begin;
    const char* end;
    const char* at;
    int depth;
};

} // namespace TERMWEAVE

#endif
