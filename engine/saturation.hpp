// The saturation line (IF97 region 4) and the boundary between regions 2 and
// 3, written once over the number type (numbers.hpp). The IF97 equations
// take MPa; these take and return bar (1 MPa = 10 bar). An argument outside
// the range, or NaN, gives -1; on lanes such a lane goes through at a value
// inside the range and comes out as -1, and lanes all outside cost only the
// test.
#pragma once

#include <array>

#include "engine/numbers.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

// IAPWS-IF97, Table 34: coefficients n1 ... n10 of the saturation equations.
inline constexpr std::array<double, 10> kSaturationCoefficients = {
    0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5,
    -0.32325550322333e7, 0.14915108613530e2,  -0.48232657361591e4, 0.40511340542057e6,
    -0.23855557567849,   0.65017534844798e3};

// IAPWS-IF97, Table 1: coefficients n1 ... n5 of the B23 equation.
inline constexpr std::array<double, 5> kB23Coefficients = {0.34805185628969e3, -0.11671859879975e1,
                                                           0.10192970039326e-2, 0.57254459862746e3,
                                                           0.13918839778870e2};

// Range tests are written so that a NaN argument fails them.
template <typename V>
inline auto InRange(V x, double lo, double hi) {
  return And(x >= V(lo), x <= V(hi));
}

template <typename V>
inline V SaturationPressureOf(V T) {
  const auto& n = kSaturationCoefficients;
  const auto inRange = InRange(T, kMinimumTemperature, kCriticalTemperature);
  if (!Any(inRange)) return V(-1.0);
  const V t = Select(inRange, T, V(kCriticalTemperature));
  const V theta = t + n[8] / (t - n[9]);
  const V A = theta * theta + n[0] * theta + n[1];
  const V B = n[2] * theta * theta + n[3] * theta + n[4];
  const V C = n[5] * theta * theta + n[6] * theta + n[7];
  const V root = 2.0 * C / (-B + Sqrt(B * B - 4.0 * A * C));
  const V root2 = root * root;
  return Select(inRange, 10.0 * (root2 * root2), V(-1.0));
}

template <typename V>
inline V SaturationTemperatureOf(V p) {
  const auto& n = kSaturationCoefficients;
  const auto inRange = InRange(p, kMinimumSaturationPressure, kCriticalPressure);
  if (!Any(inRange)) return V(-1.0);
  const V q = Select(inRange, p, V(kCriticalPressure));
  const V beta = Sqrt(Sqrt(0.1 * q));
  const V E = beta * beta + n[2] * beta + n[5];
  const V F = n[0] * beta * beta + n[3] * beta + n[6];
  const V G = n[1] * beta * beta + n[4] * beta + n[7];
  const V D = 2.0 * G / (-F - Sqrt(F * F - 4.0 * E * G));
  const V sum = n[9] + D;
  const V T = (sum - Sqrt(sum * sum - 4.0 * (n[8] + n[9] * D))) * 0.5;
  return Select(inRange, T, V(-1.0));
}

template <typename V>
inline V B23PressureOf(V T) {
  const auto& n = kB23Coefficients;
  const auto inRange = InRange(T, kRegion13Temperature, kB23MaximumTemperature);
  if (!Any(inRange)) return V(-1.0);
  return Select(inRange, 10.0 * (n[0] + n[1] * T + n[2] * T * T), V(-1.0));
}

template <typename V>
inline V B23TemperatureOf(V p) {
  const auto& n = kB23Coefficients;
  const auto inRange = InRange(p, kB23MinimumPressure, kMaximumPressure);
  if (!Any(inRange)) return V(-1.0);
  const V q = Select(inRange, p, V(kMaximumPressure));
  return Select(inRange, n[3] + Sqrt((0.1 * q - n[4]) / n[2]), V(-1.0));
}

}  // namespace vapomatic::detail
