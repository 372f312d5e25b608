#ifndef QXCOMPILER_API_QXGROUPID_H
#define QXCOMPILER_API_QXGROUPID_H

#include <string>
#include <vector>

namespace QuixaLanugage {

class YlcFileInfoData;

// An output group's id names the group's files on every road: qxCLI writes
// outFileYlc_<id>.ylc, a service that stores the answer writes <id>.ylc or the like.
// So an id must name one file of its own inside whatever folder it is written to:
// not empty, no path separator, no "..", nothing that is no UTF-8, no character
// unsafe to show (termweave/UnsafeCharacters.h: one that a terminal acts on, one
// that shows nothing and makes two ids look alike, one that shows the name in another
// order than it is written), and no other group's id. How long a file name a folder
// takes is the writer's to know.
class QxGroupId {
public:
    QxGroupId() = delete;

    // A group whose id is refused, and why.
    struct Refusal {
        const std::string* id; // null when every id names a file of its own
        const char* why;
    };

    // The id as every road's message shows it: between double quotes, which show where
    // an empty id or one that ends in a blank begins and ends, escaped and cut as a
    // record shows a text it quotes.
    static std::string Shown(const std::string& id);
    // Why the id cannot name a file, whatever other groups there are; null when it can.
    static const char* WhyNoFileName(const std::string& id);
    // The first group, in project order, whose id cannot name a file or is an earlier
    // group's.
    static Refusal FirstRefused(const std::vector<YlcFileInfoData*>& groups);
};

} // namespace QuixaLanugage

#endif
