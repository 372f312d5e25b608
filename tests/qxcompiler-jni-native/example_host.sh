#!/bin/sh
# The minimal host of examples/java/ run as docs/embedding.md runs it, from the repository's
# root: it refuses the example's system file, which names its conversion script by
# path, compiles the example home once the script is carried inline, and shows no file
# of a compile that fails.
# Arguments: the java program, the library's folder, the host jar, a scratch folder.
set -eu
java=$1 library=$2 jar=$3 scratch=$4
mkdir -p "$scratch"

host() {
  "$java" -Xcheck:jni -Djava.library.path="$library" -cp "$jar" \
    com.example.ylanguage.qxcompiler.jni.example.MinimalHost "$@" >"$scratch/stdout" 2>"$scratch/stderr" || echo $? >"$scratch/status"
}
expect() { # what, the expected text, the file that holds the actual one
  printf '%s\n' "$2" | diff - "$3" || { echo "FAILED: $1"; exit 1; }
}

echo 0 >"$scratch/status"
host examples/home/user.txt examples/home/project.json examples/home/system.json
expect "refusal's status" 2 "$scratch/status"
expect "refusal's words" 'refused: "type" of "LuaData" is not the number 1: the compiler would open "data" as a path' \
  "$scratch/stderr"
[ ! -s "$scratch/stdout" ] || { echo "FAILED: the bridge was loaded for a refusal"; exit 1; }

sed "s|{\"type\": 0, \"data\": \"examples/home/convert.lua\"}|{\"type\": 1, \"data\": \"$(base64 -w0 examples/home/convert.lua)\"}|" \
  examples/home/system.json >"$scratch/system.json"
echo 0 >"$scratch/status"
host examples/home/user.txt examples/home/project.json "$scratch/system.json"
expect "compile's status" 0 "$scratch/status"
expect "compile's output" 'load library scuess!!!
YLC file living: 298 bytes, statements [2, 3, 4, 5, 8]
YLC file bedroom: 206 bytes, statements [1, 6, 7]
code 0: 家居编译成功' "$scratch/stdout"
[ ! -s "$scratch/stderr" ] || { cat "$scratch/stderr"; echo "FAILED: the compile wrote on stderr"; exit 1; }

# A compile that fails answers the file of the group that compiled before it failed; the
# host looks at the code first and takes none of them.
sed 's/6|室温低于16|把空调设为制热同时通知室温过低/6|湿度<16|空调=2/' examples/home/user.txt >"$scratch/user.txt"
echo 0 >"$scratch/status"
host "$scratch/user.txt" examples/home/project.json "$scratch/system.json"
expect "failed compile's status" 1 "$scratch/status"
expect "failed compile's output" 'load library scuess!!!
Error QXECompiler statement 6 code 4100: 未声明的标识符 {tokenValue=湿度}
code 4100: 未声明的标识符, no file taken' "$scratch/stdout"
echo "passed: the minimal host"
