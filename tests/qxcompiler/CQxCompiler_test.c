/* The C interface as a C program sees it: the example home compiled, its files
 * decoded and read back, a broken request, the token list, refused requests and
 * calls, and every returned block released (the sanitizer build finds any that is
 * not). */
#include "qxcompiler/CQxCompiler.h"

#include <cjson/cJSON.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "tests/support/SourceFileC.h"

#include "tests/support/YlcReaderC.h"

static int passed = 0;
static int failed = 0;

static void Check(int condition, const char* what, int line)
{
    if (condition) {
        ++passed;
        return;
    }
    ++failed;
    fprintf(stderr, "CQxCompiler_test.c:%d: %s\n", line, what);
}

#define CHECK(condition) Check((condition) != 0, #condition, __LINE__)

static void CheckText(const char* actual, const char* expected, int line)
{
    const int same = actual && strcmp(actual, expected) == 0;
    Check(same, "texts differ", line);
    if (!same)
        fprintf(stderr, "  actual:   %s\n  expected: %s\n", actual ? actual : "(null)", expected);
}

#define CHECK_TEXT(actual, expected) CheckText((actual), (expected), __LINE__)

static int Sextet(char c)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = c ? strchr(alphabet, c) : NULL;
    return at ? (int)(at - alphabet) : -1;
}

/* Standard Base64 with padding; null for anything else. */
static unsigned char* DecodeBase64(const char* text, size_t* size)
{
    const size_t length = strlen(text);
    if (length % 4 != 0)
        return NULL;
    unsigned char* bytes = malloc(length / 4 * 3 + 1);
    size_t written = 0;
    for (size_t i = 0; i < length; i += 4) {
        unsigned group = 0;
        int pads = 0;
        for (int j = 0; j < 4; ++j) {
            const int value = text[i + j] == '=' && i + 4 == length && j >= 2 ? (++pads, 0) : Sextet(text[i + j]);
            if (value < 0 || (pads && text[i + j] != '=')) {
                free(bytes);
                return NULL;
            }
            group = group << 6 | (unsigned)value;
        }
        for (int j = 0; j < 3 - pads; ++j)
            bytes[written++] = (unsigned char)(group >> (16 - 8 * j));
    }
    *size = written;
    return bytes;
}

/* What the callback received. */
struct Log {
    int records;
    int strangers; /* records that came with another source id or user pointer */
    char first[1024];
    char last[1024];
    char lastError[1024];
    char lastWarning[1024];
};

static struct Log theLog;

static void Collect(const char* sourceId, const char* text, void* user)
{
    theLog.strangers += strcmp(sourceId, "c-test") != 0 || user != &theLog;
    if (theLog.records++ == 0)
        snprintf(theLog.first, sizeof theLog.first, "%s", text);
    snprintf(theLog.last, sizeof theLog.last, "%s", text);
    if (strstr(text, ";日志等级:Error;"))
        snprintf(theLog.lastError, sizeof theLog.lastError, "%s", text);
    if (strstr(text, ";日志等级:Warning;"))
        snprintf(theLog.lastWarning, sizeof theLog.lastWarning, "%s", text);
}

/* The example home as a request; the user text may be changed at one place. */
static char* HomeRequest(const char* from, const char* to, int withProject)
{
    char* user = ReadSourceFile("examples/home/user.txt", NULL);
    char* project = ReadSourceFile("examples/home/project.json", NULL);
    char* system = ReadSourceFile("examples/home/system.json", NULL);
    char* changed = user;
    if (from) {
        const char* at = strstr(user, from);
        CHECK(at != NULL);
        changed = calloc(strlen(user) + strlen(to) + 1, 1);
        memcpy(changed, user, (size_t)(at - user));
        strcat(changed, to);
        strcat(changed, at + strlen(from));
    }
    cJSON* request = cJSON_CreateObject();
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_USER", changed);
    if (withProject)
        cJSON_AddStringToObject(request, "QX_FILE_TYPE_PROJECT", project);
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_SYSTEM", system);
    char* text = cJSON_PrintUnformatted(request);
    cJSON_Delete(request);
    if (changed != user)
        free(changed);
    free(user);
    free(project);
    free(system);
    return text;
}

/* The names of one answer list, comma-separated. */
static void Names(const cJSON* list, char* names, size_t size)
{
    names[0] = '\0';
    const cJSON* entry = NULL;
    cJSON_ArrayForEach(entry, list)
    {
        if (names[0])
            strncat(names, ",", size - strlen(names) - 1);
        strncat(names, cJSON_GetObjectItemCaseSensitive(entry, "ylcId")->valuestring, size - strlen(names) - 1);
    }
}

static void CheckEntry(const cJSON* entry, const char* name, const char* numbers)
{
    const cJSON* id = entry->child;
    CHECK_TEXT(id ? id->string : NULL, "ylcId");
    CHECK_TEXT(cJSON_GetStringValue(id), name);
    const cJSON* list = id ? id->next : NULL;
    CHECK_TEXT(list ? list->string : NULL, "logicNoList");
    char* printed = cJSON_PrintUnformatted(list);
    CHECK_TEXT(printed, numbers);
    cJSON_free(printed);
    CHECK_TEXT(list && list->next ? list->next->string : NULL, "content");
}

static unsigned char* Content(const cJSON* entry, size_t* size)
{
    const char* content = cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(entry, "content"));
    unsigned char* bytes = content ? DecodeBase64(content, size) : NULL;
    CHECK(bytes != NULL);
    return bytes;
}

static void CheckYlc(const cJSON* entry)
{
    size_t size = 0;
    unsigned char* bytes = Content(entry, &size);
    if (!bytes)
        return;
    YlcSummary ylc;
    CHECK_TEXT(YlcSummarize((const char*)bytes, size, &ylc), "");
    CHECK(ylc.crcMatches);
    CHECK(ylc.lengthMatches);
    CHECK(ylc.checkValue == 0x594C);
    CHECK(ylc.vmFileType == 0);
    CHECK(ylc.tablesDecode);
    /* Without QX_CONFIG_NOEMBEDDED: the events, their index and the logic data. */
    CHECK(ylc.tableCount == 3 && ylc.tableTypes[0] == 4 && ylc.tableTypes[1] == 5 && ylc.tableTypes[2] == 6);
    free(bytes);
}

static void CheckTextFile(const cJSON* entry, const char* golden, int zeroTerminated)
{
    size_t size = 0;
    unsigned char* bytes = Content(entry, &size);
    size_t expectedSize = 0;
    char* expected = ReadSourceFile(golden, &expectedSize);
    if (bytes) {
        CHECK(size == expectedSize + (zeroTerminated ? 1 : 0));
        CHECK(size >= expectedSize && memcmp(bytes, expected, expectedSize) == 0);
        if (zeroTerminated)
            CHECK(size == expectedSize + 1 && bytes[expectedSize] == 0);
    }
    free(bytes);
    free(expected);
}

static void CompilesTheHome(void)
{
    char* request = HomeRequest(NULL, NULL, 1);
    bool ok = false;
    int length = -1;
    const char* answer = CqxCompile(request, &ok, &length);
    free(request);
    CHECK(ok);
    CHECK(answer && length == (int)strlen(answer));
    cJSON* json = cJSON_Parse(answer);
    CHECK(json != NULL);
    const char* keys[] = {"QX_FILE_TYPE_YLC", "QX_FILE_TYPE_TXT", "QX_FILE_TYPE_MONI"};
    const cJSON* list = json ? json->child : NULL;
    for (int i = 0; i < 3; ++i, list = list ? list->next : NULL) {
        CHECK_TEXT(list ? list->string : NULL, keys[i]);
        CHECK(cJSON_GetArraySize(list) == 2);
        CheckEntry(cJSON_GetArrayItem(list, 0), "living", "[2,3,4,5,8]");
        CheckEntry(cJSON_GetArrayItem(list, 1), "bedroom", "[1,6,7]");
    }
    CHECK(list == NULL);
    const cJSON* ylc = cJSON_GetObjectItemCaseSensitive(json, "QX_FILE_TYPE_YLC");
    const cJSON* txt = cJSON_GetObjectItemCaseSensitive(json, "QX_FILE_TYPE_TXT");
    const cJSON* moni = cJSON_GetObjectItemCaseSensitive(json, "QX_FILE_TYPE_MONI");
    for (int i = 0; i < 2 && cJSON_GetArraySize(ylc) == 2; ++i) {
        CheckYlc(cJSON_GetArrayItem(ylc, i));
        CheckTextFile(cJSON_GetArrayItem(txt, i),
                      i == 0 ? "tests/qxcompiler/golden/home_living.txt" : "tests/qxcompiler/golden/home_bedroom.txt",
                      0);
        CheckTextFile(cJSON_GetArrayItem(moni, i), "tests/qxcompiler/golden/home_moni.json", 1);
    }
    cJSON_Delete(json);
    FreeCqxData(answer);

    CHECK_TEXT(theLog.first,
               "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Info;错误码:0;qxcompiler version: 4.01.01.14");
    CHECK_TEXT(theLog.last, "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Info;错误码:0;家居编译结束!");
    length = 7;
    CHECK(CqxGetErr(&length) == NULL);
    CHECK(length == 7);
    FreeCqxQXCompile();
}

/* After FreeCqxQXCompile: the next compiler starts empty and logs to the same callback. */
static void ABrokenRequestKeepsItsReason(void)
{
    char* request = HomeRequest("6|室温低于16|把空调设为制热同时通知室温过低", "6|湿度<16|空调=2", 1);
    bool ok = true;
    int length = -1;
    const char* answer = CqxCompile(request, &ok, &length);
    free(request);
    CHECK(!ok);
    /* The group that compiled keeps its files; the failed one only its text. */
    cJSON* json = cJSON_Parse(answer);
    char names[256];
    Names(cJSON_GetObjectItemCaseSensitive(json, "QX_FILE_TYPE_YLC"), names, sizeof names);
    CHECK_TEXT(names, "living");
    Names(cJSON_GetObjectItemCaseSensitive(json, "QX_FILE_TYPE_TXT"), names, sizeof names);
    CHECK_TEXT(names, "living,bedroom");
    Names(cJSON_GetObjectItemCaseSensitive(json, "QX_FILE_TYPE_MONI"), names, sizeof names);
    CHECK_TEXT(names, "living");
    cJSON_Delete(json);
    FreeCqxData(answer);

    const char* error = "语句编号:6;模块名:QXECompiler;行号:46;位置:-1;日志等级:Error;错误码:4100;tokenValue:湿度;"
                        "未声明的标识符";
    const char* kept = CqxGetErr(&length);
    CHECK_TEXT(kept, error);
    CHECK(kept && length == (int)strlen(kept));
    FreeCqxData(kept);
    CHECK_TEXT(theLog.lastError, error);
    FreeCqxQXCompile();
}

/* An action that changes nothing compiles, and the callback is told of it. */
static void AnActionThatChangesNothingIsTold(void)
{
    char* request = HomeRequest("5|室温>=30|空调=制冷", "5|室温>=30|客厅灯==开", 1);
    bool ok = false;
    int length = -1;
    const char* answer = CqxCompile(request, &ok, &length);
    free(request);
    CHECK(ok);
    CHECK_TEXT(theLog.lastWarning,
               "语句编号:5;模块名:QXECompiler;行号:45;位置:9;日志等级:Warning;错误码:4600;"
               "tokenValue:客厅灯==开;动作不改变任何值,应为赋值或函数调用");
    FreeCqxData(answer);
    FreeCqxQXCompile();
}

static void ListsTheTokensOfAStatement(void)
{
    /* No project member: the project's defaults. A byte-order mark may lead. */
    char* home = HomeRequest(NULL, NULL, 0);
    char* request = malloc(strlen(home) + 4);
    strcpy(request, "\xEF\xBB\xBF");
    strcat(request, home);
    free(home);
    int length = -1;
    const char* answer = CqxGetTokenList(request, "卧室人感是有人", "夜间时段", "打开卧室灯", "", &length);
    CHECK_TEXT(answer,
               "{\"eventCondition\":{\"TokenType\":\"条件\",\"Pos\":0,\"Words\":[\"卧室人感\",\"有人\"]},"
               "\"partCondition\":{\"TokenType\":\"条件\",\"Pos\":7,\"Words\":[\"夜间\"]},"
               "\"trueResult\":{\"TokenType\":\"动作\",\"Pos\":11,\"Words\":[\"卧室灯\"]},"
               "\"falseResult\":{}}");
    CHECK(answer && length == (int)strlen(answer));
    FreeCqxData(answer);
    FreeCqxQXCompile();

    /* A glossary statement has no false result: an empty answer, not null. */
    length = -1;
    answer = CqxGetTokenList(request, "窗帘是开", "", "关闭窗帘", "打开窗帘", &length);
    CHECK_TEXT(answer, "");
    CHECK(length == 0);
    FreeCqxData(answer);
    FreeCqxQXCompile();
    free(request);
}

/* What the callback met: how many Warnings named an ignored member, and the first. */
static struct {
    int count;
    char first[256];
} theIgnored;

static void CollectIgnored(const char* sourceId, const char* text, void* user)
{
    Collect(sourceId, text, user);
    if (!strstr(text, ";错误码:138;"))
        return;
    if (theIgnored.count++ == 0)
        snprintf(theIgnored.first, sizeof theIgnored.first, "%s", text);
}

/* The example's request with the project under a misspelt name and more members the
 * interface does not read: the compile succeeds without the project, and each member
 * is named in a Warning, which CqxGetErr does not answer. */
static void NamesEveryMemberItDoesNotRead(void)
{
    char* home = HomeRequest(NULL, NULL, 1);
    cJSON* request = cJSON_Parse(home);
    free(home);
    cJSON* project = cJSON_DetachItemFromObjectCaseSensitive(request, "QX_FILE_TYPE_PROJECT");
    cJSON_AddItemToObject(request, "QX_FILE_TYPE_PROJET", project);
    cJSON_AddStringToObject(request, "qx_file_type_project", "{}");
    cJSON_AddNumberToObject(request, "QX_FILE_TYPE_MODEL", 1);
    cJSON_AddItemToObject(request, "options", cJSON_CreateObject());
    char* text = cJSON_PrintUnformatted(request);
    cJSON_Delete(request);
    const char* first = "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Warning;错误码:138;"
                        "成员:QX_FILE_TYPE_PROJET;请求中的成员名称未知,已忽略";

    CqxSetLogout("c-test", CollectIgnored, &theLog);
    memset(&theIgnored, 0, sizeof theIgnored);
    bool ok = false;
    int length = -1;
    const char* answer = CqxCompile(text, &ok, &length);
    CHECK(ok);
    CHECK(theIgnored.count == 4);
    CHECK_TEXT(theIgnored.first, first);
    /* Without its project: one group of every statement. */
    cJSON* json = cJSON_Parse(answer);
    char names[256];
    Names(cJSON_GetObjectItemCaseSensitive(json, "QX_FILE_TYPE_YLC"), names, sizeof names);
    CHECK_TEXT(names, "1");
    cJSON_Delete(json);
    FreeCqxData(answer);
    length = 7;
    CHECK(CqxGetErr(&length) == NULL && length == 7);
    FreeCqxQXCompile();

    memset(&theIgnored, 0, sizeof theIgnored);
    answer = CqxGetTokenList(text, "卧室人感是有人", "", "打开卧室灯", "", &length);
    CHECK(answer && length > 0);
    CHECK(theIgnored.count == 4);
    CHECK_TEXT(theIgnored.first, first);
    FreeCqxData(answer);
    FreeCqxQXCompile();
    CqxSetLogout("c-test", Collect, &theLog);
    cJSON_free(text);
}

/* The code of the Error record CqxGetErr answers, or 0. */
static int ErrorCode(void)
{
    int length = 0;
    const char* error = CqxGetErr(&length);
    const char* code = error ? strstr(error, ";错误码:") : NULL;
    const int number = code ? atoi(code + strlen(";错误码:")) : 0;
    FreeCqxData(error);
    return number;
}

/* Without FreeCqxQXCompile between them a good request meets what the one before left:
 * its Error record, or its tables. */
static void WithoutFreeTheNextRequestMeetsThePreviousOne(void)
{
    char* good = HomeRequest(NULL, NULL, 1);
    cJSON* request = cJSON_Parse(good);
    cJSON_ReplaceItemInObjectCaseSensitive(request, "QX_FILE_TYPE_PROJECT", cJSON_CreateString("{"));
    char* broken = cJSON_PrintUnformatted(request);
    cJSON_Delete(request);
    bool ok = true;
    int length = -1;

    FreeCqxData(CqxCompile(broken, &ok, &length));
    CHECK(!ok && ErrorCode() == 103);
    FreeCqxData(CqxCompile(good, &ok, &length));
    CHECK(!ok && ErrorCode() == 103);
    FreeCqxQXCompile();

    FreeCqxData(CqxGetTokenList(good, "窗帘是开", "", "关闭窗帘", "打开窗帘", &length));
    CHECK(ErrorCode() == 130);
    FreeCqxData(CqxCompile(good, &ok, &length));
    CHECK(!ok && ErrorCode() == 130);
    FreeCqxQXCompile();

    FreeCqxData(CqxCompile(good, &ok, &length));
    CHECK(ok);
    FreeCqxData(CqxCompile(good, &ok, &length));
    CHECK(!ok && ErrorCode() == 116);
    FreeCqxQXCompile();

    FreeCqxData(CqxCompile(good, &ok, &length));
    CHECK(ok && ErrorCode() == 0);
    FreeCqxQXCompile();
    cJSON_free(broken);
    free(good);
}

/* What CqxGetErr answers: the reason of the last refused call, or an Error record. */
static void CheckErr(const char* expected, int line)
{
    int length = -1;
    const char* reason = CqxGetErr(&length);
    CheckText(reason, expected, line);
    Check(reason && length == (int)strlen(reason), "length of the reason", line);
    FreeCqxData(reason);
}

#define CHECK_ERR(expected) CheckErr((expected), __LINE__)

/* Nothing is compiled, logged or returned for a request the interface cannot read;
 * CqxGetErr tells why until the next accepted call. */
static void RefusesWhatItCannotRead(void)
{
    const int before = theLog.records;
    const struct {
        const char* request;
        const char* reason;
    } cases[] = {
        {NULL, "参数为空"},
        {"not json", "请求不是JSON文本"},
        {"{\"QX_FILE_TYPE_SYSTEM\":\"{}\"}", "请求缺少QX_FILE_TYPE_USER"},
        {"{\"QX_FILE_TYPE_USER\":\"\"}", "请求缺少QX_FILE_TYPE_SYSTEM"},
        {"{\"QX_FILE_TYPE_USER\":1,\"QX_FILE_TYPE_SYSTEM\":\"{}\"}", "请求QX_FILE_TYPE_USER不是文本"},
        {"{\"QX_FILE_TYPE_USER\":\"\",\"QX_FILE_TYPE_PROJECT\":null,\"QX_FILE_TYPE_SYSTEM\":\"{}\"}",
         "请求QX_FILE_TYPE_PROJECT不是文本"},
        {"{\"QX_FILE_TYPE_USER\":\"<<\\u0000\",\"QX_FILE_TYPE_SYSTEM\":\"{}\"}", "请求含有零字符"},
        {"{\"QX_FILE_TYPE_USER\":\"\",\"QX_FILE_TYPE_PROJECT\":\"a\\u0000b\",\"QX_FILE_TYPE_SYSTEM\":\"{}\"}",
         "请求含有零字符"},
        {"[\"QX_FILE_TYPE_USER\",\"QX_FILE_TYPE_SYSTEM\"]", "请求不是JSON对象"},
        /* Only the first of the two would be read. */
        {"{\"QX_FILE_TYPE_USER\":\"\",\"QX_FILE_TYPE_SYSTEM\":\"{}\",\"QX_FILE_TYPE_USER\":\"<<语句表>>\"}",
         "请求QX_FILE_TYPE_USER重复"},
    };
    char reason[256];
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        bool ok = true;
        int length = -1;
        CHECK(CqxCompile(cases[i].request, &ok, &length) == NULL);
        CHECK(!ok && length == 0);
        snprintf(reason, sizeof reason, "CqxCompile被拒绝:%s", cases[i].reason);
        CHECK_ERR(reason);
        length = -1;
        CHECK(CqxGetTokenList(cases[i].request, "", "", "", "", &length) == NULL);
        CHECK(length == 0);
        snprintf(reason, sizeof reason, "CqxGetTokenList被拒绝:%s", cases[i].reason);
        CHECK_ERR(reason);
    }
    const char* valid = "{\"QX_FILE_TYPE_USER\":\"\",\"QX_FILE_TYPE_SYSTEM\":\"{}\"}";
    int length = -1;
    bool ok = true;
    CHECK(CqxCompile(valid, NULL, &length) == NULL && length == 0);
    CHECK(CqxCompile(valid, &ok, NULL) == NULL && !ok);
    CHECK_ERR("CqxCompile被拒绝:参数为空");
    CHECK(CqxGetTokenList(valid, NULL, "", "", "", &length) == NULL);
    CHECK(CqxGetTokenList(valid, "", "", "", NULL, &length) == NULL);
    CHECK(CqxGetTokenList(valid, "", "", "", "", NULL) == NULL);
    CHECK_ERR("CqxGetTokenList被拒绝:参数为空");
    CHECK(CqxGetErr(NULL) == NULL);
    CHECK(theLog.records == before);

    /* A null source id changes nothing: the records still reach the callback. */
    CqxSetLogout(NULL, NULL, NULL);
    CHECK_ERR("CqxSetLogout被拒绝:参数为空");
    length = -1;
    const char* answer = CqxGetTokenList(valid, "", "", "", "", &length);
    CHECK(theLog.records > before);
    FreeCqxData(answer);
    /* The accepted call cleared the reason: the compiler's own error is back. */
    const char* error = CqxGetErr(&length);
    CHECK(error && strstr(error, ";错误码:100;名称:用户文件;文件内容为空") != NULL);
    FreeCqxData(error);
    FreeCqxQXCompile();
}

/* A member name is the caller's text: the reason shows it as a record shows a quoted
 * text, escaped and cut at 4 KiB, and keeps the words behind it. */
static void ARefusalQuotesTheNameAsARecordDoes(void)
{
    bool ok = true;
    int length = -1;
    CHECK(CqxCompile("{\"QX_FILE_TYPE_USER\":\"\",\"QX_FILE_TYPE_SYSTEM\":\"{}\","
                     "\"k\\u001b[31m\u202e\":1,\"k\\u001b[31m\u202e\":2}",
                     &ok, &length) == NULL);
    CHECK_ERR("CqxCompile被拒绝:请求k\\x1B[31m\\xE2\\x80\\xAE重复");

    enum { kNameBytes = 300000, kShownBytes = 4096 };
    const char* head = "{\"QX_FILE_TYPE_USER\":\"\",\"QX_FILE_TYPE_SYSTEM\":\"{}\",\"";
    const size_t headLength = strlen(head);
    char* request = malloc(headLength + 2 * kNameBytes + 16);
    char* at = request + headLength;
    memcpy(request, head, headLength);
    memset(at, 'k', kNameBytes);
    at += kNameBytes;
    memcpy(at, "\":1,\"", 5);
    at += 5;
    memset(at, 'k', kNameBytes);
    at += kNameBytes;
    strcpy(at, "\":2}");
    CHECK(CqxGetTokenList(request, "", "", "", "", &length) == NULL);
    char* expected = malloc(kShownBytes + 128);
    strcpy(expected, "CqxGetTokenList被拒绝:请求");
    const size_t prefix = strlen(expected);
    memset(expected + prefix, 'k', kShownBytes);
    strcpy(expected + prefix + kShownBytes, "…(cut)重复");
    CHECK_ERR(expected);
    free(expected);
    free(request);
}

/* The largest text a request may carry, in bytes. */
#define CEILING (4u * 1024u * 1024u)

/* The request text may carry three texts of the ceiling, each part of a token list one
 * text; above that the call is refused before anything is read. Each text in a request
 * is the compiler's to hold to the ceiling. */
static void RefusesTextsLargerThanTheCeiling(void)
{
    char* huge = malloc(3 * CEILING + 2);
    memset(huge, 'a', 3 * CEILING + 1);
    huge[3 * CEILING + 1] = '\0';
    bool ok = true;
    int length = -1;
    CHECK(CqxCompile(huge, &ok, &length) == NULL && !ok && length == 0);
    CHECK_ERR("CqxCompile被拒绝:请求超过12582912字节");
    CHECK(CqxGetTokenList(huge, "", "", "", "", &length) == NULL && length == 0);
    CHECK_ERR("CqxGetTokenList被拒绝:请求超过12582912字节");

    /* Each part alone; without this the lexer would be handed the whole part. */
    char* request = HomeRequest(NULL, NULL, 1);
    const char* parts[4] = {"", "", "", ""};
    const char* reasons[4] = {
        "CqxGetTokenList被拒绝:eventCondition超过4194304字节", "CqxGetTokenList被拒绝:partCondition超过4194304字节",
        "CqxGetTokenList被拒绝:trueResult超过4194304字节", "CqxGetTokenList被拒绝:falseResult超过4194304字节"};
    huge[CEILING + 1] = '\0';
    for (int i = 0; i < 4; ++i) {
        parts[i] = huge;
        length = -1;
        CHECK(CqxGetTokenList(request, parts[0], parts[1], parts[2], parts[3], &length) == NULL && length == 0);
        CHECK_ERR(reasons[i]);
        parts[i] = "";
    }

    /* Below that, a part longer than a statement part may be is refused by the compiler
     * whatever the project allows: here it has no project, and no limit of its own. */
    char* noProject = HomeRequest(NULL, NULL, 0);
    huge[64u * 1024u + 1u] = '\0';
    length = -1;
    const char* answer = CqxGetTokenList(noProject, "", "", huge, "", &length);
    CHECK_TEXT(answer, "");
    CHECK(length == 0);
    CHECK_ERR("语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:5001;名称:真结果;"
              "字节数:65537;最长语句部分字节数:65536;超出配置限制最长语句长度");
    FreeCqxData(answer);
    FreeCqxQXCompile();
    free(noProject);

    huge[64u * 1024u + 1u] = 'a';
    huge[3 * CEILING] = '\0';
    CHECK(CqxCompile(huge, &ok, &length) == NULL);
    CHECK_ERR("CqxCompile被拒绝:请求不是JSON文本");
    FreeCqxQXCompile();

    /* A host sets a ceiling from one byte to 256 MiB. Here the system text is one byte
     * above it: the request passes the interface, and the compiler refuses that text. */
    CHECK(!CqxSetTextCeiling(0));
    CHECK_ERR("CqxSetTextCeiling被拒绝:文本上限应为1到268435456字节");
    CHECK(!CqxSetTextCeiling(256u * 1024u * 1024u + 1u));
    CHECK(CqxSetTextCeiling(256u * 1024u * 1024u));
    size_t systemBytes = 0;
    free(ReadSourceFile("examples/home/system.json", &systemBytes));
    CHECK(CqxSetTextCeiling(systemBytes - 1));
    answer = CqxCompile(request, &ok, &length);
    CHECK(answer != NULL && !ok);
    char expected[256];
    snprintf(expected, sizeof expected,
             "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:123;名称:系统文件;"
             "字节数:%zu;最大字节数:%zu;数据超范围",
             systemBytes, systemBytes - 1);
    CHECK_ERR(expected);
    FreeCqxData(answer);
    FreeCqxQXCompile();
    CHECK(CqxSetTextCeiling(systemBytes));
    answer = CqxCompile(request, &ok, &length);
    CHECK(answer != NULL && ok);
    FreeCqxData(answer);
    FreeCqxQXCompile();
    CHECK(CqxSetTextCeiling(CEILING));
    free(request);
    free(huge);
}

/* What a callback met when it called back into the interface during a request. */
static struct {
    const char* request;
    int calls;
    int compiled;     /* CqxCompile answered */
    int listed;       /* CqxGetTokenList answered */
    int ceilinged;    /* CqxSetTextCeiling took its ceiling */
    char reason[256]; /* CqxGetErr after the refused calls */
    int versioned;    /* CqxGetVersion answered */
} reentered;

static void Reenter(const char* sourceId, const char* text, void* user)
{
    Collect(sourceId, text, user);
    if (reentered.calls++ != 0)
        return;
    bool ok = false;
    int length = -1;
    FreeCqxQXCompile();
    const char* compiled = CqxCompile(reentered.request, &ok, &length);
    reentered.compiled = compiled != NULL || ok || length != 0;
    const char* listed = CqxGetTokenList(reentered.request, "", "", "", "", &length);
    reentered.listed = listed != NULL || length != 0;
    reentered.ceilinged = CqxSetTextCeiling(1000);
    CqxSetLogout("intruder", NULL, NULL);
    const char* reason = CqxGetErr(&length);
    snprintf(reentered.reason, sizeof reentered.reason, "%s", reason ? reason : "(null)");
    FreeCqxData(reason);
    const char* version = CqxGetVersion();
    reentered.versioned = version != NULL;
    FreeCqxData(version);
}

/* A callback that frees the compiler, starts requests or replaces itself in the
 * middle of a request is refused each time; the request goes on as if it had not. */
static void RefusesCallsFromItsOwnCallback(void)
{
    char* request = HomeRequest(NULL, NULL, 1);
    bool ok = false;
    int length = -1;
    const char* alone = CqxCompile(request, &ok, &length);
    CHECK(ok);
    FreeCqxQXCompile();

    reentered.request = request;
    CqxSetLogout("c-test", Reenter, &theLog);
    const int before = theLog.records;
    const char* answer = CqxCompile(request, &ok, &length);
    CHECK(ok);
    CHECK_TEXT(answer, alone ? alone : "");
    CHECK(reentered.calls == theLog.records - before && reentered.calls > 1);
    CHECK(!reentered.compiled && !reentered.listed && !reentered.ceilinged && reentered.versioned);
    CHECK_TEXT(reentered.reason, "CqxSetLogout被拒绝:请求进行中,不能从日志回调调用");
    /* The last refusal stands until the next accepted call. */
    CHECK_ERR("CqxSetLogout被拒绝:请求进行中,不能从日志回调调用");
    FreeCqxData(answer);
    FreeCqxData(alone);

    /* The same during a token list. */
    FreeCqxQXCompile();
    reentered.calls = 0;
    answer = CqxGetTokenList(request, "卧室人感是有人", "", "打开卧室灯", "", &length);
    CHECK(answer && length > 0);
    CHECK(reentered.calls > 0 && !reentered.compiled && !reentered.listed);
    FreeCqxData(answer);
    FreeCqxQXCompile();
    length = 7;
    CHECK(CqxGetErr(&length) == NULL && length == 7);

    CqxSetLogout("c-test", Collect, &theLog);
    FreeCqxQXCompile();
    free(request);
}

/* A request that fails answers CqxGetErr with why it failed, not with the refusal of
 * a call its callback made on the way; one that fails without an Error record
 * answers null. */
static void AFailedRequestKeepsItsOwnError(void)
{
    const char* unconvertible = "语句编号:8;模块名:QXESenseCheck;行号:48;位置:-1;日志等级:Error;错误码:104;"
                                "把灯光调到温暖:自适应场景灯光没有温暖;术语库报错";
    const char* refusal = "CqxSetLogout被拒绝:请求进行中,不能从日志回调调用";
    char* request = HomeRequest("把灯光调到柔和", "把灯光调到温暖", 1);
    reentered.request = request;
    CqxSetLogout("c-test", Reenter, &theLog);
    reentered.calls = 0;
    bool ok = true;
    int length = -1;
    const char* answer = CqxCompile(request, &ok, &length);
    CHECK(!ok && answer);
    CHECK_TEXT(reentered.reason, refusal);
    CHECK_ERR(unconvertible);
    FreeCqxData(answer);
    FreeCqxQXCompile();

    /* The project allows 1024 bytes to a part. */
    char part[2001];
    memset(part, 'a', 2000);
    part[2000] = '\0';
    reentered.calls = 0;
    answer = CqxGetTokenList(request, part, "", "", "", &length);
    CHECK_TEXT(answer, "");
    CHECK_TEXT(reentered.reason, refusal);
    CHECK_ERR("语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:5001;"
              "QX_CONFIG_MAX_LOGIC_SEG_BYTES:1024;名称:事件条件;字节数:2000;超出配置限制最长语句长度");
    FreeCqxData(answer);
    FreeCqxQXCompile();

    /* A glossary statement with a false result fails, and its record says why. */
    reentered.calls = 0;
    answer = CqxGetTokenList(request, "窗帘是开", "", "关闭窗帘", "打开窗帘", &length);
    CHECK_TEXT(answer, "");
    CHECK(reentered.calls > 0);
    CHECK_TEXT(reentered.reason, refusal);
    CHECK_ERR(
        "语句编号:-1;模块名:QXEGlobal;行号:-1;位置:-1;日志等级:Error;错误码:130;名称:假结果;术语语句不能有假结果");
    FreeCqxData(answer);

    CqxSetLogout("c-test", Collect, &theLog);
    FreeCqxQXCompile();
    free(request);
}

/* What the callback met in one request: its records, the longest text, the texts
 * holding a control byte but the tab or U+202E, and how many held a piece looked for. */
static struct {
    int records;
    size_t longest;
    int raw;
    int seen;
    const char* lookedFor;
} theLines;

static void Measure(const char* sourceId, const char* text, void* user)
{
    (void)sourceId;
    (void)user;
    ++theLines.records;
    const size_t length = strlen(text);
    if (length > theLines.longest)
        theLines.longest = length;
    int raw = strstr(text, "\xE2\x80\xAE") != NULL;
    for (size_t i = 0; i < length; ++i)
        raw |= ((unsigned char)text[i] < 0x20 && text[i] != '\t') || (unsigned char)text[i] == 0x7F;
    theLines.raw += raw;
    theLines.seen += strstr(text, theLines.lookedFor) != NULL;
}

/* The characters a terminal acts on, and a text of 1 MiB after them. */
static char* Unruly(const char* head)
{
    const size_t size = 1u << 20;
    char* text = malloc(strlen(head) + sizeof "\x1b[2J\a\r\xE2\x80\xAE" + size);
    strcpy(text, head);
    strcat(text, "\x1b[2J\a\r\xE2\x80\xAE");
    const size_t at = strlen(text);
    memset(text + at, 'a', size);
    text[at + size] = '\0';
    return text;
}

/* One request as the callback sees it: the records it met, and the last error. */
static void CheckShownLines(cJSON* request, const char* lookedFor, const char* errorHead)
{
    char* text = cJSON_PrintUnformatted(request);
    memset(&theLines, 0, sizeof theLines);
    theLines.lookedFor = lookedFor;
    CqxSetLogout("c-test", Measure, &theLines);
    bool ok = false;
    int length = -1;
    FreeCqxData(CqxCompile(text, &ok, &length));
    CHECK(theLines.records > 0);
    CHECK(theLines.raw == 0);
    CHECK(theLines.longest <= 6 * 1024);
    CHECK(theLines.seen > 0);
    const char* error = CqxGetErr(&length);
    CHECK((errorHead == NULL) == (error == NULL));
    CHECK(error == NULL || strncmp(error, errorHead, strlen(errorHead)) == 0);
    CHECK(error == NULL || length <= 6 * 1024);
    FreeCqxData(error);
    CqxSetLogout("c-test", Collect, &theLog);
    FreeCqxQXCompile();
    free(text);
}

/* Whatever a request holds, each record reaches the callback as one line of bounded
 * length that moves no terminal: at level 0 each group's whole text and each tree, a
 * group's id that the compile refuses, and the script's path. */
static void EveryRecordIsOneShownLine(void)
{
    char* user = ReadSourceFile("examples/home/user.txt", NULL);
    char* project = ReadSourceFile("examples/home/project.json", NULL);
    char* system = ReadSourceFile("examples/home/system.json", NULL);
    const char* statement = "5|室温>=30|空调=制冷";
    /* A text the controller shows: a terminal's escape in it is the user's to send. */
    const size_t size = 1u << 20;
    char* notice = calloc(size + 64, 1);
    strcpy(notice, "5|室温>=30|空调=制冷;通知(\"\x1b[2J");
    memset(notice + strlen(notice), 'a', size);
    char* withNotice = calloc(strlen(user) + strlen(notice) + 3, 1);
    const char* at = strstr(user, statement);
    CHECK(at != NULL);
    memcpy(withNotice, user, (size_t)(at - user));
    strcat(withNotice, notice);
    strcat(withNotice, "\")");
    strcat(withNotice, at + strlen(statement));
    /* Level 0, and no limit on a statement or a packed file. */
    static const char* const zeroed[] = {"QX_CONFIG_LOGOUT_LEVEL", "QX_CONFIG_MAX_LOGIC_SEG_BYTES",
                                         "QX_CONFIG_MAX_YLCSEGBYTES", "QX_CONFIG_MAX_ALL_YLCSEGBYTES"};
    cJSON* settings = cJSON_Parse(project);
    cJSON* qxConfig = cJSON_GetObjectItem(cJSON_GetObjectItem(settings, "ConfigInfo"), "QxConfig");
    for (size_t i = 0; i < sizeof zeroed / sizeof zeroed[0]; ++i)
        cJSON_ReplaceItemInObject(qxConfig, zeroed[i], cJSON_CreateNumber(0));
    char* levelZero = cJSON_PrintUnformatted(settings);
    cJSON* request = cJSON_CreateObject();
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_USER", withNotice);
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_PROJECT", levelZero);
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_SYSTEM", system);
    CheckShownLines(request, "通知(\"\\x1B[2Jaaaa", NULL);
    cJSON_Delete(request);

    /* No road makes a file name of such an id: the compile refuses it, and shows it. */
    char* id = Unruly("");
    cJSON_ReplaceItemInObject(cJSON_GetArrayItem(cJSON_GetObjectItem(settings, "YlcFileInfo"), 0), "ylcId",
                              cJSON_CreateString(id));
    char* unrulyId = cJSON_PrintUnformatted(settings);
    request = cJSON_CreateObject();
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_USER", user);
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_PROJECT", unrulyId);
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_SYSTEM", system);
    CheckShownLines(request, "ylcId:\"\\x1B[2J\\x07\\x0D\\xE2\\x80\\xAEaaaa",
                    "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:135;ylcId:"
                    "\"\\x1B[2J\\x07\\x0D\\xE2\\x80\\xAEaaaa");
    cJSON_Delete(request);

    cJSON* glossary = cJSON_Parse(system);
    char* path = Unruly("examples/");
    cJSON_ReplaceItemInObject(cJSON_GetObjectItem(cJSON_GetObjectItem(glossary, "GlossaryInfo"), "LuaData"), "data",
                              cJSON_CreateString(path));
    char* changedSystem = cJSON_PrintUnformatted(glossary);
    request = cJSON_CreateObject();
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_USER", user);
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_PROJECT", project);
    cJSON_AddStringToObject(request, "QX_FILE_TYPE_SYSTEM", changedSystem);
    CheckShownLines(request, "cannot open examples/\\x1B[2J\\x07\\x0D\\xE2\\x80\\xAEaaaa",
                    "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:104;术语库初始化:"
                    "调用lua脚本的lua_pcall failed:cannot open examples/\\x1B[2J\\x07\\x0D\\xE2\\x80\\xAEaaaa");
    cJSON_Delete(request);
    cJSON_Delete(glossary);
    cJSON_Delete(settings);
    free(changedSystem);
    free(unrulyId);
    free(levelZero);
    free(path);
    free(id);
    free(withNotice);
    free(notice);
    free(user);
    free(project);
    free(system);
}

/* A project whose groups' ids cannot each name a file of their own is refused by the
 * compile: the answer holds no file, and CqxGetErr names the id and why. */
static void GroupIdsThatCannotNameAFileRefuseTheCompile(void)
{
    char* project = ReadSourceFile("examples/home/project.json", NULL);
    cJSON* settings = cJSON_Parse(project);
    cJSON_ReplaceItemInObject(cJSON_GetArrayItem(cJSON_GetObjectItem(settings, "YlcFileInfo"), 1), "ylcId",
                              cJSON_CreateString("living"));
    char* repeated = cJSON_PrintUnformatted(settings);
    char* request = HomeRequest(NULL, NULL, 0);
    cJSON* json = cJSON_Parse(request);
    cJSON_AddStringToObject(json, "QX_FILE_TYPE_PROJECT", repeated);
    char* text = cJSON_PrintUnformatted(json);
    bool ok = true;
    int length = -1;
    const char* answer = CqxCompile(text, &ok, &length);
    CHECK(!ok);
    CHECK_TEXT(answer, "{\"QX_FILE_TYPE_YLC\":[],\"QX_FILE_TYPE_TXT\":[],\"QX_FILE_TYPE_MONI\":[]}");
    FreeCqxData(answer);
    const char* error = "语句编号:-1;模块名:QXELanguageData;行号:-1;位置:-1;日志等级:Error;错误码:135;"
                        "ylcId:\"living\";原因:重复;输出组编号不能用作文件名";
    CHECK_ERR(error);
    CHECK_TEXT(theLog.lastError, error);
    FreeCqxQXCompile();
    free(text);
    cJSON_Delete(json);
    free(request);
    free(repeated);
    cJSON_Delete(settings);
    free(project);
}

int main(void)
{
    const char* version = CqxGetVersion();
    const char* head = "{\"qxCompilerVersion\":\"4.01.01.14\",\"termWeaveVersion\":\"";
    CHECK(version && strncmp(version, head, strlen(head)) == 0);
    CHECK(version && strstr(version, "\",\"compilerVersion\":\"") != NULL);
    FreeCqxData(version);
    FreeCqxData(NULL);

    CqxSetLogout("c-test", Collect, &theLog);
    CompilesTheHome();
    ABrokenRequestKeepsItsReason();
    AnActionThatChangesNothingIsTold();
    ListsTheTokensOfAStatement();
    NamesEveryMemberItDoesNotRead();
    WithoutFreeTheNextRequestMeetsThePreviousOne();
    RefusesWhatItCannotRead();
    ARefusalQuotesTheNameAsARecordDoes();
    RefusesTextsLargerThanTheCeiling();
    RefusesCallsFromItsOwnCallback();
    AFailedRequestKeepsItsOwnError();
    GroupIdsThatCannotNameAFileRefuseTheCompile();
    EveryRecordIsOneShownLine();
    CHECK(theLog.strangers == 0);

    printf("cqxcompiler_test: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
