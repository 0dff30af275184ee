#!/bin/sh
# The game on a machine where no sound device opens: ALSA chosen the way SDL programs are told
# (SDL_AUDIODRIVER), with a configuration that has no device at all. It must play on and say so
# in one line of its own, without the sound libraries' own complaints.
set -u
game=$1
script=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
env -u ALSOFT_DRIVERS SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=/dev/null \
  REPLAY_SCRIPT="$script" REPLAY_OUT="$out" XDG_CONFIG_HOME="$out/config" \
  "$game" 2>"$out/stderr.txt"
code=$?
if [ "$code" -ne 0 ] || [ ! -f "$out/menu.png" ]; then
  echo "the game did not play on without sound (exit code $code)"
  cat "$out/stderr.txt"
  exit 1
fi
if [ "$(cat "$out/stderr.txt")" != "No sound device could be opened: the game runs silent" ]; then
  echo "standard error was:"
  cat "$out/stderr.txt"
  exit 1
fi
echo "exit code 0, standard error: $(cat "$out/stderr.txt")"
