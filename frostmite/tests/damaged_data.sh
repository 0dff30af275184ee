#!/bin/sh
# damaged_data.sh GAME_DIR RUN_REPLAY SCRIPT_DIR
# Runs copies of the game folder, each with one data file missing, empty, cut in half or
# corrupted, under the replay harness. Each run must either stop with a failure status and an
# error box naming the file, or start a game from the menu and eat points in it (after losing a
# life, for the panel shown then); a run that goes on but never reaches play fails.
set -u
export LC_ALL=C
game=$1 run_replay=$2 scripts=$3
failed=0
damage() {  # <damage> <file> <bytes kept> <original>
  case $1 in
    missing) rm "$2" ;;
    empty) : >"$2" ;;
    half) head -c $(($(stat -c %s "$4") / 2)) "$4" >"$2" ;;
    palette) convert "$4" PNG8:"$2" ;;
    corrupted)
      # The head stays, so readers get past their first check; every byte after it is scrambled.
      { head -c "$3" "$4"; tail -c +$(($3 + 1)) "$4" | tr '\000-\377' '\245-\377\000-\244'; } >"$2" ;;
  esac
}
played() {  # <replay output>: in play and points eaten, after the lost life if the replay has one
  grep -qx "GameState = 6" "$1/eating.txt" && grep -qx "RoundResult = 0" "$1/eating.txt" &&
    ! grep -qx "Score = 0" "$1/eating.txt" &&
    { [ ! -f "$1/lifelost.txt" ] || grep -qx "RoundResult = 1" "$1/lifelost.txt"; }
} 2>/dev/null
while read -r file kept script expected logged; do
  hows="missing empty half corrupted"
  case $file in *.png) hows="$hows palette" ;; esac
  for how in $hows; do
    dir=$(mktemp -d)
    cp -r "$game/." "$dir"
    rm -f "$dir/Log.txt"
    damage "$how" "$dir/$file" "$kept" "$game/$file"
    XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" \
      "$run_replay" "$dir/frostmite" "$scripts/$script" "$dir/out" </dev/null >/dev/null 2>&1
    code=$?
    box=$(grep messagebox "$dir/out/trace.txt" 2>/dev/null)
    if [ "$code" -ne 0 ] && case $box in *"${file##*/}"*) true ;; *) false ;; esac; then
      outcome=stops
    elif [ "$code" -eq 0 ] && played "$dir/out"; then
      outcome=plays
    else
      outcome="runs but cannot be played (exit $code)"
    fi
    printf '%s\n' "$file $how: $outcome${box:+, trace: $box}"
    if [ "$outcome" != "$expected" ]; then
      echo "  expected: $expected"
      failed=1
    fi
    # A picture the game goes on without is named in the log, and in the one box that tells the
    # player at the start.
    if [ "$logged" != - ] && ! grep -qF "$logged" "$dir/Log.txt"; then
      printf '  expected the log to hold: %s\n' "$logged"
      failed=1
    fi
    if [ "$logged" != - ] && ! grep -q "messagebox Frostmite: 1 picture could not be loaded.*${file##*/}: " \
      "$dir/out/trace.txt"; then
      printf '  expected a box naming %s\n' "$file"
      failed=1
    fi
    if [ "$how" = palette ] && ! grep -q "messagebox .*${file##*/}: a palette picture" "$dir/out/trace.txt"; then
      printf '  expected the box to say %s is a palette picture\n' "$file"
      failed=1
    fi
    rm -rf "$dir"
  done
  # <file> <bytes a corruption leaves intact> <replay> <outcome: stops | plays> <log line or ->
done <<'EOF'
data/levels/001.map 2 damaged.txt stops -
data/gfx/Titul.png 33 damaged.txt plays Titul.png: ERROR
data/gfx/snow.png 33 damaged.txt plays snow.png: ERROR
data/gfx/pack.png 33 damaged.txt plays pack.png: ERROR
data/gfx/LoseLife.png 33 damaged-lifelost.txt plays LoseLife.png: ERROR
data/sound/sound507.mp3 16 damaged.txt plays -
data/music/sound517.mp3 16 damaged.txt plays -
Options.ini 8 damaged.txt plays -
EOF
exit $failed
