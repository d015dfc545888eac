#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz and runs
# each for a bounded time from a scratch copy of its seed corpus
# (fuzz/corpus/TARGET), so the committed corpus stays as it is.
#
#   VAPOMATIC_FUZZ_SECONDS  seconds per target (default 60)
#   VAPOMATIC_FUZZ_TARGETS  targets to run (default: all of them)
#
# A failed property check, a crash, a sanitizer report, a leak or an input
# that hangs fails the run. The input that did it is kept as
# build-fuzz/artifacts/TARGET-crash-... (or -leak-, -timeout-), with the
# fuzzer's log beside it; fuzz/README.md tells how to replay it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${VAPOMATIC_FUZZ_SECONDS:-60}
build=${VAPOMATIC_FUZZ_BUILD_DIR:-build-fuzz}
read -r -a targets <<<"${VAPOMATIC_FUZZ_TARGETS:-state_functions boundary_functions line_reader pair_solvers density_pairs batch_functions chart_reader}"

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build" --parallel "$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts="$build/artifacts"
mkdir -p "$artifacts"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# The targets run side by side, each for the whole time: on a small machine
# they share its cores, and the run takes no longer than one target.
pids=()
for target in "${targets[@]}"; do
  cp -r "fuzz/corpus/$target" "$scratch/$target"
  # -timeout: one input may take at most 10 s; -rss_limit_mb: at most 2 GB.
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$scratch/$target" \
    >"$artifacts/$target.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$artifacts/$target.log"
  echo "fuzz_$target: ${seconds} s from $(ls "fuzz/corpus/$target" | wc -l) seeds"
  if wait "${pids[$i]}"; then
    grep -E '^stat::number_of_executed_units' "$log" | sed 's/^stat::number_of_executed_units:/  inputs run:/'
    echo "  corpus grew to $(ls "$scratch/$target" | wc -l) inputs"
  else
    failed+=("$target")
    echo "  FAILED; the end of $log:"
    grep -E '^violated:|runtime error|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$log" |
      head -n 5 | sed 's/^/    /'
    tail -n 12 "$log" | sed 's/^/    /'
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
echo "fuzzing passed: ${targets[*]}"
