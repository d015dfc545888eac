// Dynamic viscosity: the IAPS Formulation 1985 for the Viscosity of Ordinary
// Water Substance (IAPS release, September 1985), in its industrial form with
// the density from IAPWS-IF97: a dilute-gas term in temperature times a
// residual term in temperature and density, with no critical enhancement.
#include <array>
#include <cmath>

#include "transport/transport.hpp"
#include "transport/viscosity_coefficients.hpp"
#include "vapomatic/building_blocks.hpp"
#include "vapomatic/functions.hpp"

namespace vapomatic {
namespace {

using detail::ViscosityDiluteCoefficients;
using detail::ViscosityResidualCoefficients;

double DiluteTerm(double tau) { return detail::DiluteGasTerm(ViscosityDiluteCoefficients, tau); }

double ResidualTerm(double tau, double delta) {
  return detail::ResidualFactor<ViscosityResidualCoefficients, 5, 6>(tau, delta);
}

}  // namespace

double ViscosityRatio(double tau, double delta) {
  // The dilute-gas term needs tau > 0; NaN fails the test too.
  if (!(tau > 0.0 && std::isfinite(tau) && std::isfinite(delta))) return -1.0;
  return DiluteTerm(tau) * ResidualTerm(tau, delta);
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
