#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Ironlap and runs every test: the formatting check, the
# release build's tests, then the same tests under the address and undefined-behaviour sanitizers.
# Each step's time closes its output ("-- release build: 245 s"), to see where a slow run went.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

step() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "-- $name: $((SECONDS - start)) s"
}

step install bash scripts/install-deps.sh
step format bash scripts/check-format.sh

# Rendering tests need a display: a virtual one from Xvfb, drawn by Mesa's software renderer.
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
for preset in release asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  step "$preset build" cmake --build --preset "$preset" -j "$jobs"
  step "$preset tests" xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset" -j "$jobs"
done
