#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Ironlap and plays it: in a window when there is a
# display, otherwise a headless race of the first level whose results are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target ironlap ironlap-sim
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  status=0
  build/release/src/app/ironlap "$@" || status=$?
  [ "$status" -ne 3 ] && exit "$status"   # 3: no window could be opened after all
fi
echo "No display: racing Level1 headless instead."
exec build/release/src/app/ironlap-sim --scene Level1 --quiet
