// The region test shared by the functions of state, the conductivity and
// EvaluateState.
#pragma once

#include "engine/numbers.hpp"
#include "engine/saturation.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

enum class Region { One, Two, Three, None };

// The region test over the number type (numbers.hpp), given
// SaturationPressure(T): each state set in at most one of the three, in none
// for a state of no region. The tests come in order, and a state that an
// earlier test places is not placed again.
template <typename Mask>
struct RegionMasks {
  Mask one;
  Mask two;
  Mask three;
};

template <typename V>
inline auto RegionMasksOf(V T, V p, V saturation) {
  using Mask = decltype(T < p);
  const Mask liquidTemperatures = InRange(T, kMinimumTemperature, kRegion13Temperature);
  const Mask upToMaximum = p <= V(kMaximumPressure);
  const Mask one = And(liquidTemperatures, And(p >= saturation, upToMaximum));
  const Mask none = AndNot(one, one);
  if (All(one)) return RegionMasks<Mask>{one, none, none};

  const V b23 = B23PressureOf(T);
  const Mask positive = p > V(0.0);
  const Mask belowSaturation = And(liquidTemperatures, And(positive, p <= saturation));
  // B23Pressure(863.15 K) lies a hair above 1000 bar; the range ends at 1000 bar.
  const Mask belowB23 = And(InRange(T, kRegion13Temperature, kB23MaximumTemperature),
                            And(positive, And(p <= b23, upToMaximum)));
  const Mask hot =
      And(InRange(T, kB23MaximumTemperature, kMaximumTemperature), And(positive, upToMaximum));
  const Mask two = AndNot(Or(belowSaturation, Or(belowB23, hot)), one);
  if (All(Or(one, two))) return RegionMasks<Mask>{one, two, none};

  const Mask dense =
      And(And(T >= V(kRegion13Temperature), T <= B23TemperatureOf(p)), And(p >= b23, upToMaximum));
  return RegionMasks<Mask>{one, two, AndNot(dense, Or(one, two))};
}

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
