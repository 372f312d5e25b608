/*
 * Exercises CValueDesObject, which parses a value description for a declared type into a plain
 * value list, an alias=value list or an interval, and CFuncDesObject, which splits a
 * semicolon-separated text into one CValueDesObject per parameter type. Accepted texts are checked
 * for kind, end inclusion, items and kept source text. Refused texts are checked for the record
 * logged through CLanguageLogger: code, keyword map, module, and the row and position given at
 * construction. A failed Analyze clears the source text but keeps what was read before the error.
 */
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "language/ErrorCode.h"
#include "language/FuncDesObject.h"
#include "language/LanguageLogger.h"
#include "language/ValueDesObject.h"

using namespace LanugageV4;

namespace {

using Keywords = std::map<std::string, std::string>;
using Items = std::vector<std::pair<std::string, std::string>>;

// Flattens the parsed items to (alias, value) pairs so a whole result compares in one EXPECT_EQ;
// plain list items have an empty alias.
Items ItemsOf(CValueDesObject& des)
{
    Items items;
    for (const CValue& item : des.GetData())
        items.emplace_back(item.alias, item.value);
    return items;
}

// Expected result of an accepted text: its kind, whether each interval end is included, and the
// items in order.
struct Accepted {
    DataType type;
    std::string text;
    DesType kind;
    bool inLeft;
    bool inRight;
    Items items;
};

// Expected refusal: the error code and the exact keyword map the logged record must carry.
struct Refused {
    DataType type;
    std::string text;
    int code;
    Keywords keywords;
};

} // namespace

TEST(ValueDescription, AcceptedForms)
{
    // Spaces around braces, brackets and commas are ignored, and one trailing comma is dropped.
    // null stands as a value in a double list. A square bracket includes its end and a round one
    // excludes it, while lists report both ends as included. Equal interval ends are allowed, and
    // int64 ends keep their digits as written.
    const Accepted cases[] = {
        {TYPE_INT32, "{1,2,5}", DesValueList, true, true, {{"", "1"}, {"", "2"}, {"", "5"}}},
        {TYPE_INT32, " { 1 , -2 } ", DesValueList, true, true, {{"", "1"}, {"", "-2"}}},
        {TYPE_INT32, "{1,2,}", DesValueList, true, true, {{"", "1"}, {"", "2"}}},
        {TYPE_DOUBLE, "{0.5,null}", DesValueList, true, true, {{"", "0.5"}, {"", "null"}}},
        {TYPE_INT8, "{off=0, on = 1}", DesAliasList, true, true, {{"off", "0"}, {"on", "1"}}},
        {TYPE_INT32, "[0,100)", DesInterval, true, false, {{"", "0"}, {"", "100"}}},
        {TYPE_INT32, "(5,5]", DesInterval, false, true, {{"", "5"}, {"", "5"}}},
        {TYPE_FLOAT, " ( -1.5 , 2 ) ", DesInterval, false, false, {{"", "-1.5"}, {"", "2"}}},
        {TYPE_INT64,
         "[-2147483648,9223372036854775807]",
         DesInterval,
         true,
         true,
         {{"", "-2147483648"}, {"", "9223372036854775807"}}},
        {TYPE_DOUBLE, "[0.25,0.5]", DesInterval, true, true, {{"", "0.25"}, {"", "0.5"}}},
    };
    for (const Accepted& c : cases) {
        // A fresh logger per case, so GetErr can only show this case's record.
        CLanguageLogger logger;
        CValueDesObject des(4, 2, &logger);
        EXPECT_TRUE(des.Analyze(c.type, c.text)) << c.text;
        EXPECT_EQ(des.GetType(), c.kind) << c.text;
        EXPECT_EQ(des.GetInLeft(), c.inLeft) << c.text;
        EXPECT_EQ(des.GetInRight(), c.inRight) << c.text;
        EXPECT_EQ(ItemsOf(des), c.items) << c.text;
        // The accepted text is kept verbatim, outer spaces included.
        EXPECT_EQ(des.GetSrcName(), c.text);
        EXPECT_EQ(logger.GetErr(), nullptr) << c.text;
    }
}

TEST(ValueDescription, EmptyTextIsAcceptedForEveryType)
{
    // Empty text gives DesNone with no items for every type, even bool and string, which refuse
    // lists and intervals; the logger may be null on this path.
    for (DataType type : {TYPE_BOOL, TYPE_INT32, TYPE_STRING, TYPE_DOUBLE}) {
        CValueDesObject des(1, 1, nullptr);
        EXPECT_TRUE(des.Analyze(type, ""));
        EXPECT_EQ(des.GetType(), DesNone);
        EXPECT_EQ(des.GetSrcName(), "");
        EXPECT_TRUE(des.GetData().empty());
        EXPECT_FALSE(des.GetInLeft() || des.GetInRight());
    }
}

TEST(ValueDescription, RefusedFormsLogOneCodedError)
{
    // An empty item inside a list (1,,2 or a blank after a comma) is refused, unlike one trailing
    // comma, and a blank inside an item is InnerBlank. Hex and names are not values, NULL is a
    // type mismatch where null is accepted, and mixing plain and alias items or a second = is a
    // format error. Ends are compared without rounding: 16777217 before 16777216, which float
    // would make equal, is still reversed, as are the two int64 ends that double would make equal.
    const Refused cases[] = {
        {TYPE_BOOL, "{1}", ErrorCode::DesTypeUnsupported, {{"值描述", "{1}"}}},
        {TYPE_STRING, "[0,1]", ErrorCode::DesTypeUnsupported, {{"值描述", "[0,1]"}}},
        {TYPE_INT32, "{1,,2}", ErrorCode::DesTypeUnsupported, {{"名称", ""}}},
        {TYPE_INT32, "{1,2, }", ErrorCode::DesTypeUnsupported, {{"名称", ""}}},
        {TYPE_INT32, "{1 2,3}", ErrorCode::InnerBlank, {{"名称", "1 2"}}},
        {TYPE_INT32, "{0x10}", ErrorCode::DesTypeUnsupported, {{"名称", "0x10"}}},
        {TYPE_INT32, "{abc}", ErrorCode::DesTypeUnsupported, {{"名称", "abc"}}},
        {TYPE_INT32, "{NULL}", ErrorCode::DesValueTypeMismatch, {{"值描述名称", "NULL"}}},
        {TYPE_INT8, "{1,200}", ErrorCode::DesValueTypeMismatch, {{"值描述名称", "200"}}},
        {TYPE_INT32, "{1.5}", ErrorCode::DesValueTypeMismatch, {{"值描述名称", "1.5"}}},
        {TYPE_INT32, "{1, a=2}", ErrorCode::DesFormatInvalid, {{"名称", "{1, a=2}"}}},
        {TYPE_INT32, "{a=1=2}", ErrorCode::DesFormatInvalid, {{"名称", "{a=1=2}"}}},
        {TYPE_INT32, "{a b=1}", ErrorCode::InnerBlank, {{"名称", "a b"}}},
        {TYPE_INT32, "{1a=1}", ErrorCode::AliasNameInvalid, {{"别名", "1a"}}},
        {TYPE_INT32, "{a+b=1}", ErrorCode::AliasNameInvalid, {{"别名", "a+b"}}},
        {TYPE_INT32, "{a=1,a=2}", ErrorCode::AliasRedefined, {{"{a=1,a=2}", "a"}}},
        {TYPE_INT32, "{a=x}", ErrorCode::DesTypeUnsupported, {{"别名", "a"}}},
        {TYPE_INT8, "{a=300}", ErrorCode::DesValueTypeMismatch, {{"别名", "a"}}},
        {TYPE_INT32, "abc", ErrorCode::DesFormatInvalid, {{"值描述", "abc"}}},
        {TYPE_INT32, "(1,2,3)", ErrorCode::DesFormatInvalid, {{"值描述", "(1,2,3)"}}},
        {TYPE_INT32, "[1,2", ErrorCode::DesFormatInvalid, {{"值描述", "[1,2"}}},
        {TYPE_INT32, "[10,1]", ErrorCode::DesEndsReversed, {{"值描述", "[10,1]"}}},
        {TYPE_INT32, "[16777217,16777216]", ErrorCode::DesEndsReversed, {{"值描述", "[16777217,16777216]"}}},
        {TYPE_INT64,
         "[9007199254740993,9007199254740992]",
         ErrorCode::DesEndsReversed,
         {{"值描述", "[9007199254740993,9007199254740992]"}}},
        {TYPE_DOUBLE, "(0.5,0.25)", ErrorCode::DesEndsReversed, {{"值描述", "(0.5,0.25)"}}},
        {TYPE_INT32, "[1 2,3]", ErrorCode::InnerBlank, {{"名称", "1 2"}}},
        {TYPE_INT32, "[a,3]", ErrorCode::DesTypeUnsupported, {{"名称", "a"}}},
        {TYPE_INT32, "[0x1,3]", ErrorCode::DesTypeUnsupported, {{"名称", "0x1"}}},
        {TYPE_INT8, "[0,300]", ErrorCode::DesValueTypeMismatch, {{"[0,300]", "300"}}},
        {TYPE_INT32, "[0,1.5]", ErrorCode::DesValueTypeMismatch, {{"[0,1.5]", "1.5"}}},
    };
    // The keyword map locates the fault: the whole description when its form or type is refused,
    // the item or alias when one is bad, and, for a redefined alias or an out-of-range end, the
    // description as key with the item as value.
    for (const Refused& c : cases) {
        CLanguageLogger logger;
        CValueDesObject des(7, 3, &logger);
        EXPECT_FALSE(des.Analyze(c.type, c.text)) << c.text;
        EXPECT_EQ(des.GetSrcName(), "") << c.text;
        // Each refusal clears the kept source text and logs a record under the data-language
        // module at the constructor's row 7 and position 3.
        const CCompileLogInfo* err = logger.GetErr();
        ASSERT_NE(err, nullptr) << c.text;
        EXPECT_EQ(err->GetCode(), c.code) << c.text;
        EXPECT_EQ(err->GetKeywords(), c.keywords) << c.text;
        EXPECT_EQ(err->GetModule(), MODULE_LANGUAGEDATA);
        EXPECT_EQ(err->GetRowNo(), 7);
        EXPECT_EQ(err->GetPos(), 3);
    }
}

TEST(ValueDescription, FailureKeepsWhatWasReadBeforeTheError)
{
    CLanguageLogger logger;
    CValueDesObject des(1, 0, &logger);
    // The alias list kind is set and a=1 stored before b=x fails, so the kind, both end flags and
    // the first item remain; row and position stay as constructed.
    EXPECT_FALSE(des.Analyze(TYPE_INT32, "{a=1,b=x}"));
    EXPECT_EQ(des.GetType(), DesAliasList);
    EXPECT_TRUE(des.GetInLeft() && des.GetInRight());
    EXPECT_EQ(ItemsOf(des), (Items{{"a", "1"}}));
    EXPECT_EQ(des.GetSrcRow(), 1);
    EXPECT_EQ(des.GetPos(), 0);
}

// A list of many aliases: each is looked up in the index of the list, not by reading
// the items one after another, on loading and on every use.
TEST(ValueDescription, LongListsFindTheirAliasesAndValues)
{
    // 20000 aliases n0..n19999, each mapped to its own number.
    std::string list = "{n0=0";
    for (int i = 1; i < 20000; ++i)
        list += ",n" + std::to_string(i) + "=" + std::to_string(i);
    CLanguageLogger logger;
    CValueDesObject aliases(1, 0, &logger);
    ASSERT_TRUE(aliases.Analyze(TYPE_INT32, list + "}"));
    ASSERT_EQ(aliases.GetData().size(), 20000u);
    const struct {
        const char* alias;
        const char* value; // null: no such alias
    } lookups[] = {{"n0", "0"}, {"n19999", "19999"}, {"n20000", nullptr}, {"0", nullptr}, {"", nullptr}};
    for (const auto& lookup : lookups) {
        const CValue* item = aliases.FindAlias(lookup.alias);
        ASSERT_EQ(item != nullptr, lookup.value != nullptr) << lookup.alias;
        if (item) {
            EXPECT_EQ(item->GetValue(), lookup.value);
        }
    }
    // HasValue searches the values, not the aliases.
    EXPECT_TRUE(aliases.HasValue("19999"));
    EXPECT_FALSE(aliases.HasValue("n5"));

    CValueDesObject repeated(1, 0, &logger);
    // Appending n7=5 redefines an alias far into the list; the record keys on the description cut
    // to its first 5 * 1024 characters plus a marker, and names the alias.
    EXPECT_FALSE(repeated.Analyze(TYPE_INT32, list + ",n7=5}"));
    ASSERT_NE(logger.GetErr(), nullptr);
    EXPECT_EQ(logger.GetErr()->GetCode(), ErrorCode::AliasRedefined);
    // The list a record quotes is cut.
    EXPECT_EQ(logger.GetErr()->GetKeywords(), (Keywords{{list.substr(0, 5 * 1024) + "…(cut)", "n7"}}));

    CValueDesObject values(1, 0, &logger);
    // In a plain list FindAlias finds nothing, and HasValue compares text, so "05" is not "5".
    ASSERT_TRUE(values.Analyze(TYPE_INT32, "{1,2,5}"));
    EXPECT_EQ(values.FindAlias("1"), nullptr);
    EXPECT_TRUE(values.HasValue("5"));
    EXPECT_FALSE(values.HasValue("05"));
}

TEST(FunctionDescription, OneDescriptionPerParameter)
{
    CLanguageLogger logger;
    CFuncDesObject des(5, 1, &logger);
    // Each semicolon piece is analyzed against the type at the same index: the empty middle piece
    // is DesNone, and every parameter description takes the function description's row and
    // position.
    ASSERT_TRUE(des.Analyze({TYPE_INT32, TYPE_STRING, TYPE_INT8}, "[0,10];;{1,2}"));
    EXPECT_EQ(des.GetSrcName(), "[0,10];;{1,2}");
    std::vector<CValueDesObject*>& params = des.GetParamList();
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0]->GetType(), DesInterval);
    EXPECT_EQ(params[1]->GetType(), DesNone);
    EXPECT_EQ(params[2]->GetType(), DesValueList);
    EXPECT_EQ(params[2]->GetSrcRow(), 5);
    EXPECT_EQ(params[2]->GetPos(), 1);
    EXPECT_EQ(logger.GetErr(), nullptr);
}

TEST(FunctionDescription, EmptyPiecesCountAsParameters)
{
    CFuncDesObject both(1, 1, nullptr);
    // A lone or trailing semicolon still gives a piece on each side, so two; only empty text gives
    // no parameters, even though two types are given.
    EXPECT_TRUE(both.Analyze({TYPE_INT32, TYPE_INT32}, ";"));
    EXPECT_EQ(both.GetParamList().size(), 2u);

    CFuncDesObject trailing(1, 1, nullptr);
    EXPECT_TRUE(trailing.Analyze({TYPE_INT32, TYPE_INT32}, "{1};"));
    EXPECT_EQ(trailing.GetParamList().size(), 2u);

    CFuncDesObject none(1, 1, nullptr);
    EXPECT_TRUE(none.Analyze({TYPE_INT32, TYPE_INT32}, ""));
    EXPECT_TRUE(none.GetParamList().empty());
    EXPECT_EQ(none.GetSrcName(), "");
}

TEST(FunctionDescription, CountMismatchAndParameterErrors)
{
    CLanguageLogger logger;
    CFuncDesObject mismatch(2, 9, &logger);
    // Fewer pieces than types is refused before any parameter is built, with the whole text as the
    // keyword.
    EXPECT_FALSE(mismatch.Analyze({TYPE_INT32, TYPE_INT32, TYPE_INT32}, "[0,10]"));
    EXPECT_TRUE(mismatch.GetParamList().empty());
    ASSERT_NE(logger.GetErr(), nullptr);
    EXPECT_EQ(logger.GetErr()->GetCode(), ErrorCode::ParamDesCountMismatch);
    EXPECT_EQ(logger.GetErr()->GetKeywords(), (Keywords{{"值描述", "[0,10]"}}));

    CFuncDesObject broken(2, 9, &logger);
    // When the second piece fails, the description built before it stays in the list, the source
    // text is cleared, and the error carries the failing piece's own code.
    EXPECT_FALSE(broken.Analyze({TYPE_INT32, TYPE_INT32, TYPE_INT32}, "[0,10];[5,1];{1}"));
    EXPECT_EQ(broken.GetParamList().size(), 2u); // made so far, still owned
    EXPECT_EQ(broken.GetSrcName(), "");
    EXPECT_EQ(logger.GetErr()->GetCode(), ErrorCode::DesEndsReversed);
}
