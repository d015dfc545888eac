#!/usr/bin/env bash
# Draws the README's charts into docs/ with the chart tool, built first in
# build/ if it is not up to date: the Rankine cycle of docs/rankine.csv on
# T-s, h-s and p-h, and the Mollier view.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build --parallel "$(nproc)" --target vapomatic-chart
chart=build/chart/vapomatic-chart
cycle=(--input ps --line --labels docs/rankine.csv)

"$chart" --diagram ts --output docs/rankine-ts.png "${cycle[@]}"
"$chart" --diagram hs --output docs/rankine-hs.png "${cycle[@]}"
"$chart" --diagram ph --output docs/rankine-ph.png "${cycle[@]}"
"$chart" --view mollier --output docs/mollier.png
echo "docs/rankine-ts.png docs/rankine-hs.png docs/rankine-ph.png docs/mollier.png drawn"
