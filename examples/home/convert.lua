-- Conversion script of the example home (examples/home).
--
-- The glossary engine runs this file at every load, hands it the home's
-- business data through UserDataInit0, and calls LuaGlossary for each rule of
-- system.json whose pattern matches a whole phrase. A rule's conversion text
-- names one of the handlers below, followed by its arguments, all separated by
-- single blanks:
--
--   literal TEXT     TEXT itself (the operator words 且, 或 and 同时)
--   compare OP       capture 1 is a variable, capture 2 one of its value names
--                    or a number: "variable OP value"
--   set NAME         capture 1 is a variable: "variable=value of NAME"
--   assign           capture 1 is a variable, capture 2 a value name or number
--   area NAME        capture 1 is an area: every lighting variable of the area
--                    that knows the value NAME is set to it
--   during           capture 1 is a time range: the call 时段内(start,end)
--   scene_is         capture 1 is a scene: the scene panel shows its number
--   scene_run        capture 1 is a scene: the panel is set to it, and a further
--                    statement notifies the residents once it shows the scene
--   adapt            capture 1 is an adaptive-scene table, capture 2 one of its
--                    rows: the call 自适应(table number,row number)
--   delay            capture 1 is a number of seconds: the call 延时(seconds)
--   notify           capture 1 is a text: the call 通知("text")
--
-- Words of the user become rule-language text only as what they are: a name
-- that the home has (value, sceneNumber and the tables below look each one
-- up), a number the rule's pattern took, or a quoted text that ruletext.quote
-- makes of them. Put between quotes of our own, the words of a notice could
-- close its text and write actions of their own.
--   token KIND       for an editor's token list: a JSON object naming the kind,
--                    the phrase's position and its captures
--
-- A phrase that cannot be converted sets g_errorStr, which the engine reads
-- after every rule it tries; contextDataFunc clears it before each phrase.

g_errorStr = ""

-- The home, indexed from the business data.
local home = {
    variables = {}, -- name -> item of "variableTable"
    byId = {}, -- the same items in id order
    scenes = {}, -- scene name -> scene number
    areas = {}, -- area name -> area number
    timeRanges = {}, -- name -> "-1,-1,-1,start,-1,-1,-1,end"
    adaptScenes = {}, -- table name -> {number, rows = {row name -> row number}}
}

-- Where the phrase being converted stands: {"CutType": c, "Pos": p}.
local place = { CutType = -1, Pos = 0 }

function UserDataInit0(text)
    local data = cjson.decode(text)
    home.variables, home.byId, home.scenes, home.areas, home.timeRanges, home.adaptScenes = {}, {}, {}, {}, {}, {}
    for _, item in ipairs(data.variableTable) do
        home.variables[item.name] = item
        table.insert(home.byId, item)
    end
    table.sort(home.byId, function(a, b) return a.id < b.id end)
    for _, item in ipairs(data.sceneTable) do
        home.scenes[item.name] = item.no
    end
    for _, item in ipairs(data.areaTable) do
        home.areas[item.name] = item.no
    end
    for _, item in ipairs(data.timeRangeTable) do
        home.timeRanges[item.name] = item.value
    end
    for _, item in ipairs(data.adaptSceneTable) do
        local entry = home.adaptScenes[item.adaptSceneName] or { number = item.adaptSceneNo, rows = {} }
        entry.rows[item.adaptSceneRowName] = item.adaptSceneRowNo
        home.adaptScenes[item.adaptSceneName] = entry
    end
end

function contextDataFunc(text)
    place = cjson.decode(text)
    g_errorStr = ""
end

-- Records the first reason a phrase cannot be converted; the result is dropped.
local function refuse(message)
    if g_errorStr == "" then
        g_errorStr = message
    end
    return ""
end

-- cjson reads every number as a float; ids and positions are whole numbers.
local function whole(number)
    return tostring(math.tointeger(number) or number)
end

-- The value that a value name of the variable stands for, or a number written out;
-- "" and a message when there is none.
local function value(name, word)
    local item = home.variables[name]
    if item == nil then
        return refuse("未定义的变量：" .. name)
    end
    for _, des in ipairs(item.valueDes) do
        if des.name == word then
            return des.value
        end
    end
    if tonumber(word) ~= nil then
        return word
    end
    return refuse("变量" .. name .. "没有值" .. word)
end

-- The words as a quoted text of the rule language, which reads them back as they
-- are; words it cannot carry are refused.
local function quoted(words)
    local text, reason = ruletext.quote(words)
    if text == nil then
        return refuse("无法写成通知的文字：" .. reason)
    end
    return text
end

local function sceneNumber(name)
    return home.scenes[name] or refuse("未定义的场景：" .. name)
end

-- The variable of the scene panel: the one whose load is "场景".
local function scenePanel()
    for _, item in ipairs(home.byId) do
        if item.loadType == "场景" then
            return item.name
        end
    end
    return refuse("没有场景面板")
end

local handlers = {}

function handlers.literal(caps, text)
    return text
end

function handlers.compare(caps, op)
    return caps[1] .. op .. value(caps[1], caps[2])
end

function handlers.set(caps, name)
    return caps[1] .. "=" .. value(caps[1], name)
end

function handlers.assign(caps)
    return caps[1] .. "=" .. value(caps[1], caps[2])
end

function handlers.area(caps, name)
    local area = home.areas[caps[1]]
    if area == nil then
        return refuse("未定义的区域：" .. caps[1])
    end
    local actions = {}
    for _, item in ipairs(home.byId) do
        if item.areaNo == area and item.loadType == "照明" then
            for _, des in ipairs(item.valueDes) do
                if des.name == name then
                    table.insert(actions, item.name .. "=" .. des.value)
                end
            end
        end
    end
    if #actions == 0 then
        return refuse(caps[1] .. "没有可" .. name .. "的灯")
    end
    return table.concat(actions, ";")
end

function handlers.during(caps)
    local range = home.timeRanges[caps[1]]
    if range == nil then
        return refuse("未定义的时间段：" .. caps[1])
    end
    local fields = {}
    for field in string.gmatch(range, "[^,]+") do
        table.insert(fields, field)
    end
    return "时段内(" .. fields[4] .. "," .. fields[8] .. ")"
end

function handlers.scene_is(caps)
    return scenePanel() .. "==" .. sceneNumber(caps[1])
end

function handlers.scene_run(caps)
    local panel, number = scenePanel(), sceneNumber(caps[1])
    if g_errorStr ~= "" then
        return ""
    end
    -- Type 0 replaces the phrase; any other type asks for a statement of its own.
    return cjson.encode({
        { Type = 0, SrcValue = panel .. "=" .. number },
        { Type = 1, SrcValue = panel .. "==" .. number .. "@通知(" .. quoted(caps[1] .. "场景已执行") .. ")" },
    })
end

function handlers.adapt(caps)
    local entry = home.adaptScenes[caps[1]]
    if entry == nil then
        return refuse("未定义的自适应场景：" .. caps[1])
    end
    local row = entry.rows[caps[2]]
    if row == nil then
        return refuse("自适应场景" .. caps[1] .. "没有" .. caps[2])
    end
    return "自适应(" .. whole(entry.number) .. "," .. whole(row) .. ")"
end

function handlers.delay(caps)
    return "延时(" .. caps[1] .. ")"
end

function handlers.notify(caps)
    return "通知(" .. quoted(caps[1]) .. ")"
end

-- Keys in a fixed order, so that an editor sees the same text every time.
function handlers.token(caps, kind)
    local words = {}
    for i, capture in ipairs(caps) do
        words[i] = cjson.encode(capture)
    end
    return "{\"TokenType\":" .. cjson.encode(kind) .. ",\"Pos\":" .. whole(place.Pos) .. ",\"Words\":["
        .. table.concat(words, ",") .. "]}"
end

function LuaGlossary(rule, caps)
    local name, argument = string.match(rule, "^(%S+) ?(.*)$")
    local handler = handlers[name or ""]
    if handler == nil then
        return refuse("未知的转换：" .. rule)
    end
    local text = handler(caps, argument)
    if g_errorStr ~= "" then
        return ""
    end
    return text
end
