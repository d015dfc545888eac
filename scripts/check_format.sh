#!/usr/bin/env bash
# Fails when a C++ source of the repository is not formatted as the root
# .clang-format says; prints what would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
clang-format --dry-run --Werror "${files[@]}"
echo "clang-format: ${#files[@]} files formatted"
