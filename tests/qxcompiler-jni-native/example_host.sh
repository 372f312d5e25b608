#!/bin/sh
# The minimal host of examples/java/ run as the README runs it, from the repository's
# root: it refuses the example's system file, which names its conversion script by
# path, and compiles the example home once the script is carried inline.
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
echo "passed: the minimal host"
