/*
 * Outside text is shown as a log record quotes it; Naming prefixes words and a colon.
 */
#include "qxCLI/CliText.h"

#include "termweave/RecordText.h"

std::string CliText::Shown(const std::string& text)
{
    return TERMWEAVE::RecordText::forRecord(text);
}

std::string CliText::Naming(const std::string& words, const std::string& path)
{
    return words + ":" + Shown(path);
}
