#!/usr/bin/env bash
# Installs what is missing, builds Vapomatic and opens the calculator window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"
exec ./build/window/vapomatic
