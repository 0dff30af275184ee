#!/bin/sh
# Starts a copy of the game from a folder without Data/Engine and checks what it says.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$1" "$dir/gobblegate"
cd "$dir"
# No message box may wait for a click here.
REPLAY_SCRIPT=/dev/null ./gobblegate 2>stderr.txt
code=$?
if [ "$code" -eq 0 ]; then
  echo "the game ended with 0 without its engine"
  exit 1
fi
if ! grep -qx "Error while loading ZenGL" stderr.txt; then
  echo "standard error was:"
  cat stderr.txt
  exit 1
fi
echo "exit code $code, message: $(cat stderr.txt)"
