/*
 * Tests the compiler's API layer. QxTextObject reads named text members of a JSON object and
 * refuses with a reason, and QxSplitText maps such a text onto the four statement parts.
 * QxFileJson turns output file records into entries and Base64 lists, whose owner QxOutFiles
 * deletes them. QxTokenTrees prints each part's tree in part order, including trees far deeper
 * than a small stack would allow a recursive walk to reach.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qxcompiler/api/QxFileJson.h"
#include "qxcompiler/api/QxOutFiles.h"
#include "qxcompiler/api/QxSplitText.h"
#include "qxcompiler/api/QxTextObject.h"
#include "qxcompiler/api/QxTokenTrees.h"
#include "qxcompiler/data/JsonView.h"
#include "tests/support/SmallStack.h"

using namespace QuixaLanugage;

namespace {

using Texts = std::vector<std::string>;

// "first" is required and "second" optional: a missing "second" reads as "", and a missing "first"
// is refused. The texts come out in this list's order, not in the order of the JSON text.
const std::vector<QxTextMember> kMembers = {{"first", true}, {"second", false}};

TEST(QxTextObjectTest, ReadsTextsAndRefusesWithTheReason)
{
    const struct {
        const char* name;
        std::string text;
        QxTextRefusal refusal;
        std::string reason;
        Texts texts; // when read
    } cases[] = {
        {"both members", R"({"second":"b","first":"a","other":1})", QxTextRefusal::None, "", {"a", "b"}},
        {"a missing optional member is empty", R"({"first":"a"})", QxTextRefusal::None, "", {"a", ""}},
        {"one byte-order mark is skipped", "\xEF\xBB\xBF{\"first\":\"a\"}", QxTextRefusal::None, "", {"a", ""}},
        {"an escaped backslash before u0000 is text",
         R"({"first":"a\\u0000b"})",
         QxTextRefusal::None,
         "",
         {"a\\u0000b", ""}},
        {"a raw zero byte",
         R"({"first":"a)" + std::string(1, '\0') + R"(b"})",
         QxTextRefusal::ZeroByte,
         "含有零字节",
         {}},
        {"an escaped zero character", R"({"first":"a\u0000b"})", QxTextRefusal::ZeroCharacter, "含有零字符", {}},
        {"an escaped zero behind an escaped backslash",
         R"({"first":"a\\\u0000"})",
         QxTextRefusal::ZeroCharacter,
         "含有零字符",
         {}},
        {"an escaped zero in a member not read",
         R"({"first":"a","x":"\u0000"})",
         QxTextRefusal::ZeroCharacter,
         "含有零字符",
         {}},
        {"no JSON", "first=a", QxTextRefusal::NotJson, "", {}},
        {"no text at all", "", QxTextRefusal::NotJson, "", {}},
        {"text after the JSON", R"({"first":"a"} {})", QxTextRefusal::NotJson, "", {}},
        {"no object", R"(["a","b"])", QxTextRefusal::NotObject, "不是JSON对象", {}},
        {"a member that is no text", R"({"first":"a","second":2})", QxTextRefusal::NotText, "second不是文本", {}},
        {"null is no text", R"({"first":null})", QxTextRefusal::NotText, "first不是文本", {}},
        {"a missing required member", R"({"second":"b"})", QxTextRefusal::Missing, "缺少first", {}},
        {"a member given twice", R"({"first":"a","first":"b"})", QxTextRefusal::DuplicateKey, "first重复", {}},
        {"a name twice in one object deep inside a member not read",
         R"({"first":"a","x":[{"k":1,"y":{"k":2}},{"k":1,"j":[],"k":3}]})",
         QxTextRefusal::DuplicateKey,
         "k重复",
         {}},
        // The name is the caller's: shown as a record shows a quoted text.
        {"a name holding a terminal sequence and a direction mark, twice",
         "{\"first\":\"a\",\"k\\u001b[31m\u202e\":1,\"k\\u001b[31m\u202e\":2}",
         QxTextRefusal::DuplicateKey,
         "k\\x1B[31m\\xE2\\x80\\xAE重复",
         {}},
        {"one name in different objects",
         R"({"first":"a","x":{"first":1,"y":[{"first":2},{"first":3}]}})",
         QxTextRefusal::None,
         "",
         {"a", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding the vector shows that a refusal leaves it unchanged, while an accepted read
        // replaces all of it.
        Texts texts{"untouched"};
        const QxTextVerdict verdict = QxTextObject::Read(c.text, kMembers, texts);
        EXPECT_EQ(verdict.refusal, c.refusal);
        EXPECT_EQ(verdict.Accepted(), c.refusal == QxTextRefusal::None);
        EXPECT_EQ(verdict.Reason(), c.reason);
        EXPECT_EQ(texts, verdict.Accepted() ? c.texts : Texts{"untouched"});
    }
}

// A member not asked for is read past whatever it holds, and named: a misspelt or
// miscased name would otherwise leave its text out unseen.
TEST(QxTextObjectTest, NamesEveryMemberNotAskedForInTheTextsOrder)
{
    // Names of every kind of value are listed in the order the text gives them, including case
    // variants and the empty name. A refused text lists none.
    const struct {
        const char* name;
        std::string text;
        Texts ignored;
    } cases[] = {
        {"only members asked for", R"({"second":"b","first":"a"})", {}},
        {"names of every kind of value, in the text's order",
         R"({"sceond":"b","first":"a","First":"c","n":1,"o":{"second":"x"},"a":[],"z":null})",
         {"sceond", "First", "n", "o", "a", "z"}},
        {"the empty name", R"({"first":"a","":"b"})", {""}},
        {"a refused text names none", R"({"sceond":"b"})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texts texts;
        EXPECT_EQ(QxTextObject::Read(c.text, kMembers, texts).ignored, c.ignored);
    }
}

TEST(QxSplitTextTest, PartsComeInPartOrderAndStayAsTheyWereWhenRefused)
{
    QxStatementTexts parts;
    // The parts come in the order eventCondition, partCondition, trueResult, falseResult, so the
    // missing partCondition leaves "" in the second place.
    ASSERT_TRUE(QxSplitText::Read(R"({"falseResult":"d","trueResult":"c","eventCondition":"a"})", parts).Accepted());
    EXPECT_EQ(parts, (QxStatementTexts{"a", "", "c", "d"}));

    // A refusal leaves the parts from the previous read as they were.
    const QxTextVerdict verdict = QxSplitText::Read(R"({"eventCondition":"x","partCondition":[]})", parts);
    EXPECT_EQ(verdict.Reason(), "partCondition不是文本");
    EXPECT_EQ(parts, (QxStatementTexts{"a", "", "c", "d"}));

    // A misspelt name does not refuse the text: the parts are replaced, the unread ones are empty,
    // and the misspelt name is listed as ignored.
    const QxTextVerdict misspelt = QxSplitText::Read(R"({"eventCondition":"x","trueresult":"y"})", parts);
    EXPECT_EQ(parts, (QxStatementTexts{"x", "", "", ""}));
    EXPECT_EQ(misspelt.ignored, Texts{"trueresult"});
}

// A record that counts its own deletion.
class CountedFile : public QXFileInfo {
public:
    // The counter is held by reference so that it outlives the record, letting the test see
    // deletions made by the record's owner.
    CountedFile(const std::string& name, std::vector<int> numbers, const std::string& bytes, int& deleted)
        : QXFileInfo(name, numbers, bytes.data(), static_cast<int>(bytes.size())),
          deleted(deleted)
    {
    }
    ~CountedFile() override { ++deleted; }

private:
    int& deleted;
};

// Takes ownership of the tree and deletes it after printing.
std::string Printed(ZK_cJSON* json)
{
    const std::string printed = JsonView::Print(json);
    cJSON_Delete(json);
    return printed;
}

TEST(QxFileJsonTest, AnEntryNamesTheGroupItsStatementsAndTheContent)
{
    int deleted = 0;
    CountedFile numbered("客厅", {3, 1}, "", deleted);
    // The logic numbers keep the order they were given in, and the content is the string passed,
    // unchanged.
    EXPECT_EQ(Printed(QxFileJson::Entry(numbered, "./outFileYlc_客厅.ylc")),
              R"({"ylcId":"客厅","logicNoList":[3,1],"content":"./outFileYlc_客厅.ylc"})");
    CountedFile none("g", {}, "", deleted);
    EXPECT_EQ(Printed(QxFileJson::Entry(none, "")), R"({"ylcId":"g","logicNoList":[],"content":""})");
}

TEST(QxFileJsonTest, TheListsCarryEveryFileInBase64AndTheOwnerDeletesEveryRecord)
{
    int deleted = 0;
    std::string answer;
    {
        QxOutFiles files;
        // The map holds raw record pointers for each file type, which QxOutFiles deletes when it
        // is destroyed.
        files.Map()[QX_FILE_TYPE_MONI] = {new CountedFile("a", {}, std::string("M\0", 2), deleted)};
        // The failed second group has no packed file.
        files.Map()[QX_FILE_TYPE_YLC] = {new CountedFile("a", {1}, std::string("\x00\x01\xFF", 3), deleted), nullptr};
        // A type outside the three named lists does not appear in the answer, but its record is
        // still deleted.
        files.Map()[static_cast<QX_OUTFILE_TYPE>(7)] = {new CountedFile("x", {}, "", deleted)};
        EXPECT_TRUE(files.Of(QX_FILE_TYPE_TXT).empty());
        EXPECT_EQ(files.Of(QX_FILE_TYPE_YLC).size(), 2u);

        ZK_cJSON* json = cJSON_CreateObject();
        QxFileJson::AddBase64Lists(json, files);
        answer = Printed(json);
        // Building the lists does not delete any record; only the end of the owner's scope does.
        EXPECT_EQ(deleted, 0);
    }
    // All three lists are present, even the empty TXT list, and the null entry is left out. Bytes
    // 00 01 FF encode as "AAH/", and "M" followed by a zero byte encodes as "TQA=".
    EXPECT_EQ(answer,
              R"({"QX_FILE_TYPE_YLC":[{"ylcId":"a","logicNoList":[1],"content":"AAH/"}],)"
              R"("QX_FILE_TYPE_TXT":[],"QX_FILE_TYPE_MONI":[{"ylcId":"a","logicNoList":[],"content":"TQA="}]})");
    EXPECT_EQ(deleted, 3);
}

TEST(QxTokenTreesTest, PartsArePrintedInPartOrderAndANullTreeIsLeftOut)
{
    QxTokenTrees trees;
    trees.Set(QX_FALSE_RESULT, cJSON_CreateObject());
    trees.Set(QX_PART_CONDITION, nullptr);
    trees.Set(QX_TRUE_RESULT, cJSON_Parse(R"({"Pos":1})"));
    trees.Set(QX_EVENT_CONDITION, cJSON_Parse(R"({"Pos":5})"));
    // A second Set for the same part replaces the tree set before it, so Pos 0 is printed.
    trees.Set(QX_EVENT_CONDITION, cJSON_Parse(R"({"Pos":0})"));
    // Part order decides the printed order, not the order of the Set calls. Print also empties the
    // trees, so a second Print has nothing left to give.
    EXPECT_EQ(trees.Print(), R"({"eventCondition":{"Pos":0},"trueResult":{"Pos":1},"falseResult":{}})");
    EXPECT_EQ(trees.Print(), "{}");
}

// A tree is printed as cJSON prints it, value for value, whatever a conversion script
// put in it; and a tree as deep as a statement nests, and deeper, is printed and
// released without the thread's stack.
TEST(QxTokenTreesTest, TreesArePrintedAsCJsonPrintsThemAtAnyDepth)
{
    // The texts include escapes, large and negative numbers, and the name "d" twice. The expected
    // text is cJSON's own unformatted print of the same tree.
    const char* values = R"({"a":[1,-2,2.5,-0.1,1e300,123456789012,"x\"\\\n\u0001é\t",true,false,null,{},[]],)"
                         R"("\u00e9\"":{"b":{"c":[[]]}},"d":"","d":0})";
    ZK_cJSON* value = JsonView::Parse(values);
    ASSERT_NE(value, nullptr);
    char* printed = cJSON_PrintUnformatted(value);
    const std::string expected = std::string(R"({"eventCondition":)") + printed + "}";
    cJSON_free(printed);
    QxTokenTrees mixed;
    mixed.Set(QX_EVENT_CONDITION, value);
    EXPECT_EQ(mixed.Print(), expected);

    // A 100000-level nesting run on a 64 KiB stack would overflow any print or release that
    // recursed once per level. The ASSERT also requires that the thread ran.
    const int depth = 100000;
    const auto deepTree = [depth] {
        ZK_cJSON* tree = cJSON_CreateObject();
        for (int i = 0; i < depth; ++i) {
            ZK_cJSON* outer = cJSON_CreateObject();
            ZK_cJSON* children = cJSON_AddArrayToObject(outer, "Children");
            cJSON_AddItemToArray(children, tree);
            cJSON_AddItemToArray(children, cJSON_CreateNumber(i));
            tree = outer;
        }
        return tree;
    };
    std::string deep;
    ASSERT_TRUE(small_stack::runOnThread(64u * 1024u, [&] {
        QxTokenTrees trees;
        trees.Set(QX_TRUE_RESULT, deepTree());
        deep = trees.Print();
        // This tree is never printed and is released with the trees, on the same small stack.
        trees.Set(QX_FALSE_RESULT, deepTree()); // released with the trees
    }));
    // At the innermost level the empty object is followed by 0, and each enclosing level adds the
    // next number, up to depth - 1 at the outermost level.
    std::string expectedDeep = R"({"trueResult":)";
    for (int i = 0; i < depth; ++i)
        expectedDeep += R"({"Children":[)";
    expectedDeep += "{}";
    for (int i = 0; i < depth; ++i)
        expectedDeep += "," + std::to_string(i) + "]}";
    // On failure only the first 100 characters are shown, to keep the message short.
    EXPECT_TRUE(deep == expectedDeep + "}") << deep.substr(0, 100);
}

} // namespace
