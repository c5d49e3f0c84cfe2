#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Ironlap and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
# Rendering tests need a display: a virtual one from Xvfb, drawn by Mesa's software renderer.
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset release -j "$jobs"
