// All ten outputs of one state at once. Each output is formed by the same
// code as its own function, from derivative sums that are computed once and
// shared, so the two agree bit for bit.
#include "engine/properties.hpp"
#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/region3.hpp"
#include "transport/transport.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using namespace detail;

// The InRegion functions fill this by position, and since every field is a double, a changed field
// order would still compile and silently swap outputs.
struct Thermodynamics {
  double cp;
  double cv;
  double density;
  double u;
  double h;
  double s;
};

// The density of -1 also fails the rho test in TransportOf, so a state without thermodynamics gets
// no transport properties either.
constexpr Thermodynamics kNoThermodynamics{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0};

Thermodynamics InRegion1(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  const auto g = Region1AllDerivatives(tau, pi);
  return {Region1CpOf(tau, g.gammaTauTau),
          Region1CvOf(tau, g.gammaTauTau, g.gammaPi, g.gammaPiTau, g.gammaPiPi),
          1.0 / Region1VolumeOf(T, p, pi, g.gammaPi),
          Region1InternalEnergyOf(T, tau, pi, g.gammaTau, g.gammaPi),
          Region1EnthalpyOf(T, tau, g.gammaTau),
          Region1EntropyOf(tau, g.gammaTau, g.gamma)};
}

Thermodynamics InRegion2(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const auto g = Region2AllDerivatives(tau, pi, Region2LogPi(p, pi));
  return {Region2CpOf(tau, g.gammaTauTau),
          Region2CvOf(tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau, g.residualPiPi),
          Region2DensityOf(T, p, pi, g.residualPi),
          Region2InternalEnergyOf(T, tau, pi, g.gammaTau, g.residualPi),
          Region2EnthalpyOf(T, tau, g.gammaTau),
          Region2EntropyOf(tau, g.gammaTau, g.gamma)};
}

Thermodynamics InRegion3(double T, double p) {
  // The region 3 equation takes density and temperature, so the density at p is solved for first
  // and every other output follows from it.
  const double rho = Region3StateDensity(T, p);
  // Written so that a NaN density fails as well as the -1 of a failed search.
  if (!(rho > 0.0)) return kNoThermodynamics;
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const auto f = Region3AllDerivatives(tau, delta);
  return {Region3CpOf(tau, delta, f.phiTauTau, f.phiDelta, f.phiDeltaTau, f.phiDeltaDelta),
          Region3CvOf(tau, f.phiTauTau),
          rho,
          Region3InternalEnergyOf(T, tau, f.phiTau),
          Region3EnthalpyOf(T, tau, delta, f.phiTau, f.phiDelta),
          Region3EntropyOf(tau, f.phiTau, f.phi)};
}

Thermodynamics InRegion(Region region, double T, double p) {
  switch (region) {
    case Region::One:
      return InRegion1(T, p);
    case Region::Two:
      return InRegion2(T, p);
    case Region::Three:
      return InRegion3(T, p);
    case Region::None:
      break;
  }
  // Reached for Region::None and for a value outside the enumerators.
  return kNoThermodynamics;
}

struct Transport {
  double conductivity;
  double viscosity;
};

Transport TransportOf(Region region, double T, double p, double rho) {
  if (!InTransportRange(T, p) || !(rho > 0.0)) return {-1.0, -1.0};
  const double tau = TransportTau(T);
  const double delta = TransportDelta(rho);
  // Used twice: as an input to the conductivity and, scaled, as the viscosity output.
  const double mu = ViscosityRatio(tau, delta);
  const double ratio =
      ConductivityRatioOf(tau, delta, mu, EnhancementDerivativesOf(region, T, p, delta));
  // A negative ratio marks a conductivity that could not be formed; it becomes exactly -1 rather
  // than a scaled negative number, and the viscosity is still returned.
  return {ratio < 0.0 ? -1.0 : ratio * kReferenceConductivity, mu * kReferenceViscosity};
}

}  // namespace

// The thermodynamics come first because the transport properties need their density. The two
// saturation values depend on T alone and p alone, so they stand or fail independently of the
// region: at 300 K and 300 bar the saturation pressure is a number, while the saturation
// temperature is -1 because 300 bar exceeds 220.64 bar.
StateProperties EvaluateState(double T, double p) {
  const Region region = RegionOf(T, p);
  const Thermodynamics thermo = InRegion(region, T, p);
  const Transport transport = TransportOf(region, T, p, thermo.density);
  return {thermo.cp,
          thermo.cv,
          thermo.density,
          thermo.u,
          thermo.h,
          thermo.s,
          SaturationPressure(T),
          transport.conductivity,
          SaturationTemperature(p),
          transport.viscosity};
}

}  // namespace vapomatic
