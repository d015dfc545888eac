// The engine's own log and pow against quadruple precision (libquadmath's
// logq and powq, far below an ulp of a double), at hard cases and over
// sweeps of the arguments the equations pass and of every normal double.
#include "engine/logarithm.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace vapomatic {
namespace {

using detail::Logarithm;
using detail::Power;

// |y - exact| in units of the last place of exact rounded to a double.
double UlpError(__float128 exact, double y) {
  const double nearest = static_cast<double>(exact);
  if (nearest == 0.0) return y == 0.0 ? 0.0 : HUGE_VAL;
  if (std::isinf(nearest)) return std::isinf(y) ? 0.0 : HUGE_VAL;
  int exponent = 0;
  std::frexp(nearest, &exponent);
  const double ulp = std::ldexp(1.0, std::max(exponent - 53, -1074));
  return static_cast<double>(fabsq(static_cast<__float128>(y) - exact) / ulp);
}

double LogError(double x) { return UlpError(logq(x), Logarithm(x)); }
double PowError(double x, double y) { return UlpError(powq(x, y), Power(x, y)); }

// The bounds that engine/logarithm.hpp states.
constexpr double kLogBound = 0.51;
constexpr double kPowBound = 0.52;
// The conductivity's exponent of delta dRho.
constexpr double kExponent = 0.4678;

// The table, built at compile time: c_i of 26 significant bits, exactly 1
// around 1, log(1/c_i) within 2^-80 in two parts, the first a multiple of
// 2^-33 so that adding e kLn2Hi to it is exact.
TEST(Logarithm, TableHoldsTheLogarithms) {
  namespace l = detail::logarithm;
  int ones = 0;
  for (int i = 0; i < l::kTableSize; ++i) {
    const double c = l::kTable.inverse[i];
    ones += c == 1.0 ? 1 : 0;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(c) & ((std::uint64_t{1} << 27) - 1), 0U) << i;
    const double hi = l::kTable.logHi[i];
    EXPECT_EQ(std::trunc(hi * 0x1p33), hi * 0x1p33) << i;
    const __float128 both = static_cast<__float128>(hi) + l::kTable.logLo[i];
    EXPECT_LE(static_cast<double>(fabsq(both + logq(c))), 0x1p-80) << i;
  }
  EXPECT_EQ(ones, 1);
}

TEST(Logarithm, HardCasesWithinTheStatedBound) {
  const double min = std::numeric_limits<double>::min();
  const double max = std::numeric_limits<double>::max();
  const double cases[] = {
      // Near 1, where log x is tiny and only its relative accuracy counts.
      std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), 1.0 + 0x1p-30, 1.0 - 0x1p-30,
      0.9999999983076403, 1.0 - 0x1p-27 - 0x1p-52, 1.0 + 0x1p-26 + 0x1p-51, 1.0 + 0x1p-9,
      1.0 - 0x1p-9, 1.0 + 0x1p-8, 1.0 - 0x1p-8, 1.0 + 0x1p-7, 0.99, 1.01,
      // The ends of the table's interval, and 1/sqrt(2), sqrt(2).
      0.70654296875, std::nextafter(0.70654296875, 0.0), 1.4130859375, 0.7071067811865476,
      1.4142135623730951, 2.0, 0.5, 0.1, 10.0, M_E,
      // The ends of the normal range.
      min, std::nextafter(min, 1.0), max, std::nextafter(max, 0.0),
      // What the equations pass: pi of region 2 (p / 1 MPa) from the
      // smallest pressure to 100 MPa, delta of region 3.
      1e-300, 1e-9, 611.657e-6, 0.01, 1.0, 4.0, 16.53, 50.0, 100.0, 0.5, 1.6, 3.0};
  for (const double x : cases) {
    EXPECT_LE(LogError(x), kLogBound) << "log(" << x << ") = " << Logarithm(x);
  }
  EXPECT_EQ(Logarithm(1.0), 0.0);
  EXPECT_EQ(Logarithm(2.0), static_cast<double>(logq(2)));
}

TEST(Logarithm, ArgumentsBeyondTheFastPathGiveLibmsValue) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Logarithm(0.0), -inf);
  EXPECT_EQ(Logarithm(inf), inf);
  EXPECT_TRUE(std::isnan(Logarithm(-1.0)));
  EXPECT_TRUE(std::isnan(Logarithm(std::numeric_limits<double>::quiet_NaN())));
  for (const double x : {0x1p-1074, 0x1p-1030, 0x1.8p-1023}) {
    EXPECT_EQ(Logarithm(x), std::log(x)) << x;
    EXPECT_LE(LogError(x), 1.0) << x;
  }
}

TEST(Power, HardCasesWithinTheStatedBound) {
  const double cases[] = {// delta dRho from the dilute gas (near 1) to near the critical point
                          // (large) and the dense liquid (small).
                          1.0,
                          std::nextafter(1.0, 2.0),
                          std::nextafter(1.0, 0.0),
                          1e-12,
                          1e-6,
                          0.01,
                          0.3,
                          0.9,
                          1.1,
                          2.0,
                          7.5,
                          100.0,
                          1e4,
                          1e9,
                          1e100,
                          1e300,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          0.70654296875,
                          1.4130859375};
  for (const double x : cases) {
    EXPECT_LE(PowError(x, kExponent), kPowBound) << "pow(" << x << ") = " << Power(x, kExponent);
  }
  EXPECT_EQ(Power(1.0, kExponent), 1.0);
  // Beyond the fast path: libm's.
  EXPECT_EQ(Power(0.0, kExponent), 0.0);
  EXPECT_EQ(Power(std::numeric_limits<double>::infinity(), kExponent), HUGE_VAL);
  EXPECT_EQ(Power(0x1p-1070, kExponent), std::pow(0x1p-1070, kExponent));
  // Large exponents, where |y log x| leaves the exponential's fast path.
  EXPECT_LE(PowError(10.0, 300.0), kPowBound);
  EXPECT_EQ(Power(10.0, 400.0), HUGE_VAL);
  EXPECT_EQ(Power(1e-300, 3.0), 0.0);
}

// 800 000 arguments for each: every normal double (log-uniform), the
// ranges the equations pass and 1 +- 10^-16 ... 10^-2, each within its stated bound.
TEST(Logarithm, SweepWithinTheStatedBound) {
  double worstLog = 0.0;
  double worstLogAt = 0.0;
  double worstPow = 0.0;
  double worstPowAt = 0.0;
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> everyExponent(-1022.0, 1023.99);
  std::uniform_real_distribution<double> used(-3.0, 3.0);
  std::uniform_real_distribution<double> nearOne(-0.02, 0.02);
  std::uniform_real_distribution<double> closeToOne(-16.0, -2.0);
  const auto check = [&](double x) {
    const double log = LogError(x);
    if (log > worstLog) {
      worstLog = log;
      worstLogAt = x;
    }
    const double pow = PowError(x, kExponent);
    if (pow > worstPow) {
      worstPow = pow;
      worstPowAt = x;
    }
  };
  for (int i = 0; i < 200'000; ++i) {
    check(std::exp2(everyExponent(random)));
    check(std::pow(10.0, used(random)));
    check(1.0 + nearOne(random));
    const double d = std::pow(10.0, closeToOne(random));
    check(random() % 2 == 0 ? 1.0 + d : 1.0 - d);
  }
  EXPECT_LE(worstLog, kLogBound) << "at log(" << worstLogAt << ")";
  EXPECT_LE(worstPow, kPowBound) << "at pow(" << worstPowAt << ")";
  RecordProperty("worst_log_ulp", std::to_string(worstLog));
  RecordProperty("worst_pow_ulp", std::to_string(worstPow));
}

}  // namespace
}  // namespace vapomatic
