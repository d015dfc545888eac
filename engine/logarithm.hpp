// log(x) and pow(x, y) of a positive x, written once over the number type
// like exp (exponential.hpp), so that a double and every lane of a group
// give the same double.
//
// The logarithm is table-driven too: x = 2^e z with z in [0.7065, 1.4131),
// the interval cut into 128 parts by the high bits of z; for part i a double
// c_i (1/c_i near the part's middle, exactly 1 for the part around 1) and
// log(1/c_i) in double-double, built at compile time; then
// log x = e ln2 + log(1/c_i) + log1p(r), r = z c_i - 1 formed exactly in two
// doubles (|r| <= 2^-8, c_i of 26 bits), log1p(r) from its Taylor polynomial of degree 8.
// The sum is carried in two doubles, so that the rounding errors of the
// parts fall far below an ulp: log x is their sum rounded once, and
// pow(x, y) = exp(y log x) takes the low double into the exponential's
// reduction (exp of 300 needs log x to about 2^-62 for its last bit).
//
// The fast paths serve every normal positive x (and for pow every y with
// |y log x| <= 700): what the equations pass, ln(pi) of region 2, ln(delta)
// of region 3, the conductivity's (delta dRho)^0.4678. Zero, subnormal,
// negative, infinite and NaN arguments take libm's log and pow, for a double
// and on the lanes alike.
//
// Within 1 ulp: measured against quadruple precision over 2e7 arguments
// (every normal double, 10^-3 ... 10^3, 1 +- 0.02 and 1 +- 10^-16 ... 10^-2):
// log at most 0.505 ulp (0.5042 at x = 1.00391267382855), pow(x, 0.4678) at
// most 0.513 ulp (0.5124 at x = 0.0462592434512300);
// tests/engine/logarithm_test.cpp holds them to 0.51 and 0.52 ulp at hard
// cases and over a sweep of 800 000 arguments.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/exponential.hpp"
#include "engine/numbers.hpp"

namespace vapomatic::detail {

namespace logarithm {

using exponential::Twofold;

inline constexpr int kTableBits = 7;
inline constexpr int kTableSize = 1 << kTableBits;
inline constexpr int kIndexShift = 52 - kTableBits;
// The bits of z's lower end, half a part below 1/sqrt(2) rounded to a part's
// start: z = 1 then lies inside a part, not at its edge.
inline constexpr std::uint64_t kOffset =
    (std::uint64_t{0x3fe6a09e667f3bcd} & ~((std::uint64_t{1} << kIndexShift) - 1)) -
    (std::uint64_t{1} << (kIndexShift - 1));
inline constexpr std::uint64_t kExponentMask = std::uint64_t{0xfff} << 52;
// The sign, the exponent and the 26 highest bits of the mantissa: c_i keeps
// 26 significant bits, z is split into 26 and 27, so that both products of
// z c are exact in a double.
inline constexpr std::uint64_t kHighBits = ~((std::uint64_t{1} << 27) - 1);

// log(y) for y in [0.7, 1.42], to about 2^-104: 2 atanh((y - 1)/(y + 1)).
constexpr Twofold<double> LogTwofold(double y) {
  const Twofold<double> s =
      exponential::Divide(Twofold<double>{y - 1.0, 0.0}, exponential::TwoSum(y, 1.0));
  const Twofold<double> s2 = exponential::Multiply(s, s);
  Twofold<double> sum{0.0, 0.0};
  Twofold<double> power = s;
  for (int n = 1; n <= 45; n += 2) {
    sum = exponential::Add(sum, exponential::Divide(power, static_cast<double>(n)));
    power = exponential::Multiply(power, s2);
  }
  return exponential::Add(sum, sum);
}

struct Table {
  std::array<double, kTableSize> inverse{};  // c_i
  std::array<double, kTableSize> logHi{};    // log(1/c_i)
  std::array<double, kTableSize> logLo{};
};

constexpr Table MakeTable() {
  Table table;
  for (int i = 0; i < kTableSize; ++i) {
    const auto start = std::bit_cast<double>(kOffset + (std::uint64_t(i) << kIndexShift));
    const auto end = std::bit_cast<double>(kOffset + (std::uint64_t(i + 1) << kIndexShift));
    // c_i = 1 exactly around 1: there r = z - 1 and log x = log1p(r) keeps
    // its relative accuracy however close x comes to 1.
    const double middle = 2.0 / (start + end);
    const double inverse =
        start <= 1.0 && 1.0 < end
            ? 1.0
            : std::bit_cast<double>(std::bit_cast<std::uint64_t>(middle) & kHighBits);
    const Twofold<double> log = LogTwofold(inverse);
    // log(1/c_i) in two parts, the first a multiple of 2^-33 like
    // e kLn2Hi, so that their sum is exact.
    const double hi = static_cast<double>(static_cast<std::int64_t>(-log.hi * 0x1p33)) * 0x1p-33;
    table.inverse[i] = inverse;
    table.logHi[i] = hi;
    table.logLo[i] = (-log.hi - hi) - log.lo;
  }
  return table;
}

inline constexpr Table kTable = MakeTable();

inline constexpr double kLn2Hi = exponential::kLn2Hi;  // e kLn2Hi is exact
inline constexpr double kLn2Lo = (exponential::kLn2.hi - kLn2Hi) + exponential::kLn2.lo;

// The smallest normal double and the largest: the fast path's range.
inline constexpr double kSmallest = 0x1p-1022;
inline constexpr double kLargest = 0x1.fffffffffffffp1023;

// log x as hi + lo, for a normal positive x.
template <typename V>
inline Twofold<V> FastLog(V x) {
  const V t = SubtractBits(x, kOffset);
  const V e = HighBitsOf(t);
  const V z = SubtractMaskedBits(x, t, kExponentMask);
  const V inverse = LookUp<kIndexShift>(kTable.inverse.data(), t, kTableSize - 1);
  const V logHi = LookUp<kIndexShift>(kTable.logHi.data(), t, kTableSize - 1);
  const V logLo = LookUp<kIndexShift>(kTable.logLo.data(), t, kTableSize - 1);
  // z c - 1 exactly, in two doubles: zHi c and zLo c are exact, and zHi c
  // lies within a factor 2 of 1, so that less 1 it is exact too. Their sum
  // again in two doubles, the first z c - 1 rounded once: near 1 (c = 1)
  // the parts may nearly cancel, their sum z - 1 is exact.
  const V zHi = AndBits(z, kHighBits);
  const Twofold<V> rSum = exponential::TwoSum(zHi * inverse - 1.0, (z - zHi) * inverse);
  const V r = rSum.hi;
  const V rLo = rSum.lo;
  // log1p(r) - r to degree 8, from the rounded r (its slope is r: the
  // rounding moves it by less than 2^-61 ulp(r)).
  const V r2 = r * r;
  const V p = r2 * (-0.5 + r * (1.0 / 3.0)) +
              (r2 * r2) * ((-0.25 + r * 0.2) + r2 * ((-1.0 / 6.0 + r * (1.0 / 7.0)) + r2 * -0.125));
  const V s1 = e * kLn2Hi + logHi;  // exact: multiples of 2^-33 below 2^10
  const Twofold<V> s2 = exponential::TwoSum(s1, r);
  const V lo = (((e * kLn2Lo + logLo) + s2.lo) + rLo) + p;
  return {s2.hi, lo};
}

template <typename V>
inline auto IsNormalPositive(V x) {
  return And(x >= V(kSmallest), x <= V(kLargest));
}

}  // namespace logarithm

template <typename V>
inline V LogarithmOf(V x) {
  const auto fast = logarithm::IsNormalPositive(x);
  if (All(fast)) {
    const auto log = logarithm::FastLog(x);
    return log.hi + log.lo;
  }
  const auto log = logarithm::FastLog(Select(fast, x, V(1.0)));
  return Select(fast, log.hi + log.lo, LibmLog(x));
}

// x^y for a positive x and a fixed y.
template <typename V>
inline V PowerOf(V x, double y) {
  const auto normal = logarithm::IsNormalPositive(x);
  const auto log = logarithm::FastLog(Select(normal, x, V(1.0)));
  const auto product = exponential::TwoProduct(V(y), log.hi);
  const V lo = product.lo + V(y) * log.lo;
  const auto fast = And(normal, Abs(product.hi) <= V(exponential::kFastLimit));
  if (All(fast)) return exponential::FastExp<true>(product.hi, lo);
  return Select(
      fast, exponential::FastExp<true>(Select(fast, product.hi, V(0.0)), Select(fast, lo, V(0.0))),
      LibmPow(x, y));
}

inline double Log(double x) { return LogarithmOf(x); }
inline double Pow(double x, double y) { return PowerOf(x, y); }

// The same, compiled once (exponential.cpp): what the tests measure.
double Logarithm(double x);
double Power(double x, double y);

}  // namespace vapomatic::detail
