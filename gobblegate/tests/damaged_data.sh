#!/bin/sh
# damaged_data.sh GAME_DIR RUN_REPLAY SCRIPT_DIR
# Runs copies of the game with one maze file missing or damaged under the replay harness and
# checks that it stops with a failure status and an error box naming the file. Then damaged pictures and
# sounds, which the game leaves to the engine: the training maze is still played to its end.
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
  if [ "$code" -eq 0 ]; then echo "  expected a failure status"; failed=1; fi
  case $box in
    *"Error: $1: $4"*) ;;
    *) echo "  expected a box naming $1: $4"; failed=1 ;;
  esac
  rm -rf "$dir"
}
check Data/Maps/menu.bmp missing "$scripts/menu_start.txt" "the file is missing"
check Data/Maps/1.bmp half "$scripts/campaign.txt" "it is not a maze bitmap the game can read"
dir=$(mktemp -d)
cp -r "$game/." "$dir"
: >"$dir/Data/Textures/txWalls.tga"
head -c 100 /dev/urandom >"$dir/Data/Textures/txGhost.tga"
size=$(stat -c %s "$dir/Data/Sound/wk.wav")
head -c $((size / 2)) "$game/Data/Sound/wk.wav" >"$dir/Data/Sound/wk.wav"
rm "$dir/Data/Sound/energizer.wav"
"$run_replay" "$dir/gobblegate" "$scripts/training_finish.txt" "$dir/out" >/dev/null 2>&1
code=$?
echo "damaged txWalls.tga, txGhost.tga, wk.wav, energizer.wav: exit $code"
if [ "$code" -ne 0 ] || ! grep -qx "state = menu" "$dir/out/finished.txt"; then
  echo "  expected the training maze to be finished and the menu back"
  failed=1
fi
rm -rf "$dir"
exit $failed
