#!/bin/sh
# big_maze.sh SIDE: prints a Gobblegate maze layout SIDE cells square (the largest the game takes
# is 4096) for gobblegate_make_mazes: corridors strewn with pellets every fourth row and column
# between wall blocks, an energizer every sixteenth crossing along a diagonal, the hero in the
# middle and the four ghosts' homes two crossings from it.
awk -v n="${1:-4096}" '
function cell(x, y) {
  if (x == 0 || y == 0 || x >= n - 2 || y >= n - 2) return "#"
  if (x == mid && y == mid) return "P"
  if ((y == mid - 8 || y == mid + 8) && (x == mid - 8 || x == mid + 8)) return "G"
  if (x % 4 == 0 && y % 4 == 0 && (x / 4 + y / 4) % 16 == 0) return "E"
  if (x % 4 == 0 || y % 4 == 0) return "."
  return "#"
}
# Rows differ only in a few ways: each kind is made once.
function kind(y) {
  if (y == 0 || y >= n - 2) return "edge"
  if (y == mid || y == mid - 8 || y == mid + 8) return "y" y
  if (y % 4) return "block"
  return "crossings" (y / 4) % 16
}
BEGIN {
  mid = int(n / 8) * 4
  for (y = 0; y < n; ++y) {
    k = kind(y)
    if (!(k in made)) {
      row = ""
      for (x = 0; x < n; ++x) row = row cell(x, y)
      made[k] = row
    }
    print "|" made[k] "|"
  }
}'
