// The region parts of a state. The conductivity takes its derivatives at its
// own reduced variables; where they round to the very doubles of the
// properties' own, the sums are the same sums, and are reused.
#include "state/region_parts.hpp"

#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/region3.hpp"
#include "engine/region5.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail {

template <Extent E>
RegionPart InRegion1(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  const auto g = Region1AllDerivatives(tau, pi);
  const double piC = ConductivityRegion1Pi(p);
  const auto gC = piC == pi ? g : Region1PressureDerivatives(tau, piC);
  RegionPart part{
      {Region1CpOf(tau, g.gammaTauTau),
       Region1CvOf(tau, g.gammaTauTau, g.gammaPi, g.gammaPiTau, g.gammaPiPi),
       1.0 / Region1VolumeOf(T, p, pi, g.gammaPi),
       Region1InternalEnergyOf(T, tau, pi, g.gammaTau, g.gammaPi),
       Region1EnthalpyOf(T, tau, g.gammaTau), Region1EntropyOf(tau, g.gammaTau, g.gamma)},
      Region1Enhancement(T, gC),
      {}};
  if constexpr (E == Extent::Full) {
    part.mechanics = {
        Region1VolumeOf(T, p, pi, g.gammaPi),
        Region1SpeedOfSoundOf(T, tau, g.gammaPi, g.gammaPiPi, g.gammaTauTau, g.gammaPiTau),
        Region1ExpansionOf(T, tau, g.gammaPi, g.gammaPiTau),
        Region1CompressibilityOf(g.gammaPi, g.gammaPiPi)};
  }
  return part;
}

namespace {

// The mechanics of a Gibbs equation in region 2's form (regions 2 and 5).
Mechanics Region2FormMechanics(double T, double p, double tau, double pi,
                               const Region2Derivatives& g) {
  return {Region2VolumeOf(T, p, pi, g.residualPi),
          Region2SpeedOfSoundOf(T, tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau,
                                g.residualPiPi),
          Region2ExpansionOf(T, tau, pi, g.residualPi, g.residualPiTau),
          Region2CompressibilityOf(pi, g.residualPi, g.residualPiPi)};
}

Thermodynamics Region2FormThermodynamics(double T, double p, double tau, double pi,
                                         const Region2Derivatives& g) {
  return {Region2CpOf(tau, g.gammaTauTau),
          Region2CvOf(tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau, g.residualPiPi),
          Region2DensityOf(T, p, pi, g.residualPi),
          Region2InternalEnergyOf(T, tau, pi, g.gammaTau, g.residualPi),
          Region2EnthalpyOf(T, tau, g.gammaTau),
          Region2EntropyOf(tau, g.gammaTau, g.gamma)};
}

}  // namespace

template <Extent E>
RegionPart InRegion2(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const auto g = Region2AllDerivatives(tau, pi, Region2LogPi(p, pi));
  const double piC = ConductivityRegion2Pi(p);
  const auto gC = piC == pi ? g : Region2PressureDerivatives(tau, piC);
  RegionPart part{Region2FormThermodynamics(T, p, tau, pi, g), Region2Enhancement(T, piC, gC), {}};
  if constexpr (E == Extent::Full) part.mechanics = Region2FormMechanics(T, p, tau, pi, g);
  return part;
}

template <Extent E>
RegionPart InRegion3AtDensity(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const auto f = Region3AllDerivatives(tau, delta);
  const double rhoC = ConductivityRegion3Density(TransportDelta(rho));
  const auto fC = rhoC == rho ? f : Region3PressureDerivatives(tau, Region3Delta(rhoC));
  RegionPart part{{Region3CpOf(tau, delta, f.phiTauTau, f.phiDelta, f.phiDeltaTau, f.phiDeltaDelta),
                   Region3CvOf(tau, f.phiTauTau), rho, Region3InternalEnergyOf(T, tau, f.phiTau),
                   Region3EnthalpyOf(T, tau, delta, f.phiTau, f.phiDelta),
                   Region3EntropyOf(tau, f.phiTau, f.phi)},
                  Region3Enhancement(T, rhoC, fC),
                  {}};
  if constexpr (E == Extent::Full) {
    part.mechanics = {1.0 / rho,
                      Region3SpeedOfSoundOf(T, tau, delta, f.phiDelta, f.phiDeltaDelta, f.phiTauTau,
                                            f.phiDeltaTau),
                      Region3ExpansionOf(T, tau, delta, f.phiDelta, f.phiDeltaDelta, f.phiDeltaTau),
                      Region3CompressibilityOf(T, rho, delta, f.phiDelta, f.phiDeltaDelta)};
  }
  return part;
}

template <Extent E>
RegionPart InRegion(Region region, double T, double p) {
  switch (region) {
    case Region::One:
      return InRegion1<E>(T, p);
    case Region::Two:
      return InRegion2<E>(T, p);
    case Region::Three: {
      const double rho = Region3StateDensity(T, p);
      return rho > 0.0 ? InRegion3AtDensity<E>(T, rho) : kNoRegion;
    }
    case Region::None:
      break;
  }
  return kNoRegion;
}

RegionPart InRegion5(double T, double p) {
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  const auto g = Region5AllDerivatives(tau, pi, Region2LogPi(p, pi));
  return {Region2FormThermodynamics(T, p, tau, pi, g),
          {0.0, 0.0},
          Region2FormMechanics(T, p, tau, pi, g)};
}

Transport TransportOf(double T, double p, const RegionPart& part) {
  const double rho = part.thermo.density;
  if (!InTransportRange(T, p) || !(rho > 0.0)) return {-1.0, -1.0};
  const double tau = TransportTau(T);
  const double delta = TransportDelta(rho);
  const double mu = ViscosityRatio(tau, delta);
  const double ratio = ConductivityRatioOf(tau, delta, mu, part.enhancement);
  return {ratio < 0.0 ? -1.0 : ratio * kReferenceConductivity, mu * kReferenceViscosity};
}

template RegionPart InRegion1<Extent::TenOutputs>(double, double);
template RegionPart InRegion1<Extent::Full>(double, double);
template RegionPart InRegion2<Extent::TenOutputs>(double, double);
template RegionPart InRegion2<Extent::Full>(double, double);
template RegionPart InRegion3AtDensity<Extent::TenOutputs>(double, double);
template RegionPart InRegion3AtDensity<Extent::Full>(double, double);
template RegionPart InRegion<Extent::TenOutputs>(Region, double, double);
template RegionPart InRegion<Extent::Full>(Region, double, double);

}  // namespace vapomatic::detail
