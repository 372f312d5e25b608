#ifndef BENCH_SUPPORT_HOMEPROJECT_H
#define BENCH_SUPPORT_HOMEPROJECT_H

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "qxcompiler/QXFileType.h"

// Requests over the example home (examples/home): the home itself, and generated
// projects of any number of statements over its tables and glossary rules.

using HomeRequest = std::map<QuixaLanugage::QX_INTFILE_TYPE, std::string>;

const char kHomeScriptPath[] = "examples/home/convert.lua";

inline std::string ReadSourceFile(const std::string& relative)
{
    std::ifstream in(std::string(QX_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void ReplaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
}

// The example's three files, its script named by a path that holds wherever the
// benchmark runs.
inline HomeRequest ExampleHome()
{
    std::string system = ReadSourceFile("examples/home/system.json");
    ReplaceOnce(system, kHomeScriptPath, std::string(QX_SOURCE_DIR) + "/" + kHomeScriptPath);
    return {{QuixaLanugage::QX_FILE_TYPE_USER, ReadSourceFile("examples/home/user.txt")},
            {QuixaLanugage::QX_FILE_TYPE_PROJECT, ReadSourceFile("examples/home/project.json")},
            {QuixaLanugage::QX_FILE_TYPE_SYSTEM, system}};
}

// Statement i as "condition|result": the even ones are phrases of the example's
// glossary rules, the odd ones rule language; the numbers move with i so that no
// two neighbours are copies.
inline std::string GeneratedStatement(int i)
{
    const std::string phrases[] = {
        "卧室人感是有人且夜间时段|打开卧室灯",
        "室温高于" + std::to_string(20 + i % 10) + "|把空调设为制冷同时关闭窗帘",
        "离家场景生效|关闭客厅所有灯同时关闭卧室灯",
        "窗帘是开|执行回家场景",
        "室温低于" + std::to_string(10 + i % 6) + "|把空调设为制热同时通知室温过低",
        "卧室人感是无人|延时" + std::to_string(1 + i % 600) + "秒同时关闭卧室灯",
        "客厅灯是开|把灯光调到柔和",
    };
    const std::string rules[] = {
        "室温>=" + std::to_string(i % 40) + "|空调=制冷",
        "客厅亮度<" + std::to_string(i % 100) + "|客厅灯=1;客厅筒灯=1",
        "卧室人感==1&&室温>" + std::to_string(i % 30) + "|卧室灯=1;空调=2",
        "当前场景==" + std::to_string(i % 3) + "|客厅筒灯=0",
        "窗帘==0?室温<" + std::to_string(i % 25) + "|延时(" + std::to_string(i % 60) + ");窗帘=100",
    };
    const int k = i / 2;
    return i % 2 == 0 ? phrases[k % 7] : rules[k % 5];
}

// The example's request with its statements replaced by `count` generated ones,
// statement i in group i modulo `groups`, and limits that let the largest size
// through.
inline HomeRequest GeneratedHome(int count, int groups)
{
    HomeRequest request = ExampleHome();
    std::string& user = request[QuixaLanugage::QX_FILE_TYPE_USER];
    user = user.substr(0, user.find("<<语句表>>")) + "<<语句表>>\n语句编号|条件|结果\n";
    std::vector<std::string> lists(groups);
    for (int i = 1; i <= count; ++i) {
        user += std::to_string(i) + "|" + GeneratedStatement(i) + "\n";
        std::string& list = lists[i % groups];
        list += (list.empty() ? "" : ",") + std::to_string(i);
    }
    std::string& project = request[QuixaLanugage::QX_FILE_TYPE_PROJECT];
    // Above 500 statements only the limit 0 (none) lets a project through.
    ReplaceOnce(project, "\"QX_CONFIG_MAX_LOGICCOUNT\": 100",
                "\"QX_CONFIG_MAX_LOGICCOUNT\": " + std::string(count > 500 ? "0" : "500"));
    ReplaceOnce(project, "\"QX_CONFIG_MAX_LOGIC_TRIGGERED\": 50", "\"QX_CONFIG_MAX_LOGIC_TRIGGERED\": 100000");
    ReplaceOnce(project, "\"QX_CONFIG_MAX_YLCSEGBYTES\": 65536", "\"QX_CONFIG_MAX_YLCSEGBYTES\": 0");
    ReplaceOnce(project, "\"QX_CONFIG_MAX_ALL_YLCSEGBYTES\": 131072", "\"QX_CONFIG_MAX_ALL_YLCSEGBYTES\": 0");
    std::string files;
    for (int g = 0; g < groups; ++g)
        files += std::string(g ? "," : "") + "{\"ylcId\": \"g" + std::to_string(g) + "\", \"logicNoList\": [" +
            lists[g] + "]}";
    const size_t open = project.find("\"YlcFileInfo\": [") + 16;
    project.replace(open, project.find("\n    ]", open) - open, files);
    return request;
}

#endif
