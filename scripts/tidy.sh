#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over our sources (all of src/ and tools/, or the
# files given), using build/release's compile commands. About 18 CPU-minutes for the whole tree,
# so it is not part of the test command; run it before a larger commit:
#   bash scripts/tidy.sh                 # everything
#   bash scripts/tidy.sh src/combat/*.cpp
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/release/compile_commands.json ] || { cmake --preset release >/dev/null; }
jobs=$(nproc 2>/dev/null || echo 2)
# The flags are g++'s: clang doesn't know -Wno-restrict, and its -Wconversion also warns about
# sign changes, which g++'s does not.
extra=(-extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-sign-conversion)
if [ $# -gt 0 ]; then files=("$@"); else files=(src/ tools/); fi
out=$(run-clang-tidy -p build/release -j "$jobs" -quiet "${extra[@]}" "${files[@]}" 2>/dev/null || true)
found=$(sed -E "s/\x1b\[[0-9;]*m//g" <<<"$out" | grep -E "^/.*: (warning|error):" | sort -u || true)
if [ -n "$found" ]; then
  echo "$found"
  echo "tidy: $(wc -l <<<"$found") finding(s)"
  exit 1
fi
echo "tidy: clean"
