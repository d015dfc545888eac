// The six functions of state: pick the region of (T, p), evaluate its equation.
#include "engine/properties.hpp"

#include "engine/region2.hpp"
#include "vapomatic/region_equations.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace vapomatic {

namespace detail {

Region RegionOf(double T, double p) { return RegionOf(T, p, SaturationPressure(T)); }

Region RegionOf(double T, double p, double saturation) {
  const auto r = RegionMasksOf(T, p, saturation);
  if (r.one) return Region::One;
  if (r.two) return Region::Two;
  return r.three ? Region::Three : Region::None;
}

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
