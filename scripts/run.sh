#!/usr/bin/env bash
# Installs what is missing, builds the calculator window and opens it. Only
# the window's target is built: scripts/test.sh builds the tests and the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --target vapomatic --parallel "$(nproc)"
exec ./build/window/vapomatic
