#!/usr/bin/env bash
# Prints the simulator's race report for Level1 at seeds 1-5 and frame times 1/30, 1/60 and 1/100,
# without the wall time and the real-time factor, so that two builds can be compared byte for byte:
#   bash scripts/race-fingerprint.sh build/release > before.txt   (then again after, and diff)
set -euo pipefail
build=${1:-build/release}
sim="$build/src/app/ironlap-sim"
for ft in 0.0333333333333 0.0166666666667 0.01; do
  for seed in 1 2 3 4 5; do
    "$sim" --scene Level1 --seed "$seed" --frame-time "$ft" --json --quiet 2>/dev/null |
      sed -E 's/, "wall_seconds": [0-9.e+-]+//; s/, "realtime_factor": [0-9.e+-]+//'
    echo
  done
done
