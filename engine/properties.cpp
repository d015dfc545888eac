// The six functions of state: pick the region of (T, p), evaluate its equation.
#include "engine/properties.hpp"

#include "engine/region2.hpp"
#include "engine/region_lanes.hpp"
#include "vapomatic/region_equations.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace vapomatic {

namespace detail {

Region RegionOf(double T, double p) { return RegionOf(T, p, SaturationPressure(T)); }

Region RegionOf(double T, double p, double saturation) {
  const bool liquidTemperatures = T >= kMinimumTemperature && T <= kRegion13Temperature;
  if (liquidTemperatures && p >= saturation && p <= kMaximumPressure) return Region::One;

  const double b23 = B23Pressure(T);
  const bool belowSaturation = liquidTemperatures && p > 0.0 && p <= saturation;
  // B23Pressure(863.15 K) lies a hair above 1000 bar; the range ends at 1000 bar.
  const bool belowB23 = T >= kRegion13Temperature && T <= kB23MaximumTemperature && p > 0.0 &&
                        p <= b23 && p <= kMaximumPressure;
  const bool hot =
      T >= kB23MaximumTemperature && T <= kMaximumTemperature && p > 0.0 && p <= kMaximumPressure;
  if (belowSaturation || belowB23 || hot) return Region::Two;

  if (T >= kRegion13Temperature && T <= B23Temperature(p) && p >= b23 && p <= kMaximumPressure)
    return Region::Three;
  return Region::None;
}

#if VAPOMATIC_HAVE_LANES

// The same tests in the same order on lanes: a lane that an earlier test
// places is not placed again.
VAPOMATIC_LANES_TARGET LaneRegions LaneRegionOf(Lanes T, Lanes p, Lanes saturation) {
  const Lanes zero = Splat(0.0);
  const LaneMask liquidTemperatures =
      And(GreaterEqual(T, Splat(kMinimumTemperature)), LessEqual(T, Splat(kRegion13Temperature)));
  const LaneMask upToMaximum = LessEqual(p, Splat(kMaximumPressure));
  const LaneMask one = And(liquidTemperatures, And(GreaterEqual(p, saturation), upToMaximum));
  if (AllLanes(one)) return {one, zero, zero};

  const Lanes b23 = LaneB23Pressure(T);
  const LaneMask positive = Greater(p, zero);
  const LaneMask belowSaturation = And(liquidTemperatures, And(positive, LessEqual(p, saturation)));
  const LaneMask belowB23 = And(And(GreaterEqual(T, Splat(kRegion13Temperature)),
                                    LessEqual(T, Splat(kB23MaximumTemperature))),
                                And(positive, And(LessEqual(p, b23), upToMaximum)));
  const LaneMask hot = And(
      And(GreaterEqual(T, Splat(kB23MaximumTemperature)), LessEqual(T, Splat(kMaximumTemperature))),
      And(positive, upToMaximum));
  const LaneMask two = AndNot(Or(belowSaturation, Or(belowB23, hot)), one);
  if (AllLanes(Or(one, two))) return {one, two, zero};

  const LaneMask dense =
      And(And(GreaterEqual(T, Splat(kRegion13Temperature)), LessEqual(T, LaneB23Temperature(p))),
          And(GreaterEqual(p, b23), upToMaximum));
  return {one, two, AndNot(dense, Or(one, two))};
}

#endif  // VAPOMATIC_HAVE_LANES

double Region3StateDensity(double T, double p) {
  const double rho = Region3Density(T, p);
  return rho > 0.0 ? rho : -1.0;
}

}  // namespace detail

namespace {

using detail::Region;

// Evaluates the property of (T, p) in the region that holds the state; a
// region 3 state whose density cannot be found has no value.
template <typename In1, typename In2, typename In3>
double OfState(double T, double p, In1 region1, In2 region2, In3 region3) {
  switch (detail::RegionOf(T, p)) {
    case Region::One:
      return region1(T, p);
    case Region::Two:
      return region2(T, p);
    case Region::Three: {
      const double rho = detail::Region3StateDensity(T, p);
      return rho > 0.0 ? region3(T, rho) : -1.0;
    }
    case Region::None:
      break;
  }
  return -1.0;
}

double DensityOfVolume(double volume) { return 1.0 / volume; }
double Identity(double /*T*/, double rho) { return rho; }

}  // namespace

double Density(double T, double p) {
  return OfState(
      T, p, [](double t, double q) { return DensityOfVolume(Region1Volume(t, q)); },
      [](double t, double q) {
        const double pi = detail::Region2Pi(q);
        return detail::Region2DensityOf(t, q, pi, Region2GammaRPi(detail::Region2Tau(t), pi));
      },
      Identity);
}

double InternalEnergy(double T, double p) {
  return OfState(T, p, Region1InternalEnergy, Region2InternalEnergy, Region3InternalEnergy);
}

double Entropy(double T, double p) {
  return OfState(T, p, Region1Entropy, Region2Entropy, Region3Entropy);
}

double Enthalpy(double T, double p) {
  return OfState(T, p, Region1Enthalpy, Region2Enthalpy, Region3Enthalpy);
}

double IsobaricHeatCapacity(double T, double p) {
  return OfState(T, p, Region1Cp, Region2Cp, Region3Cp);
}

double IsochoricHeatCapacity(double T, double p) {
  return OfState(T, p, Region1Cv, Region2Cv, Region3Cv);
}

}  // namespace vapomatic
