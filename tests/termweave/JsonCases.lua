-- Cases for cjson, run alike against lua-cjson and the script's own module:
-- returns one line per case, its label and what the call gave back. Values
-- are generated from a fixed seed, so both runs see the same ones.
local cjson = cjson
local lines = {}

local seed = 20240611
local function random(n)
    seed = (seed * 1103515245 + 12345) % 2147483648
    return (seed >> 8) % n + 1
end
local function pick(list)
    return list[random(#list)]
end

-- Strings interned by Lua are hashed with a seed of each interpreter, so
-- string keys are walked in a different order in each: a value is written
-- in the same order in both only if none of its tables has a string key
-- beside another key.
local function orderFree(value, seen)
    if type(value) ~= "table" then
        return true
    end
    seen = seen or {}
    if seen[value] then
        return true
    end
    seen[value] = true
    local count, strings = 0, 0
    for k, v in pairs(value) do
        count = count + 1
        if type(k) == "string" then
            strings = strings + 1
        end
        if not orderFree(v, seen) then
            return false
        end
    end
    return strings == 0 or count == 1
end

-- A value as text, tables with their entries sorted; walked without sort
-- comparators, so deep values cost no C stack.
local function describe(value)
    local kind = type(value)
    if kind == "number" then
        return math.type(value) .. ":" .. string.format("%.17g", value)
    elseif kind == "string" then
        return (string.format("%q", value):gsub("\\\n", "\\n"))
    elseif kind == "table" then
        local parts = {}
        for k, v in pairs(value) do
            parts[#parts + 1] = describe(k) .. "=" .. describe(v)
        end
        table.sort(parts)
        return "{" .. table.concat(parts, ",") .. "}"
    elseif value == cjson.null then
        return "null"
    end
    return tostring(value)
end

local function record(label, ok, ...)
    local parts = {}
    for i = 1, select("#", ...) do
        parts[i] = describe((select(i, ...)))
    end
    lines[#lines + 1] = label .. " -> " .. (ok and "ok " or "error ") .. table.concat(parts, " ")
end

local function encodeCase(label, value)
    local ok, text = pcall(cjson.encode, value)
    if orderFree(value) then
        record(label, ok, text)
    elseif ok then
        -- The members' order aside, the same text: its length and its value.
        record(label, true, #text, cjson.decode(text))
    else
        record(label, false) -- the first refusal met depends on the order
    end
end

local function decodeCase(label, text)
    record(label .. " " .. describe(text), pcall(cjson.decode, text))
end

-- Numbers.
local numbers = {0, -0.0, 1, -1, 0.1, 0.5, 1 / 3, 2 / 3, 1e14, 1e15, 1e16, 123456789012345, 2 ^ 53, 2 ^ 53 + 1,
    math.maxinteger, math.mininteger, 2 ^ 63, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1e21, 1e-7,
    9.9999999999999e14, 0.1 + 0.2, 99999999999999.5, 0.000123456789, 1e100, -2.5, 1.5, 2.5, 3.0, 100, 1e-5, 1e-4,
    123456.789, math.pi, -math.pi * 1e-300, 7, 42, -42, 65535, 2147483647, 2147483648, -2147483649}
local function word()
    return ((random(65536) - 1) << 16) | (random(65536) - 1)
end
for _ = 1, 300 do
    local number = string.unpack("<d", string.pack("<I4I4", word(), word()))
    if number == number and number ~= 1 / 0 and number ~= -1 / 0 then
        numbers[#numbers + 1] = number
    end
    numbers[#numbers + 1] = random(1000000) * 10.0 ^ (random(60) - 30)
    numbers[#numbers + 1] = (random(2000001) - 1000001) * (random(3) == 1 and 1 or 10 ^ random(18))
    numbers[#numbers + 1] = random(99999) / 100
end
for precision = 1, 14 do
    cjson.encode_number_precision(precision)
    for first = 1, #numbers, 50 do
        encodeCase("precision " .. precision, table.move(numbers, first, first + 49, 1, {}))
    end
    encodeCase("precision keys " .. precision, {[0.5] = 1, [-3] = 2, [1e20] = 3, [1 / 3] = 4})
end
cjson.encode_number_precision(14)
for _, number in ipairs(numbers) do
    encodeCase("number", number)
    encodeCase("key", {[number] = true})
end

local invalid = {1 / 0, -1 / 0, 0 / 0, -(0 / 0)}
for _, mode in ipairs({false, true, "null", "off", "on"}) do
    record("encode_invalid_numbers " .. tostring(mode), pcall(cjson.encode_invalid_numbers, mode))
    for i, number in ipairs(invalid) do
        encodeCase("invalid " .. i, number)
        encodeCase("invalid in array " .. i, {1, number})
        encodeCase("invalid key " .. i, number == number and {[number] = 1} or {number})
    end
end
cjson.encode_invalid_numbers(false)

-- Strings: every byte, escapes, random bytes and UTF-8.
local bytes = {}
for byte = 0, 255 do
    bytes[#bytes + 1] = string.char(byte)
    encodeCase("byte " .. byte, string.char(byte))
end
encodeCase("every byte", table.concat(bytes))
local pieces = {"a", "Z", "0", " ", "\"", "\\", "/", "\b", "\f", "\n", "\r", "\t", "\0", "\1", "\31", "\127", "\128",
    "\255", "é", "中", "😀", "\xed\xa0\x80", "<", "'", "\u{7ff}", "\u{800}"}
for _ = 1, 200 do
    local parts = {}
    for i = 1, random(12) - 1 do
        parts[i] = pick(pieces)
    end
    local text = table.concat(parts)
    encodeCase("string", text)
    encodeCase("string key", {[text] = text})
end

-- Tables.
local odd = {print, coroutine.create(print), io.stdout, true, false, cjson.null}
local function generate(depth)
    local kind = random(depth > 0 and 10 or 6)
    if kind == 1 then
        return pick(numbers)
    elseif kind == 2 then
        return pick(pieces) .. pick(pieces)
    elseif kind <= 4 then
        return pick({true, false, cjson.null})
    elseif kind == 5 then
        return random(40) == 1 and pick(odd) or random(100)
    elseif kind == 6 then
        return {}
    end
    local t = {}
    if kind == 7 then -- an array, perhaps with holes
        for i = 1, random(6) do
            if random(5) > 1 then
                t[i] = generate(depth - 1)
            end
        end
    elseif kind == 8 then -- an object
        for _ = 1, random(4) do
            t[pick(pieces) .. random(9)] = generate(depth - 1)
        end
    elseif kind == 9 then -- number keys of every kind
        for _ = 1, random(5) do
            t[pick({random(30), -random(5), 0, random(20) + 0.5, 2 ^ 31, 2 ^ 31 - 1, 2 ^ 40})] = generate(depth - 1)
        end
    else -- both
        t[random(3)] = generate(depth - 1)
        t.k = generate(depth - 1)
        if random(8) == 1 then
            t[pick({true, print, {}})] = 1
        end
    end
    return t
end
for i = 1, 600 do
    local value = generate(4)
    encodeCase("table " .. i, value)
    if random(4) == 1 then
        local shared = {value, value, {value}}
        encodeCase("shared " .. i, shared)
    end
end
encodeCase("empty", {})
encodeCase("empty inside", {{}, {a = {}}})
encodeCase("metatables are not followed", setmetatable({1}, {__index = function() return 5 end, __len = function() return 3 end}))
encodeCase("scalars", {true, false, cjson.null, nil, 3})
encodeCase("nil", nil)
for _, value in ipairs(odd) do
    encodeCase("odd " .. type(value), value)
    encodeCase("odd in table " .. type(value), {value})
    encodeCase("odd as key " .. type(value), {[value] = 1})
end

-- Sparse arrays under each setting.
local sparse = {}
for highest = 1, 25 do
    sparse[#sparse + 1] = {[highest] = 1}
    sparse[#sparse + 1] = {[1] = 1, [highest] = 2}
    sparse[#sparse + 1] = {1, 2, 3, [highest + 3] = 4}
end
local huge = {}
huge[1] = 1
huge[2 ^ 31] = 2
sparse[#sparse + 1] = huge
local hugeFirst = {[2 ^ 31] = 1, [2 ^ 32 + 5] = 2}
hugeFirst[3] = 3
sparse[#sparse + 1] = hugeFirst
sparse[#sparse + 1] = {[2 ^ 31] = 1, [1] = 2}
sparse[#sparse + 1] = {[math.maxinteger] = 1}
sparse[#sparse + 1] = {[1 / 0] = 1}
for _, convert in ipairs({false, true}) do
    for _, ratio in ipairs({0, 1, 2, 3, 1073741824, 2147483647}) do
        for _, safe in ipairs({0, 1, 5, 10, 100}) do
            local label = "sparse " .. tostring(convert) .. " " .. ratio .. " " .. safe
            record(label, pcall(cjson.encode_sparse_array, convert, ratio, safe))
            for i, value in ipairs(sparse) do
                encodeCase(label .. " #" .. i, value)
            end
        end
    end
end
cjson.encode_sparse_array(false, 2, 10)

-- Nesting.
local function nested(levels, leaf)
    local value = leaf
    for i = 1, levels do
        value = i % 3 == 0 and {x = value} or {value}
    end
    return value
end
for _, depth in ipairs({1, 2, 3, 5, 1000}) do
    record("encode_max_depth " .. depth, pcall(cjson.encode_max_depth, depth))
    record("decode_max_depth " .. depth, pcall(cjson.decode_max_depth, depth))
    for _, levels in ipairs({0, 1, 2, 3, 4, 5, 6, 999, 1000, 1001, 1500}) do
        encodeCase("nested " .. levels, nested(levels, 1))
        encodeCase("nested " .. levels .. " around a function", nested(levels, print))
        local text = string.rep("[", levels) .. "1" .. string.rep("]", levels)
        record("decode nested " .. levels, pcall(function() return describe(cjson.decode(text)) == describe(nested(levels, 1)) end))
        decodeCase("decode nested objects " .. levels, string.rep("{\"a\":", levels) .. "1" .. string.rep("}", levels))
        decodeCase("decode unclosed " .. levels, string.rep("[", levels))
    end
end
local loop = {}
loop[1] = loop
encodeCase("a table inside itself", loop)

-- Decoding.
local texts = {"1", "-1", "1.5", "-0", "0", "1e5", "1E5", "1e+5", "1e-5", "1.", ".5", "01", "-01", "00", "0x10", "-0x10",
    "0X1p3", "+1", "inf", "-inf", "Infinity", "-Infinity", "nan", "NaN", "-nan", "nan(123)", "infinity", "INF", "Inf",
    "1e400", "-1e400", "1e-400", "123456789012345678901234567890", "9007199254740993", "1.7976931348623157e308",
    "4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "1e", "1e+", "-", "- 1", "--1", "1.5.5", "12abc",
    "0.1", " 1 ", "\t\n\r 1", "\f1", "\v1", "1 2", "[1 2]", "[1,]", "[,1]", "[", "]", "{", "}", "{\"a\"}",
    "{\"a\":}", "{\"a\":1,}", "{1:2}", "{\"a\":1 \"b\":2}", "[1:2]", "\"abc", "\"a\\\"b\"", "\"\\u0041\"",
    "\"\\u00e9\"", "\"\\u4e2d\"", "\"\\ud83d\\ude00\"", "\"\\ud83d\"", "\"\\ude00\"", "\"\\ud83dx\"",
    "\"\\ud83d\\u0041\"", "\"\\u12\"", "\"\\u12g4\"", "\"\\x\"", "\"\\/\\b\\f\\n\\r\\t\\\\\"", "\"a\nb\"",
    "\"a\0b\"", "\"\1\"", "\"\127\200\255\"", "true", "false", "null", "tru", "nul", "truex", "True", "NULL",
    "[true,false,null]", "{\"a\":null}", "", " ", "\0", "a\0", "1\0", "[1]\0x", "[\0]", "[]", "{}", "[[],{}]",
    "{\"a\":1,\"a\":2}", "{\"1\":1}", "[1,2,3]", "\"\\u0000\"", "\"\\uDBFF\\uDFFF\"", "\"\\uD800\\uDC00\"",
    "\"\\uFFFF\"", "\"\\u0800\"", "\"\\u07ff\"", "\"\\u0080\"", "\"\\u007f\"", "\"\\ud800\\ud800\"", "/* */1", "'a'",
    "{\"a\":[1,{\"b\":2}]}", "[1,2]]", "[\"\\", "\"\\u", "\"\\u00", "{\"a\"", "{\"a\":", "[1,", "-a", "-I",
    "-Infinityx", "-0.0", "2.5e-3", "1E-2", "0e0", "1e05", "[1e]", "[0x]", "[-]", "[tru]", "\"\\uZZZZ\"", "[01]",
    "[+1]", "[nan]", "[.5]", "1 {", "{[", "{true", "{null", "[1 [", "[1 {", "[1 true", "[1 null", "[1 }",
    "{\"a\" ,", "{\"a\":1 :", "[1 \"a\\x\"]", "[1 \"abc", "{\"a\\q\":1}", "{\"a\":1,\"b\\", "-.5", "1.e5", "1..2",
    "+-1", "-+1", "0x-1", "0xg", "0x.8", "0x.p1", "0x1.8p1", "0x1p-1080", "0x1p2000", "+inf", "+nan", "nan(",
    "nan(a_1)", "nan(a-1)", "infinit", "infinityx", "-0x", "0e", "0x1p", "0x1P+", "1e-324", "-1e-400", "1e310",
    "0x8000000000000001", "0x1.fffffffffffff8p0", "0x20000000000001", "-0x1p-1075", "0x0.0000000000001p-1022",
    "1e-1000000000000", "1e1000000000000", "0.0000000000000000000000000000000000001e-300", "\xef\xbb\xbf1", "\"\xff\"",
    "[\"a\",\"b\",\"a\"]", "{\"k\":{\"k\":[{}]}}", "  [  1  ,  2  ]  ", "[1]x", "{\"a\":1}}", "\"\\u00\"", "\"\\u\"",
    "[\"\\uD83D\\uDE00\\uD83D\"]", "[\"\\t\\u0009\"]"}
-- Number-like texts, each alone and inside an array.
local numberBytes = {"0", "1", "9", "5", "-", "+", ".", "e", "E", "x", "X", "p", "P", "i", "n", "f", "a", "t", "y", "I",
    "N", "F", "A", "(", ")", "_", " ", "0x", "inf", "nan", "infinity", "e-", "e+", "00"}
for _ = 1, 1500 do
    local parts = {}
    for i = 1, random(7) do
        parts[i] = pick(numberBytes)
    end
    texts[#texts + 1] = table.concat(parts)
    texts[#texts + 1] = "[" .. table.concat(parts) .. "]"
end
-- Escapes of every kind, well-formed and not.
local escapes = {"\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t", "\\u0041", "\\u00e9", "\\u20AC", "\\uD83D",
    "\\uDE00", "\\uD83D\\uDE00", "\\uDBFF", "\\u0000", "\\u", "\\x", "\\", "a", "é", "\1", "\31", "\127", "\255", "\n",
    "\0", "\\u12", "\\uFFFF", "\\uD800\\uDBFF"}
for _ = 1, 1500 do
    local parts = {}
    for i = 1, random(6) do
        parts[i] = pick(escapes)
    end
    texts[#texts + 1] = "\"" .. table.concat(parts) .. "\""
    texts[#texts + 1] = "{\"" .. table.concat(parts) .. "\":1}"
end
-- Texts written by the encoder, then broken: a byte removed, added or
-- changed, or the rest cut off.
local noise = {"[", "]", "{", "}", ",", ":", "\"", "\\", " ", "1", "-", "e", "n", "t", "x", "\0", "\n"}
for i = 1, 1500 do
    local ok, text = pcall(cjson.encode, generate(3))
    if ok and orderFree(cjson.decode(text)) then
        texts[#texts + 1] = text
        local at = random(#text + 1)
        local change = random(4)
        if change == 1 then
            text = text:sub(1, at - 1) .. text:sub(at + 1)
        elseif change == 2 then
            text = text:sub(1, at - 1) .. pick(noise) .. text:sub(at)
        elseif change == 3 then
            text = text:sub(1, at - 1) .. pick(noise) .. text:sub(at + 1)
        else
            text = text:sub(1, at - 1)
        end
        texts[#texts + 1] = text
    end
end
for _, invalidNumbers in ipairs({true, false, "on", "off"}) do
    record("decode_invalid_numbers " .. tostring(invalidNumbers), pcall(cjson.decode_invalid_numbers, invalidNumbers))
    for _, text in ipairs(texts) do
        decodeCase("decode", text)
    end
end

-- Settings: what each answers, for every kind of argument.
local P = table.pack
local arguments = {P(), P(nil), P(true), P(false), P("on"), P("off"), P("null"), P("ON"), P("bad"), P(0), P(1), P(2),
    P(5), P(14), P(15), P(-1), P(1.5), P("3"), P(" 7 "), P("0x10"), P({}), P(print), P(1, 2), P(nil, nil), P(true, 3),
    P(true, 3, 0), P(false, 0, 0), P(true, 1, 2, 3), P(nil, "x"), P(nil, nil, -1), P("off", 2147483647, 2147483647),
    P("on", 2 ^ 31), P(1000), P(-(2 ^ 31)), P(1e300), P(0 / 0)}
local settings = {"encode_sparse_array", "encode_max_depth", "decode_max_depth", "encode_number_precision",
    "encode_keep_buffer", "encode_invalid_numbers", "decode_invalid_numbers"}
for _, name in ipairs(settings) do
    for i, args in ipairs(arguments) do
        local module = cjson.new()
        record(name .. " " .. i, pcall(module[name], table.unpack(args, 1, args.n)))
        record(name .. " " .. i .. " then", pcall(module[name]))
        record(name .. " " .. i .. " from Lua", pcall(function() return module[name](table.unpack(args, 1, args.n)) end))
    end
    record(name .. " on the module", pcall(function() return cjson[name](true, 1, 2, 3) end))
end
record("encode without an argument", pcall(cjson.encode))
record("encode with two", pcall(cjson.encode, 1, 2))
record("decode without an argument", pcall(cjson.decode))
record("decode of a number", pcall(cjson.decode, 12))
record("decode of a table", pcall(cjson.decode, {}))
record("decode with two", pcall(cjson.decode, "1", 2))
record("an error raised from Lua", pcall(function() return cjson.encode(print) end))
record("a decode error raised from Lua", pcall(function() return cjson.decode("[") end))

-- Modules.
local module = cjson.new()
module.encode_max_depth(3)
module.encode_number_precision(3)
module.encode_sparse_array(true)
record("settings of a new module", true, module.encode_max_depth(), module.encode_number_precision(),
    module.encode_sparse_array())
record("settings of the first module", true, cjson.encode_max_depth(), cjson.encode_number_precision(),
    cjson.encode_sparse_array())
record("a new module encodes", pcall(module.encode, {1 / 3, {[20] = 1}}))
record("fields", true, cjson._NAME, cjson._VERSION, module._NAME, module._VERSION, type(cjson.null), cjson.null == module.null,
    module.new ~= nil, module == cjson)
local names = {}
for name in pairs(module) do
    names[#names + 1] = name
end
table.sort(names)
record("names", true, table.concat(names, " "))
record("require", pcall(function() return require("cjson") == cjson end))
record("round trip", pcall(function()
    local value = {1, 2.5, "x\0y", true, cjson.null, {a = {b = {}}}}
    return describe(cjson.decode(cjson.encode(value))) == describe(value)
end))

-- cjson.safe: the same functions and a new() of its own, whose encode and
-- decode answer nil and the message where cjson's raise the error.
local safe = require("cjson.safe")
local safeModule = safe.new()
record("safe modules", true, safe == require("cjson.safe"), safe == cjson, safe._NAME, safe._VERSION,
    safe.null == cjson.null, safeModule == safe, safeModule._NAME, safeModule._VERSION, safeModule.null == safe.null,
    safeModule.new == safe.new, safe.new == cjson.new, safe.encode == cjson.encode, safeModule.encode == safe.encode,
    type(safe.new(5)), type(safeModule.new()), cjson.new().new == cjson.new)
for i, module in ipairs({safe, safeModule}) do
    local names = {}
    for name in pairs(module) do
        names[#names + 1] = name
    end
    table.sort(names)
    record("safe names " .. i, true, table.concat(names, " "))
end

local function safeEncodeCase(label, value)
    local ok, text, message = pcall(safe.encode, value)
    if orderFree(value) then
        record(label, ok, text, message)
    elseif text ~= nil then
        record(label, ok, #text, cjson.decode(text))
    else
        record(label, ok, text) -- the message names the first refusal met, which depends on the order
    end
end
for i = 1, 300 do
    safeEncodeCase("safe table " .. i, generate(4))
end
for i, value in ipairs({0 / 0, 1 / 0, print, {[true] = 1}, nested(1001, 1), loop, nested(3, print), "x\0y"}) do
    safeEncodeCase("safe encode refused " .. i, value)
end
for _, text in ipairs(texts) do
    record("safe decode " .. describe(text), pcall(safe.decode, text))
end
record("safe decode too deep", pcall(safe.decode, string.rep("[", 2000)))

-- Settings are each module's own.
safeModule.encode_max_depth(2)
safeModule.decode_max_depth(2)
safeModule.encode_number_precision(3)
cjson.encode_number_precision(5)
record("safe settings", true, safe.encode_max_depth(), safeModule.encode_max_depth(), cjson.encode_max_depth(),
    safe.encode_number_precision(), safeModule.encode_number_precision(), cjson.encode_number_precision(),
    safeModule.new().encode_max_depth())
record("safe module encodes with its settings", pcall(safeModule.encode, {{1 / 3}}))
record("safe module refuses past its depth", pcall(safeModule.encode, {{{1}}}))
record("safe module decodes with its settings", pcall(safeModule.decode, "[[[1]]]"))
record("first safe module keeps its settings", pcall(safe.encode, {{{1 / 3}}}))
record("cjson keeps its settings", pcall(cjson.encode, {{{1 / 3}}}))
cjson.encode_number_precision(14)

-- What a safe module raises all the same: a wrong count of arguments and a
-- bad setting. A wrong kind of argument is answered.
local safeCalls = {
    function() return safe.encode() end,
    function() return safe.encode(1, 2) end,
    function() return safe.decode() end,
    function() return safe.decode("1", 2) end,
    function() return safe.decode({}) end,
    function() return safe.decode(nil) end,
    function() return safe.decode(12) end,
    function() return safe.encode_max_depth("x") end,
    function() return safe.encode_sparse_array(true, 1, 2, 3) end,
    function() return safe.encode_invalid_numbers("bad") end,
    function() return coroutine.wrap(function() return safe.decode("[1,") end)() end,
}
for i, call in ipairs(safeCalls) do
    record("safe call " .. i, pcall(call))
end
for _, name in ipairs({"encode", "decode", "encode_max_depth"}) do
    record("safe " .. name .. " through pcall", pcall(safe[name]))
    record("safe " .. name .. " through pcall with three", pcall(safe[name], "[1]", 2, 3))
end

return table.concat(lines, "\n")
