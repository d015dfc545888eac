#pragma once

namespace vapomatic::bench {

// Registers every engine function against its plain evaluation, the window's
// ten-call request against the same request on the plain evaluation, and
// EvaluateState against the ten calls, with the comparisons of their targets.
void RegisterEngineBenchmarks();

}  // namespace vapomatic::bench
