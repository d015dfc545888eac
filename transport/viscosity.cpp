// Dynamic viscosity: the IAPS Formulation 1985 for the Viscosity of Ordinary
// Water Substance (IAPS release, September 1985), in its industrial form with
// the density from IAPWS-IF97: a dilute-gas term in temperature times a
// residual term in temperature and density, with no critical enhancement.
#include <array>
#include <cmath>

#include "transport/transport.hpp"
#include "transport/transport_lanes.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

// H0 ... H3 of the dilute-gas term (IAPS 1985 viscosity release).
constexpr std::array<double, 4> ViscosityDiluteCoefficients = {1.0, 0.978197, 0.579829, -0.202354};

struct ViscosityRow {
  int I;  // exponent of (tau - 1)
  int J;  // exponent of (delta - 1)
  double n;
};

// The 19 non-zero H_ij of the residual term (the same release), by ascending
// j and, within one j, ascending i.
constexpr std::array<ViscosityRow, 19> ViscosityResidualCoefficients = {{
    {0, 0, 0.5132047},  {1, 0, 0.3205656},   {4, 0, -0.7782567},   {5, 0, 0.1885447},
    {0, 1, 0.2151778},  {1, 1, 0.7317883},   {2, 1, 1.241044},     {3, 1, 1.476783},
    {0, 2, -0.2818107}, {1, 2, -1.070786},   {2, 2, -1.263184},    {0, 3, 0.1778064},
    {1, 3, 0.460504},   {2, 3, 0.2340379},   {3, 3, -0.4924179},   {0, 4, -0.0417661},
    {3, 4, 0.1600435},  {1, 5, -0.01578386}, {3, 6, -0.003629481},
}};

double DiluteTerm(double tau) { return detail::DiluteGasTerm(ViscosityDiluteCoefficients, tau); }

double ResidualTerm(double tau, double delta) {
  return detail::ResidualFactor<ViscosityResidualCoefficients, 5, 6>(tau, delta);
}

}  // namespace

#if VAPOMATIC_HAVE_LANES

namespace detail {

// ViscosityRatio on four lanes up to its exponential; a lane without a value
// goes through as tau = delta = 1.
VAPOMATIC_LANES_TARGET LaneViscosityFactors ViscosityFactorsOf(Lanes tau, Lanes delta) {
  const LaneMask valid = And(Greater(tau, Splat(0.0)), And(IsFinite(tau), IsFinite(delta)));
  const Lanes safeTau = Select(valid, tau, Splat(1.0));
  const Lanes safeDelta = Select(valid, delta, Splat(1.0));
  return {DiluteGasTerm(ViscosityDiluteCoefficients, safeTau),
          ResidualExponent<ViscosityResidualCoefficients, 5, 6>(safeTau, safeDelta), valid};
}

}  // namespace detail

#endif  // VAPOMATIC_HAVE_LANES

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
