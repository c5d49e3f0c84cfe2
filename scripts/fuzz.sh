#!/usr/bin/env bash
# Fuzzes one target with libFuzzer for a while:
#
#   scripts/fuzz.sh TARGET SECONDS      TARGET: scene, template, track, settings or commandline
#
# Builds the `fuzz` preset (clang, libFuzzer, address and undefined-behaviour sanitizers) into
# build/fuzz/ the first time. Inputs that reach new code are kept in build/fuzz/corpus/TARGET
# (the seed folders from assets/ and tests/fuzz/corpus/ are only read); a crashing input is written
# to build/fuzz/findings/TARGET/ and the script exits non-zero. Without clang it says so and exits 0.
# JOBS (default 2) sets the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh scene|template|track|settings|commandline SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
case "$target" in scene|template|track|settings|commandline) ;; *) echo "fuzz: unknown target '$target'" >&2; exit 2 ;; esac
case "$seconds" in ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number" >&2; exit 2 ;; esac
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; fuzzing skipped"
  exit 0
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-2}" --target "fuzz_$target"
corpus=build/fuzz/corpus/$target
findings=build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"
IFS=";" read -ra seeds < "build/fuzz/fuzz-corpus-$target.txt" || true  # one line, no newline
dict=()
case "$target" in scene|template|track) dict=(-dict=tests/fuzz/json.dict) ;; esac
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
exec "build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
  -artifact_prefix="$findings/" -print_final_stats=1 "${dict[@]}" "$corpus" "${seeds[@]}"
