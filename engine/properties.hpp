// The region test shared by the functions of state, the conductivity and
// EvaluateState.
#pragma once

namespace vapomatic::detail {

enum class Region { One, Two, Three, None };

// Ties fall as the order of the tests makes them: the saturation line up to
// 623.15 K to region 1, the B23 line and 863.15 K to region 2; no region
// reaches above 1000 bar (not even B23Pressure(863.15 K), a hair above). NaN falls
// through every test to None.
Region RegionOf(double T, double p);

// The same test, given SaturationPressure(T), which callers that need it
// anyway compute once.
Region RegionOf(double T, double p, double saturationPressure);

// The density of a region 3 state, or -1 where none can be found.
double Region3StateDensity(double T, double p);

}  // namespace vapomatic::detail
