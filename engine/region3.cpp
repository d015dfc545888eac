// IF97 region 3, around the critical point: the Helmholtz free energy
// phi(delta, tau) = n1 ln(delta) + sum of n_i delta^I_i tau^J_i.
#include "engine/region3.hpp"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/lane_sums.hpp"
#include "engine/region_lanes.hpp"
#include "engine/sums.hpp"
#include "vapomatic/region_equations.hpp"

namespace vapomatic {
namespace {

struct Region3Row {
  std::int16_t I;  // exponent of delta
  std::int16_t J;  // exponent of tau
  double n;
};

// IAPWS-IF97, Table 30. Row 1 is the coefficient of n1 ln(delta) and has no
// exponents; the power sums run over rows 2 ... 40.
constexpr std::array<Region3Row, 40> Region3Coefficients = {{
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

constexpr double n1 = Region3Coefficients[0].n;
constexpr std::size_t kFirstPowerRow = 1;

constexpr detail::Derivative kPhi{0, 0};
constexpr detail::Derivative kDelta{1, 0};
constexpr detail::Derivative kDeltaDelta{2, 0};
constexpr detail::Derivative kTau{0, 1};
constexpr detail::Derivative kTauTau{0, 2};
constexpr detail::Derivative kDeltaTau{1, 1};

using DeltaPowers = detail::PowerTable<0, 11>;
using TauPowers = detail::PowerTable<0, 26>;

DeltaPowers PowersOfDelta(double delta) { return detail::Powers<0, 11>(delta); }
TauPowers PowersOfTau(double tau) { return detail::Powers<0, 26>(tau); }

// The logarithmic row enters phi, phi_delta and phi_deltadelta as the start
// value of their sums.
double LogStart(detail::Derivative d, double delta) {
  if (d.dy != 0) return 0.0;
  if (d.dx == 0) return n1 * std::log(delta);
  if (d.dx == 1) return n1 / delta;
  return -n1 / (delta * delta);
}

template <detail::Derivative D>
double Sum(const DeltaPowers& d, const TauPowers& t, double delta) {
  return detail::DerivativeSum<Region3Coefficients, D, kFirstPowerRow>(d, t, LogStart(D, delta));
}

template <detail::Derivative D>
double Sum(double tau, double delta) {
  return Sum<D>(PowersOfDelta(delta), PowersOfTau(tau), delta);
}

}  // namespace

double Region3Phi(double tau, double delta) { return Sum<kPhi>(tau, delta); }
double Region3PhiDelta(double tau, double delta) { return Sum<kDelta>(tau, delta); }
double Region3PhiDeltaDelta(double tau, double delta) { return Sum<kDeltaDelta>(tau, delta); }
double Region3PhiTau(double tau, double delta) { return Sum<kTau>(tau, delta); }
double Region3PhiTauTau(double tau, double delta) { return Sum<kTauTau>(tau, delta); }
double Region3PhiDeltaTau(double tau, double delta) { return Sum<kDeltaTau>(tau, delta); }

namespace detail {

Region3Derivatives Region3AllDerivatives(double tau, double delta) {
  const DeltaPowers d = PowersOfDelta(delta);
  const TauPowers t = PowersOfTau(tau);
  return {Sum<kPhi>(d, t, delta), Sum<kDelta>(d, t, delta),  Sum<kDeltaDelta>(d, t, delta),
          Sum<kTau>(d, t, delta), Sum<kTauTau>(d, t, delta), Sum<kDeltaTau>(d, t, delta)};
}

Region3Derivatives Region3DensityDerivatives(double tau, double delta) {
  const DeltaPowers d = PowersOfDelta(delta);
  const TauPowers t = PowersOfTau(tau);
  return {0.0, Sum<kDelta>(d, t, delta), Sum<kDeltaDelta>(d, t, delta), 0.0, 0.0, 0.0};
}

Region3Derivatives Region3PressureDerivatives(double tau, double delta) {
  const DeltaPowers d = PowersOfDelta(delta);
  const TauPowers t = PowersOfTau(tau);
  return {0.0, Sum<kDelta>(d, t, delta),   Sum<kDeltaDelta>(d, t, delta), 0.0,
          0.0, Sum<kDeltaTau>(d, t, delta)};
}

}  // namespace detail

#if VAPOMATIC_HAVE_LANES

// The same sums on four lanes, from the same table and powers of the same ranges.
namespace {

using LaneDeltaPowers = detail::LanePowerTable<0, 11>;
using LaneTauPowers = detail::LanePowerTable<0, 26>;

// LogStart on lanes; only phi takes a logarithm, lane by lane.
VAPOMATIC_LANES_TARGET detail::Lanes LaneLogStart(detail::Derivative d, detail::Lanes delta) {
  using detail::Splat;
  if (d.dy != 0) return Splat(0.0);
  if (d.dx == 0) return Splat(n1) * detail::LogOfLanes(delta);
  if (d.dx == 1) return Splat(n1) / delta;
  return Splat(-n1) / (delta * delta);
}

// The sums of D... at (tau, delta), side by side, each from its start value.
template <detail::Derivative... D>
VAPOMATIC_LANES_TARGET auto LaneSums(detail::Lanes tau, detail::Lanes delta) {
  const LaneDeltaPowers d = detail::LanePowers<0, 11>(delta);
  const LaneTauPowers t = detail::LanePowers<0, 26>(tau);
  return detail::LaneDerivativeSums<Region3Coefficients, kFirstPowerRow, D...>(
      d, t, {LaneLogStart(D, delta)...});
}

}  // namespace

namespace detail {

VAPOMATIC_LANES_TARGET Region3LaneDerivatives Region3AllDerivatives(Lanes tau, Lanes delta) {
  const auto [phi, phiDelta, phiDeltaDelta, phiTau, phiTauTau, phiDeltaTau] =
      LaneSums<kPhi, kDelta, kDeltaDelta, kTau, kTauTau, kDeltaTau>(tau, delta);
  return {phi, phiDelta, phiDeltaDelta, phiTau, phiTauTau, phiDeltaTau};
}

VAPOMATIC_LANES_TARGET Region3LaneDerivatives Region3DensityDerivatives(Lanes tau, Lanes delta) {
  const auto [phiDelta, phiDeltaDelta] = LaneSums<kDelta, kDeltaDelta>(tau, delta);
  const Lanes zero = Splat(0.0);
  return {zero, phiDelta, phiDeltaDelta, zero, zero, zero};
}

VAPOMATIC_LANES_TARGET Region3LaneDerivatives Region3PressureDerivatives(Lanes tau, Lanes delta) {
  const auto [phiDelta, phiDeltaDelta, phiDeltaTau] =
      LaneSums<kDelta, kDeltaDelta, kDeltaTau>(tau, delta);
  const Lanes zero = Splat(0.0);
  return {zero, phiDelta, phiDeltaDelta, zero, zero, phiDeltaTau};
}

}  // namespace detail

#endif  // VAPOMATIC_HAVE_LANES

using namespace detail;

// The property functions build the powers once and take each sum they need
// from them: the same sums, bit for bit, as the derivative functions.
double Region3InternalEnergy(double T, double rho) {
  const double tau = Region3Tau(T);
  return Region3InternalEnergyOf(T, tau, Region3PhiTau(tau, Region3Delta(rho)));
}

double Region3Entropy(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const DeltaPowers d = PowersOfDelta(delta);
  const TauPowers t = PowersOfTau(tau);
  return Region3EntropyOf(tau, Sum<kTau>(d, t, delta), Sum<kPhi>(d, t, delta));
}

double Region3Enthalpy(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const DeltaPowers d = PowersOfDelta(delta);
  const TauPowers t = PowersOfTau(tau);
  return Region3EnthalpyOf(T, tau, delta, Sum<kTau>(d, t, delta), Sum<kDelta>(d, t, delta));
}

double Region3Cp(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const DeltaPowers d = PowersOfDelta(delta);
  const TauPowers t = PowersOfTau(tau);
  return Region3CpOf(tau, delta, Sum<kTauTau>(d, t, delta), Sum<kDelta>(d, t, delta),
                     Sum<kDeltaTau>(d, t, delta), Sum<kDeltaDelta>(d, t, delta));
}

double Region3SpeedOfSound(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const auto f = Region3AllDerivatives(tau, delta);
  return Region3SpeedOfSoundOf(T, tau, delta, f.phiDelta, f.phiDeltaDelta, f.phiTauTau,
                               f.phiDeltaTau);
}

double Region3Cv(double T, double rho) {
  const double tau = Region3Tau(T);
  return Region3CvOf(tau, Region3PhiTauTau(tau, Region3Delta(rho)));
}

}  // namespace vapomatic
