// Region 1 on an isochore: (rho, u) of liquid.
//
// Region 1's Gibbs energy is a polynomial in 7.1 - pi and tau - 1.222, so
// rho and u are solved at once by Newton's steps in (tau, pi) with
// tau = T* / T (T* = 1386 K) and pi = p / p* (p* = 16.53 MPa): with
// b = p* / (rho R T*),
//
//   rho = p* / (R T gamma_pi)  <=>  gamma_pi = b tau,
//   u = R T (tau gamma_tau - pi gamma_pi)  <=>  u / (R T*) =
//       gamma_tau - b pi  (by the first),
//
// each step one evaluation of five derivative sums and one division for the
// 2 x 2 system, where the search of the (T, p) plane takes the state's
// properties at each point. Both equations are close to linear in pi (the
// liquid's density rises with p by its small compressibility).
#include "state/pairs_density_liquid.hpp"

#include <cmath>

#include "engine/region1.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

std::optional<LiquidRoot> Region1OnIsochore(double rho, double u, double startT,
                                            double startP) noexcept {
  if (!(startT > 0.0 && startP > 0.0)) return std::nullopt;
  const double reducingT = Region1Tau(1.0);              // T*, K
  const double reducingP = 1.0 / Region1Pi(1.0);         // p*, bar
  constexpr double kKPaPerBar = kPascalPerBar / 1000.0;  // 100
  const double b = reducingP * kKPaPerBar / (rho * kGasConstant * reducingT);
  const double w = u / (kGasConstant * reducingT);
  // A step may reach a little past region 1's range on its way; one well
  // beyond it says that the state is not region 1's.
  const double lowT = kMinimumTemperature - 5.0;
  const double highT = kRegion13Temperature + 5.0;
  const double highPi = 1.05 * Region1Pi(kMaximumPressure);
  double tau = reducingT / startT;
  double pi = Region1Pi(startP);
  for (int step = 0; step < 10; ++step) {
    const auto [gPi, gPiPi, gTau, gTauTau, gPiTau] =
        Region1Sums<kRegion1Pi, kRegion1PiPi, kRegion1Tau, kRegion1TauTau, kRegion1PiTau>(tau, pi);
    const double f1 = gPi - b * tau;
    const double f2 = gTau - b * pi - w;
    const double j11 = gPiTau - b;
    const double j12 = gPiPi;
    const double j21 = gTauTau;
    const double j22 = gPiTau - b;
    const double byDet = 1.0 / (j11 * j22 - j12 * j21);
    const double dTau = (f1 * j22 - j12 * f2) * byDet;
    const double dPi = (j11 * f2 - j21 * f1) * byDet;
    tau -= dTau;
    pi -= dPi;
    const double T = reducingT / tau;
    if (!(T >= lowT && T <= highT && pi > 0.0 && pi <= highPi)) return std::nullopt;
    // Newton's error after a step is about the square of the step: below
    // 1e-8 relative it is down to the rounding.
    if (std::fabs(dTau) <= 1e-8 * tau && std::fabs(dPi) <= 1e-8 * pi) {
      const double p = pi * reducingP;
      if (!(T >= kMinimumTemperature && T <= kRegion13Temperature && p <= kMaximumPressure)) {
        return std::nullopt;
      }
      return LiquidRoot{T, p};
    }
  }
  return std::nullopt;
}

namespace {

constexpr double kKPaPerBar = kPascalPerBar / 1000.0;  // 100

// b = p* / (rho R T*): gamma_pi = b tau where the density is rho.
double ScaleOfB(double rho) {
  return (1.0 / Region1Pi(1.0)) * kKPaPerBar / (rho * kGasConstant * Region1Tau(1.0));
}

}  // namespace

std::optional<double> Region1PressureOnIsotherm(double T, double rho) noexcept {
  const double tau = Region1Tau(T);
  const double bTau = ScaleOfB(rho) * tau;
  const double highPi = 1.05 * Region1Pi(kMaximumPressure);
  // The liquid's gamma_pi is nearly linear in pi: any start in the range
  // settles in a few steps.
  double pi = Region1Pi(100.0);
  for (int step = 0; step < 12; ++step) {
    const auto [gPi, gPiPi] = Region1Sums<kRegion1Pi, kRegion1PiPi>(tau, pi);
    const double dPi = (gPi - bTau) / gPiPi;
    pi -= dPi;
    if (!(pi > 0.0 && pi <= highPi)) return std::nullopt;
    if (std::fabs(dPi) <= 1e-8 * pi) {
      const double p = pi / Region1Pi(1.0);
      if (!(p <= kMaximumPressure)) return std::nullopt;
      return p;
    }
  }
  return std::nullopt;
}

std::optional<double> Region1TemperatureOnIsobar(double p, double rho, double startT) noexcept {
  const double pi = Region1Pi(p);
  const double b = ScaleOfB(rho);
  const double reducingT = Region1Tau(1.0);
  const double lowTau = reducingT / (kRegion13Temperature + 5.0);
  const double highTau = reducingT / (kMinimumTemperature - 5.0);
  double tau = reducingT / startT;
  for (int step = 0; step < 16; ++step) {
    const auto [gPi, gPiTau] = Region1Sums<kRegion1Pi, kRegion1PiTau>(tau, pi);
    const double dTau = (gPi - b * tau) / (gPiTau - b);
    tau -= dTau;
    if (!(tau >= lowTau && tau <= highTau)) return std::nullopt;
    if (std::fabs(dTau) <= 1e-8 * tau) {
      const double T = reducingT / tau;
      if (!(T >= kMinimumTemperature && T <= kRegion13Temperature)) return std::nullopt;
      return T;
    }
  }
  return std::nullopt;
}

}  // namespace vapomatic::detail
