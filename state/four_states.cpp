// EvaluateState on four lanes. Each step is the step of state.cpp with the
// same name, so that each lane's ten outputs are those of EvaluateState for
// that lane's state, bit for bit: the same derivative sums, shared the same
// way, the same relations, the same tests taken lane by lane.
#include "state/four_states.hpp"

#if VAPOMATIC_HAVE_LANES

#include "engine/region_lanes.hpp"
#include "transport/transport_lanes.hpp"

namespace vapomatic::detail {
namespace {

struct LaneThermodynamics {
  Lanes cp;
  Lanes cv;
  Lanes density;
  Lanes u;
  Lanes h;
  Lanes s;
};

struct LaneRegionPart {
  LaneThermodynamics thermo;
  LaneEnhancementDerivatives enhancement;
};

// The conductivity takes its derivatives from the properties' own sums on
// the lanes where its reduced variable rounds alike, and from sums of its
// own (`own`) on the others: lane by lane what state.cpp picks.
VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives Merge(LaneMask same,
                                                        const LaneEnhancementDerivatives& shared,
                                                        const LaneEnhancementDerivatives& own) {
  return {Select(same, shared.dT, own.dT), Select(same, shared.dRho, own.dRho)};
}

VAPOMATIC_LANES_TARGET LaneRegionPart InRegion1(Lanes T, Lanes p) {
  const Lanes tau = Region1Tau(T);
  const Lanes pi = Region1Pi(p);
  const auto g = Region1AllDerivatives(tau, pi);
  const Lanes piC = ConductivityRegion1Pi(p);
  const LaneMask same = Equal(piC, pi);
  auto enhancement = Region1Enhancement(T, g);
  if (!AllLanes(same)) {
    enhancement =
        Merge(same, enhancement, Region1Enhancement(T, Region1PressureDerivatives(tau, piC)));
  }
  return {{Region1CpOf(tau, g.gammaTauTau),
           Region1CvOf(tau, g.gammaTauTau, g.gammaPi, g.gammaPiTau, g.gammaPiPi),
           Splat(1.0) / Region1VolumeOf(T, p, pi, g.gammaPi),
           Region1InternalEnergyOf(T, tau, pi, g.gammaTau, g.gammaPi),
           Region1EnthalpyOf(T, tau, g.gammaTau), Region1EntropyOf(tau, g.gammaTau, g.gamma)},
          enhancement};
}

VAPOMATIC_LANES_TARGET LaneRegionPart InRegion2(Lanes T, Lanes p) {
  const Lanes tau = Region2Tau(T);
  const Lanes pi = Region2Pi(p);
  const auto g = Region2AllDerivatives(tau, pi, Region2LogPi(p, pi));
  const Lanes piC = ConductivityRegion2Pi(p);
  const LaneMask same = Equal(piC, pi);
  auto enhancement = Region2Enhancement(T, piC, g);
  if (!AllLanes(same)) {
    enhancement =
        Merge(same, enhancement, Region2Enhancement(T, piC, Region2PressureDerivatives(tau, piC)));
  }
  return {{Region2CpOf(tau, g.gammaTauTau),
           Region2CvOf(tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau, g.residualPiPi),
           Region2DensityOf(T, p, pi, g.residualPi),
           Region2InternalEnergyOf(T, tau, pi, g.gammaTau, g.residualPi),
           Region2EnthalpyOf(T, tau, g.gammaTau), Region2EntropyOf(tau, g.gammaTau, g.gamma)},
          enhancement};
}

// A lane whose density cannot be found is a state of no region (kNoRegion
// of state.cpp). It goes through the sums at the critical density, so that
// the logarithm sees a density, and its results are replaced.
VAPOMATIC_LANES_TARGET LaneRegionPart InRegion3(Lanes T, Lanes p) {
  const Lanes solved = LaneRegion3Density(T, p);
  const LaneMask found = Greater(solved, Splat(0.0));
  const Lanes rho = Select(found, solved, Splat(kCriticalDensity));
  const Lanes tau = Region3Tau(T);
  const Lanes delta = Region3Delta(rho);
  const auto f = Region3AllDerivatives(tau, delta);
  const Lanes rhoC = ConductivityRegion3Density(TransportDelta(rho));
  const LaneMask same = Equal(rhoC, rho);
  auto enhancement = Region3Enhancement(T, rhoC, f);
  if (!AllLanes(same)) {
    const auto own = Region3PressureDerivatives(tau, Region3Delta(rhoC));
    enhancement = Merge(same, enhancement, Region3Enhancement(T, rhoC, own));
  }
  LaneRegionPart part{
      {Region3CpOf(tau, delta, f.phiTauTau, f.phiDelta, f.phiDeltaTau, f.phiDeltaDelta),
       Region3CvOf(tau, f.phiTauTau), rho, Region3InternalEnergyOf(T, tau, f.phiTau),
       Region3EnthalpyOf(T, tau, delta, f.phiTau, f.phiDelta),
       Region3EntropyOf(tau, f.phiTau, f.phi)},
      enhancement};
  if (AllLanes(found)) return part;
  const Lanes none = Splat(-1.0);
  LaneThermodynamics& thermo = part.thermo;
  thermo.cp = Select(found, thermo.cp, none);
  thermo.cv = Select(found, thermo.cv, none);
  thermo.density = Select(found, thermo.density, none);
  thermo.u = Select(found, thermo.u, none);
  thermo.h = Select(found, thermo.h, none);
  thermo.s = Select(found, thermo.s, none);
  part.enhancement.dT = Select(found, part.enhancement.dT, Splat(0.0));
  part.enhancement.dRho = Select(found, part.enhancement.dRho, Splat(0.0));
  return part;
}

struct LaneTransport {
  Lanes conductivity;
  Lanes viscosity;
};

// A lane without a density (or out of the transport range) goes through at
// the reference density and comes out as -1.
VAPOMATIC_LANES_TARGET LaneTransport TransportOf(Lanes T, Lanes p, const LaneRegionPart& part) {
  const Lanes rho = part.thermo.density;
  const LaneMask valid = And(InTransportRange(T, p), Greater(rho, Splat(0.0)));
  const Lanes tau = TransportTau(T);
  const Lanes delta = TransportDelta(Select(valid, rho, Splat(kReferenceDensity)));
  const Lanes mu = LaneViscosityRatio(tau, delta);
  const Lanes ratio = ConductivityRatioOf(tau, delta, mu, part.enhancement);
  const Lanes none = Splat(-1.0);
  const Lanes conductivity =
      Select(Less(ratio, Splat(0.0)), none, ratio * Splat(kReferenceConductivity));
  return {Select(valid, conductivity, none), Select(valid, mu * Splat(kReferenceViscosity), none)};
}

VAPOMATIC_LANES_TARGET LaneRegionPart InRegion(Region region, Lanes T, Lanes p) {
  switch (region) {
    case Region::One:
      return InRegion1(T, p);
    case Region::Two:
      return InRegion2(T, p);
    case Region::Three:
    case Region::None:
      break;
  }
  return InRegion3(T, p);
}

}  // namespace

// The divisions and square roots of the saturation lines make long chains;
// evaluated back to back for many states, the chains of successive groups
// overlap.
VAPOMATIC_LANES_TARGET void SaturationValues(std::span<const double> T, std::span<const double> p,
                                             std::span<double> pressures,
                                             std::span<double> temperatures) noexcept {
  std::size_t i = 0;
  for (; i + kLaneCount <= T.size(); i += kLaneCount) {
    _mm256_storeu_pd(&pressures[i], LaneSaturationPressure(_mm256_loadu_pd(&T[i])));
    _mm256_storeu_pd(&temperatures[i], LaneSaturationTemperature(_mm256_loadu_pd(&p[i])));
  }
  if (i == T.size()) return;
  // The last few states, with their first one in the lanes they lack.
  std::array<double, kLaneCount> lastT{};
  std::array<double, kLaneCount> lastP{};
  for (std::size_t k = 0; k < kLaneCount; ++k) {
    const std::size_t from = i + k < T.size() ? i + k : i;
    lastT[k] = T[from];
    lastP[k] = p[from];
  }
  const auto lastPressures = StoreLanes(LaneSaturationPressure(LoadLanes(lastT)));
  const auto lastTemperatures = StoreLanes(LaneSaturationTemperature(LoadLanes(lastP)));
  for (std::size_t k = 0; i + k < T.size(); ++k) {
    pressures[i + k] = lastPressures[k];
    temperatures[i + k] = lastTemperatures[k];
  }
}

VAPOMATIC_LANES_TARGET void EvaluateFourStates(
    Region region, const FourStates& states,
    std::array<StateProperties, kLaneCount>& out) noexcept {
  const Lanes T = LoadLanes(states.T);
  const Lanes p = LoadLanes(states.p);
  const LaneRegionPart part = InRegion(region, T, p);
  const LaneTransport transport = TransportOf(T, p, part);

  const auto cp = StoreLanes(part.thermo.cp);
  const auto cv = StoreLanes(part.thermo.cv);
  const auto density = StoreLanes(part.thermo.density);
  const auto u = StoreLanes(part.thermo.u);
  const auto h = StoreLanes(part.thermo.h);
  const auto s = StoreLanes(part.thermo.s);
  const auto conductivity = StoreLanes(transport.conductivity);
  const auto viscosity = StoreLanes(transport.viscosity);
  for (int k = 0; k < kLaneCount; ++k) {
    out[k] = {cp[k],
              cv[k],
              density[k],
              u[k],
              h[k],
              s[k],
              states.saturationPressure[k],
              conductivity[k],
              states.saturationTemperature[k],
              viscosity[k]};
  }
}

}  // namespace vapomatic::detail

#endif  // VAPOMATIC_HAVE_LANES
