#!/usr/bin/env bash
# big_tube_level.sh SIDE: a Helixtrek level text SIDE cells a side (the largest the game takes is
# 256) on standard output: tubes of dots along every fourth row and every sixth column, the
# entrance at the top left, the exit at the bottom right, the replicator in the middle, a capsule
# at every eighth crossing and an emitter at every thirteenth.
set -euo pipefail
side=${1:?usage: big_tube_level.sh SIDE}
printf '200120255\nVMGH\n'
awk -v n="$side" 'BEGIN {
  mid_r = int(n / 2 / 4) * 4 + 1; mid_c = int(n / 2 / 6) * 6 + 1
  last_r = int((n - 2) / 4) * 4 + 1; last_c = int((n - 2) / 6) * 6 + 1
  for (r = 0; r < n; r++) {
    line = ""
    for (c = 0; c < n; c++) {
      ch = "x"
      if (r > 0 && r < n - 1 && c > 0 && c < n - 1 && (r % 4 == 1 || c % 6 == 1)) {
        ch = "."
        if (r % 4 == 1 && c % 6 == 1) {
          k = (r - 1) / 4 * 97 + (c - 1) / 6
          if (k % 8 == 3) ch = "o"
          else if (k % 13 == 5) ch = "s"
        }
      }
      if (r == 1 && c == 1) ch = "i"
      if (r == last_r && c == last_c) ch = "e"
      if (r == mid_r && c == mid_c) ch = "p"
      line = line ch
    }
    print line
  }
}'
