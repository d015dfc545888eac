// IF97 region 1, compressed liquid: the Gibbs free energy gamma(pi, tau),
// with a = 7.1 - pi and b = tau - 1.222 the bases of every power.
#include "engine/region1.hpp"

#include <array>

#include "engine/lane_sums.hpp"
#include "engine/region_lanes.hpp"
#include "engine/sums.hpp"
#include "vapomatic/region_equations.hpp"

namespace vapomatic {
namespace {

struct Region1Row {
  int I;  // exponent of (7.1 - pi)
  int J;  // exponent of (tau - 1.222)
  double n;
};

// IAPWS-IF97, Table 2.
constexpr std::array<Region1Row, 34> Region1Coefficients = {{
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
constexpr detail::Derivative kGamma{0, 0, -1};
constexpr detail::Derivative kPi{1, 0, -1};
constexpr detail::Derivative kPiPi{2, 0, -1};
constexpr detail::Derivative kTau{0, 1, -1};
constexpr detail::Derivative kTauTau{0, 2, -1};
constexpr detail::Derivative kPiTau{1, 1, -1};

// I runs 0..32, J -41..17; derivatives lower each by up to 2.
using APowers = detail::PowerTable<0, 32>;
using BPowers = detail::PowerTable<-43, 17>;

APowers PowersOfA(double pi) { return detail::Powers<0, 32>(7.1 - pi); }
BPowers PowersOfB(double tau) { return detail::Powers<-43, 17>(tau - 1.222); }

template <detail::Derivative D>
double Sum(const APowers& a, const BPowers& b) {
  return detail::DerivativeSum<Region1Coefficients, D>(a, b);
}

template <detail::Derivative D>
double Sum(double tau, double pi) {
  return Sum<D>(PowersOfA(pi), PowersOfB(tau));
}

}  // namespace

double Region1Gamma(double tau, double pi) { return Sum<kGamma>(tau, pi); }
double Region1GammaPi(double tau, double pi) { return Sum<kPi>(tau, pi); }
double Region1GammaPiPi(double tau, double pi) { return Sum<kPiPi>(tau, pi); }
double Region1GammaTau(double tau, double pi) { return Sum<kTau>(tau, pi); }
double Region1GammaTauTau(double tau, double pi) { return Sum<kTauTau>(tau, pi); }
double Region1GammaPiTau(double tau, double pi) { return Sum<kPiTau>(tau, pi); }

namespace detail {

Region1Derivatives Region1AllDerivatives(double tau, double pi) {
  const APowers a = PowersOfA(pi);
  const BPowers b = PowersOfB(tau);
  return {Sum<kGamma>(a, b), Sum<kPi>(a, b),     Sum<kPiPi>(a, b),
          Sum<kTau>(a, b),   Sum<kTauTau>(a, b), Sum<kPiTau>(a, b)};
}

Region1Derivatives Region1TemperatureDerivatives(double tau, double pi) {
  const APowers a = PowersOfA(pi);
  const BPowers b = PowersOfB(tau);
  return {Sum<kGamma>(a, b), 0.0, 0.0, Sum<kTau>(a, b), Sum<kTauTau>(a, b), 0.0};
}

Region1Derivatives Region1PressureDerivatives(double tau, double pi) {
  const APowers a = PowersOfA(pi);
  const BPowers b = PowersOfB(tau);
  return {0.0, Sum<kPi>(a, b), Sum<kPiPi>(a, b), 0.0, 0.0, Sum<kPiTau>(a, b)};
}

}  // namespace detail

#if VAPOMATIC_HAVE_LANES

// The same sums on four lanes, from the same table and powers of the same
// ranges, the sums of one call side by side.
namespace {

using LaneAPowers = detail::LanePowerTable<0, 32>;
using LaneBPowers = detail::LanePowerTable<-43, 17>;

}  // namespace

namespace detail {

VAPOMATIC_LANES_TARGET Region1LaneDerivatives Region1AllDerivatives(Lanes tau, Lanes pi) {
  const LaneAPowers a = LanePowers<0, 32>(Splat(7.1) - pi);
  const LaneBPowers b = LanePowers<-43, 17>(tau - Splat(1.222));
  const Lanes zero = Splat(0.0);
  const auto [g, gPi, gPiPi, gTau, gTauTau, gPiTau] =
      LaneDerivativeSums<Region1Coefficients, 0, kGamma, kPi, kPiPi, kTau, kTauTau, kPiTau>(
          a, b, {zero, zero, zero, zero, zero, zero});
  return {g, gPi, gPiPi, gTau, gTauTau, gPiTau};
}

VAPOMATIC_LANES_TARGET Region1LaneDerivatives Region1PressureDerivatives(Lanes tau, Lanes pi) {
  const LaneAPowers a = LanePowers<0, 32>(Splat(7.1) - pi);
  const LaneBPowers b = LanePowers<-43, 17>(tau - Splat(1.222));
  const Lanes zero = Splat(0.0);
  const auto [gPi, gPiPi, gPiTau] =
      LaneDerivativeSums<Region1Coefficients, 0, kPi, kPiPi, kPiTau>(a, b, {zero, zero, zero});
  return {zero, gPi, gPiPi, zero, zero, gPiTau};
}

}  // namespace detail

#endif  // VAPOMATIC_HAVE_LANES

using namespace detail;

// The property functions build the powers once and take each sum they need
// from them: the same sums, bit for bit, as the derivative functions.
double Region1Volume(double T, double p) {
  const double pi = Region1Pi(p);
  return Region1VolumeOf(T, p, pi, Region1GammaPi(Region1Tau(T), pi));
}

double Region1InternalEnergy(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  const APowers a = PowersOfA(pi);
  const BPowers b = PowersOfB(tau);
  return Region1InternalEnergyOf(T, tau, pi, Sum<kTau>(a, b), Sum<kPi>(a, b));
}

double Region1Entropy(double T, double p) {
  const double tau = Region1Tau(T);
  const APowers a = PowersOfA(Region1Pi(p));
  const BPowers b = PowersOfB(tau);
  return Region1EntropyOf(tau, Sum<kTau>(a, b), Sum<kGamma>(a, b));
}

double Region1Enthalpy(double T, double p) {
  const double tau = Region1Tau(T);
  return Region1EnthalpyOf(T, tau, Region1GammaTau(tau, Region1Pi(p)));
}

double Region1Cp(double T, double p) {
  const double tau = Region1Tau(T);
  return Region1CpOf(tau, Region1GammaTauTau(tau, Region1Pi(p)));
}

double Region1Cv(double T, double p) {
  const double tau = Region1Tau(T);
  const APowers a = PowersOfA(Region1Pi(p));
  const BPowers b = PowersOfB(tau);
  return Region1CvOf(tau, Sum<kTauTau>(a, b), Sum<kPi>(a, b), Sum<kPiTau>(a, b), Sum<kPiPi>(a, b));
}

double Region1SpeedOfSound(double T, double p) {
  const double tau = Region1Tau(T);
  const APowers a = PowersOfA(Region1Pi(p));
  const BPowers b = PowersOfB(tau);
  return Region1SpeedOfSoundOf(T, tau, Sum<kPi>(a, b), Sum<kPiPi>(a, b), Sum<kTauTau>(a, b),
                               Sum<kPiTau>(a, b));
}

}  // namespace vapomatic
