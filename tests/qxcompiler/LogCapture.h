#ifndef TESTS_QXCOMPILER_LOGCAPTURE_H
#define TESTS_QXCOMPILER_LOGCAPTURE_H

#include <string>
#include <vector>

#include "qxcompiler/model/SLogInfo.h"

// Collects the line of every record a data object delivers.
struct LogCapture {
    std::vector<std::string> lines;
    std::vector<std::string> sources;

    static void Collect(const std::string& sourceId, QuixaLanugage::QXCompileLogInfo* record, void* user)
    {
        auto* capture = static_cast<LogCapture*>(user);
        capture->lines.push_back(record->LogToString());
        capture->sources.push_back(sourceId);
    }
};

// The line of an Error record of the data module about no row and no statement.
inline std::string LoadErrorLine(int code, const std::string& keywordsAndMessage, int row = -1)
{
    return "语句编号:-1;模块名:QXELanguageData;行号:" + std::to_string(row) +
        ";位置:-1;日志等级:Error;错误码:" + std::to_string(code) + ";" + keywordsAndMessage;
}

#endif
