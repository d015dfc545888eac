// Thermal conductivity: the IAPS Formulation 1985 for the Thermal
// Conductivity of Ordinary Water Substance (IAPS release, September 1985), in
// its industrial form, with the density and the two derivatives of the
// critical enhancement taken from IAPWS-IF97: a dilute-gas term times a
// residual term, plus a critical enhancement that is evaluated for every
// state (far from the critical point it is tiny, not 0).
#include <cmath>

#include "transport/transport.hpp"
#include "transport/viscosity_coefficients.hpp"
#include "vapomatic/building_blocks.hpp"
#include "vapomatic/functions.hpp"

namespace vapomatic {

namespace detail {

EnhancementDerivatives EnhancementDerivativesOf(Region region, double T, double p, double delta) {
  switch (region) {
    case Region::One:
      return Region1Enhancement(
          T, Region1PressureDerivatives(Region1Tau(T), ConductivityRegion1Pi(p)));
    case Region::Two: {
      const double pi = ConductivityRegion2Pi(p);
      return Region2Enhancement(T, pi, Region2PressureDerivatives(Region2Tau(T), pi));
    }
    case Region::Three: {
      const double rho = ConductivityRegion3Density(delta);
      return Region3Enhancement(T, rho,
                                Region3PressureDerivatives(Region3Tau(T), Region3Delta(rho)));
    }
    case Region::None:
      break;
  }
  return {0.0, 0.0};
}

double ConductivityRatioOf(double tau, double delta, double mu, EnhancementDerivatives d) {
  return ConductivityRatioFromSum(tau, delta, mu, d, ConductivityResidualSum(tau, delta));
}

}  // namespace detail

double ConductivityRatio(double T, double p, double tau, double delta) {
  const bool finite =
      std::isfinite(T) && std::isfinite(p) && std::isfinite(tau) && std::isfinite(delta);
  if (!(finite && tau > 0.0)) return -1.0;
  const auto derivatives = detail::EnhancementDerivativesOf(detail::RegionOf(T, p), T, p, delta);
  return detail::ConductivityRatioOf(tau, delta, ViscosityRatio(tau, delta), derivatives);
}

double ThermalConductivity(double T, double p) {
  if (!detail::InTransportRange(T, p)) return -1.0;
  const double rho = Density(T, p);
  // A state without a density (in no region, or no region 3 root) has no conductivity.
  if (!(rho > 0.0)) return -1.0;
  const double ratio =
      ConductivityRatio(T, p, detail::TransportTau(T), detail::TransportDelta(rho));
  return ratio < 0.0 ? -1.0 : ratio * detail::kReferenceConductivity;
}

}  // namespace vapomatic
