-- The probe of the table functions' differential test: it runs a call on
-- tables it makes and shows the results or error, every element access that
-- reached a metamethod, in order, and the tables' contents afterwards. Loops
-- over a range no table holds end at the metamethods' limit of notes, in both
-- interpreters alike.
local made, names, trace, notes
function note(text)
  trace = trace .. text .. ' '
  notes = notes + 1
  if notes > 200 then error('too many accesses', 0) end
end
local function shown(v)
  if type(v) == 'table' then return names[v] or 'table' end
  return (math.type(v) or type(v)) .. ':' .. tostring(v)
end
local function show(ok, ...)
  local out = tostring(ok)
  for i = 1, select('#', ...) do out = out .. ' ' .. shown((select(i, ...))) end
  return out
end
-- Raw contents in one order, whatever the order of next.
local function contents(t)
  local pairsShown = {}
  for k, v in next, t do
    local item, i = shown(k) .. '=' .. shown(v), #pairsShown
    while i > 0 and pairsShown[i] > item do pairsShown[i + 1] = pairsShown[i] i = i - 1 end
    pairsShown[i + 1] = item
  end
  local out = ''
  for i = 1, #pairsShown do out = out .. pairsShown[i] .. ',' end
  return out
end
local function remember(t, name)
  names[t] = name
  made[#made + 1] = t
  return t
end
local function noting(name, event)
  if event == '__index' then
    return function(_, k)
      note(name .. '[' .. shown(k) .. ']')
      if math.type(k) == 'integer' and k % 4 ~= 3 then return 'r' .. k end
    end
  end
  return function(s, k, v)
    note(name .. '[' .. shown(k) .. ']=' .. shown(v))
    rawset(s, k, v)
  end
end
-- `depth` tables, each the metamethod of the one before, the last with
-- `ending` as its own; the table at depth i holds the element i + 1.
local function chain(name, depth, event, ending)
  local first, last = ending, nil
  for i = 1, depth do
    local link = remember({[i + 1] = name .. i}, name .. i)
    if last then setmetatable(last, {[event] = link}) else first = link end
    last = link
  end
  if last then setmetatable(last, {[event] = ending}) end
  return first
end
-- A table holding `own`; spec.index and spec.newindex the depth of a chain
-- that ends in a noting function, spec.len what __len gives.
function T(name, own, spec)
  remember(own, name)
  spec = spec or {}
  local mt = {}
  if spec.len ~= nil then mt.__len = function() note('#' .. name) return spec.len end end
  if spec.index then mt.__index = chain(name .. 'i', spec.index, '__index', noting(name, '__index')) end
  if spec.newindex then mt.__newindex = chain(name .. 'n', spec.newindex, '__newindex', noting(name, '__newindex')) end
  if next(mt) then setmetatable(own, mt) end
  return own
end
local function orderedValue(v) if type(v) == 'table' then return v[1] end return v end
function Ordered(name, value)
  return setmetatable(remember({value}, name), {__lt = function(a, b)
    note(shown(a) .. '<' .. shown(b))
    return orderedValue(a) < orderedValue(b)
  end})
end
function probe(setup, call)
  made, names, trace, notes = {}, {}, '', 0
  local t, d = setup()
  for i = 1, #made do if not names[made[i]] then names[made[i]] = 'made' .. i end end
  local out = show(pcall(call, t, d)) .. ' |' .. trace .. '|'
  for i = 1, #made do out = out .. ' ' .. names[made[i]] .. '{' .. contents(made[i]) .. '}' end
  return out
end
