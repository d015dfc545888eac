#!/usr/bin/env bash
# Builds the code that runs on several threads with ThreadSanitizer, in
# build-tsan, and runs its tests: the engine evaluated from 8 threads at once,
# and the batch tool's pipeline of worker threads (--jobs), also where it
# flushes a stalled input (a pipe that pauses, a terminal) and where it reads
# a named file in parallel ranges. Any data race report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VAPOMATIC_TSAN_BUILD_DIR:-build-tsan}
jobs=$(nproc)
flags="-fsanitize=thread -g -O1"

cmake -S . -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DVAPOMATIC_BUILD_BENCH=OFF \
  -DVAPOMATIC_BUILD_WINDOW=OFF
# Only what runs threads: the rest of the suite gains nothing from it.
cmake --build "$build" --parallel "$jobs" --target concurrency_tests vapomatic-table tool_tests

export TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" \
  --tests-regex '^(Concurrency|Jobs|SlowPipe|Terminal|FilePath)\.'
