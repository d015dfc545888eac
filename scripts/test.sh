#!/usr/bin/env bash
# Installs what is missing, builds Vapomatic and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# VAPOMATIC_WERROR=ON (as CI sets it) turns every warning into an error.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${VAPOMATIC_WERROR:-OFF}"
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
