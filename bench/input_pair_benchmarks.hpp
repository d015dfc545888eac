#pragma once

namespace vapomatic::bench {

// Registers the state from (p, h), (p, s) and (h, s) in regions 1, 2, 3 and
// 5 and in the two-phase part, each with its cost against the full state from
// (T, p) (registered by RegisterStateBenchmarks) and against a plain
// bisection on the forward equations.
void RegisterInputPairBenchmarks();

}  // namespace vapomatic::bench
