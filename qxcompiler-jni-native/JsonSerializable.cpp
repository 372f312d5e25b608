#include "qxcompiler-jni-native/JsonSerializable.h"

#include <new>

#include "qxcompiler-jni-native/CJsonUtil.h"
#include "qxcompiler/data/JsonView.h"
#include "termweave/HostMemory.h"

char* JsonSerializable::Convert2JsonStr()
{
    try {
        const QuixaLanugage::OwnedJson json(Convert2Json(), cJSON_Delete);
        return CJsonUtil::PrintBlock(json.get());
    } catch (const std::bad_alloc&) {
        // A record is cached where its logger expects no throw: the record is lost,
        // and the request ends on it as on a block refused.
        TERMWEAVE::HostMemory::refused();
        return nullptr;
    }
}
