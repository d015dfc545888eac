#!/usr/bin/env bash
# EvaluateStates per state on each batch benchmark input, this build's AVX2
# and AVX-512 paths against another build's batch (an older commit's, whose
# EvaluateStates took four lanes), timed in alternate rounds of the two
# binaries on one core, so that both see the same load. Prints each row's
# fastest round and the ratios as a Markdown table.
#
#   bash bench/batch_against.sh OTHER_BUILD_DIR [BUILD_DIR] [CORE] [ROUNDS]
#   (defaults: build, core 0, 5 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."

other=${1:?usage: bash bench/batch_against.sh OTHER_BUILD_DIR [BUILD_DIR] [CORE] [ROUNDS]}
build=${2:-build}
core=${3:-0}
rounds=${4:-5}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {  # run BINARY FILTER OUT
  taskset -c "$core" "$1" --benchmark_filter="$2" --benchmark_min_time=0.3 \
    --benchmark_out="$scratch/round" --benchmark_out_format=csv >/dev/null 2>&1
  grep '^"EvaluateStates/' "$scratch/round" >>"$3" || true
}

for ((round = 0; round < rounds; ++round)); do
  run "$other/bench/vapomatic_bench" '^EvaluateStates/.*/batch$' "$scratch/other"
  run "$build/bench/vapomatic_bench" '^EvaluateStates/.*/(avx2|avx512)$' "$scratch/this"
done

# Rows: "name",iterations,real_time,cpu_time,time_unit,...; the fastest
# round of each.
awk -F, '
  FNR == 1 { file++ }
  { gsub("\"", "", $1); split($1, part, "/"); key = part[2] "/" part[3]
    if (!(key in best) || $4 < best[key]) best[key] = $4 }
  END {
    print "| Input | other batch (ms) | AVX2 (ms) | AVX2 ratio | AVX-512 (ms) | AVX-512 ratio |"
    print "|---|---|---|---|---|---|"
    n = split("region1 region2 region3 mixed", inputs, " ")
    for (i = 1; i <= n; ++i) {
      x = inputs[i]; o = best[x "/batch"]; a = best[x "/avx2"]; w = best[x "/avx512"]
      if (w == "") { ws = "n/a"; wr = "n/a" } else { ws = sprintf("%.3f", w); wr = sprintf("%.2fx", o / w) }
      printf "| %s | %.3f | %.3f | %.2fx | %s | %s |\n", x, o, a, o / a, ws, wr
    }
  }' "$scratch/other" "$scratch/this"
