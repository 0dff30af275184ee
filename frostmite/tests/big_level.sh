#!/bin/sh
# big_level.sh: prints the largest level the game takes, 256 x 256 cells, as level text.
# A grid of corridors between wall blocks, all of it strewn with points; a band of pond ice across
# the middle, firs at the foot of some blocks, a super point every few crossings. The player
# starts near the foot of the middle column, which runs the whole height; the spirits' dens are
# at the top.
awk 'BEGIN {
  n = 256; mid = 128
  print ";  Frostmite, the largest level: 256 x 256 cells (made by big_level.sh)."
  for (y = 0; y < n; ++y) {
    row = ""
    for (x = 0; x < n; ++x) {
      if (x == 0 || y == 0 || x == n - 1 || y == n - 1) c = "%"
      else if (x == mid && y == 250) c = "P"
      else if ((x == mid - 8 || x == mid + 8) && y == 4) c = "E"
      else if (x == mid + 4 && y == 252) c = "B"
      else if (x % 4 == 0 || y % 4 == 0) {
        if ((int(x / 4) + int(y / 4)) % 16 == 0 && x % 4 == 0 && y % 4 == 0) c = "o"
        else if (y >= 100 && y < 140) c = ","
        else c = "."
      } else if (x % 4 == 2 && y % 4 == 3 && (int(x / 4) * 7 + int(y / 4) * 3) % 5 == 0) c = "T"
      else c = ((int(x / 4) + int(y / 4)) % 2 ? "#" : "%")
      row = row c
    }
    print row
  }
}'
