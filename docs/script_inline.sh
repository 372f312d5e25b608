#!/bin/sh
# Exits with 0 only when the system file carries its conversion script itself: one JSON
# object whose "GlossaryInfo" is an object whose "LuaData" is an object whose "type" is
# the number 1. A host that takes system files from others runs it before qxCLI:
#     docs/script_inline.sh system.json && build/qxCLI/qxCLI -i user.txt system.json project.json
exec jq -e -s 'length == 1 and (.[0].GlossaryInfo.LuaData.type | type == "number" and . == 1)' "$1" >/dev/null 2>&1
