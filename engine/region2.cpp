// IF97 region 2, vapour: the Gibbs free energy as an ideal-gas part
// gamma0(pi, tau) and a residual part gammaR(pi, tau), with c = tau - 0.5.
#include "engine/region2.hpp"

#include <array>
#include <cmath>

#include "engine/lane_sums.hpp"
#include "engine/region_lanes.hpp"
#include "engine/sums.hpp"
#include "vapomatic/region_equations.hpp"

namespace vapomatic {
namespace {

struct Region2IdealRow {
  int J;  // exponent of tau
  double n;
};

// IAPWS-IF97, Table 10 (the values of region 2 itself, not the metastable-vapour ones).
constexpr std::array<Region2IdealRow, 9> Region2IdealCoefficients = {{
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
constexpr std::array<Region2ResidualRow, 43> Region2ResidualCoefficients = {{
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
constexpr std::array<Region2IdealAsPair, 9> Region2IdealPairs = [] {
  std::array<Region2IdealAsPair, 9> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i] = {0, Region2IdealCoefficients[i].J, Region2IdealCoefficients[i].n};
  }
  return rows;
}();

constexpr detail::Derivative kValue{0, 0};
constexpr detail::Derivative kPi{1, 0};
constexpr detail::Derivative kPiPi{2, 0};
constexpr detail::Derivative kTau{0, 1};
constexpr detail::Derivative kTauTau{0, 2};
constexpr detail::Derivative kPiTau{1, 1};

using One = detail::PowerTable<0, 0>;
using TauPowers = detail::PowerTable<-7, 3>;  // J0 runs -5..3
using PiPowers = detail::PowerTable<0, 24>;   // I runs 1..24
using CPowers = detail::PowerTable<0, 58>;    // J runs 0..58

constexpr One kOne{{1.0}};

TauPowers PowersOfTau(double tau) { return detail::Powers<-7, 3>(tau); }
PiPowers PowersOfPi(double pi) { return detail::Powers<0, 24>(pi); }
CPowers PowersOfC(double tau) { return detail::Powers<0, 58>(tau - 0.5); }

template <detail::Derivative D>
double Ideal(const TauPowers& t, double start = 0.0) {
  return detail::DerivativeSum<Region2IdealPairs, D>(kOne, t, start);
}

template <detail::Derivative D>
double Residual(const PiPowers& p, const CPowers& c) {
  return detail::DerivativeSum<Region2ResidualCoefficients, D>(p, c);
}

template <detail::Derivative D>
double Residual(double tau, double pi) {
  return Residual<D>(PowersOfPi(pi), PowersOfC(tau));
}

}  // namespace

double Region2Gamma0(double tau, double pi) {
  // The sum starts from ln(pi).
  return Ideal<kValue>(PowersOfTau(tau), std::log(pi));
}
double Region2Gamma0Pi(double /*tau*/, double pi) { return 1.0 / pi; }
double Region2Gamma0PiPi(double /*tau*/, double pi) { return -1.0 / (pi * pi); }
double Region2Gamma0Tau(double tau, double /*pi*/) { return Ideal<kTau>(PowersOfTau(tau)); }
double Region2Gamma0TauTau(double tau, double /*pi*/) { return Ideal<kTauTau>(PowersOfTau(tau)); }
double Region2Gamma0PiTau(double /*tau*/, double /*pi*/) { return 0.0; }

double Region2GammaR(double tau, double pi) { return Residual<kValue>(tau, pi); }
double Region2GammaRPi(double tau, double pi) { return Residual<kPi>(tau, pi); }
double Region2GammaRPiPi(double tau, double pi) { return Residual<kPiPi>(tau, pi); }
double Region2GammaRTau(double tau, double pi) { return Residual<kTau>(tau, pi); }
double Region2GammaRTauTau(double tau, double pi) { return Residual<kTauTau>(tau, pi); }
double Region2GammaRPiTau(double tau, double pi) { return Residual<kPiTau>(tau, pi); }

namespace detail {

Region2Derivatives Region2AllDerivatives(double tau, double pi, double logPi) {
  const TauPowers t = PowersOfTau(tau);
  const PiPowers p = PowersOfPi(pi);
  const CPowers c = PowersOfC(tau);
  return {Ideal<kValue>(t, logPi) + Residual<kValue>(p, c),
          Ideal<kTau>(t) + Residual<kTau>(p, c),
          Ideal<kTauTau>(t) + Residual<kTauTau>(p, c),
          Residual<kPi>(p, c),
          Residual<kPiPi>(p, c),
          Residual<kPiTau>(p, c)};
}

Region2Derivatives Region2TemperatureDerivatives(double tau, double pi, double logPi) {
  const TauPowers t = PowersOfTau(tau);
  const PiPowers p = PowersOfPi(pi);
  const CPowers c = PowersOfC(tau);
  return {Ideal<kValue>(t, logPi) + Residual<kValue>(p, c),
          Ideal<kTau>(t) + Residual<kTau>(p, c),
          Ideal<kTauTau>(t) + Residual<kTauTau>(p, c),
          0.0,
          0.0,
          0.0};
}

Region2Derivatives Region2PressureDerivatives(double tau, double pi) {
  const PiPowers p = PowersOfPi(pi);
  const CPowers c = PowersOfC(tau);
  return {0.0, 0.0, 0.0, Residual<kPi>(p, c), Residual<kPiPi>(p, c), Residual<kPiTau>(p, c)};
}

}  // namespace detail

#if VAPOMATIC_HAVE_LANES

// The same sums on four lanes, from the same tables and powers of the same
// ranges, the sums of one table side by side.
namespace {

using LaneOne = detail::LanePowerTable<0, 0>;
using LaneTauPowers = detail::LanePowerTable<-7, 3>;
using LanePiPowers = detail::LanePowerTable<0, 24>;
using LaneCPowers = detail::LanePowerTable<0, 58>;

template <detail::Derivative... D>
VAPOMATIC_LANES_TARGET auto LaneResiduals(detail::Lanes tau, detail::Lanes pi) {
  const LanePiPowers p = detail::LanePowers<0, 24>(pi);
  const LaneCPowers c = detail::LanePowers<0, 58>(tau - detail::Splat(0.5));
  std::array<detail::Lanes, sizeof...(D)> zeros{};
  return detail::LaneDerivativeSums<Region2ResidualCoefficients, 0, D...>(p, c, zeros);
}

}  // namespace

namespace detail {

VAPOMATIC_LANES_TARGET Region2LaneDerivatives Region2AllDerivatives(Lanes tau, Lanes pi,
                                                                    Lanes logPi) {
  const LaneOne one{{Splat(1.0)}};
  const LaneTauPowers t = LanePowers<-7, 3>(tau);
  const Lanes zero = Splat(0.0);
  const auto [ideal, idealTau, idealTauTau] =
      LaneDerivativeSums<Region2IdealPairs, 0, kValue, kTau, kTauTau>(one, t, {logPi, zero, zero});
  const auto [r, rTau, rTauTau, rPi, rPiPi, rPiTau] =
      LaneResiduals<kValue, kTau, kTauTau, kPi, kPiPi, kPiTau>(tau, pi);
  return {ideal + r, idealTau + rTau, idealTauTau + rTauTau, rPi, rPiPi, rPiTau};
}

VAPOMATIC_LANES_TARGET Region2LaneDerivatives Region2PressureDerivatives(Lanes tau, Lanes pi) {
  const auto [rPi, rPiPi, rPiTau] = LaneResiduals<kPi, kPiPi, kPiTau>(tau, pi);
  const Lanes zero = Splat(0.0);
  return {zero, zero, zero, rPi, rPiPi, rPiTau};
}

}  // namespace detail

#endif  // VAPOMATIC_HAVE_LANES

using namespace detail;

// The property functions build the powers once and take each sum they need
// from them: the same sums, bit for bit, as the derivative functions.
double Region2Volume(double T, double p) {
  const double pi = Region2Pi(p);
  return Region2VolumeOf(T, p, pi, Region2GammaRPi(Region2Tau(T), pi));
}

double Region2InternalEnergy(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const PiPowers powersOfPi = PowersOfPi(pi);
  const CPowers c = PowersOfC(tau);
  return Region2InternalEnergyOf(T, tau, pi,
                                 Ideal<kTau>(PowersOfTau(tau)) + Residual<kTau>(powersOfPi, c),
                                 Residual<kPi>(powersOfPi, c));
}

double Region2Entropy(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const TauPowers t = PowersOfTau(tau);
  const PiPowers powersOfPi = PowersOfPi(pi);
  const CPowers c = PowersOfC(tau);
  const double gamma = Ideal<kValue>(t, Region2LogPi(p, pi)) + Residual<kValue>(powersOfPi, c);
  return Region2EntropyOf(tau, Ideal<kTau>(t) + Residual<kTau>(powersOfPi, c), gamma);
}

double Region2Enthalpy(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  return Region2EnthalpyOf(T, tau, Region2Gamma0Tau(tau, pi) + Region2GammaRTau(tau, pi));
}

double Region2Cp(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  return Region2CpOf(tau, Region2Gamma0TauTau(tau, pi) + Region2GammaRTauTau(tau, pi));
}

double Region2Cv(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const PiPowers powersOfPi = PowersOfPi(pi);
  const CPowers c = PowersOfC(tau);
  return Region2CvOf(tau, pi, Ideal<kTauTau>(PowersOfTau(tau)) + Residual<kTauTau>(powersOfPi, c),
                     Residual<kPi>(powersOfPi, c), Residual<kPiTau>(powersOfPi, c),
                     Residual<kPiPi>(powersOfPi, c));
}

double Region2SpeedOfSound(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const PiPowers powersOfPi = PowersOfPi(pi);
  const CPowers c = PowersOfC(tau);
  return Region2SpeedOfSoundOf(T, tau, pi,
                               Ideal<kTauTau>(PowersOfTau(tau)) + Residual<kTauTau>(powersOfPi, c),
                               Residual<kPi>(powersOfPi, c), Residual<kPiTau>(powersOfPi, c),
                               Residual<kPiPi>(powersOfPi, c));
}

}  // namespace vapomatic
