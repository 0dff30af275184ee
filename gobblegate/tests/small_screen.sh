#!/bin/sh
# Runs a replay on a screen of its own, 1024 x 600, and checks the window sizes it went through:
# too big as the player left it, the whole screen in full screen, then clamped to fit with room
# for a title bar.
set -u
game=$1
script=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
xvfb-run -a -s "-screen 0 1024x600x24" env REPLAY_SCRIPT="$script" REPLAY_OUT="$out" \
  XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$game" 2>"$out/stderr.txt"
code=$?
failed=0
[ "$code" -eq 0 ] || { echo "exit code $code"; cat "$out/stderr.txt"; failed=1; }
expect() {  # expect <dump> <window_size> <full_screen>
  size=$(sed -n 's/^window_size = //p' "$out/$1.txt")
  full=$(sed -n 's/^full_screen = //p' "$out/$1.txt")
  if [ "$size" != "$2" ] || [ "$full" != "$3" ]; then
    echo "$1: window $size, full screen $full; expected $2, $3"
    failed=1
  else
    echo "$1: window $size, full screen $full"
  fi
}
expect big 1280x960 0
expect full 1024x600 1
expect back 1024x568 0
exit $failed
