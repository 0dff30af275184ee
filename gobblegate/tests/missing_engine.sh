#!/bin/sh
# Starts a copy of the game from a folder without a loadable engine and checks what it says: the
# usual first line, then the path it tried beside the program and the loader's reason. Run from
# another folder, so the path must be the program's own and not the working folder's.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$1" "$dir/gobblegate"
failed=0
check() {  # check <what> <reason the loader gives>
  # No message box may wait for a click here.
  (cd / && REPLAY_SCRIPT=/dev/null "$dir/gobblegate" 2>"$dir/stderr.txt")
  code=$?
  if [ "$code" -eq 0 ]; then
    echo "$1: the game ended with 0 without its engine"
    failed=1
  fi
  first=$(sed -n 1p "$dir/stderr.txt")
  second=$(sed -n 2p "$dir/stderr.txt")
  if [ "$first" != "Error while loading ZenGL" ] ||
     [ "${second#"$dir/Data/Engine/ZenGL.so: "}" = "$second" ] ||
     ! printf '%s' "$second" | grep -q "$2"; then
    echo "$1: standard error was:"
    cat "$dir/stderr.txt"
    failed=1
  fi
  echo "$1: exit code $code, message: $(cat "$dir/stderr.txt")"
}
check "no library" "No such file"
mkdir -p "$dir/Data/Engine"
: >"$dir/Data/Engine/ZenGL.so"
check "an empty library" "file too short"
exit $failed
