#!/usr/bin/env bash
# Instructions per state of EvaluateStates on each benchmark input, state
# after state (the loop over EvaluateState) and on lanes, as callgrind counts
# them inside detail::EvaluateStatesWith. Prints a Markdown table.
#
#   bash bench/count_instructions.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
binary="$build/bench/vapomatic_batch_instructions"
states=100000
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

count() {
  local input=$1 path=$2 out="$scratch/$1-$2"
  valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
    --toggle-collect='vapomatic::detail::EvaluateStatesWith*' "$binary" "$input" "$path" \
    >/dev/null 2>&1
  callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

echo "| Input | Loop over EvaluateState | EvaluateStates | Ratio |"
echo "|---|---|---|---|"
for input in region1 region2 region3 mixed; do
  plain=$(count "$input" plain)
  lanes=$(count "$input" lanes)
  awk -v name="$input" -v plain="$plain" -v lanes="$lanes" -v n="$states" 'BEGIN {
    printf "| %s | %.0f | %.0f | %.2fx |\n", name, plain / n, lanes / n, plain / lanes }'
done
