#!/usr/bin/env bash
# Instructions per state on each batch benchmark input, state after state
# (the loop over EvaluateState, or over StateFromTP) and on lanes, as
# callgrind counts them inside detail::EvaluateStatesWith and
# detail::StatesFromTPWith. Prints two Markdown tables.
#
#   bash bench/count_instructions.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
binary="$build/bench/vapomatic_batch_instructions"
states=100000
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# count INPUT PATH FUNCTION [full]
count() {
  local out="$scratch/$1-$2-${4:-ten}"
  valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
    --toggle-collect="vapomatic::detail::$3*" "$binary" "$1" "$2" ${4:+"$4"} >/dev/null 2>&1
  callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

table() {
  local function=$1 loop=$2 batch=$3 extent=${4:-}
  echo "| Input | $loop | $batch | Ratio |"
  echo "|---|---|---|---|"
  for input in region1 region2 region3 mixed; do
    plain=$(count "$input" plain "$function" "$extent")
    lanes=$(count "$input" lanes "$function" "$extent")
    awk -v name="$input" -v plain="$plain" -v lanes="$lanes" -v n="$states" 'BEGIN {
      printf "| %s | %.0f | %.0f | %.2fx |\n", name, plain / n, lanes / n, plain / lanes }'
  done
}

table EvaluateStatesWith "Loop over EvaluateState" EvaluateStates
echo
table StatesFromTPWith "Loop over StateFromTP" StatesFromTP full
