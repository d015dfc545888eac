// Region 3 internals shared by the property functions, the density solver,
// EvaluateState and the lanes: the equation's table, its derivative sums and
// the property relations, each written once over the number type
// (numbers.hpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/logarithm.hpp"
#include "engine/numbers.hpp"
#include "engine/sums.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

struct Region3Row {
  std::int16_t I;  // exponent of delta
  std::int16_t J;  // exponent of tau
  double n;
};

// IAPWS-IF97, Table 30. Row 1 is the coefficient of n1 ln(delta) and has no
// exponents; the power sums run over rows 2 ... 40.
inline constexpr std::array<Region3Row, 40> kRegion3Coefficients = {{
    {0, 0, 0.10658070028513e1},     {0, 0, -0.15732845290239e2},   {0, 1, 0.20944396974307e2},
    {0, 2, -0.76867707878716e1},    {0, 7, 0.26185947787954e1},    {0, 10, -0.28080781148620e1},
    {0, 12, 0.12053369696517e1},    {0, 23, -0.84566812812502e-2}, {1, 2, -0.12654315477714e1},
    {1, 6, -0.11524407806681e1},    {1, 15, 0.88521043984318},     {1, 17, -0.64207765181607},
    {2, 0, 0.38493460186671},       {2, 2, -0.85214708824206},     {2, 6, 0.48972281541877e1},
    {2, 7, -0.30502617256965e1},    {2, 22, 0.39420536879154e-1},  {2, 26, 0.12558408424308},
    {3, 0, -0.27999329698710},      {3, 2, 0.13899799569460e1},    {3, 4, -0.20189915023570e1},
    {3, 16, -0.82147637173963e-2},  {3, 26, -0.47596035734923},    {4, 0, 0.43984074473500e-1},
    {4, 2, -0.44476435428739},      {4, 4, 0.90572070719733},      {4, 26, 0.70522450087967},
    {5, 1, 0.10770512626332},       {5, 3, -0.32913623258954},     {5, 26, -0.50871062041158},
    {6, 0, -0.22175400873096e-1},   {6, 2, 0.94260751665092e-1},   {6, 26, 0.16436278447961},
    {7, 2, -0.13503372241348e-1},   {8, 26, -0.14834345352472e-1}, {9, 2, 0.57922953628084e-3},
    {9, 26, 0.32308904703711e-2},   {10, 0, 0.80964802996215e-4},  {10, 1, -0.16557679795037e-3},
    {11, 26, -0.44923899061815e-4},
}};

inline constexpr std::size_t kRegion3FirstPowerRow = 1;

inline constexpr Derivative kRegion3Phi{0, 0};
inline constexpr Derivative kRegion3Delta{1, 0};
inline constexpr Derivative kRegion3DeltaDelta{2, 0};
inline constexpr Derivative kRegion3Tau{0, 1};
inline constexpr Derivative kRegion3TauTau{0, 2};
inline constexpr Derivative kRegion3DeltaTau{1, 1};

// The logarithmic row enters phi, phi_delta and phi_deltadelta as the start
// value of their sums.
template <Derivative D, typename V>
inline V Region3LogStart(V delta) {
  constexpr double n1 = kRegion3Coefficients[0].n;
  if constexpr (D.dy != 0) {
    return V(0.0);
  } else if constexpr (D.dx == 0) {
    return V(n1) * Log(delta);
  } else if constexpr (D.dx == 1) {
    return V(n1) / delta;
  } else {
    return V(-n1) / (delta * delta);
  }
}

// The sums D... at (tau, delta), side by side, each from its start value
// (I runs 0..11, J 0..26).
template <Derivative... D, typename V>
inline std::array<V, sizeof...(D)> Region3Sums(V tau, V delta) {
  const auto d = Powers<0, 11>(delta);
  const auto t = Powers<0, 26>(tau);
  return DerivativeSums<kRegion3Coefficients, kRegion3FirstPowerRow, D...>(
      d, t, std::array<V, sizeof...(D)>{Region3LogStart<D>(delta)...});
}

template <typename V>
struct Region3DerivativesOf {
  V phi;
  V phiDelta;
  V phiDeltaDelta;
  V phiTau;
  V phiTauTau;
  V phiDeltaTau;
};
using Region3Derivatives = Region3DerivativesOf<double>;

template <typename V>
inline Region3DerivativesOf<V> Region3AllDerivativesOf(V tau, V delta) {
  const auto [phi, phiDelta, phiDeltaDelta, phiTau, phiTauTau, phiDeltaTau] =
      Region3Sums<kRegion3Phi, kRegion3Delta, kRegion3DeltaDelta, kRegion3Tau, kRegion3TauTau,
                  kRegion3DeltaTau>(tau, delta);
  return {phi, phiDelta, phiDeltaDelta, phiTau, phiTauTau, phiDeltaTau};
}

// phi_delta and phi_deltadelta only: what the pressure relation and its
// slope need in each step of the density solver.
template <typename V>
inline Region3DerivativesOf<V> Region3DensityDerivativesOf(V tau, V delta) {
  const auto [phiDelta, phiDeltaDelta] = Region3Sums<kRegion3Delta, kRegion3DeltaDelta>(tau, delta);
  return {V(0.0), phiDelta, phiDeltaDelta, V(0.0), V(0.0), V(0.0)};
}

// phi_delta, phi_deltadelta and phi_deltatau: what the conductivity needs.
template <typename V>
inline Region3DerivativesOf<V> Region3PressureDerivativesOf(V tau, V delta) {
  const auto [phiDelta, phiDeltaDelta, phiDeltaTau] =
      Region3Sums<kRegion3Delta, kRegion3DeltaDelta, kRegion3DeltaTau>(tau, delta);
  return {V(0.0), phiDelta, phiDeltaDelta, V(0.0), V(0.0), phiDeltaTau};
}

// The same for a double, compiled once in region3.cpp.
Region3Derivatives Region3AllDerivatives(double tau, double delta);
Region3Derivatives Region3DensityDerivatives(double tau, double delta);
Region3Derivatives Region3PressureDerivatives(double tau, double delta);

// The pressure relation p(rho) = rho R T delta phi_delta along an isotherm,
// as the density solver steps along it: the excess over the pressure sought
// and the slope dp/drho.
template <typename V>
struct Region3PressurePoint {
  V excess;  // p(rho) - p, in Pa
  V slope;   // dp/drho, in Pa per kg/m^3
};

template <typename V>
inline Region3PressurePoint<V> Region3PressureAt(V tau, V T, V pressurePa, V rho) {
  const auto d = Region3DensityDerivativesOf(tau, rho / V(kCriticalDensity));
  const V rt = V(kGasConstantJoule) * T / V(kCriticalDensity);  // pressures come out in Pa
  const V pressure = d.phiDelta * rho * rho * rt;
  const V slope =
      rt * (V(2.0) * rho * d.phiDelta + rho * rho * d.phiDeltaDelta / V(kCriticalDensity));
  return {pressure - pressurePa, slope};
}

template <typename V>
inline V Region3Tau(V T) {
  return kCriticalTemperature / T;
}
template <typename V>
inline V Region3Delta(V rho) {
  return rho / kCriticalDensity;
}

// The property relations of IF97 Table 31, R = 0.461526 kJ/(kg K).
template <typename V>
inline V Region3InternalEnergyOf(V T, V tau, V phiTau) {
  return kGasConstant * T * tau * phiTau;
}
template <typename V>
inline V Region3EntropyOf(V tau, V phiTau, V phi) {
  return kGasConstant * (tau * phiTau - phi);
}
template <typename V>
inline V Region3EnthalpyOf(V T, V tau, V delta, V phiTau, V phiDelta) {
  return kGasConstant * T * (tau * phiTau + delta * phiDelta);
}
template <typename V>
inline V Region3CpOf(V tau, V delta, V phiTauTau, V phiDelta, V phiDeltaTau, V phiDeltaDelta) {
  const V x = delta * phiDelta - delta * tau * phiDeltaTau;
  return kGasConstant * (-tau * tau * phiTauTau +
                         x * x / (2.0 * delta * phiDelta + delta * delta * phiDeltaDelta));
}
template <typename V>
inline V Region3CvOf(V tau, V phiTauTau) {
  return kGasConstant * (-tau * tau * phiTauTau);
}

// The speed of sound in m/s (R = 461.526 J/(kg K)).
template <typename V>
inline V Region3SpeedOfSoundOf(V T, V tau, V delta, V phiDelta, V phiDeltaDelta, V phiTauTau,
                               V phiDeltaTau) {
  const V x = delta * phiDelta - delta * tau * phiDeltaTau;
  return Sqrt(
      461.526 * T *
      (2.0 * delta * phiDelta + delta * delta * phiDeltaDelta - x * x / (tau * tau * phiTauTau)));
}

// alpha_v = kappa_T (dp/dT)_rho in 1/K.
template <typename V>
inline V Region3ExpansionOf(V T, V tau, V delta, V phiDelta, V phiDeltaDelta, V phiDeltaTau) {
  return (phiDelta - tau * phiDeltaTau) / (T * (2.0 * phiDelta + delta * phiDeltaDelta));
}

// kappa_T = 1 / (rho (dp/drho)_T) in 1/MPa; (dp/drho)_T comes out in Pa per kg/m^3.
template <typename V>
inline V Region3CompressibilityOf(V T, V rho, V delta, V phiDelta, V phiDeltaDelta) {
  const V slope = 461.526 * T * (2.0 * delta * phiDelta + delta * delta * phiDeltaDelta);
  return 1e6 / (rho * slope);
}

}  // namespace vapomatic::detail
