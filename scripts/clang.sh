#!/usr/bin/env bash
# Builds the library (engine, transport, state, app) and its tests with
# Clang 14, warnings as errors, in build-clang, and runs those tests: the
# library must build and give the same doubles with both compilers. The
# front ends, the Python package and the benchmarks are left out, so that
# this stays cheap.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VAPOMATIC_CLANG_BUILD_DIR:-build-clang}
jobs=${VAPOMATIC_CLANG_JOBS:-$(nproc)}

cmake -S . -B "$build" \
  -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DVAPOMATIC_BUILD_WINDOW=OFF \
  -DVAPOMATIC_BUILD_TOOLS=OFF \
  -DVAPOMATIC_BUILD_CHART=OFF \
  -DVAPOMATIC_BUILD_WORKBENCH=OFF \
  -DVAPOMATIC_BUILD_CALC=OFF \
  -DVAPOMATIC_BUILD_PYTHON=OFF \
  -DVAPOMATIC_BUILD_BENCH=OFF \
  -DVAPOMATIC_BUILD_TESTS=ON
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --parallel "$jobs" --output-on-failure
