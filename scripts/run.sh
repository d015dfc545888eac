#!/usr/bin/env bash
# Installs what is missing, builds a desktop program and opens it: the
# calculator window by default, the workbench with "workbench". Only that
# program's target is built: scripts/test.sh builds the tests and the rest.
#
#   bash scripts/run.sh             # the calculator window (Form1)
#   bash scripts/run.sh workbench   # the workbench
set -euo pipefail
cd "$(dirname "$0")/.."
program=window
if [[ $# -gt 0 ]]; then
  case "$1" in
    window | workbench) program="$1" ;;
    *)
      echo "usage: bash scripts/run.sh [window|workbench]" >&2
      exit 2
      ;;
  esac
fi
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
if [[ "$program" == workbench ]]; then
  cmake --build build --target vapomatic-workbench --parallel "$(nproc)"
  exec ./build/workbench/vapomatic-workbench
fi
cmake --build build --target vapomatic --parallel "$(nproc)"
exec ./build/window/vapomatic
