// Dynamic viscosity: the IAPS Formulation 1985 for the Viscosity of Ordinary
// Water Substance (IAPS release, September 1985), in its industrial form with
// the density from IAPWS-IF97: a dilute-gas term in temperature times a
// residual term in temperature and density, with no critical enhancement.
#include "transport/transport.hpp"
#include "transport/viscosity_coefficients.hpp"
#include "vapomatic/building_blocks.hpp"
#include "vapomatic/functions.hpp"

namespace vapomatic {

double ViscosityRatio(double tau, double delta) {
  return detail::ViscosityRatioFromSum(tau, delta, detail::ViscosityResidualSum(tau, delta));
}

double DynamicViscosity(double T, double p) {
  if (!detail::InTransportRange(T, p)) return -1.0;
  const double rho = Density(T, p);
  // A state without a density (in no region, or no region 3 root) has no viscosity.
  if (!(rho > 0.0)) return -1.0;
  return ViscosityRatio(detail::TransportTau(T), detail::TransportDelta(rho)) *
         detail::kReferenceViscosity;
}

}  // namespace vapomatic
