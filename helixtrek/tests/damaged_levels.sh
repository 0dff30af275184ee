#!/bin/sh
# damaged_levels.sh GAME_DIR SCDPACK ASSETS CONTENT RUN_REPLAY
# Runs copies of the game whose archive holds an empty level text under the replay harness and
# checks that it stops with status 1 and an error box naming the entry.
set -u
game=$1 scdpack=$2 assets=$3 content=$4 run_replay=$5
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
exit $failed
