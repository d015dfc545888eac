#pragma once

namespace vapomatic::bench {

// Registers the full state at (T, p) in regions 1, 2, 3 and 5 and on the
// saturation line, with the cost of the full state against EvaluateState
// (registered by RegisterEngineBenchmarks) in regions 1, 2 and 3.
void RegisterStateBenchmarks();

}  // namespace vapomatic::bench
