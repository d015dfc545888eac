// The transport properties on four lanes: the functions of transport.hpp
// for four states at once, each lane equal to the single-state value bit for
// bit (see engine/lanes.hpp). The exponentials and the one power stay libm
// calls, lane by lane.
#pragma once

#include <array>

#include "engine/lane_sums.hpp"
#include "engine/lanes.hpp"
#include "engine/region_lanes.hpp"
#include "transport/transport.hpp"

#if VAPOMATIC_HAVE_LANES

namespace vapomatic::detail {

VAPOMATIC_LANES_TARGET inline Lanes TransportTau(Lanes T) {
  return Splat(kReferenceTemperature) / T;
}
VAPOMATIC_LANES_TARGET inline Lanes TransportDelta(Lanes rho) {
  return rho / Splat(kReferenceDensity);
}

VAPOMATIC_LANES_TARGET inline Lanes DiluteGasTerm(const std::array<double, 4>& c, Lanes tau) {
  const Lanes sum =
      Splat(c[0]) + Splat(c[1]) * tau + Splat(c[2]) * (tau * tau) + Splat(c[3]) * (tau * tau * tau);
  return Splat(1.0) / (sum * Sqrt(tau));
}

struct LaneEnhancementDerivatives {
  Lanes dT;
  Lanes dRho;
};

VAPOMATIC_LANES_TARGET inline Lanes ConductivityRegion1Pi(Lanes p) { return p / Splat(165.3); }
VAPOMATIC_LANES_TARGET inline Lanes ConductivityRegion2Pi(Lanes p) { return p / Splat(10.0); }
VAPOMATIC_LANES_TARGET inline Lanes ConductivityRegion3Density(Lanes delta) {
  return Splat(kReferenceDensity) * delta;
}

// Region1Enhancement, Region2Enhancement and Region3Enhancement on lanes
// (conductivity.cpp).
VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives
Region1Enhancement(Lanes T, const Region1LaneDerivatives& g);
VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives
Region2Enhancement(Lanes T, Lanes pi, const Region2LaneDerivatives& g);
VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives
Region3Enhancement(Lanes T, Lanes rho, const Region3LaneDerivatives& f);

// ViscosityRatio(tau, delta) and ConductivityRatioOf(tau, delta, that
// viscosity, d) on lanes (conductivity.cpp): their residual sums side by
// side, their four exponentials and one power lane by lane in one pass.
struct LaneTransportRatios {
  Lanes viscosity;
  Lanes conductivity;
};
VAPOMATIC_LANES_TARGET LaneTransportRatios TransportRatios(Lanes tau, Lanes delta,
                                                           const LaneEnhancementDerivatives& d);

VAPOMATIC_LANES_TARGET inline LaneMask InTransportRange(Lanes T, Lanes p) {
  return And(
      And(GreaterEqual(T, Splat(kMinimumTemperature)), LessEqual(T, Splat(kMaximumTemperature))),
      And(Greater(p, Splat(0.0)), LessEqual(p, Splat(kMaximumPressure))));
}

}  // namespace vapomatic::detail

#endif  // VAPOMATIC_HAVE_LANES
