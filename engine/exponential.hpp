// exp(x), written once over the number type (numbers.hpp), so that a double
// and every lane of a group give the same double, and lanes need no libm
// call lane by lane.
//
// The argument is reduced to x = n ln2 + r with n an integer and |r| <=
// ln2/2, ln2 split in two so that n ln2hi is exact; exp(r) comes from the
// rational form 1 + r + r c / (2 - c), c = r - r^2 P(r^2), with the minimax
// coefficients of W. J. Cody and W. Waite's method as in Sun's fdlibm, and
// 2^n is built in the exponent bits, in two halves, so that results down into
// the subnormal range round once.
//
// Within 1 ulp: measured against exact exponentials (a quadruple-precision
// reference, tests/engine/exponential_test.cpp), at most 0.92 ulp over
// -746 <= x <= 710 in a sweep of 2e7 arguments (the worst at x = 441.881968)
// and at the hard cases listed there; results in the subnormal range within
// 1 ulp of 2^-1074. exp(x) for x >= 710 is infinity, for x <= -746 it is 0;
// NaN stays NaN.
#pragma once

#include "engine/numbers.hpp"

namespace vapomatic::detail {

// 2^k for an integer k of -1022 ... 1023, in the exponent bits.
template <typename V>
inline V TwoTo(V k) {
  // k + (2^52 + 1023) holds k + 1023 in its low mantissa bits.
  return ShiftIntoExponent(k + (0x1p52 + 1023.0));
}

// The integer nearest to x (ties to even), for |x| < 2^51.
template <typename V>
inline V RoundToInteger(V x) {
  return (x + 0x1.8p52) - 0x1.8p52;
}

template <typename V>
inline V ExponentialOf(V x) {
  constexpr double kInverseLn2 = 1.44269504088896338700e+00;
  constexpr double kLn2Hi = 6.93147180369123816490e-01;  // 21 trailing zero bits
  constexpr double kLn2Lo = 1.90821492927058770002e-10;
  constexpr double P1 = 1.66666666666666019037e-01;
  constexpr double P2 = -2.77777777770155933842e-03;
  constexpr double P3 = 6.61375632143793436117e-05;
  constexpr double P4 = -1.65339022054652515390e-06;
  constexpr double P5 = 4.13813679705723846039e-08;
  // Beyond 710 exp overflows, below -746 it rounds to 0: the ends stand for
  // every argument beyond them, infinities included; NaN fails both tests.
  const V clamped = Select(x > V(710.0), V(710.0), Select(x < V(-746.0), V(-746.0), x));
  const V n = RoundToInteger(clamped * kInverseLn2);
  const V hi = clamped - n * kLn2Hi;
  const V lo = n * kLn2Lo;
  const V r = hi - lo;
  const V t = r * r;
  const V c = r - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
  const V y = 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
  // 2^n is a normal double for every n of a normal result; below and above,
  // 2^n in two factors, each a normal double: the first product is exact,
  // the second rounds only where the result leaves the normal range.
  if (All(And(n > V(-1022.0), n < V(1023.0)))) return y * TwoTo(n);
  const V half = RoundToInteger(n * 0.5);
  return y * TwoTo(half) * TwoTo(n - half);
}

inline double Exp(double x) { return ExponentialOf(x); }

// The same, compiled once (exponential.cpp): what the tests measure.
double Exponential(double x);

}  // namespace vapomatic::detail
