// Region 5 on an isochore: (rho, u) of high-temperature steam.
//
// Region 5 is nearly an ideal gas, its residual part a short polynomial in
// pi and tau, so both equations are solved at once by Newton's steps in
// (tau, z), z = pi / (rho R) (about 1 / tau, of order one however dilute the
// steam): with T tau = 1000 K and pi = p / 1 MPa,
//
//   rho = p / (R T (1 + pi gammaR_pi))  <=>  z tau = 1 + pi gammaR_pi,
//   u = R T (tau gamma_tau - 1 - pi gammaR_pi)  <=>  u / (R 1000 K) =
//       gamma_tau - z  (by the first),
//
// each step one evaluation of the equation's derivative sums, without a
// logarithm or an exponential (gamma itself, the one sum with ln pi, is not
// needed), and one division for the 2 x 2 system. From a guess within some
// 30 K three steps reach the double's precision.
#include "state/pairs_density_region5.hpp"

#include <algorithm>
#include <cmath>

#include "engine/region2.hpp"
#include "engine/region5.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {
namespace {

// Region 5's densest state and the lowest u it has, both at its coldest
// isotherm and highest pressure: its density falls with T at constant p
// and rises with p at constant T, its u rises with T at constant density
// and falls with the density at constant T. No state of region 5 lies
// beyond them.
struct Corner {
  double rho, u;
};

Corner DensestCorner() {
  const double T = kMaximumTemperature;
  const double p = kRegion5MaximumPressure;
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  const auto g = Region5AllDerivatives(tau, pi, Region2LogPi(p, pi));
  return {Region2DensityOf(T, p, pi, g.residualPi),
          Region2InternalEnergyOf(T, tau, pi, g.gammaTau, g.residualPi)};
}

}  // namespace

std::optional<Region5Root> Region5OnIsochore(double rho, double u, double guessT) noexcept {
  // Others than region 5's states go the isochore's way at once (the
  // margin only keeps the corner's own state on this path).
  static const Corner corner = DensestCorner();
  if (!(rho <= corner.rho * (1.0 + 1e-9) && u >= corner.u - 1e-9 * std::fabs(corner.u))) {
    return std::nullopt;
  }
  const double reducingT = Region5Tau(1.0);  // T tau, K
  const double mpaPerBar = Region5Pi(1.0);
  const double a = rho * kGasConstant;  // pi / z
  const double w = u / (kGasConstant * reducingT);
  // The steps may wander a little past region 5's sides on their way; a
  // step that lands well beyond them says that the state is not region 5's.
  const double lowT = kMaximumTemperature - 20.0;
  const double highT = kRegion5MaximumTemperature + 20.0;
  const double highPi = 1.1 * Region5Pi(kRegion5MaximumPressure);
  // The ideal gas at the guessed T, held inside region 5.
  double tau = reducingT / std::clamp(guessT, kMaximumTemperature, kRegion5MaximumTemperature);
  double z = 1.0 / tau;
  for (int step = 0; step < 8; ++step) {
    const double pi = a * z;
    // ln pi enters gamma only, which the steps do not use.
    const auto g = Region5AllDerivatives(tau, pi, 0.0);
    const double piRPi = pi * g.residualPi;
    const double f1 = z * tau - 1.0 - piRPi;
    const double f2 = g.gammaTau - z - w;
    const double j11 = z - pi * g.residualPiTau;
    const double j12 = tau - a * (g.residualPi + pi * g.residualPiPi);
    const double j21 = g.gammaTauTau;
    const double j22 = a * g.residualPiTau - 1.0;
    const double byDet = 1.0 / (j11 * j22 - j12 * j21);
    const double dTau = (f1 * j22 - j12 * f2) * byDet;
    const double dZ = (j11 * f2 - j21 * f1) * byDet;
    tau -= dTau;
    z -= dZ;
    const double T = reducingT / tau;
    if (!(T >= lowT && T <= highT && a * z > 0.0 && a * z <= highPi)) return std::nullopt;
    // Newton's error after a step is about the square of the step: below
    // 1e-8 relative it is down to the rounding.
    if (std::fabs(dTau) <= 1e-8 * tau && std::fabs(dZ) <= 1e-8 * z) {
      // A root within rounding of 1073.15 K (of a state a few ulps above
      // it) is region 5's first temperature, not region 2's last.
      const double first = std::nextafter(kMaximumTemperature, kRegion5MaximumTemperature);
      const double t =
          T <= kMaximumTemperature && T >= kMaximumTemperature * (1.0 - 1e-14) ? first : T;
      const double p = a * z / mpaPerBar;
      if (!(t > kMaximumTemperature && t <= kRegion5MaximumTemperature &&
            p <= kRegion5MaximumPressure)) {
        return std::nullopt;
      }
      return Region5Root{t, p};
    }
  }
  return std::nullopt;
}

}  // namespace vapomatic::detail
