// The partial derivatives of a made state, and the state from (T, rho),
// (rho, u), (T, s) and (T, h) against the full state from (T, p).
#pragma once

namespace vapomatic::bench {

void RegisterDerivativeAndPairBenchmarks();

}  // namespace vapomatic::bench
