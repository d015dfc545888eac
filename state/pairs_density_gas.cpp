// Regions 2 and 5 on an isochore: (rho, u) of steam.
//
// Both equations are Gibbs energies of an ideal-gas part and a residual
// polynomial in pi, so rho and u are solved at once by Newton's steps in
// (tau, z), z = pi / a with a = rho R T* / (1000 kPa/MPa) (z is about
// 1 / tau, of order one however dilute the steam): with T tau = T* (540 K
// in region 2, 1000 K in region 5) and pi = p / 1 MPa,
//
//   rho = p / (R T (1 + pi gammaR_pi))  <=>  z tau = 1 + pi gammaR_pi,
//   u = R T (tau gamma_tau - 1 - pi gammaR_pi)  <=>  u / (R T*) =
//       gamma_tau - z  (by the first),
//
// each step one evaluation of the equation's derivative sums, without a
// logarithm or an exponential (gamma itself, the one sum with ln pi, is not
// needed), and one division for the 2 x 2 system.
#include "state/pairs_density_gas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/region2.hpp"
#include "engine/region5.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {
namespace {

// What the steps take of the equation at (tau, pi).
struct GasSums {
  double gTau, gTauTau;       // gamma_tau and gamma_tautau, ideal and residual
  double rPi, rPiPi, rPiTau;  // the residual part's
};

GasSums Region5Sums(double tau, double pi) {
  // The solvers' factored sums, inlined: those the steps do not use cost
  // nothing (ln pi enters gamma only).
  const Region5StepSums g = Region5StepDerivatives(tau, pi, 0.0);
  return {g.gammaTau, g.gammaTauTau, g.residualPi, g.residualPiPi, g.residualPiTau};
}

GasSums Region2Sums(double tau, double pi) {
  const auto [idealTau, idealTauTau] =
      Region2IdealSums<kRegion2Tau, kRegion2TauTau>(tau, {0.0, 0.0});
  const auto [rTau, rTauTau, rPi, rPiPi, rPiTau] =
      Region2ResidualSums<kRegion2Tau, kRegion2TauTau, kRegion2Pi, kRegion2PiPi, kRegion2PiTau>(tau,
                                                                                                pi);
  return {idealTau + rTau, idealTauTau + rTauTau, rPi, rPiPi, rPiTau};
}

// Only the residual sums that the steps of one unknown take: at a fixed
// tau gammaR_pi and gammaR_pipi, at a fixed pi gammaR_pi and gammaR_pitau.
GasSums Region2IsothermSums(double tau, double pi) {
  const auto [rPi, rPiPi] = Region2ResidualSums<kRegion2Pi, kRegion2PiPi>(tau, pi);
  return {0.0, 0.0, rPi, rPiPi, 0.0};
}

GasSums Region2IsobarSums(double tau, double pi) {
  const auto [rPi, rPiTau] = Region2ResidualSums<kRegion2Pi, kRegion2PiTau>(tau, pi);
  return {0.0, 0.0, rPi, 0.0, rPiTau};
}

// The region's side of the steps: its reducing temperature, and the range of
// tau and pi that a step may reach on its way (a little past the region's
// own: a step well beyond it says that the state is not the region's).
struct GasRegion {
  double reducingT;  // T*, K
  double lowTau, highTau;
  double highPi;
};

GasRegion GasRegionOf(double reducingT, double lowT, double highT, double highPi) {
  return {reducingT, reducingT / highT, reducingT / lowT, highPi};
}

constexpr double kMPaPerBar = 0.1;
constexpr double kKPaPerMPa = 1000.0;

// a = rho R T* / (1000 kPa/MPa) = pi / z.
double ScaleOfZ(const GasRegion& region, double rho) {
  return rho * kGasConstant * region.reducingT / kKPaPerMPa;
}

// Newton's steps from (tau, z) to the root, or none.
template <typename Sums>
std::optional<GasRoot> SolveOnIsochore(const GasRegion& region, double rho, double u, double tau,
                                       double z, Sums sums) {
  const double a = ScaleOfZ(region, rho);
  const double w = u / (kGasConstant * region.reducingT);
  for (int step = 0; step < 10; ++step) {
    const double pi = a * z;
    const GasSums g = sums(tau, pi);
    const double f1 = z * tau - 1.0 - pi * g.rPi;
    const double f2 = g.gTau - z - w;
    const double j11 = z - pi * g.rPiTau;
    const double j12 = tau - a * (g.rPi + pi * g.rPiPi);
    const double j21 = g.gTauTau;
    const double j22 = a * g.rPiTau - 1.0;
    const double byDet = 1.0 / (j11 * j22 - j12 * j21);
    const double dTau = (f1 * j22 - j12 * f2) * byDet;
    const double dZ = (j11 * f2 - j21 * f1) * byDet;
    tau -= dTau;
    z -= dZ;
    if (!(tau >= region.lowTau && tau <= region.highTau && a * z > 0.0 && a * z <= region.highPi)) {
      return std::nullopt;
    }
    // Newton's error after a step is about the square of the step: below
    // 1e-8 relative it is down to the rounding.
    if (std::fabs(dTau) <= 1e-8 * tau && std::fabs(dZ) <= 1e-8 * z) {
      return GasRoot{region.reducingT / tau, a * z / kMPaPerBar};
    }
  }
  return std::nullopt;
}

// Region 5's u at its coldest isotherm, where its u is lowest at each
// density: in the dilute limit, and its slope in the density there. That
// isotherm's u is convex in the density, above its tangent at 0 up to 500
// bar, and u rises with T on an isochore: no state of region 5 has a u
// below the tangent's at its density, nor a density above the one at
// 1073.15 K and 500 bar.
struct Region5Floor {
  double u0, slope, rho;
};

Region5Floor Region5FloorOf() {
  const double T = kMaximumTemperature;
  const double tau = Region5Tau(T);
  // At 1e-50 bar the terms of second order in pi are parts in 1e50.
  const GasSums dilute = Region5Sums(tau, Region5Pi(1e-50));
  const double rt = kGasConstant * T;
  // u = u0 + R T pi (tau gammaR_pitau - gammaR_pi) to first order, with
  // pi = rho R T / (1000 kPa/MPa).
  const double u0 = rt * (tau * dilute.gTau - 1.0);
  const double slope = rt * rt / kKPaPerMPa * (tau * dilute.rPiTau - dilute.rPi);
  const double p = kRegion5MaximumPressure;
  const double pi = Region5Pi(p);
  const auto g = Region5AllDerivatives(tau, pi, Region2LogPi(p, pi));
  return {u0, slope, Region2DensityOf(T, p, pi, g.residualPi)};
}

// The range's end for a value beyond it by rounding only (1e-14 relative,
// a few ulps); else the value.
double WithinRounding(double value, double end) {
  return value > end && value <= end * (1.0 + 1e-14) ? end : value;
}

// Newton's steps in z alone at the fixed tau of an isotherm: f(z) =
// z tau - 1 - pi gammaR_pi with pi = a z, f' = tau - a (gammaR_pi +
// pi gammaR_pipi), each step changing z by at most half.
template <typename Sums>
std::optional<double> SolveOnIsotherm(const GasRegion& region, double T, double rho, Sums sums,
                                      bool virialStart) {
  const double a = ScaleOfZ(region, rho);
  const double tau = region.reducingT / T;
  // Region 2 from the virial gas's z tau = 1 + a z gammaR_pi(tau, 0),
  // nearer than the ideal gas's for dense steam (whose ideal pressure may
  // lie beyond the range's top); region 5, nearly ideal, from the ideal's.
  const double virial = virialStart ? tau - a * sums(tau, 0.0).rPi : 0.0;
  double z = std::min(virial > 0.0 ? 1.0 / virial : 1.0 / tau, 0.5 * region.highPi / a);
  for (int step = 0; step < 24; ++step) {
    const double pi = a * z;
    const GasSums g = sums(tau, pi);
    const double f = z * tau - 1.0 - pi * g.rPi;
    const double slope = tau - a * (g.rPi + pi * g.rPiPi);
    // Dense steam lies far below the ideal gas's pressure, where a full
    // step from it would overshoot to nothing: a step changes z by at most
    // half.
    const double dZ = std::clamp(f / slope, -0.5 * z, 0.5 * z);
    z -= dZ;
    if (!(a * z > 0.0 && a * z <= region.highPi)) return std::nullopt;
    if (std::fabs(dZ) <= 1e-8 * z) return a * z / kMPaPerBar;
  }
  return std::nullopt;
}

// Newton's steps in tau alone at the fixed pi of an isobar: f(tau) =
// z tau - 1 - pi gammaR_pi with z = pi / a, f' = z - pi gammaR_pitau, from
// a start tau.
template <typename Sums>
std::optional<double> SolveOnIsobar(const GasRegion& region, double p, double rho, double tau,
                                    Sums sums) {
  const double a = ScaleOfZ(region, rho);
  const double pi = kMPaPerBar * p;
  const double z = pi / a;
  for (int step = 0; step < 24; ++step) {
    const GasSums g = sums(tau, pi);
    const double f = z * tau - 1.0 - pi * g.rPi;
    const double slope = z - pi * g.rPiTau;
    // A step changes tau by at most a tenth: the residual part grows
    // steeply towards the cold side.
    const double dTau = std::clamp(f / slope, -0.1 * tau, 0.1 * tau);
    tau -= dTau;
    if (!(tau >= region.lowTau && tau <= region.highTau)) return std::nullopt;
    if (std::fabs(dTau) <= 1e-8 * tau) return region.reducingT / tau;
  }
  return std::nullopt;
}

// From the ideal gas's tau = a / pi; dense steam, far hotter than the
// ideal gas at its p (where the residual part is steepest), from the
// region's hot end, whose first step overshoots no farther than the root.
template <typename Sums>
std::optional<double> SolveOnIsobar(const GasRegion& region, double p, double rho, Sums sums) {
  const double ideal = ScaleOfZ(region, rho) / (kMPaPerBar * p);
  if (std::optional<double> T = SolveOnIsobar(region, p, rho, ideal, sums)) return T;
  return SolveOnIsobar(region, p, rho, region.lowTau, sums);
}

GasRegion Region2OfSteps() {
  return GasRegionOf(Region2Tau(1.0), kMinimumTemperature - 20.0, kMaximumTemperature + 20.0,
                     1.1 * kMPaPerBar * kMaximumPressure);
}

GasRegion Region5OfSteps() {
  return GasRegionOf(Region5Tau(1.0), kMaximumTemperature - 20.0, kRegion5MaximumTemperature + 20.0,
                     1.1 * kMPaPerBar * kRegion5MaximumPressure);
}

}  // namespace

std::optional<double> Region2PressureOnIsotherm(double T, double rho) noexcept {
  const std::optional<double> p =
      SolveOnIsotherm(Region2OfSteps(), T, rho, Region2IsothermSums, true);
  if (!p || !(*p <= kMaximumPressure)) return std::nullopt;
  return p;
}

std::optional<double> Region5PressureOnIsotherm(double T, double rho) noexcept {
  const std::optional<double> p = SolveOnIsotherm(Region5OfSteps(), T, rho, Region5Sums, false);
  if (!p || !(*p <= kRegion5MaximumPressure)) return std::nullopt;
  return p;
}

std::optional<double> Region2TemperatureOnIsobar(double p, double rho) noexcept {
  const std::optional<double> T = SolveOnIsobar(Region2OfSteps(), p, rho, Region2IsobarSums);
  if (!T || !(*T >= kMinimumTemperature && *T <= kMaximumTemperature)) return std::nullopt;
  return T;
}

std::optional<double> Region5TemperatureOnIsobar(double p, double rho) noexcept {
  const std::optional<double> T = SolveOnIsobar(Region5OfSteps(), p, rho, Region5Sums);
  if (!T || !(*T > kMaximumTemperature && *T <= kRegion5MaximumTemperature)) return std::nullopt;
  return T;
}

std::optional<GasRoot> Region5OnIsochore(double rho, double u, double guessT) noexcept {
  // Others than region 5's states go the isochore's way at once (the
  // margins only keep its edges' own states on this path).
  static const Region5Floor floor = Region5FloorOf();
  if (!(rho <= floor.rho * (1.0 + 1e-9) && u >= floor.u0 + floor.slope * rho - 1e-6 * floor.u0)) {
    return std::nullopt;
  }
  const GasRegion region5 =
      GasRegionOf(Region5Tau(1.0), kMaximumTemperature - 20.0, kRegion5MaximumTemperature + 20.0,
                  1.1 * kMPaPerBar * kRegion5MaximumPressure);
  // The ideal gas at the guessed T, held inside region 5: z = 1 / tau.
  const double T = std::clamp(guessT, kMaximumTemperature, kRegion5MaximumTemperature);
  const std::optional<GasRoot> root = SolveOnIsochore(region5, rho, u, region5.reducingT / T,
                                                      T * (1.0 / region5.reducingT), Region5Sums);
  if (!root) return std::nullopt;
  // A root within rounding of 1073.15 K (of a state a few ulps above it) is
  // region 5's first temperature, not region 2's last.
  const double first = std::nextafter(kMaximumTemperature, kRegion5MaximumTemperature);
  const double t = root->T <= kMaximumTemperature && root->T >= kMaximumTemperature * (1.0 - 1e-14)
                       ? first
                       : root->T;
  const double top = WithinRounding(t, kRegion5MaximumTemperature);
  const double p = WithinRounding(root->p, kRegion5MaximumPressure);
  if (!(top > kMaximumTemperature && top <= kRegion5MaximumTemperature &&
        p <= kRegion5MaximumPressure)) {
    return std::nullopt;
  }
  return GasRoot{top, p};
}

std::optional<GasRoot> Region2OnIsochore(double rho, double u, double startT,
                                         double startP) noexcept {
  const GasRegion region2 =
      GasRegionOf(Region2Tau(1.0), kMinimumTemperature - 20.0, kMaximumTemperature + 20.0,
                  1.1 * kMPaPerBar * kMaximumPressure);
  if (!(startT > 0.0 && startP > 0.0)) return std::nullopt;
  const std::optional<GasRoot> root =
      SolveOnIsochore(region2, rho, u, region2.reducingT / startT,
                      kMPaPerBar * startP / ScaleOfZ(region2, rho), Region2Sums);
  if (!root) return std::nullopt;
  // A root within rounding beyond 1073.15 K or 1000 bar (of a state a few
  // ulps inside) is the state at the range's end.
  const double T = WithinRounding(root->T, kMaximumTemperature);
  const double p = WithinRounding(root->p, kMaximumPressure);
  if (!(T >= kMinimumTemperature && T <= kMaximumTemperature && p <= kMaximumPressure)) {
    return std::nullopt;
  }
  return GasRoot{T, p};
}

double Region2DensestState() noexcept {
  static const double densest = [] {
    const double T = kB23MaximumTemperature;
    const double p = kMaximumPressure;
    const double tau = Region2Tau(T);
    const double pi = Region2Pi(p);
    const auto g = Region2AllDerivatives(tau, pi, Region2LogPi(p, pi));
    return Region2DensityOf(T, p, pi, g.residualPi);
  }();
  return densest;
}

}  // namespace vapomatic::detail
