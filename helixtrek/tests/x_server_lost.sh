#!/bin/bash
# x_server_lost.sh PROGRAM: starts the game on an X server of its own, kills the server under the
# running game and wants the game to end by itself within ten seconds, with status 1 and a line
# saying the connection was lost, and without touching X again on its way out.
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/fifo" 2>/dev/null &
xvfb=$!
read -r -t 30 display <"$dir/fifo" || { echo "Xvfb did not start"; kill $xvfb; exit 1; }
DISPLAY=":$display" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$dir/config" "$program" \
  >/dev/null 2>"$dir/stderr.txt" &
game=$!
sleep 3
if ! kill -0 $game 2>/dev/null; then
  echo "the game ended before its X server went:"
  cat "$dir/stderr.txt"
  kill $xvfb
  exit 1
fi
kill $xvfb
wait $xvfb 2>/dev/null
for _ in $(seq 10); do
  kill -0 $game 2>/dev/null || break
  sleep 1
done
if kill -0 $game 2>/dev/null; then
  echo "the game still runs ten seconds after its X server went"
  kill -KILL $game
  exit 1
fi
wait $game
code=$?
echo "exit status $code; standard error:"
cat "$dir/stderr.txt"
failed=0
[ "$code" -eq 1 ] || { echo "expected exit status 1"; failed=1; }
# Once: a call into X on the way out would fail again and say it again. Xlib's own words come
# only when the game leaves a lost connection to Xlib's handler.
lost=$(grep -c "^exgine: the connection to the X server was lost; ending$" "$dir/stderr.txt")
if [ "$lost" -ne 1 ] || grep -q "^XIO" "$dir/stderr.txt"; then
  echo "expected the game's own line once and nothing from Xlib's handler"
  failed=1
fi
exit $failed
