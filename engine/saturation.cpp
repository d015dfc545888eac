// The saturation line (IF97 region 4) and the boundary between regions 2 and 3.
// The IF97 equations take MPa; these functions take and return bar (1 MPa = 10 bar).
#include <array>
#include <cmath>

#include "engine/region_lanes.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace vapomatic {
namespace {

// IAPWS-IF97, Table 34: coefficients n1 ... n10 of the saturation equations.
constexpr std::array<double, 10> SaturationCoefficients = {
    0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5,
    -0.32325550322333e7, 0.14915108613530e2,  -0.48232657361591e4, 0.40511340542057e6,
    -0.23855557567849,   0.65017534844798e3};

// IAPWS-IF97, Table 1: coefficients n1 ... n5 of the B23 equation.
constexpr std::array<double, 5> B23Coefficients = {0.34805185628969e3, -0.11671859879975e1,
                                                   0.10192970039326e-2, 0.57254459862746e3,
                                                   0.13918839778870e2};

// Range tests are written so that a NaN argument fails them.
bool InRange(double x, double lo, double hi) { return x >= lo && x <= hi; }

}  // namespace

#if VAPOMATIC_HAVE_LANES

// The two saturation functions on four lanes, step for step as above. A lane
// outside the range goes through at a value inside it and comes out as -1;
// four lanes outside it cost only the test.
namespace detail {

VAPOMATIC_LANES_TARGET Lanes LaneSaturationPressure(Lanes T) {
  const auto& n = SaturationCoefficients;
  const LaneMask inRange =
      And(GreaterEqual(T, Splat(kMinimumTemperature)), LessEqual(T, Splat(kCriticalTemperature)));
  if (!AnyLane(inRange)) return Splat(-1.0);
  const Lanes t = Select(inRange, T, Splat(kCriticalTemperature));
  const Lanes theta = t + Splat(n[8]) / (t - Splat(n[9]));
  const Lanes A = theta * theta + Splat(n[0]) * theta + Splat(n[1]);
  const Lanes B = Splat(n[2]) * theta * theta + Splat(n[3]) * theta + Splat(n[4]);
  const Lanes C = Splat(n[5]) * theta * theta + Splat(n[6]) * theta + Splat(n[7]);
  const Lanes root = Splat(2.0) * C / (-B + Sqrt(B * B - Splat(4.0) * A * C));
  const Lanes root2 = root * root;
  return Select(inRange, Splat(10.0) * (root2 * root2), Splat(-1.0));
}

VAPOMATIC_LANES_TARGET Lanes LaneSaturationTemperature(Lanes p) {
  const auto& n = SaturationCoefficients;
  const LaneMask inRange = And(GreaterEqual(p, Splat(kMinimumSaturationPressure)),
                               LessEqual(p, Splat(kCriticalPressure)));
  if (!AnyLane(inRange)) return Splat(-1.0);
  const Lanes q = Select(inRange, p, Splat(kCriticalPressure));
  const Lanes beta = Sqrt(Sqrt(Splat(0.1) * q));
  const Lanes E = beta * beta + Splat(n[2]) * beta + Splat(n[5]);
  const Lanes F = Splat(n[0]) * beta * beta + Splat(n[3]) * beta + Splat(n[6]);
  const Lanes G = Splat(n[1]) * beta * beta + Splat(n[4]) * beta + Splat(n[7]);
  const Lanes D = Splat(2.0) * G / (-F - Sqrt(F * F - Splat(4.0) * E * G));
  const Lanes sum = Splat(n[9]) + D;
  const Lanes T =
      (sum - Sqrt(sum * sum - Splat(4.0) * (Splat(n[8]) + Splat(n[9]) * D))) * Splat(0.5);
  return Select(inRange, T, Splat(-1.0));
}

// The B23 line on lanes, as the region test uses it.
VAPOMATIC_LANES_TARGET Lanes LaneB23Pressure(Lanes T) {
  const auto& n = B23Coefficients;
  const LaneMask inRange = And(GreaterEqual(T, Splat(kRegion13Temperature)),
                               LessEqual(T, Splat(kB23MaximumTemperature)));
  if (!AnyLane(inRange)) return Splat(-1.0);
  const Lanes b23 = Splat(10.0) * (Splat(n[0]) + Splat(n[1]) * T + Splat(n[2]) * T * T);
  return Select(inRange, b23, Splat(-1.0));
}

VAPOMATIC_LANES_TARGET Lanes LaneB23Temperature(Lanes p) {
  const auto& n = B23Coefficients;
  const LaneMask inRange =
      And(GreaterEqual(p, Splat(kB23MinimumPressure)), LessEqual(p, Splat(kMaximumPressure)));
  if (!AnyLane(inRange)) return Splat(-1.0);
  const Lanes q = Select(inRange, p, Splat(kMaximumPressure));
  const Lanes T = Splat(n[3]) + Sqrt((Splat(0.1) * q - Splat(n[4])) / Splat(n[2]));
  return Select(inRange, T, Splat(-1.0));
}

}  // namespace detail

#endif  // VAPOMATIC_HAVE_LANES

double SaturationPressure(double T) {
  if (!InRange(T, kMinimumTemperature, kCriticalTemperature)) return -1.0;
  const auto& n = SaturationCoefficients;
  const double theta = T + n[8] / (T - n[9]);
  const double A = theta * theta + n[0] * theta + n[1];
  const double B = n[2] * theta * theta + n[3] * theta + n[4];
  const double C = n[5] * theta * theta + n[6] * theta + n[7];
  const double root = 2.0 * C / (-B + std::sqrt(B * B - 4.0 * A * C));
  const double root2 = root * root;
  return 10.0 * (root2 * root2);
}

double SaturationTemperature(double p) {
  if (!InRange(p, kMinimumSaturationPressure, kCriticalPressure)) return -1.0;
  const auto& n = SaturationCoefficients;
  const double beta = std::sqrt(std::sqrt(0.1 * p));
  const double E = beta * beta + n[2] * beta + n[5];
  const double F = n[0] * beta * beta + n[3] * beta + n[6];
  const double G = n[1] * beta * beta + n[4] * beta + n[7];
  const double D = 2.0 * G / (-F - std::sqrt(F * F - 4.0 * E * G));
  const double sum = n[9] + D;
  return (sum - std::sqrt(sum * sum - 4.0 * (n[8] + n[9] * D))) * 0.5;
}

double B23Pressure(double T) {
  if (!InRange(T, kRegion13Temperature, kB23MaximumTemperature)) return -1.0;
  const auto& n = B23Coefficients;
  return 10.0 * (n[0] + n[1] * T + n[2] * T * T);
}

double B23Temperature(double p) {
  if (!InRange(p, kB23MinimumPressure, kMaximumPressure)) return -1.0;
  const auto& n = B23Coefficients;
  return n[3] + std::sqrt((0.1 * p - n[4]) / n[2]);
}

}  // namespace vapomatic
