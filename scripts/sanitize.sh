#!/usr/bin/env bash
# Builds the whole test suite a second time with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan, and runs it. Any sanitizer
# report stops the test that made it, and so fails the run.
#
# The window's tests run too, on Qt's offscreen platform and under Xvfb;
# VAPOMATIC_SANITIZE_WINDOW=OFF leaves the window out. The benchmarks are
# left out: they measure speed, which a sanitized build does not have. So is
# the Python package: Debian's interpreter, built without the sanitizers,
# cannot load a module built with them.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VAPOMATIC_SANITIZE_BUILD_DIR:-build-asan}
window=${VAPOMATIC_SANITIZE_WINDOW:-ON}
jobs=$(nproc)

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"
# -O1 keeps the build and the run quick; frame pointers keep the reports'
# stack traces whole.
flags="$sanitizers -fno-omit-frame-pointer -g -O1"

cmake -S . -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
  -DVAPOMATIC_BUILD_BENCH=OFF \
  -DVAPOMATIC_BUILD_PYTHON=OFF \
  -DVAPOMATIC_BUILD_WINDOW="$window" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${VAPOMATIC_WERROR:-OFF}"
cmake --build "$build" --parallel "$jobs"

# halt_on_error with -fno-sanitize-recover makes every report fatal;
# detect_leaks also fails a test that leaks. Qt and the graphics libraries
# below it keep some allocations for the life of the process: those are
# not leaks of this program, and the suppressions file names them.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
# The packaging test builds a program against the installed, sanitized
# library; it needs the same flags to link.
export CXXFLAGS="$flags"
export LDFLAGS="$sanitizers"

ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
