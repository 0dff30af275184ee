#!/bin/sh
# damaged_data.sh GAME_DIR RUN_REPLAY SCRIPT_DIR
# Runs copies of the game with one maze file missing or damaged under the replay harness and
# checks that it stops with status 1 and an error box naming the file.
set -u
game=$1 run_replay=$2 scripts=$3
failed=0
check() {  # <file> <damage> <replay script> <words the box must hold>
  dir=$(mktemp -d)
  cp -r "$game/." "$dir"
  case $2 in
    missing) rm "$dir/$1" ;;
    half) size=$(stat -c %s "$dir/$1"); head -c $((size / 2)) "$game/$1" >"$dir/$1" ;;
  esac
  "$run_replay" "$dir/gobblegate" "$3" "$dir/out" >/dev/null 2>&1
  code=$?
  box=$(grep messagebox "$dir/out/trace.txt")
  echo "$1 $2: exit $code, trace: $box"
  if [ "$code" -ne 1 ]; then echo "  expected exit status 1"; failed=1; fi
  case $box in
    *"Error: $1: $4"*) ;;
    *) echo "  expected a box naming $1: $4"; failed=1 ;;
  esac
  rm -rf "$dir"
}
check Data/Maps/menu.bmp missing "$scripts/menu_start.txt" "the file is missing"
check Data/Maps/1.bmp half "$scripts/campaign.txt" "it is not a maze bitmap the game can read"
exit $failed
