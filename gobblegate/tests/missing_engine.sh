#!/bin/sh
# Starts a copy of the game from a folder without a loadable engine and checks what it says: the
# usual first line, then the path it tried beside the program and the loader's reason. Run from
# another folder, so the path must be the program's own and not the working folder's. Last, from
# a folder so deep that the engine's path beside the program is longer than the system takes.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$1" "$dir/gobblegate"
failed=0
check() {  # check <what> <reason the loader gives> [<the program's folder>]
  folder=${3:-$dir}
  # No message box may wait for a click here.
  (cd / && REPLAY_SCRIPT=/dev/null "$folder/gobblegate" 2>"$dir/stderr.txt")
  code=$?
  if [ "$code" -eq 0 ]; then
    echo "$1: the game ended with 0 without its engine"
    failed=1
  fi
  first=$(sed -n 1p "$dir/stderr.txt")
  second=$(sed -n 2p "$dir/stderr.txt")
  if [ "$first" != "Error while loading ZenGL" ] ||
     [ "${second#"$folder/Data/Engine/ZenGL.so: "}" = "$second" ] ||
     ! printf '%s' "$second" | grep -q "$2"; then
    echo "$1: standard error was:"
    cat "$dir/stderr.txt"
    failed=1
  fi
  echo "$1: exit code $code, message: $first / (folder)/${second#"$folder/"}"
}
check "no library" "No such file"
mkdir -p "$dir/Data/Engine"
: >"$dir/Data/Engine/ZenGL.so"
check "an empty library" "file too short"
# The program's own path 4,093 bytes long, in folders of 200: itself it can be started, but not
# the engine's path, 4,114 bytes.
deep=$dir/deep
while [ ${#deep} -lt 3870 ]; do deep=$deep/$(printf '%0200d' 0); done
deep=$deep/$(printf "%0$((4093 - ${#deep} - 1 - 11))d" 0)
mkdir -p "$deep"
cp "$1" "$deep/gobblegate"
ln -s "$dir/Data" "$deep/Data"
[ ${#deep} -eq $((4093 - 11)) ] || { echo "the deep folder is ${#deep} bytes"; failed=1; }
check "a program path of 4,093 bytes" "File name too long" "$deep"
exit $failed
