// The engine's own exp against exact exponentials: quadruple precision
// (libquadmath's expq, good to about 1e-34 relative, far below an ulp of a
// double), at hard cases and over sweeps of its fast path and of the whole
// range that returns a finite non-zero double.
#include "engine/exponential.hpp"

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

using detail::Exponential;

// |y - exp(x)| in units of the last place of exp(x) rounded to a double
// (2^-1074 in the subnormal range).
double UlpError(double x, double y) {
  const __float128 exact = expq(static_cast<__float128>(x));
  const double nearest = static_cast<double>(exact);
  if (std::isinf(nearest)) return std::isinf(y) ? 0.0 : HUGE_VAL;
  int exponent = 0;
  std::frexp(nearest == 0.0 ? std::numeric_limits<double>::min() : nearest, &exponent);
  const double ulp = std::ldexp(1.0, std::max(exponent - 53, -1074));
  return static_cast<double>(fabsq(static_cast<__float128>(y) - exact) / ulp);
}

// The bounds that engine/exponential.hpp states: its own fast path
// (|x| <= 700), and libm's beyond.
constexpr double kFastBound = 0.52;
constexpr double kBound = 1.0;

// The table of 2^(j/128), built at compile time in double-double: each entry
// and its tail together within 2^-100 of the exact power.
TEST(Exponential, TableHoldsThePowersOfTwo) {
  namespace e = detail::exponential;
  for (int j = 0; j < e::kTableSize; ++j) {
    const double scale = std::bit_cast<double>(std::bit_cast<std::uint64_t>(e::kTable.scale[j]) +
                                               (static_cast<std::uint64_t>(j) << 45));
    const __float128 exact = exp2q(static_cast<__float128>(j) / e::kTableSize);
    EXPECT_EQ(scale, static_cast<double>(exact)) << "j = " << j;
    const __float128 both =
        static_cast<__float128>(scale) + static_cast<__float128>(scale) * e::kTable.tail[j];
    EXPECT_LE(static_cast<double>(fabsq(both - exact) / exact), 0x1p-100) << "j = " << j;
  }
  // ln 2 to 106 bits, and the reduction's split of it.
  EXPECT_LE(static_cast<double>(fabsq(static_cast<__float128>(e::kLn2.hi) + e::kLn2.lo - logq(2))),
            0x1p-106);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(e::kLn2HiOverN) & 0xFFFFF, 0U);
  EXPECT_LE(
      static_cast<double>(fabsq(
          (static_cast<__float128>(e::kLn2HiOverN) + e::kLn2LoOverN) * e::kTableSize - logq(2))),
      0x1p-85);
}

TEST(Exponential, HardCasesWithinTheStatedBound) {
  const double cases[] = {
      0.0, -0.0, 1e-300, -1e-300, 0x1p-1074, 0x1p-30, -0x1p-30, 1e-16, -1e-16, 1e-10, -1e-10, 0.5,
      -0.5, 1.0, -1.0,
      // Where k changes, at ln2 / 256, and where k div 128 does.
      0.0027076061740622863, 0.0027076061740622868, -0.0027076061740622863, 0.34657359027997264,
      0.6931471805599453, -0.6931471805599453, 2.0, 10.0, 100.0, -100.0,
      // The ends of the fast path and just beyond, the largest results before
      // overflow, and the normal-subnormal edge.
      700.0, std::nextafter(700.0, 701.0), -700.0, std::nextafter(-700.0, -701.0), 708.0, -708.0,
      -707.07384000000002, 709.0, 709.78, 709.782712893383973096, -708.3964185322641,
      -708.39641853226408, -708.4, -709.0, -720.0, -740.0, -744.44007192138126, -745.0,
      -745.13321910194110,
      // What the transport correlations pass: the residual exponents and the
      // enhancement's, from dilute gas to dense liquid.
      0.82, 2.6, -6.2, -28.0, -1.0e-3, 3.9, -95.0};
  for (const double x : cases) {
    const double bound = std::fabs(x) <= 700.0 ? kFastBound : kBound;
    EXPECT_LE(UlpError(x, Exponential(x)), bound) << "exp(" << x << ") = " << Exponential(x);
  }
  EXPECT_EQ(Exponential(0.0), 1.0);
  EXPECT_EQ(Exponential(-0.0), 1.0);
  EXPECT_EQ(Exponential(1.0), static_cast<double>(expq(1)));
}

TEST(Exponential, EndsOfTheRangeAndNonFiniteArguments) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Exponential(709.79), inf);
  EXPECT_EQ(Exponential(1e300), inf);
  EXPECT_EQ(Exponential(inf), inf);
  EXPECT_EQ(Exponential(-745.2), 0.0);
  EXPECT_EQ(Exponential(-1e300), 0.0);
  EXPECT_EQ(Exponential(-inf), 0.0);
  EXPECT_TRUE(std::isnan(Exponential(std::numeric_limits<double>::quiet_NaN())));
  // The smallest subnormal and the largest double are reached.
  EXPECT_EQ(Exponential(-745.13321910194110), std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(std::isfinite(Exponential(709.782712893383973096)));
}

// 600 000 arguments: evenly spaced over the whole range, and random ones,
// densest near 0, where most of the transport's arguments lie, each within
// its stated bound.
TEST(Exponential, SweepWithinTheStatedBound) {
  double worst = 0.0;
  double worstAt = 0.0;
  double worstBeyond = 0.0;
  const auto check = [&](double x) {
    const double e = UlpError(x, Exponential(x));
    if (std::fabs(x) > 700.0) {
      worstBeyond = std::max(worstBeyond, e);
    } else if (e > worst) {
      worst = e;
      worstAt = x;
    }
  };
  constexpr int kEven = 200'000;
  for (int i = 0; i <= kEven; ++i) check(-746.0 + 1456.0 * i / kEven);
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> magnitude(-20.0, std::log10(710.0));
  std::uniform_real_distribution<double> used(-100.0, 5.0);
  for (int i = 0; i < kEven; ++i) {
    const double x = std::pow(10.0, magnitude(random));
    check(random() % 2 == 0 ? x : -x);
    check(used(random));
  }
  EXPECT_LE(worst, kFastBound) << "at exp(" << worstAt << ")";
  EXPECT_LE(worstBeyond, kBound);
  RecordProperty("worst_ulp", std::to_string(worst));
}

}  // namespace
}  // namespace vapomatic
