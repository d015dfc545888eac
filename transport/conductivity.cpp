// Thermal conductivity: the IAPS Formulation 1985 for the Thermal
// Conductivity of Ordinary Water Substance (IAPS release, September 1985), in
// its industrial form, with the density and the two derivatives of the
// critical enhancement taken from IAPWS-IF97: a dilute-gas term times a
// residual term, plus a critical enhancement that is evaluated for every
// state (far from the critical point it is tiny, not 0).
#include <array>
#include <cmath>

#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/region3.hpp"
#include "transport/transport.hpp"
#include "transport/transport_lanes.hpp"
#include "transport/viscosity_coefficients.hpp"
#include "vapomatic/building_blocks.hpp"
#include "vapomatic/functions.hpp"

namespace vapomatic {
namespace {

// L0 ... L3 of the dilute-gas term (IAPS 1985 thermal conductivity release,
// industrial form).
constexpr std::array<double, 4> ConductivityDiluteCoefficients = {1.0, 6.978267, 2.599096,
                                                                  -0.998254};

// b_ij of the residual term (the same release), i the exponent of (tau - 1),
// j that of (delta - 1); zeros included.
constexpr std::array<std::array<double, 6>, 5> ConductivityResidualCoefficients = {{
    {1.3293046, -0.40452437, 0.2440949, 0.018660751, -0.12961068, 0.044809953},
    {1.7018363, -2.2156845, 1.6511057, -0.76736002, 0.37283344, -0.1120316},
    {5.2246158, -10.124111, 4.9874687, -0.27297694, -0.43083393, 0.13333849},
    {8.7127675, -9.5000611, 4.3786606, -0.91783782, 0.0, 0.0},
    {-1.8525999, 0.9340469, 0.0, 0.0, 0.0, 0.0},
}};

struct ConductivityRow {
  int I;
  int J;
  double n;
};

// The same table as rows (i outer, j inner); a zero entry adds exactly
// nothing, so it is left out of the unrolled sum.
constexpr std::array<ConductivityRow, 30> ConductivityResidualRows = [] {
  std::array<ConductivityRow, 30> rows{};
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 6; ++j) rows[i * 6 + j] = {i, j, ConductivityResidualCoefficients[i][j]};
  }
  return rows;
}();

// Constants of the critical enhancement term, as the release gives them: its
// coefficient, the exponent of the reduced isothermal compressibility and the
// factor of the temperature exponential.
constexpr double kEnhancementCoefficient = 0.0013848;
constexpr double kCompressibilityExponent = 0.4678;
constexpr double kTemperatureExponentFactor = -18.66;

// Reference pressure p* = 22.115 MPa, in bar and in Pa.
constexpr double kReferencePressureBar = 221.15;
constexpr double kReferencePressurePa = 22115000.0;

// The products of constants, each one double product.
constexpr double kRegion1PressureTimesT = 165.3 * 647.226;
constexpr double kRegion2PressureTimesT = 10.0 * 647.226;
constexpr double kDensityTimesR = 317.763 * 461.526;
constexpr double kRTimesT = 461.526 * 647.226;
constexpr double kPressureTimesDensity = 22115000.0 * 322.0;

double DiluteTerm(double tau) { return detail::DiluteGasTerm(ConductivityDiluteCoefficients, tau); }

double ResidualTerm(double tau, double delta) {
  return detail::ResidualFactor<ConductivityResidualRows, 4, 5>(tau, delta);
}

// Derivatives from a Gibbs equation (regions 1 and 2), gamma_pi, gamma_pipi
// and gamma_pitau at the region's reduced variables.
detail::EnhancementDerivatives FromGibbs(double pressureTimesT, double reducingTemperature,
                                         double T, double gPi, double gPiPi, double gPiTau) {
  const double dT = pressureTimesT * (reducingTemperature * gPiTau - T * gPi) /
                    (kReferencePressureBar * (T * T) * gPiPi);
  const double dRho = -(kReferencePressurePa * gPiPi) / (kDensityTimesR * T * (gPi * gPi));
  return {dT, dRho};
}

// The same derivatives from pi gamma_pi, pi^2 gamma_pipi and pi gamma_pitau,
// numerator and denominator multiplied by pi^2. Region 2 needs this form:
// there the ideal-gas parts make gamma_pi and gamma_pipi overflow at tiny
// pressures, while the scaled ones stay near 1 and -1.
detail::EnhancementDerivatives FromScaledGibbs(double pressureTimesT, double reducingTemperature,
                                               double T, double pi, double piGPi, double pi2GPiPi,
                                               double piGPiTau) {
  const double dT = pressureTimesT * pi * (reducingTemperature * piGPiTau - T * piGPi) /
                    (kReferencePressureBar * (T * T) * pi2GPiPi);
  const double dRho = -(kReferencePressurePa * pi2GPiPi) / (kDensityTimesR * T * (piGPi * piGPi));
  return {dT, dRho};
}

}  // namespace

namespace detail {

EnhancementDerivatives Region1Enhancement(double T, const Region1Derivatives& g) {
  return FromGibbs(kRegion1PressureTimesT, 1386.0, T, g.gammaPi, g.gammaPiPi, g.gammaPiTau);
}

EnhancementDerivatives Region2Enhancement(double T, double pi, const Region2Derivatives& g) {
  return FromScaledGibbs(kRegion2PressureTimesT, 540.0, T, pi, 1.0 + pi * g.residualPi,
                         -1.0 + pi * pi * g.residualPiPi, pi * g.residualPiTau);
}

EnhancementDerivatives Region3Enhancement(double T, double rho, const Region3Derivatives& f) {
  const double tau3 = Region3Tau(T);
  const double delta3 = Region3Delta(rho);
  const double dT =
      kRTimesT * (rho * rho) * (f.phiDelta - tau3 * f.phiDeltaTau) / kPressureTimesDensity;
  const double dRho = kPressureTimesDensity /
                      (rho * kDensityTimesR * T * (2.0 * f.phiDelta + delta3 * f.phiDeltaDelta));
  return {dT, dRho};
}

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
  // The enhancement takes delta^0.5 and (delta dRho)^0.4678: both exist for
  // the density of every stable state, not for a density that is none.
  const double compressibility = delta * d.dRho;
  if (!(delta > 0.0 && compressibility >= 0.0)) return -1.0;
  const double base = DiluteTerm(tau) * ResidualTerm(tau, delta);
  const double inverseT = 1.0 / tau - 1.0;
  const double densityExcess = delta - 1.0;
  // (tau delta)^-2 dT^2 as one square: for a dilute gas dT and delta both
  // vanish in proportion, and their quotient stays finite where either
  // factor alone would overflow or underflow.
  const double reducedSlope = d.dT / (tau * delta);
  const double enhancement =
      (kEnhancementCoefficient / mu) * (reducedSlope * reducedSlope) *
      std::pow(compressibility, kCompressibilityExponent) * std::sqrt(delta) *
      std::exp(kTemperatureExponentFactor * (inverseT * inverseT) -
               (densityExcess * densityExcess) * (densityExcess * densityExcess));
  return base + enhancement;
}

}  // namespace detail

#if VAPOMATIC_HAVE_LANES

// The same on four lanes, each step as above.
namespace {

using detail::LaneEnhancementDerivatives;
using detail::LaneMask;
using detail::Lanes;
using detail::Splat;

VAPOMATIC_LANES_TARGET Lanes LaneDiluteTerm(Lanes tau) {
  return detail::DiluteGasTerm(ConductivityDiluteCoefficients, tau);
}

VAPOMATIC_LANES_TARGET Lanes LaneViscosityDiluteTerm(Lanes tau) {
  return detail::DiluteGasTerm(detail::ViscosityDiluteCoefficients, tau);
}

VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives LaneFromGibbs(double pressureTimesT,
                                                                double reducingTemperature, Lanes T,
                                                                Lanes gPi, Lanes gPiPi,
                                                                Lanes gPiTau) {
  const Lanes dT = Splat(pressureTimesT) * (Splat(reducingTemperature) * gPiTau - T * gPi) /
                   (Splat(kReferencePressureBar) * (T * T) * gPiPi);
  const Lanes dRho =
      -(Splat(kReferencePressurePa) * gPiPi) / (Splat(kDensityTimesR) * T * (gPi * gPi));
  return {dT, dRho};
}

VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives LaneFromScaledGibbs(double pressureTimesT,
                                                                      double reducingTemperature,
                                                                      Lanes T, Lanes pi,
                                                                      Lanes piGPi, Lanes pi2GPiPi,
                                                                      Lanes piGPiTau) {
  const Lanes dT = Splat(pressureTimesT) * pi *
                   (Splat(reducingTemperature) * piGPiTau - T * piGPi) /
                   (Splat(kReferencePressureBar) * (T * T) * pi2GPiPi);
  const Lanes dRho =
      -(Splat(kReferencePressurePa) * pi2GPiPi) / (Splat(kDensityTimesR) * T * (piGPi * piGPi));
  return {dT, dRho};
}

}  // namespace

namespace detail {

VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives
Region1Enhancement(Lanes T, const Region1LaneDerivatives& g) {
  return LaneFromGibbs(kRegion1PressureTimesT, 1386.0, T, g.gammaPi, g.gammaPiPi, g.gammaPiTau);
}

VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives
Region2Enhancement(Lanes T, Lanes pi, const Region2LaneDerivatives& g) {
  return LaneFromScaledGibbs(kRegion2PressureTimesT, 540.0, T, pi, Splat(1.0) + pi * g.residualPi,
                             Splat(-1.0) + pi * pi * g.residualPiPi, pi * g.residualPiTau);
}

VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives
Region3Enhancement(Lanes T, Lanes rho, const Region3LaneDerivatives& f) {
  const Lanes tau3 = Region3Tau(T);
  const Lanes delta3 = Region3Delta(rho);
  const Lanes dT = Splat(kRTimesT) * (rho * rho) * (f.phiDelta - tau3 * f.phiDeltaTau) /
                   Splat(kPressureTimesDensity);
  const Lanes dRho =
      Splat(kPressureTimesDensity) /
      (rho * Splat(kDensityTimesR) * T * (Splat(2.0) * f.phiDelta + delta3 * f.phiDeltaDelta));
  return {dT, dRho};
}

// Both residual terms take powers of (tau - 1) and (delta - 1); the larger
// ranges of the viscosity serve both, for the powers below a range's end do
// not depend on where it ends. A lane without a value passes 0 (or 1, for
// the power) to libm instead of its own argument, so that libm sees only
// what the single-state code would give it, and comes out as -1.
VAPOMATIC_LANES_TARGET LaneTransportRatios TransportRatios(Lanes tau, Lanes delta,
                                                           const LaneEnhancementDerivatives& d) {
  const Lanes zero = Splat(0.0);
  const Lanes one = Splat(1.0);
  const LaneMask viscosityValid = And(Greater(tau, zero), And(IsFinite(tau), IsFinite(delta)));
  const Lanes compressibility = delta * d.dRho;
  const LaneMask valid = And(Greater(delta, zero), GreaterEqual(compressibility, zero));

  const auto t = LanePowers<0, 5>(tau - one);
  const auto x = LanePowers<0, 6>(delta - one);
  const auto [viscositySum, conductivitySum] =
      LaneDerivativeSumsOfTwo<detail::ViscosityResidualCoefficients, Derivative{0, 0},
                              ConductivityResidualRows, Derivative{0, 0}>(t, x);
  const Lanes inverseT = one / tau - one;
  const Lanes densityExcess = delta - one;

  // The libm calls of both correlations, lane by lane.
  auto viscosityResidual = StoreLanes(Select(viscosityValid, delta * viscositySum, zero));
  auto conductivityResidual = StoreLanes(Select(valid, delta * conductivitySum, zero));
  auto compressibilityPower = StoreLanes(Select(valid, compressibility, one));
  auto enhancementExponential =
      StoreLanes(Select(valid,
                        Splat(kTemperatureExponentFactor) * (inverseT * inverseT) -
                            (densityExcess * densityExcess) * (densityExcess * densityExcess),
                        zero));
  for (int k = 0; k < kLaneCount; ++k) {
    viscosityResidual[k] = std::exp(viscosityResidual[k]);
    conductivityResidual[k] = std::exp(conductivityResidual[k]);
    compressibilityPower[k] = std::pow(compressibilityPower[k], kCompressibilityExponent);
    enhancementExponential[k] = std::exp(enhancementExponential[k]);
  }

  const Lanes mu = Select(viscosityValid,
                          LaneViscosityDiluteTerm(tau) * LoadLanes(viscosityResidual), Splat(-1.0));
  const Lanes base = LaneDiluteTerm(tau) * LoadLanes(conductivityResidual);
  const Lanes reducedSlope = d.dT / (tau * delta);
  const Lanes enhancement = (Splat(kEnhancementCoefficient) / mu) * (reducedSlope * reducedSlope) *
                            LoadLanes(compressibilityPower) * Sqrt(delta) *
                            LoadLanes(enhancementExponential);
  return {mu, Select(valid, base + enhancement, Splat(-1.0))};
}

}  // namespace detail

#endif  // VAPOMATIC_HAVE_LANES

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
