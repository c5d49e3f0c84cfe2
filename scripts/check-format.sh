#!/usr/bin/env bash
# Fails when a C++ source of ours does not follow .clang-format. Without arguments it checks every
# tracked .h and .cpp file; with file names, only those. clang-format -i FILE mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then files=("$@"); else mapfile -t files < <(git ls-files '*.h' '*.cpp'); fi
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run -Werror "${files[@]}"
echo "format: ${#files[@]} files follow .clang-format"
