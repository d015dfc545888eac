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

struct Thermodynamics {
  double cp;
  double cv;
  double density;
  double u;
  double h;
  double s;
};

// One region's share of a state: its six properties and the two derivatives
// of the conductivity's enhancement.
struct RegionPart {
  Thermodynamics thermo;
  EnhancementDerivatives enhancement;
};

constexpr RegionPart kNoRegion{{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0}, {0.0, 0.0}};

// The conductivity takes its derivatives at its own reduced variables. Where
// they round to the very doubles of the properties' own, the sums are the
// same sums, and are reused.
RegionPart InRegion1(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  const auto g = Region1AllDerivatives(tau, pi);
  const double piC = ConductivityRegion1Pi(p);
  const auto gC = piC == pi ? g : Region1PressureDerivatives(tau, piC);
  return {{Region1CpOf(tau, g.gammaTauTau),
           Region1CvOf(tau, g.gammaTauTau, g.gammaPi, g.gammaPiTau, g.gammaPiPi),
           1.0 / Region1VolumeOf(T, p, pi, g.gammaPi),
           Region1InternalEnergyOf(T, tau, pi, g.gammaTau, g.gammaPi),
           Region1EnthalpyOf(T, tau, g.gammaTau), Region1EntropyOf(tau, g.gammaTau, g.gamma)},
          Region1Enhancement(T, gC)};
}

RegionPart InRegion2(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const auto g = Region2AllDerivatives(tau, pi, Region2LogPi(p, pi));
  const double piC = ConductivityRegion2Pi(p);
  const auto gC = piC == pi ? g : Region2PressureDerivatives(tau, piC);
  return {{Region2CpOf(tau, g.gammaTauTau),
           Region2CvOf(tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau, g.residualPiPi),
           Region2DensityOf(T, p, pi, g.residualPi),
           Region2InternalEnergyOf(T, tau, pi, g.gammaTau, g.residualPi),
           Region2EnthalpyOf(T, tau, g.gammaTau), Region2EntropyOf(tau, g.gammaTau, g.gamma)},
          Region2Enhancement(T, piC, gC)};
}

RegionPart InRegion3(double T, double p) {
  const double rho = Region3StateDensity(T, p);
  if (!(rho > 0.0)) return kNoRegion;
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const auto f = Region3AllDerivatives(tau, delta);
  const double rhoC = ConductivityRegion3Density(TransportDelta(rho));
  const auto fC = rhoC == rho ? f : Region3PressureDerivatives(tau, Region3Delta(rhoC));
  return {{Region3CpOf(tau, delta, f.phiTauTau, f.phiDelta, f.phiDeltaTau, f.phiDeltaDelta),
           Region3CvOf(tau, f.phiTauTau), rho, Region3InternalEnergyOf(T, tau, f.phiTau),
           Region3EnthalpyOf(T, tau, delta, f.phiTau, f.phiDelta),
           Region3EntropyOf(tau, f.phiTau, f.phi)},
          Region3Enhancement(T, rhoC, fC)};
}

RegionPart InRegion(Region region, double T, double p) {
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
  return kNoRegion;
}

struct Transport {
  double conductivity;
  double viscosity;
};

Transport TransportOf(double T, double p, const RegionPart& part) {
  const double rho = part.thermo.density;
  if (!InTransportRange(T, p) || !(rho > 0.0)) return {-1.0, -1.0};
  const double tau = TransportTau(T);
  const double delta = TransportDelta(rho);
  const double mu = ViscosityRatio(tau, delta);
  const double ratio = ConductivityRatioOf(tau, delta, mu, part.enhancement);
  return {ratio < 0.0 ? -1.0 : ratio * kReferenceConductivity, mu * kReferenceViscosity};
}

}  // namespace

StateProperties EvaluateState(double T, double p) {
  const double saturationPressure = SaturationPressure(T);
  const Region region = RegionOf(T, p, saturationPressure);
  const RegionPart part = InRegion(region, T, p);
  const Thermodynamics& thermo = part.thermo;
  const Transport transport = TransportOf(T, p, part);
  return {thermo.cp,
          thermo.cv,
          thermo.density,
          thermo.u,
          thermo.h,
          thermo.s,
          saturationPressure,
          transport.conductivity,
          SaturationTemperature(p),
          transport.viscosity};
}

}  // namespace vapomatic
