// Integer powers and the derivative sums of the IF97 fundamental equations,
// for a double and for lanes alike (numbers.hpp).
//
// Every sum is sum_i n_i * f_i * x^(I_i - dx) * y^(J_i - dy), where f_i is the
// exact integer factor that differentiation brings down. The sums are unrolled
// at compile time: a row whose factor is 0 emits no code at all, so it adds
// exactly nothing and never raises 0 to a negative power. The terms are added
// in table order into one accumulator.
//
// Powers come from a table built once per call by exact repeated products, so
// a sum evaluated alone and the same sum inside a bundle of sums see the same
// powers and round the same way, bit for bit.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/numbers.hpp"

// The sums unroll into one straight run of code in their caller, where the
// powers stay in registers as far as they fit.
#define VAPOMATIC_SUM_INLINE [[gnu::always_inline]] inline

namespace vapomatic::detail {

// x^k for every k in [Lo, Hi], Lo <= 0 <= Hi.
template <typename V, int Lo, int Hi>
struct PowerTable {
  static_assert(Lo <= 0 && Hi >= 0);
  std::array<V, Hi - Lo + 1> value;
  constexpr const V& operator[](int k) const { return value[k - Lo]; }
};

// Powers y^0 ... y^7 and (y^8)^0 ... (y^8)^Q, from which y^(8q + r) is one
// more product. Every chain of dependent multiplications stays short.
template <typename V, int Q>
struct PowerBlocks {
  std::array<V, 8> low;
  std::array<V, Q + 1> high;
};

template <int Q, typename V>
inline PowerBlocks<V, Q> MakeBlocks(V y) {
  PowerBlocks<V, Q> b{};
  b.low[0] = V(1.0);
  b.low[1] = y;
  b.low[2] = y * y;
  b.low[3] = b.low[2] * y;
  b.low[4] = b.low[2] * b.low[2];
  b.low[5] = b.low[4] * y;
  b.low[6] = b.low[4] * b.low[2];
  b.low[7] = b.low[4] * b.low[3];
  b.high[0] = V(1.0);
  if constexpr (Q >= 1) b.high[1] = b.low[4] * b.low[4];
  for (int q = 2; q <= Q; ++q) b.high[q] = b.high[q / 2] * b.high[q - q / 2];
  return b;
}

template <int K, typename V, int Q>
inline V PowerFromBlocks(const PowerBlocks<V, Q>& b) {
  constexpr int q = K / 8;
  constexpr int r = K % 8;
  if constexpr (q == 0) {
    return b.low[r];
  } else if constexpr (r == 0) {
    return b.high[q];
  } else {
    return b.high[q] * b.low[r];
  }
}

// x^0 stays exactly 1, also for x = 0; negative exponents are powers of 1/x.
template <int K, typename V, int QUp, int QDown>
inline V PowerAt(const PowerBlocks<V, QUp>& up, const PowerBlocks<V, QDown>& down) {
  if constexpr (K == 0) {
    return V(1.0);
  } else if constexpr (K > 0) {
    return PowerFromBlocks<K>(up);
  } else {
    return PowerFromBlocks<-K>(down);
  }
}

template <int Lo, int Hi, typename V, std::size_t... K>
inline PowerTable<V, Lo, Hi> MakePowers(V x, std::index_sequence<K...>) {
  constexpr int qUp = Hi / 8;
  constexpr int qDown = -Lo / 8;
  const auto up = MakeBlocks<qUp>(x);
  PowerBlocks<V, qDown> down{};
  if constexpr (Lo < 0) down = MakeBlocks<qDown>(V(1.0) / x);
  return {{PowerAt<static_cast<int>(K) + Lo>(up, down)...}};
}

template <int Lo, int Hi, typename V>
inline PowerTable<V, Lo, Hi> Powers(V x) {
  return MakePowers<Lo, Hi>(x, std::make_index_sequence<Hi - Lo + 1>{});
}

// The exact integer that differentiating x^exponent `order` times brings down.
constexpr long long DerivativeFactor(int exponent, int order, int firstOrderSign) {
  if (order == 0) return 1;
  if (order == 1) return static_cast<long long>(firstOrderSign) * exponent;
  return static_cast<long long>(exponent) * (exponent - 1);
}

// Orders of differentiation by x and y, and the sign that the first
// derivative by x carries (-1 where x enters as (c - variable)).
struct Derivative {
  int dx;
  int dy;
  int xSign = 1;
};

// The factor that differentiating row K's term by D brings down, and the
// term's coefficient: n times it. A table row holds the exponents I (of x)
// and J (of y) and the coefficient n.
template <const auto& Table, std::size_t K, Derivative D>
inline constexpr long long kTermFactor = DerivativeFactor(Table[K].I, D.dx, D.xSign) *
                                         DerivativeFactor(Table[K].J, D.dy, 1);
template <const auto& Table, std::size_t K, Derivative D>
inline constexpr double kTermCoefficient =
    Table[K].n* static_cast<double>(kTermFactor<Table, K, D>);

// The coefficient as a number of the sum's type (the argument names it).
template <const auto& Table, std::size_t K, Derivative D>
inline double TermCoefficient(double /*sum*/) {
  return kTermCoefficient<Table, K, D>;
}

template <const auto& Table, std::size_t K, Derivative D, typename V, typename PX, typename PY>
VAPOMATIC_SUM_INLINE void AddTerm(V& sum, const PX& x, const PY& y) {
  constexpr auto row = Table[K];
  if constexpr (kTermFactor<Table, K, D> != 0) {
    sum += TermCoefficient<Table, K, D>(sum) * x[row.I - D.dx] * y[row.J - D.dy];
  }
}

// Sums are taken several at a time, row by row: each row adds its term to
// every sum before the next row is taken. Each sum still adds its terms in
// table order into one accumulator, so it is the sum taken alone, bit for
// bit; only the sums' chains of additions are interleaved, which lets the CPU
// run them side by side (a single chain waits out the latency of every
// addition). On lanes the compiler would otherwise move each sum's additions
// back together into one run per sum; KeepInStep, an empty statement that
// claims to read and write a sum after each row, keeps the rows in step.
template <const auto& Table, std::size_t K, Derivative... D, typename V, typename PX, typename PY,
          std::size_t... S>
VAPOMATIC_SUM_INLINE void AddTermToEach(std::array<V, sizeof...(D)>& sums, const PX& x, const PY& y,
                                        std::index_sequence<S...>) {
  (AddTerm<Table, K, D>(sums[S], x, y), ...);
  (KeepInStep(sums[S]), ...);
}

template <const auto& Table, std::size_t First, Derivative... D, typename V, typename PX,
          typename PY, std::size_t... K>
VAPOMATIC_SUM_INLINE void SumRowsTogether(std::array<V, sizeof...(D)>& sums, const PX& x,
                                          const PY& y, std::index_sequence<K...>) {
  (AddTermToEach<Table, First + K, D...>(sums, x, y, std::make_index_sequence<sizeof...(D)>{}),
   ...);
}

template <const auto& Table, std::size_t First, Derivative D, typename V, typename PX, typename PY,
          std::size_t... K>
VAPOMATIC_SUM_INLINE V SumRows(V sum, const PX& x, const PY& y, std::index_sequence<K...>) {
  (AddTerm<Table, First + K, D>(sum, x, y), ...);
  return sum;
}

template <const auto& Table, std::size_t First, Derivative... D, typename V, typename PX,
          typename PY, std::size_t... S, typename Rows>
VAPOMATIC_SUM_INLINE std::array<V, sizeof...(D)> SumEach(const PX& x, const PY& y,
                                                         const std::array<V, sizeof...(D)>& starts,
                                                         std::index_sequence<S...>, Rows rows) {
  return {SumRows<Table, First, D>(starts[S], x, y, rows)...};
}

// The sums for each of the derivatives D..., over rows First ... end of
// Table, each added to its start value in table order.
template <const auto& Table, std::size_t First, Derivative... D, typename V, typename PX,
          typename PY>
VAPOMATIC_SUM_INLINE std::array<V, sizeof...(D)> DerivativeSums(
    const PX& x, const PY& y, std::array<V, sizeof...(D)> starts) {
  constexpr std::size_t count = Table.size() - First;
  if constexpr (std::is_same_v<V, double>) {
    // A double's sums one after another, each the same sum: the CPU
    // overlaps their chains by itself.
    return SumEach<Table, First, D...>(x, y, starts, std::make_index_sequence<sizeof...(D)>{},
                                       std::make_index_sequence<count>{});
  } else {
    SumRowsTogether<Table, First, D...>(starts, x, y, std::make_index_sequence<count>{});
    return starts;
  }
}

// One sum over rows First ... end of Table, added to `start`.
template <const auto& Table, Derivative D, std::size_t First = 0, typename V, typename PX,
          typename PY>
VAPOMATIC_SUM_INLINE V DerivativeSum(const PX& x, const PY& y, V start) {
  return DerivativeSums<Table, First, D>(x, y, std::array<V, 1>{start})[0];
}

template <const auto& TableA, Derivative DA, const auto& TableB, Derivative DB, std::size_t K,
          typename V, typename PX, typename PY>
VAPOMATIC_SUM_INLINE void AddRowOfEach(V& a, V& b, const PX& x, const PY& y) {
  if constexpr (K < TableA.size()) AddTerm<TableA, K, DA>(a, x, y);
  if constexpr (K < TableB.size()) AddTerm<TableB, K, DB>(b, x, y);
  KeepInStep(a);
  KeepInStep(b);
}

template <const auto& TableA, Derivative DA, const auto& TableB, Derivative DB, typename V,
          typename PX, typename PY, std::size_t... K>
VAPOMATIC_SUM_INLINE std::array<V, 2> SumRowsOfTwo(const PX& x, const PY& y,
                                                   std::index_sequence<K...>) {
  V a(0.0);
  V b(0.0);
  (AddRowOfEach<TableA, DA, TableB, DB, K>(a, b, x, y), ...);
  return {a, b};
}

// DerivativeSum from 0 over each of two tables with the same powers, side by
// side in the same way; the sum of the shorter table is done sooner.
template <const auto& TableA, Derivative DA, const auto& TableB, Derivative DB, typename V,
          typename PX, typename PY>
VAPOMATIC_SUM_INLINE std::array<V, 2> DerivativeSumsOfTwo(const PX& x, const PY& y) {
  constexpr std::size_t rows = TableA.size() > TableB.size() ? TableA.size() : TableB.size();
  return SumRowsOfTwo<TableA, DA, TableB, DB, V>(x, y, std::make_index_sequence<rows>{});
}

}  // namespace vapomatic::detail
