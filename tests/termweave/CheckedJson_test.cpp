// A block that cJSON is refused, by the allocator the host gave it, is told as memory
// that ran out: never as a text that is no JSON, never as a value made in part.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "termweave/CheckedJson.h"

namespace {

using TERMWEAVE::CheckedJson;

// cJSON's hooks of the test, as a host sets its own: the block after `g_granted` ones
// is refused (none when negative).
long g_granted = -1;
long g_asked = 0;

void* Allocate(size_t bytes)
{
    return g_asked++ == g_granted ? nullptr : std::malloc(bytes);
}

class CheckedJsonTest : public testing::Test {
protected:
    CheckedJsonTest()
    {
        cJSON_Hooks hooks{Allocate, std::free};
        cJSON_InitHooks(&hooks);
    }
    ~CheckedJsonTest() override { cJSON_InitHooks(nullptr); }

    // Runs `call` with each of its blocks refused in turn: each such run throws
    // std::bad_alloc.
    template <typename Call>
    void RefuseEachBlock(Call call)
    {
        g_granted = -1;
        g_asked = 0;
        call();
        const long blocks = g_asked;
        ASSERT_GT(blocks, 0);
        for (g_granted = 0; g_granted < blocks; ++g_granted) {
            g_asked = 0;
            SCOPED_TRACE("block " + std::to_string(g_granted));
            EXPECT_THROW(call(), std::bad_alloc);
        }
        g_granted = -1;
    }
};

using Owned = std::unique_ptr<cJSON, void (*)(cJSON*)>;

std::string Parsed(const char* text)
{
    const Owned root(CheckedJson::Parse(text), cJSON_Delete);
    return root ? CheckedJson::Print(root.get()) : "null";
}

TEST_F(CheckedJsonTest, AParseIsNullOnlyForATextThatIsNoJson)
{
    const char* text = " {\"a\":[1,2.5,\"\\u00e9\",true,null],\"b\":{\"c\":\"d\"}} ";
    EXPECT_EQ(Parsed(text), "{\"a\":[1,2.5,\"é\",true,null],\"b\":{\"c\":\"d\"}}");
    RefuseEachBlock([&] { return Parsed(text); });
    for (const char* bad : {"", "[1,]", "[1] x", "{\"a\"}"}) {
        g_granted = 0;
        g_asked = 0;
        EXPECT_EQ(Parsed(bad), "null") << bad;
    }
    g_granted = -1;
    EXPECT_EQ(CheckedJson::Parse(nullptr), nullptr);
}

// A text that only cJSON reads as JSON (a number with a leading zero) is told as no
// JSON when cJSON is refused a block as it reads it.
TEST_F(CheckedJsonTest, ATextOnlyCJsonReadsIsToldAsNoJson)
{
    EXPECT_EQ(Parsed("[01]"), "[1]");
    g_granted = 0;
    g_asked = 0;
    EXPECT_EQ(Parsed("[01]"), "null");
    g_granted = -1;
}

TEST_F(CheckedJsonTest, AValueIsMadeWholeOrNotAtAll)
{
    const auto made = [] {
        const Owned object(CheckedJson::Made(cJSON_CreateObject()), cJSON_Delete);
        CheckedJson::Add(object.get(), "name", cJSON_CreateString("客厅"));
        cJSON* list = CheckedJson::Add(object.get(), "list", cJSON_CreateArray());
        for (int i = 0; i < 3; ++i)
            CheckedJson::Append(list, cJSON_CreateNumber(i));
        CheckedJson::Made(cJSON_AddStringToObject(object.get(), std::string("copied").c_str(), "key"));
        return CheckedJson::Print(object.get());
    };
    EXPECT_EQ(made(), "{\"name\":\"客厅\",\"list\":[0,1,2],\"copied\":\"key\"}");
    RefuseEachBlock(made);
}

} // namespace
