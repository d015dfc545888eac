// The engine's own exp against exact exponentials: quadruple precision
// (libquadmath's expq, good to about 1e-34 relative, far below an ulp of a
// double), at hard cases and over a sweep of the whole range that returns a
// finite non-zero double.
#include "engine/exponential.hpp"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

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

// The bound that engine/exponential.hpp states, measured over 2e7 arguments.
constexpr double kBound = 0.92;

TEST(Exponential, HardCasesWithinTheStatedBound) {
  const double cases[] = {
      0.0, -0.0, 1e-300, -1e-300, 0x1p-30, -0x1p-30, 1e-16, -1e-16, 1e-10, -1e-10, 0.5, -0.5, 1.0,
      -1.0, 0.34657359027997264,  // ln2 / 2, where n changes
      0.34657359027997270, 0.6931471805599453, -0.6931471805599453, 2.0, 10.0, 100.0, -100.0,
      // The largest results before overflow, and the normal-subnormal edge.
      709.0, 709.78, 709.782712893383973096, -708.3964185322641, -708.39641853226408, -708.4,
      -709.0, -720.0, -740.0, -744.44007192138126, -745.0, -745.13321910194110,
      // What the transport correlations pass: the residual exponents and the
      // enhancement's, from dilute gas to dense liquid.
      0.82, 2.6, -6.2, -28.0, -1.0e-3, 3.9,
      // The worst of the measurement.
      441.88196799999992};
  for (const double x : cases) {
    EXPECT_LE(UlpError(x, Exponential(x)), kBound) << "exp(" << x << ") = " << Exponential(x);
  }
  EXPECT_EQ(Exponential(0.0), 1.0);
  EXPECT_EQ(Exponential(-0.0), 1.0);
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

// 400 000 arguments: evenly spaced over the whole range, and random ones,
// densest near 0, where most of the transport's arguments lie; each within
// the stated bound, and so within 1 ulp.
TEST(Exponential, SweepWithinTheStatedBound) {
  double worst = 0.0;
  double worstAt = 0.0;
  const auto check = [&](double x) {
    const double e = UlpError(x, Exponential(x));
    if (e > worst) {
      worst = e;
      worstAt = x;
    }
  };
  constexpr int kEven = 200'000;
  for (int i = 0; i <= kEven; ++i) check(-746.0 + 1456.0 * i / kEven);
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> magnitude(-20.0, std::log10(710.0));
  for (int i = 0; i < kEven; ++i) {
    const double x = std::pow(10.0, magnitude(random));
    check(random() % 2 == 0 ? x : -x);
  }
  EXPECT_LE(worst, kBound) << "at exp(" << worstAt << ")";
  RecordProperty("worst_ulp", std::to_string(worst));
}

}  // namespace
}  // namespace vapomatic
