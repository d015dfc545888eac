// exp(x), written once over the number type (numbers.hpp), so that a double
// and every lane of a group give the same double, and lanes need no libm
// call lane by lane.
//
// The table-driven method (P. T. P. Tang, ACM TOMS 15, 1989): x = (k/N) ln2
// + r with N = 128, k an integer and |r| <= ln2/(2N); then
// exp(x) = 2^(k div N) 2^(j/N) e^r with j = k mod N. 2^(j/N) comes from a
// table as the double nearest to it and a tail relative to that double, both
// computed here at compile time in double-double arithmetic; e^r - 1 from its
// Taylor polynomial of degree 5 (|r| <= 0.0028, the first term left off is
// below 2^-60 relative); 2^(k div N) is added into the exponent bits of the
// table's double. No division, no branch on the fast path; the lanes take
// the table's entries with a gather.
//
// The fast path serves |x| <= 700 (see kFastLimit): everything the equations pass (the residual and
// the enhancement exponents of the transport, a few units to about -100 for every state of the
// regions). Beyond, and for NaN, both a double and the lanes take libm's exp of the same argument,
// so that they still agree.
//
// Within 1 ulp: measured against exact exponentials (a quadruple-precision
// reference), at most 0.512 ulp over |x| <= 700 in a sweep of 2e7 arguments
// (the worst at x = -438.949049967485): 0.5 ulp for the rounding of the
// result itself, the rest from the reduction and the polynomial. The tests
// (tests/engine/exponential_test.cpp) hold it to 0.52 ulp at hard cases and
// over a sweep of 600 000 arguments; beyond |x| = 700, libm's own (glibc's,
// below 1 ulp).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/numbers.hpp"

namespace vapomatic::detail {

namespace exponential {

inline constexpr int kTableBits = 7;
inline constexpr int kTableSize = 1 << kTableBits;  // N

// A double-double: hi + lo with |lo| <= ulp(hi) / 2, over the number type:
// the tables are built with it at compile time, and the logarithm and the
// power (logarithm.hpp) carry their extra bits in it.
template <typename V>
struct Twofold {
  V hi;
  V lo;
};

template <typename V>
constexpr Twofold<V> QuickTwoSum(V a, V b) {
  const V s = a + b;
  return {s, b - (s - a)};
}

// a + b exactly, for any a and b.
template <typename V>
constexpr Twofold<V> TwoSum(V a, V b) {
  const V s = a + b;
  const V bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Dekker's exact product, without a fused multiply-add (|a|, |b| < 2^995).
template <typename V>
constexpr Twofold<V> TwoProduct(V a, V b) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  const V ca = kSplit * a;
  const V ah = ca - (ca - a);
  const V al = a - ah;
  const V cb = kSplit * b;
  const V bh = cb - (cb - b);
  const V bl = b - bh;
  const V p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

template <typename V>
constexpr Twofold<V> Add(Twofold<V> a, Twofold<V> b) {
  const Twofold<V> s = TwoSum(a.hi, b.hi);
  return QuickTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

template <typename V>
constexpr Twofold<V> Multiply(Twofold<V> a, Twofold<V> b) {
  const Twofold<V> p = TwoProduct(a.hi, b.hi);
  return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

template <typename V>
constexpr Twofold<V> Divide(Twofold<V> a, V b) {
  const V q = a.hi / b;
  const Twofold<V> p = TwoProduct(q, b);
  return QuickTwoSum(q, (((a.hi - p.hi) - p.lo) + a.lo) / b);
}

template <typename V>
constexpr Twofold<V> Divide(Twofold<V> a, Twofold<V> b) {
  const V q = a.hi / b.hi;
  const Twofold<V> r = Add(a, Multiply(b, Twofold<V>{-q, V(0.0)}));
  const V q2 = r.hi / b.hi;
  const Twofold<V> r2 = Add(r, Multiply(b, Twofold<V>{-q2, V(0.0)}));
  return Add(QuickTwoSum(q, q2), Twofold<V>{r2.hi / b.hi, V(0.0)});
}

// ln 2 to 106 bits.
inline constexpr Twofold<double> kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// e^y for 0 <= y < 1 by its Taylor series, to about 2^-104.
constexpr Twofold<double> ExpTwofold(Twofold<double> y) {
  Twofold<double> sum{1.0, 0.0};
  Twofold<double> term{1.0, 0.0};
  for (int n = 1; n <= 30; ++n) {
    term = Divide(Multiply(term, y), static_cast<double>(n));
    sum = Add(sum, term);
  }
  return sum;
}

// Entry j: 2^(j/N) as the nearest double, its bits less j << (52 - 7) (so
// that adding k << 45 to them adds k div N to the exponent, whatever the
// sign of k), and the rest of 2^(j/N) relative to that double.
struct Table {
  std::array<double, kTableSize> scale{};
  std::array<double, kTableSize> tail{};
};

constexpr Table MakeTable() {
  Table table;
  for (int j = 0; j < kTableSize; ++j) {
    const Twofold<double> y = Divide(Multiply(kLn2, Twofold<double>{static_cast<double>(j), 0.0}),
                                     static_cast<double>(kTableSize));
    const Twofold<double> power = ExpTwofold(y);
    table.scale[j] = std::bit_cast<double>(std::bit_cast<std::uint64_t>(power.hi) -
                                           (static_cast<std::uint64_t>(j) << (52 - kTableBits)));
    table.tail[j] = power.lo / power.hi;
  }
  return table;
}

inline constexpr Table kTable = MakeTable();

// ln2 / N in two parts: the first with its 20 lowest bits clear, so that
// k ln2hi / N is exact for every |k| < 2^20 (the fast path needs 2^17).
inline constexpr double kLn2Hi =
    std::bit_cast<double>(std::bit_cast<std::uint64_t>(kLn2.hi) & ~((std::uint64_t{1} << 20) - 1));
inline constexpr double kLn2HiOverN = kLn2Hi / kTableSize;
inline constexpr double kLn2LoOverN = ((kLn2.hi - kLn2Hi) + kLn2.lo) / kTableSize;
inline constexpr double kNOverLn2 = kTableSize / kLn2.hi;
// Added to a double of magnitude below 2^51, rounds it to an integer (ties
// to even) that the low bits of the sum hold in two's complement.
inline constexpr double kRoundingShift = 0x1.8p52;
// The fast path's end: for |x| <= 700 the result, every 2^(k div N) and
// the product of the last step are normal doubles, or, where that product
// is subnormal because e^r - 1 is tiny, its rounding is below 2^-12 ulp of
// the result. (Up to 708 the results are normal, but near -708 the product
// would lose a quarter of an ulp in the subnormal range.)
inline constexpr double kFastLimit = 700.0;

// The fast path, for |x| <= kFastLimit: exp(x), or with kExtended
// exp(x + xLo) for a small xLo (|xLo| <= ulp(x)), the extra bits of a power.
template <bool kExtended = false, typename V>
inline V FastExp(V x, V xLo = V(0.0)) {
  const V shifted = x * kNOverLn2 + kRoundingShift;
  const V k = shifted - kRoundingShift;
  V r = (x - k * kLn2HiOverN) - k * kLn2LoOverN;
  if constexpr (kExtended) r = r + xLo;
  const V r2 = r * r;
  const V p = r + r2 * (0.5 + r * (1.0 / 6.0)) + (r2 * r2) * (1.0 / 24.0 + r * (1.0 / 120.0));
  const V scale = AddShiftedBits<52 - kTableBits>(
      LookUp<0>(kTable.scale.data(), shifted, kTableSize - 1), shifted);
  const V tail = LookUp<0>(kTable.tail.data(), shifted, kTableSize - 1);
  return scale + scale * (tail + p);
}

}  // namespace exponential

template <typename V>
inline V ExponentialOf(V x) {
  const auto fast = Abs(x) <= V(exponential::kFastLimit);
  if (All(fast)) return exponential::FastExp(x);
  return Select(fast, exponential::FastExp(Select(fast, x, V(0.0))), LibmExp(x));
}

inline double Exp(double x) { return ExponentialOf(x); }

// The same, compiled once (exponential.cpp): what the tests measure.
double Exponential(double x);

}  // namespace vapomatic::detail
