// The states that the benchmarks and the start-up agreement check use.
#pragma once

#include "pairs.hpp"

namespace vapomatic::bench::inputs {

// (T in K, p in bar) inside each region, and (tau, pi) or (tau, delta) of them.
const Inputs& Region1States();
const Inputs& Region1Reduced();
const Inputs& Region2States();
const Inputs& Region2Reduced();
const Inputs& Region3States();     // (T, p), solved through Region3Density
const Inputs& Region3Densities();  // (T, rho)
const Inputs& Region3Reduced();

// (T in K, p in bar) in region 5: the states of IF97 Table 42 and one more.
const Inputs& Region5States();

// Region3Density: a typical state, the critical point and a liquid-like state
// where the bare iteration overshoots and the engine's safeguard takes over.
const Inputs& TypicalRegion3State();
const Inputs& CriticalState();
const Inputs& SafeguardedState();

// Temperatures (K) and pressures (bar) for the boundary curves, in .first.
const Inputs& SaturationTemperatures();
const Inputs& SaturationPressures();
const Inputs& B23Temperatures();
const Inputs& B23Pressures();

}  // namespace vapomatic::bench::inputs
