// EvaluateStates against the loop over EvaluateState that it replaces.
#pragma once

namespace vapomatic::bench {

// EvaluateStates must equal the loop bit for bit on every benchmark input:
// prints the first difference to stderr and aborts if it does not; returns
// the number of states compared otherwise.
int CheckBatchOrAbort();

// For each input of BatchInputs(): the loop and EvaluateStates over its 1e5
// states, with the comparison of their targets.
void RegisterBatchBenchmarks();

}  // namespace vapomatic::bench
