/*
 * Checks setLanguageConfig and the two lookups behind it. Values are stored as the caller wrote
 * them, absent or blank keys take defaults, and the log-level text sets the logger level. Keys are
 * checked in key order, and the first value out of range fails the call with one DataOutOfRange
 * record. That error stays on the data, so later loads of a good text fail too. StoredConfig reads
 * all eight keys back so a whole stored state compares in one assertion.
 */
#include <gtest/gtest.h>

#include "language/ErrorCode.h"
#include "tests/seedtables/LanguageDataFixture.h"

using namespace LanugageV4;

namespace {

// Key to value text, as given to setLanguageConfig. As a std::map it is always iterated in
// ascending key order.
typedef std::map<YConfigType, std::string> Config;

// Smallest text that loads: one variable and one statement. It is used to show whether a config
// call leaves the data usable.
const char kGoodText[] = "<<变量表>>\n变量名称|数据类型|唯一标识\n灯|bool|k1\n<<语句表>>\n语句内容\n灯==1@灯=0!\n";

std::vector<std::string> StoredConfig(CLanguageData& data)
{
    std::vector<std::string> stored;
    // Assumes the keys from Y_CONFIG_VM_FILE_TYPE to Y_CONFIG_LOGIC_NO are eight consecutive enum
    // values, so stored[0] to stored[7] follow key order.
    for (int key = Y_CONFIG_VM_FILE_TYPE; key <= Y_CONFIG_LOGIC_NO; ++key) {
        stored.push_back(data.GetLanguageConfig(static_cast<YConfigType>(key)));
    }
    return stored;
}

} // namespace

TEST(SeedConfig, DefaultsAndAcceptedValues)
{
    const struct {
        const char* label;
        Config given;
        std::vector<std::string> stored; // keys 0 to 7
        // Logger level expected after the call. The level texts "0" to "3" give DEBUG, INFO,
        // WARNING and ERROR, and the default "3" gives ERROR.
        CompileLogLevel level;
    } cases[] = {
        {"empty map", {}, {"0", "4.1", "3", "7", "7", "0", "0", "0"}, LEVEL_ERROR},
        {"every key at its bound",
         {{Y_CONFIG_VM_FILE_TYPE, "0"},
          {Y_CONFIG_VM_FILE_VERSION, "4.1"},
          {Y_CONFIG_LOGOUT_LEVEL, "0"},
          {Y_CONFIG_VM_FILE_VAR, "0"},
          {Y_CONFIG_VM_FILE_FUN, "7"},
          {Y_CONFIG_MAX_LOGIC_SEG_BYTES, "2147483647"},
          {Y_CONFIG_MAX_LOGIC_TRIGGERED, "2147483647"},
          {Y_CONFIG_LOGIC_NO, "1"}},
         {"0", "4.1", "0", "0", "7", "2147483647", "2147483647", "1"},
         LEVEL_DEBUG},
        {"level 1", {{Y_CONFIG_LOGOUT_LEVEL, "1"}}, {"0", "4.1", "1", "7", "7", "0", "0", "0"}, LEVEL_INFO},
        {"level 2", {{Y_CONFIG_LOGOUT_LEVEL, "2"}}, {"0", "4.1", "2", "7", "7", "0", "0", "0"}, LEVEL_WARNING},
        // In range, but only the plain texts pick a lower level.
        {"level +1", {{Y_CONFIG_LOGOUT_LEVEL, "+1"}}, {"0", "4.1", "+1", "7", "7", "0", "0", "0"}, LEVEL_ERROR},
        {"level 01", {{Y_CONFIG_LOGOUT_LEVEL, "01"}}, {"0", "4.1", "01", "7", "7", "0", "0", "0"}, LEVEL_ERROR},
        {"blank values take the replacement",
         {{Y_CONFIG_VM_FILE_TYPE, ""},
          {Y_CONFIG_LOGOUT_LEVEL, " "},
          {Y_CONFIG_VM_FILE_VAR, "\t"},
          {Y_CONFIG_LOGIC_NO, "  "}},
         {"0", "4.1", "3", "7", "7", "0", "0", "0"},
         LEVEL_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The fixture starts at DEBUG, so any level in the table is a change made by the call.
        LanguageDataFixture fixture(LEVEL_DEBUG);
        // The call takes a copy, and the next check shows it leaves the caller's map unchanged,
        // blanks included.
        Config given = c.given;
        EXPECT_TRUE(fixture.Data().setLanguageConfig(given));
        EXPECT_EQ(given, c.given);
        EXPECT_EQ(StoredConfig(fixture.Data()), c.stored);
        EXPECT_EQ(fixture.Logger().GetLogLevel(), c.level);
        EXPECT_TRUE(fixture.log.Errors().empty());
        // Every accepted configuration must still let the good text load.
        EXPECT_TRUE(fixture.Data().LoadData(kGoodText));
    }
}

// A blank value is warned about under the level in force before the call. The first call runs at
// WARNING and logs two warnings with code 0, in key order. Its blank level then takes the default
// "3" (ERROR), so the same call again logs nothing.
TEST(SeedConfig, BlankValueIsWarnedAboutUnderThePreviousLevel)
{
    LanguageDataFixture fixture(LEVEL_WARNING);
    Config given{{Y_CONFIG_LOGOUT_LEVEL, " "}, {Y_CONFIG_VM_FILE_FUN, ""}};
    ASSERT_TRUE(fixture.Data().setLanguageConfig(given));
    ASSERT_EQ(fixture.log.records.size(), 2u);
    EXPECT_EQ(fixture.log.records[0].level, LEVEL_WARNING);
    EXPECT_EQ(fixture.log.records[0].module, MODULE_LANGUAGEDATA);
    EXPECT_EQ(fixture.log.records[0].code, 0);
    EXPECT_EQ(fixture.log.records[0].message, "Y_CONFIG_LOGOUT_LEVEL为空白内容,取默认值");
    EXPECT_EQ(fixture.log.records[1].message, "Y_CONFIG_VM_FILE_FUN为空白内容,取默认值");

    // Now at Error level, the same warning is no longer emitted.
    ASSERT_TRUE(fixture.Data().setLanguageConfig(given));
    EXPECT_EQ(fixture.log.records.size(), 2u);
}

TEST(SeedConfig, RejectedValues)
{
    const struct {
        YConfigType key;
        const char* name;
        std::string value;
    } cases[] = {
        {Y_CONFIG_VM_FILE_TYPE, "Y_CONFIG_VM_FILE_TYPE", "1"},
        // The packer knows only the text "0".
        {Y_CONFIG_VM_FILE_TYPE, "Y_CONFIG_VM_FILE_TYPE", "00"},
        {Y_CONFIG_VM_FILE_TYPE, "Y_CONFIG_VM_FILE_TYPE", "-0"},
        {Y_CONFIG_VM_FILE_VERSION, "Y_CONFIG_VM_FILE_VERSION", "4.10"},
        {Y_CONFIG_VM_FILE_VERSION, "Y_CONFIG_VM_FILE_VERSION", ""},
        {Y_CONFIG_LOGOUT_LEVEL, "Y_CONFIG_LOGOUT_LEVEL", "4"},
        {Y_CONFIG_VM_FILE_VAR, "Y_CONFIG_VM_FILE_VAR", "8"},
        {Y_CONFIG_VM_FILE_VAR, "Y_CONFIG_VM_FILE_VAR", "-1"},
        {Y_CONFIG_VM_FILE_VAR, "Y_CONFIG_VM_FILE_VAR", " 3"},
        {Y_CONFIG_VM_FILE_FUN, "Y_CONFIG_VM_FILE_FUN", "0x7"},
        {Y_CONFIG_MAX_LOGIC_SEG_BYTES, "Y_CONFIG_MAX_LOGIC_SEG_BYTES", "2147483648"},
        {Y_CONFIG_MAX_LOGIC_TRIGGERED, "Y_CONFIG_MAX_LOGIC_TRIGGERED", "99999999999999999999"},
        {Y_CONFIG_MAX_LOGIC_TRIGGERED, "Y_CONFIG_MAX_LOGIC_TRIGGERED", "1.0"},
        {Y_CONFIG_LOGIC_NO, "Y_CONFIG_LOGIC_NO", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        LanguageDataFixture fixture(LEVEL_INFO);
        Config given{{c.key, c.value}};
        EXPECT_FALSE(fixture.Data().setLanguageConfig(given));
        std::vector<LoggedRecord> errors = fixture.log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].code, ErrorCode::DataOutOfRange);
        EXPECT_EQ(errors[0].rowNo, -1);
        EXPECT_EQ(errors[0].pos, -1);
        // The keyword is the key's own name, mapped to the refused text exactly as given.
        EXPECT_EQ(errors[0].keywords, (std::map<std::string, std::string>{{c.name, c.value}}));
        EXPECT_EQ(fixture.Logger().GetLogLevel(), LEVEL_INFO);
        // The refused value is still stored as given; it is not dropped.
        EXPECT_EQ(fixture.Data().GetLanguageConfig(c.key), c.value);

        // The error stays, so a good text no longer loads.
        EXPECT_FALSE(fixture.Data().LoadData(kGoodText));
        EXPECT_TRUE(fixture.Data().GetBasicObjects().empty());
        EXPECT_TRUE(fixture.Data().GetLogics().empty());
        EXPECT_EQ(fixture.log.Errors().size(), 1u);
    }
}

// Key order puts Y_CONFIG_VM_FILE_VAR (index 3) before the other two, so "9" is met and refused
// first. The invalid "x" and the blank are never checked.
TEST(SeedConfig, FirstRejectedKeyEndsTheCheck)
{
    LanguageDataFixture fixture;
    Config given{{Y_CONFIG_VM_FILE_VAR, "9"}, {Y_CONFIG_MAX_LOGIC_SEG_BYTES, "x"}, {Y_CONFIG_LOGIC_NO, " "}};
    EXPECT_FALSE(fixture.Data().setLanguageConfig(given));
    ASSERT_EQ(fixture.log.Errors().size(), 1u);
    EXPECT_EQ(fixture.log.Errors()[0].keywords, (std::map<std::string, std::string>{{"Y_CONFIG_VM_FILE_VAR", "9"}}));
    // Keys after the rejected one are stored unchecked, blanks included.
    EXPECT_EQ(StoredConfig(fixture.Data()), (std::vector<std::string>{"0", "4.1", "3", "9", "7", "x", "0", " "}));
    // The stored level text became the default "3", yet the logger stays at DEBUG, because the
    // failed call does not apply the level.
    EXPECT_EQ(fixture.Logger().GetLogLevel(), LEVEL_DEBUG);

    // A blank stored by the failed call is not the caller's now: it is not replaced.
    Config second{{Y_CONFIG_VM_FILE_VAR, "3"}, {Y_CONFIG_MAX_LOGIC_SEG_BYTES, "5"}};
    // Both given values are in range. The blank left on Y_CONFIG_LOGIC_NO is now checked as a
    // stored value and refused, so the call fails on a key it does not name.
    EXPECT_FALSE(fixture.Data().setLanguageConfig(second));
    ASSERT_EQ(fixture.log.Errors().size(), 2u);
    EXPECT_EQ(fixture.log.Errors()[1].keywords, (std::map<std::string, std::string>{{"Y_CONFIG_LOGIC_NO", " "}}));
}

// Keys a call does not name keep their earlier values rather than being reset to defaults.
TEST(SeedConfig, LaterCallKeepsKeysItDoesNotName)
{
    LanguageDataFixture fixture;
    Config first{{Y_CONFIG_VM_FILE_VAR, "3"}};
    ASSERT_TRUE(fixture.Data().setLanguageConfig(first));
    Config second{{Y_CONFIG_LOGIC_NO, "1"}};
    ASSERT_TRUE(fixture.Data().setLanguageConfig(second));
    EXPECT_EQ(fixture.Data().GetLanguageConfig(Y_CONFIG_VM_FILE_VAR), "3");
    EXPECT_EQ(fixture.Data().GetLanguageConfig(Y_CONFIG_LOGIC_NO), "1");
}

TEST(SeedConfig, FlagAndLookup)
{
    LanguageDataFixture fixture;
    EXPECT_EQ(fixture.Data().GetLanguageConfig(Y_CONFIG_VM_FILE_TYPE), "");
    // Before configuration the lookup returns empty text, yet the flag is false even when compared
    // with "".
    EXPECT_FALSE(fixture.Data().GetLanguageConfigFlag(Y_CONFIG_VM_FILE_TYPE, ""));
    fixture.ConfiguredData();
    EXPECT_TRUE(fixture.Data().GetLanguageConfigFlag(Y_CONFIG_VM_FILE_TYPE, "0"));
    // The flag compares whole texts: "00" does not match a stored "0", and "7 " does not match
    // "7".
    EXPECT_FALSE(fixture.Data().GetLanguageConfigFlag(Y_CONFIG_VM_FILE_TYPE, "00"));
    EXPECT_TRUE(fixture.Data().GetLanguageConfigFlag(Y_CONFIG_VM_FILE_VERSION, "4.1"));
    EXPECT_FALSE(fixture.Data().GetLanguageConfigFlag(Y_CONFIG_VM_FILE_VAR, "7 "));
}
