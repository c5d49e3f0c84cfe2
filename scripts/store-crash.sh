#!/usr/bin/env bash
# Kills a process that writes the settings store KILLS times (default 1000) at random moments and
# checks after each kill that the file opens, passes its integrity check and holds every write the
# process had acknowledged. The test suite runs the same test with 36 kills.
#
#   scripts/store-crash.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
case "$kills" in ''|*[!0-9]*) echo "store-crash: KILLS must be a whole number" >&2; exit 2 ;; esac
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-2}" --target platform_store_tests
IRONLAP_STORE_KILLS=$kills exec build/release/tests/platform/store/platform_store_tests \
  --gtest_filter='SqliteDurability.WriterKilledAtRandomMomentsLosesNothing'
