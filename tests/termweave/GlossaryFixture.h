#ifndef TESTS_TERMWEAVE_GLOSSARYFIXTURE_H
#define TESTS_TERMWEAVE_GLOSSARYFIXTURE_H

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "termweave/GlossaryCover.h"

namespace glossary_fixture {

using TERMWEAVE::DataSource;
using TERMWEAVE::LUATYPE;

inline std::string readFile(const std::string& relative)
{
    // Paths are relative to QX_SOURCE_DIR and read in binary mode, so the bytes come through
    // unchanged.
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string encodeBase64(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Each full group of three bytes becomes four six-bit characters, high bits first: "Man",
    // 0x4D616E, gives "TWFu".
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6)
            out += alphabet[(v >> s) & 63];
    }
    // One or two leftover bytes are padded out to four characters with '=': "M" gives "TQ==", "Ma"
    // gives "TWE=".
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = (unsigned char)bytes[i] << 16 | (rest == 2 ? (unsigned char)bytes[i + 1] << 8 : 0);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// The example deployment shipped with the engine.
const char* const kExampleScript = "examples/glossary/convert.lua";
const char* const kExampleRules = "examples/glossary/rules.json";
const char* const kExampleData = "examples/glossary/data.json";

inline std::map<DataSource, std::string> exampleData()
{
    return {{DataSource(0), readFile(kExampleRules)}, {DataSource(1), readFile(kExampleData)}};
}

inline std::map<LUATYPE, std::string> scriptFile(const std::string& path)
{
    return {{LUATYPE(0), path}};
}

// LUATYPE(1) takes the script as base64 text, so the Lua source is encoded here; LUATYPE(0) takes
// a path.
inline std::map<LUATYPE, std::string> scriptText(const std::string& lua)
{
    return {{LUATYPE(1), encodeBase64(lua)}};
}

// One rule whose two patterns and two conversions are the same.
inline std::string rule(int level, int category, const std::string& pattern, const std::string& conversion)
{
    // Escapes only the quote and the backslash, so a pattern such as x(\d) keeps its backslash
    // inside the JSON string.
    auto quote = [](const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "\"";
    };
    return "{\"level\":" + std::to_string(level) + ",\"category\":" + std::to_string(category) +
        ",\"type\":\"t\",\"name\":\"n\",\"logicRegularMatch\":" + quote(pattern) +
        ",\"logicConversionRules\":" + quote(conversion) + ",\"tokenRegularMatch\":" + quote(pattern) +
        ",\"tokenConversionRules\":" + quote(conversion) + "}";
}

// Joins the rule objects into a JSON array with a comma before every item but the first; no items
// gives "[]".
inline std::string rules(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + items[i];
    return out + "]";
}

// Every message the engine logs while a Capture lives; the callback has no
// user pointer, so one capture at a time.
struct Capture {
    // A function-local static pointer lets receive, which gets no user pointer, find the live
    // Capture's vector; it is null when none lives.
    static std::vector<std::string>*& sink()
    {
        static std::vector<std::string>* messages = nullptr;
        return messages;
    }
    static void receive(const std::string& name, const std::string& message)
    {
        if (sink() != nullptr)
            sink()->push_back(name + "|" + message);
    }
    explicit Capture(TERMWEAVE::GlossaryCover& engine, const std::string& name = "test")
    {
        sink() = &messages;
        engine.setLogout(name, &Capture::receive);
    }
    // Clears the sink, so messages logged after this Capture is gone are dropped by receive
    // instead of reaching its vector.
    ~Capture() { sink() = nullptr; }
    std::vector<std::string> messages;
};

inline std::string lastError(TERMWEAVE::GlossaryCover& engine)
{
    TERMWEAVE::GlossaryErrInfo* error = engine.GetErrorInfo();
    return error == nullptr ? std::string("<none>") : error->getMsg();
}

} // namespace glossary_fixture

#endif
