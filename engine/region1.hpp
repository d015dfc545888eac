// Region 1 internals shared by the property functions, EvaluateState and the
// lanes: the equation's table, its derivative sums and the property
// relations, each written once over the number type (numbers.hpp).
#pragma once

#include <array>

#include "engine/numbers.hpp"
#include "engine/sums.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

struct Region1Row {
  int I;  // exponent of (7.1 - pi)
  int J;  // exponent of (tau - 1.222)
  double n;
};

// IAPWS-IF97, Table 2.
inline constexpr std::array<Region1Row, 34> kRegion1Coefficients = {{
    {0, -2, 0.14632971213167},        {0, -1, -0.84548187169114},
    {0, 0, -0.37563603672040e1},      {0, 1, 0.33855169168385e1},
    {0, 2, -0.95791963387872},        {0, 3, 0.15772038513228},
    {0, 4, -0.16616417199501e-1},     {0, 5, 0.81214629983568e-3},
    {1, -9, 0.28319080123804e-3},     {1, -7, -0.60706301565874e-3},
    {1, -1, -0.18990068218419e-1},    {1, 0, -0.32529748770505e-1},
    {1, 1, -0.21841717175414e-1},     {1, 3, -0.52838357969930e-4},
    {2, -3, -0.47184321073267e-3},    {2, 0, -0.30001780793026e-3},
    {2, 1, 0.47661393906987e-4},      {2, 3, -0.44141845330846e-5},
    {2, 17, -0.72694996297594e-15},   {3, -4, -0.31679644845054e-4},
    {3, 0, -0.28270797985312e-5},     {3, 6, -0.85205128120103e-9},
    {4, -5, -0.22425281908000e-5},    {4, -2, -0.65171222895601e-6},
    {4, 10, -0.14341729937924e-12},   {5, -8, -0.40516996860117e-6},
    {8, -11, -0.12734301741641e-8},   {8, -6, -0.17424871230634e-9},
    {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478307828521e-19},
    {29, -38, 0.26335781662795e-22},  {30, -39, -0.11947622640071e-22},
    {31, -40, 0.18228094581404e-23},  {32, -41, -0.93537087292458e-25},
}};

// Differentiating (7.1 - pi)^I by pi brings down -I.
inline constexpr Derivative kRegion1Gamma{0, 0, -1};
inline constexpr Derivative kRegion1Pi{1, 0, -1};
inline constexpr Derivative kRegion1PiPi{2, 0, -1};
inline constexpr Derivative kRegion1Tau{0, 1, -1};
inline constexpr Derivative kRegion1TauTau{0, 2, -1};
inline constexpr Derivative kRegion1PiTau{1, 1, -1};

// The variable of the powers of pi, 7.1 - pi: the sums depend on pi through
// it alone, so two values of pi that round to the same one have the same
// sums, bit for bit.
template <typename V>
inline V Region1PiDistance(V pi) {
  return V(7.1) - pi;
}

// The derivative sums D... at one (tau, pi), side by side. I runs 0..32 and
// J -41..17; derivatives lower each by up to 2.
template <Derivative... D, typename V>
VAPOMATIC_SUM_INLINE std::array<V, sizeof...(D)> Region1Sums(V tau, V pi) {
  const auto a = Powers<0, 32>(Region1PiDistance(pi));
  const auto b = Powers<-43, 17>(tau - V(1.222));
  return DerivativeSums<kRegion1Coefficients, 0, D...>(a, b, std::array<V, sizeof...(D)>{});
}

// The region 1 derivatives of gamma at one (tau, pi), each from the same sum
// that the public derivative function of the same name evaluates; those not
// asked for are 0.
template <typename V>
struct Region1DerivativesOf {
  V gamma;
  V gammaPi;
  V gammaPiPi;
  V gammaTau;
  V gammaTauTau;
  V gammaPiTau;
};
using Region1Derivatives = Region1DerivativesOf<double>;

template <typename V>
inline Region1DerivativesOf<V> Region1AllDerivativesOf(V tau, V pi) {
  const auto [g, gPi, gPiPi, gTau, gTauTau, gPiTau] =
      Region1Sums<kRegion1Gamma, kRegion1Pi, kRegion1PiPi, kRegion1Tau, kRegion1TauTau,
                  kRegion1PiTau>(tau, pi);
  return {g, gPi, gPiPi, gTau, gTauTau, gPiTau};
}

// gamma_pi, gamma_pipi, gamma_pitau only: what the conductivity needs.
template <typename V>
inline Region1DerivativesOf<V> Region1PressureDerivativesOf(V tau, V pi) {
  const auto [gPi, gPiPi, gPiTau] = Region1Sums<kRegion1Pi, kRegion1PiPi, kRegion1PiTau>(tau, pi);
  return {V(0.0), gPi, gPiPi, V(0.0), V(0.0), gPiTau};
}

// The same for a double, compiled once in region1.cpp.
Region1Derivatives Region1AllDerivatives(double tau, double pi);

// gamma, gamma_tau, gamma_tautau only: what h, s and cp along an isobar need.
Region1Derivatives Region1TemperatureDerivatives(double tau, double pi);

Region1Derivatives Region1PressureDerivatives(double tau, double pi);

// Reduced variables of a state (T in K, p in bar).
template <typename V>
inline V Region1Tau(V T) {
  return V(1386.0) / T;
}
template <typename V>
inline V Region1Pi(V p) {
  return V(0.1) * p / V(16.53);
}

// The property relations of IF97 Table 3, for p in bar.
template <typename V>
inline V Region1VolumeOf(V T, V p, V pi, V gPi) {
  return V(kGasConstantJoule) * T * pi * gPi / (V(kPascalPerBar) * p);
}
template <typename V>
inline V Region1InternalEnergyOf(V T, V tau, V pi, V gTau, V gPi) {
  return V(kGasConstant) * T * (tau * gTau - pi * gPi);
}
template <typename V>
inline V Region1EntropyOf(V tau, V gTau, V g) {
  return V(kGasConstant) * (tau * gTau - g);
}
template <typename V>
inline V Region1EnthalpyOf(V T, V tau, V gTau) {
  return V(kGasConstant) * T * tau * gTau;
}
template <typename V>
inline V Region1CpOf(V tau, V gTauTau) {
  return V(-kGasConstant) * tau * tau * gTauTau;
}
template <typename V>
inline V Region1CvOf(V tau, V gTauTau, V gPi, V gPiTau, V gPiPi) {
  const V x = gPi - tau * gPiTau;
  return V(kGasConstant) * (-tau * tau * gTauTau + x * x / gPiPi);
}

// The speed of sound in m/s (R = 461.526 J/(kg K)).
template <typename V>
inline V Region1SpeedOfSoundOf(V T, V tau, V gPi, V gPiPi, V gTauTau, V gPiTau) {
  const V x = gPi - tau * gPiTau;
  return Sqrt(V(461.526) * T * gPi * gPi / (x * x / (tau * tau * gTauTau) - gPiPi));
}

// alpha_v = (1/v) (dv/dT)_p in 1/K, from v proportional to T gamma_pi(tau).
template <typename V>
inline V Region1ExpansionOf(V T, V tau, V gPi, V gPiTau) {
  return (V(1.0) - tau * gPiTau / gPi) / T;
}

// kappa_T = -(1/v) (dv/dp)_T in 1/MPa: -gamma_pipi / (p* gamma_pi), p* = 16.53 MPa.
template <typename V>
inline V Region1CompressibilityOf(V gPi, V gPiPi) {
  return -gPiPi / (V(16.53) * gPi);
}

}  // namespace vapomatic::detail
