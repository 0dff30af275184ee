#!/bin/sh
# damaged_levels.sh GAME_DIR SCDPACK ASSETS CONTENT RUN_REPLAY LEVEL0_REPLAY
# Runs copies of the game whose archive holds an empty level text under the replay harness and
# checks that it stops with status 1 and an error box naming the entry. Then damaged pictures and
# sounds: the game says which and why, and level 0 is still played through to level 1.
set -u
game=$1 scdpack=$2 assets=$3 content=$4 run_replay=$5 level0=$6
failed=0
for level in level-1 level0; do
  dir=$(mktemp -d)
  cp -r "$game/." "$dir"
  mkdir "$dir/empty"
  : >"$dir/empty/$level"
  # The first input wins a name, so the empty text takes the level's place.
  "$scdpack" "$dir/cr.scd" "$dir/empty" "$assets" "$content" >/dev/null
  # level-1 is built at start; level0 when NEW GAME is chosen from the menu.
  printf '2000 key down Left\n2050 key up Left\n2700 key down Down\n2750 key up Down\n6000 state never\n' >"$dir/script.txt"
  "$run_replay" "$dir/helixtrek" "$dir/script.txt" "$dir/out" >/dev/null 2>&1
  code=$?
  box=$(grep messagebox "$dir/out/trace.txt")
  echo "empty $level: exit $code, trace: $box"
  if [ "$code" -ne 1 ]; then echo "  expected exit status 1"; failed=1; fi
  case $box in
    *"Helixtrek: $level: the level has no map"*) ;;
    *) echo "  expected an error box naming $level"; failed=1 ;;
  esac
  rm -rf "$dir"
done
dir=$(mktemp -d)
cp -r "$game/." "$dir"
mkdir "$dir/damaged"
: >"$dir/damaged/mut.tga"
: >"$dir/damaged/hit.wav"
size=$(stat -c %s "$content/energy.wav")
head -c $((size / 2)) "$content/energy.wav" >"$dir/damaged/energy.wav"
head -c 64 /dev/zero >"$dir/damaged/wall.bmp"
"$scdpack" "$dir/cr.scd" "$dir/damaged" "$assets" "$content" >/dev/null
REPLAY_FRAME_MS=100 "$run_replay" "$dir/helixtrek" "$level0" "$dir/out" >/dev/null 2>&1
code=$?
echo "empty mut.tga and hit.wav, energy.wav cut in half, wall.bmp scrambled: exit $code"
grep bad-file "$dir/out/trace.txt"
# A sound cut short still decodes (it just ends early); the others are named with a reason.
for name in mut.tga hit.wav wall.bmp; do
  if ! grep -q "bad-file $name: ." "$dir/out/trace.txt"; then
    echo "  expected the trace to name $name with a reason"
    failed=1
  fi
done
if ! grep -qx "level = 1" "$dir/out/level1.txt"; then
  echo "  expected level 0 to be played through to level 1"
  failed=1
fi
rm -rf "$dir"
exit $failed
