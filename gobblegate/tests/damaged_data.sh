#!/bin/sh
# damaged_data.sh GAME_DIR RUN_REPLAY SCRIPT_DIR
# Runs copies of the game with one maze file missing or damaged under the replay harness and
# checks that it stops with a failure status and an error box naming the file. Then damaged pictures and
# sounds, which the game leaves to the engine: the training maze is still played to its end; and
# pictures too large to be shown.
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
# Pictures beyond what can be shown are refused before they are decoded, with the reason on
# standard error, and the training maze is still played to its end: a side longer than GL takes,
# and a picture larger than what the pictures loaded before it left of the budget they share.
# ImageMagick makes no picture wider than 16,383 pixels: that one is written by hand, an
# uncompressed 32-bit TGA (an 18-byte head, the sides little-endian) of black pixels.
while read -r file size words; do
  dir=$(mktemp -d)
  cp -r "$game/." "$dir"
  case $size in
    16384x16) { printf '\0\0\2\0\0\0\0\0\0\0\0\0\0\100\20\0\40\10'; head -c $((16384 * 16 * 4)) /dev/zero; } \
      >"$dir/Data/Textures/$file" ;;
    *) convert -size "$size" xc:orange -compress RLE "TGA:$dir/Data/Textures/$file" ;;
  esac
  "$run_replay" "$dir/gobblegate" "$scripts/training_finish.txt" "$dir/out" >/dev/null \
    2>"$dir/stderr.txt"
  code=$?
  said=$(grep -F "$file: not a picture the engine can read" "$dir/stderr.txt")
  echo "$file of $size: exit $code, said: $said"
  if [ "$code" -ne 0 ] || ! grep -qx "state = menu" "$dir/out/finished.txt"; then
    echo "  expected the training maze to be finished and the menu back"
    failed=1
  fi
  case $said in
    *"$words"*) ;;
    *) echo "  expected the picture refused: $words"; failed=1 ;;
  esac
  rm -rf "$dir"
done <<'EOF'
txWeapon.tga 16384x16 picture of 16384 x 16 is too large
txEat.tga 8192x8192 is too large for what is left of the 256 MiB all pictures may take
EOF
exit $failed
