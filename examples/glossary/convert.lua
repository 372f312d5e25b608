-- Example conversion script of the glossary engine.
--
-- The engine runs this file once per initialisation, hands the business data to
-- UserDataInit0, calls contextDataFunc before each phrase with the phrase's
-- place ({"CutType":c,"Pos":p}), and calls LuaGlossary with the conversion text
-- of every rule whose pattern matched, together with the rule's captures. While
-- it converts the actions of a delay phrase for the editor it reports the
-- positions through contextStartPos, contextDelayPosFunc and contextDelayFunc.
-- A conversion that cannot be done sets g_errorStr, which the engine reads after
-- every rule it tries; contextDataFunc clears it for the next phrase.
--
-- A conversion text is a template. Placeholders:
--   ${n}          capture n as written
--   ${var:n}      capture n, which must name a variable of the business data
--   ${alias:n:m}  the value that alias m (capture m) has for variable n
--   ${scene:n}    the number of the scene named by capture n
--   ${list:n}     capture n with its converted actions separated by ";"
--   ${pos}        the position of the phrase, or of the delay action being converted
--   ${start}      the start value of the last delay phrase
--   ${pieces}     the JSON array of the converted actions of the last delay phrase
--   ${refuse:n}   raises a script error naming capture n
-- A template beginning with "#" gives a number instead of a text.

g_errorStr = ""

local variables = {}   -- variable name -> item of "variableTable"
local scenes = {}      -- scene name -> scene number
local place = { CutType = -1, Pos = 0 }
local delay = { active = false, start = 0, pos = 0, pieces = "[]" }

function UserDataInit0(text)
    local data = cjson.decode(text)
    variables, scenes = {}, {}
    for _, item in ipairs(data.variableTable or {}) do
        variables[item.name] = item
    end
    for _, item in ipairs(data.sceneTable or {}) do
        scenes[item.name] = item.no
    end
end

function contextDataFunc(text)
    place = cjson.decode(text)
    g_errorStr = ""
end

function contextStartPos(value)
    delay.active = true
    delay.start = tonumber(value)
end

function contextDelayPosFunc(value)
    delay.pos = tonumber(value)
end

function contextDelayFunc(text)
    delay.active = false
    delay.pieces = text
end

-- cjson decodes every number as a float; positions are whole numbers.
local function whole(value)
    return tostring(math.tointeger(value) or value)
end

local function fail(message)
    if g_errorStr == "" then
        g_errorStr = message
    end
    return ""
end

local function variable(name)
    if variables[name] == nil then
        return fail("未定义的变量：" .. name)
    end
    return name
end

local function alias(name, word)
    local item = variables[name]
    if item == nil then
        return fail("未定义的变量：" .. name)
    end
    for _, des in ipairs(item.valueDes or {}) do
        if des.name == word then
            return des.value
        end
    end
    if tonumber(word) ~= nil then
        return word
    end
    return fail("变量" .. name .. "没有值" .. word)
end

local placeholders = {
    var = function(caps, n) return variable(caps[tonumber(n)] or "") end,
    alias = function(caps, n, m) return alias(caps[tonumber(n)] or "", caps[tonumber(m)] or "") end,
    scene = function(caps, n)
        local name = caps[tonumber(n)] or ""
        return scenes[name] or fail("未定义的场景：" .. name)
    end,
    list = function(caps, n) return (string.gsub(caps[tonumber(n)] or "", "、", ";")) end,
    pos = function() return whole(delay.active and delay.pos or place.Pos) end,
    start = function() return whole(delay.start) end,
    pieces = function() return delay.pieces end,
    refuse = function(caps, n) error("不支持的短语：" .. (caps[tonumber(n)] or ""), 0) end,
}

local function expand(template, caps)
    return (string.gsub(template, "%${([^}]*)}", function(body)
        if body:match("^%d+$") then
            return caps[tonumber(body)] or ""
        end
        local name, a, b = body:match("^(%a+):?(%d*):?(%d*)$")
        local handler = placeholders[name or ""]
        if handler == nil then
            error("未知的占位符：" .. body, 0)
        end
        return handler(caps, a, b)
    end))
end

function LuaGlossary(rule, caps)
    if rule:sub(1, 1) == "#" then
        return tonumber(expand(rule:sub(2), caps))
    end
    local text = expand(rule, caps)
    if g_errorStr ~= "" then
        return ""
    end
    return text
end
