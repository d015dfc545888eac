// Region 2 internals shared by the property functions, EvaluateState and the
// lanes: the equation's tables, its derivative sums and the property
// relations, each written once over the number type (numbers.hpp).
#pragma once

#include <array>
#include <cstddef>

#include "engine/logarithm.hpp"
#include "engine/numbers.hpp"
#include "engine/sums.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

struct Region2IdealRow {
  int J;  // exponent of tau
  double n;
};

// IAPWS-IF97, Table 10 (the values of region 2 itself, not the metastable-vapour ones).
inline constexpr std::array<Region2IdealRow, 9> kRegion2IdealCoefficients = {{
    {0, -0.96927686500217e1},
    {1, 0.10086655968018e2},
    {-5, -0.56087911283020e-2},
    {-4, 0.71452738081455e-1},
    {-3, -0.40710498223928},
    {-2, 0.14240819171444e1},
    {-1, -0.43839511319450e1},
    {2, -0.28408632460772},
    {3, 0.21268463753307e-1},
}};

struct Region2ResidualRow {
  int I;  // exponent of pi
  int J;  // exponent of (tau - 0.5)
  double n;
};

// IAPWS-IF97, Table 11.
inline constexpr std::array<Region2ResidualRow, 43> kRegion2ResidualCoefficients = {{
    {1, 0, -0.17731742473213e-2},   {1, 1, -0.17834862292358e-1},
    {1, 2, -0.45996013696365e-1},   {1, 3, -0.57581259083432e-1},
    {1, 6, -0.50325278727930e-1},   {2, 1, -0.33032641670203e-4},
    {2, 2, -0.18948987516315e-3},   {2, 4, -0.39392777243355e-2},
    {2, 7, -0.43797295650573e-1},   {2, 36, -0.26674547914087e-4},
    {3, 0, 0.20481737692309e-7},    {3, 1, 0.43870667284435e-6},
    {3, 3, -0.32277677238570e-4},   {3, 6, -0.15033924542148e-2},
    {3, 35, -0.40668253562649e-1},  {4, 1, -0.78847309559367e-9},
    {4, 2, 0.12790717852285e-7},    {4, 3, 0.48225372718507e-6},
    {5, 7, 0.22922076337661e-5},    {6, 3, -0.16714766451061e-10},
    {6, 16, -0.21171472321355e-2},  {6, 35, -0.23895741934104e2},
    {7, 0, -0.59059564324270e-17},  {7, 11, -0.12621808899101e-5},
    {7, 25, -0.38946842435739e-1},  {8, 8, 0.11256211360459e-10},
    {8, 36, -0.82311340897998e1},   {9, 13, 0.19809712802088e-7},
    {10, 4, 0.10406965210174e-18},  {10, 10, -0.10234747095929e-12},
    {10, 14, -0.10018179379511e-8}, {16, 29, -0.80882908646985e-10},
    {16, 50, 0.10693031879409},     {18, 57, -0.33662250574171},
    {20, 20, 0.89185845355421e-24}, {20, 35, 0.30629316876232e-12},
    {20, 48, -0.42002467698208e-5}, {21, 21, -0.59056029685639e-25},
    {22, 53, 0.37826947613457e-5},  {23, 39, -0.12768608934681e-14},
    {24, 26, 0.73087610595061e-28}, {24, 40, 0.55414715350778e-16},
    {24, 58, -0.94369707241210e-6},
}};

// The ideal-gas sums have one variable; a constant first variable of power 0
// lets them share the two-variable machinery (its factor is exactly 1).
struct Region2IdealAsPair {
  int I;
  int J;
  double n;
};
inline constexpr std::array<Region2IdealAsPair, 9> kRegion2IdealPairs = [] {
  std::array<Region2IdealAsPair, 9> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = {0, kRegion2IdealCoefficients[i].J, kRegion2IdealCoefficients[i].n};
  }
  return rows;
}();

inline constexpr Derivative kRegion2Value{0, 0};
inline constexpr Derivative kRegion2Pi{1, 0};
inline constexpr Derivative kRegion2PiPi{2, 0};
inline constexpr Derivative kRegion2Tau{0, 1};
inline constexpr Derivative kRegion2TauTau{0, 2};
inline constexpr Derivative kRegion2PiTau{1, 1};

// The ideal-gas sums D... at tau, each from its start value (J0 runs -5..3).
template <Derivative... D, typename V>
inline std::array<V, sizeof...(D)> Region2IdealSums(V tau, std::array<V, sizeof...(D)> starts) {
  const PowerTable<V, 0, 0> one{{V(1.0)}};
  return DerivativeSums<kRegion2IdealPairs, 0, D...>(one, Powers<-7, 3>(tau), starts);
}

// The residual sums D... at (tau, pi), side by side (I runs 1..24, J 0..58).
template <Derivative... D, typename V>
inline std::array<V, sizeof...(D)> Region2ResidualSums(V tau, V pi) {
  const auto p = Powers<0, 24>(pi);
  const auto c = Powers<0, 58>(tau - V(0.5));
  return DerivativeSums<kRegion2ResidualCoefficients, 0, D...>(p, c, std::array<V, sizeof...(D)>{});
}

// The derivatives of gamma = gamma0 + gammaR at one (tau, pi). Each field is
// the sum of the ideal-gas and the residual value of the public functions,
// except the pressure derivatives: those are kept residual only, because the
// ideal-gas parts 1/pi and -1/pi^2 overflow at tiny pressures while
// pi * gamma0_pi = 1 and pi^2 * gamma0_pipi = -1 exactly.
template <typename V>
struct Region2DerivativesOf {
  V gamma;
  V gammaTau;
  V gammaTauTau;
  V residualPi;
  V residualPiPi;
  V residualPiTau;
};
using Region2Derivatives = Region2DerivativesOf<double>;

// logPi is ln(pi), from Region2LogPi.
template <typename V>
inline Region2DerivativesOf<V> Region2AllDerivativesOf(V tau, V pi, V logPi) {
  const auto [ideal, idealTau, idealTauTau] =
      Region2IdealSums<kRegion2Value, kRegion2Tau, kRegion2TauTau>(tau, {logPi, V(0.0), V(0.0)});
  const auto [r, rTau, rTauTau, rPi, rPiPi, rPiTau] =
      Region2ResidualSums<kRegion2Value, kRegion2Tau, kRegion2TauTau, kRegion2Pi, kRegion2PiPi,
                          kRegion2PiTau>(tau, pi);
  return {ideal + r, idealTau + rTau, idealTauTau + rTauTau, rPi, rPiPi, rPiTau};
}

// The residual pressure derivatives only: what the conductivity needs.
template <typename V>
inline Region2DerivativesOf<V> Region2PressureDerivativesOf(V tau, V pi) {
  const auto [rPi, rPiPi, rPiTau] =
      Region2ResidualSums<kRegion2Pi, kRegion2PiPi, kRegion2PiTau>(tau, pi);
  return {V(0.0), V(0.0), V(0.0), rPi, rPiPi, rPiTau};
}

// The same for a double, compiled once in region2.cpp.
Region2Derivatives Region2AllDerivatives(double tau, double pi, double logPi);

// gamma, gamma_tau, gamma_tautau only: what h, s and cp along an isobar need.
Region2Derivatives Region2TemperatureDerivatives(double tau, double pi, double logPi);

Region2Derivatives Region2PressureDerivatives(double tau, double pi);

template <typename V>
inline V Region2Tau(V T) {
  return V(540.0) / T;
}
template <typename V>
inline V Region2Pi(V p) {
  return V(0.1) * p;
}

// ln(pi), also where pi = 0.1 p underflows to 0 for the smallest subnormal p.
template <typename V>
inline V Region2LogPi(V p, V pi) {
  const auto positive = pi > V(0.0);
  if (All(positive)) return Log(pi);
  return Select(positive, Log(Select(positive, pi, V(1.0))),
                Log(V(0.1)) + Log(Select(positive, V(1.0), p)));
}

// pi * gamma_pi, with the ideal-gas part pi * gamma0_pi = 1 taken exactly.
template <typename V>
inline V Region2PiGammaPi(V pi, V rPi) {
  return V(1.0) + pi * rPi;
}

// The property relations of IF97 Table 12, for p in bar.
template <typename V>
inline V Region2VolumeOf(V T, V p, V pi, V rPi) {
  return V(kGasConstantJoule) * T * Region2PiGammaPi(pi, rPi) / (V(kPascalPerBar) * p);
}
// 1 / v, formed directly: v itself overflows below about 1e-303 bar.
template <typename V>
inline V Region2DensityOf(V T, V p, V pi, V rPi) {
  return V(kPascalPerBar) * p / (V(kGasConstantJoule) * T * Region2PiGammaPi(pi, rPi));
}
template <typename V>
inline V Region2InternalEnergyOf(V T, V tau, V pi, V gTau, V rPi) {
  return V(kGasConstant) * T * (tau * gTau - Region2PiGammaPi(pi, rPi));
}
template <typename V>
inline V Region2EntropyOf(V tau, V gTau, V g) {
  return V(kGasConstant) * (tau * gTau - g);
}
template <typename V>
inline V Region2EnthalpyOf(V T, V tau, V gTau) {
  return V(kGasConstant) * T * tau * gTau;
}
template <typename V>
inline V Region2CpOf(V tau, V gTauTau) {
  return V(-kGasConstant) * tau * tau * gTauTau;
}
template <typename V>
inline V Region2CvOf(V tau, V pi, V gTauTau, V rPi, V rPiTau, V rPiPi) {
  const V x = V(1.0) + pi * rPi - tau * pi * rPiTau;
  return V(kGasConstant) * (-tau * tau * gTauTau - x * x / (V(1.0) - pi * pi * rPiPi));
}

// The speed of sound in m/s (R = 461.526 J/(kg K)), with the ideal-gas
// pressure derivatives taken exactly as in the relations above.
template <typename V>
inline V Region2SpeedOfSoundOf(V T, V tau, V pi, V gTauTau, V rPi, V rPiTau, V rPiPi) {
  const V piRPi = pi * rPi;
  const V x = V(1.0) + piRPi - tau * pi * rPiTau;
  const V numerator = V(1.0) + V(2.0) * piRPi + piRPi * piRPi;
  const V denominator = (V(1.0) - pi * pi * rPiPi) + x * x / (tau * tau * gTauTau);
  return Sqrt(V(461.526) * T * numerator / denominator);
}

// alpha_v = (1/v) (dv/dT)_p in 1/K.
template <typename V>
inline V Region2ExpansionOf(V T, V tau, V pi, V rPi, V rPiTau) {
  const V piGammaPi = Region2PiGammaPi(pi, rPi);
  return (piGammaPi - tau * pi * rPiTau) / (piGammaPi * T);
}

// kappa_T = -(1/v) (dv/dp)_T in 1/MPa (p* = 1 MPa, so pi is p in MPa).
template <typename V>
inline V Region2CompressibilityOf(V pi, V rPi, V rPiPi) {
  return (V(1.0) - pi * pi * rPiPi) / (Region2PiGammaPi(pi, rPi) * pi);
}

}  // namespace vapomatic::detail
