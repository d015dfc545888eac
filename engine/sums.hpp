// Integer powers and the derivative sums of the IF97 fundamental equations.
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
#include <utility>

namespace vapomatic::detail {

// x^k for every k in [Lo, Hi], Lo <= 0 <= Hi.
template <int Lo, int Hi>
struct PowerTable {
  static_assert(Lo <= 0 && Hi >= 0);
  std::array<double, Hi - Lo + 1> value;
  constexpr double operator[](int k) const { return value[k - Lo]; }
};

// Powers y^0 ... y^7 and (y^8)^0 ... (y^8)^Q, from which y^(8q + r) is one
// more product. Every chain of dependent multiplications stays short.
template <int Q>
struct PowerBlocks {
  std::array<double, 8> low;
  std::array<double, Q + 1> high;
};

template <int Q>
inline PowerBlocks<Q> MakeBlocks(double y) {
  PowerBlocks<Q> b{};
  b.low[0] = 1.0;
  b.low[1] = y;
  b.low[2] = y * y;
  b.low[3] = b.low[2] * y;
  b.low[4] = b.low[2] * b.low[2];
  b.low[5] = b.low[4] * y;
  b.low[6] = b.low[4] * b.low[2];
  b.low[7] = b.low[4] * b.low[3];
  b.high[0] = 1.0;
  if constexpr (Q >= 1) b.high[1] = b.low[4] * b.low[4];
  for (int q = 2; q <= Q; ++q) b.high[q] = b.high[q / 2] * b.high[q - q / 2];
  return b;
}

template <int K, int Q>
inline double PowerFromBlocks(const PowerBlocks<Q>& b) {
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
template <int K, int QUp, int QDown>
inline double PowerAt(const PowerBlocks<QUp>& up, const PowerBlocks<QDown>& down) {
  if constexpr (K == 0) {
    return 1.0;
  } else if constexpr (K > 0) {
    return PowerFromBlocks<K>(up);
  } else {
    return PowerFromBlocks<-K>(down);
  }
}

template <int Lo, int Hi, std::size_t... K>
inline PowerTable<Lo, Hi> MakePowers(double x, std::index_sequence<K...>) {
  constexpr int qUp = Hi / 8;
  constexpr int qDown = -Lo / 8;
  const auto up = MakeBlocks<qUp>(x);
  PowerBlocks<qDown> down{};
  if constexpr (Lo < 0) down = MakeBlocks<qDown>(1.0 / x);
  return {{PowerAt<static_cast<int>(K) + Lo>(up, down)...}};
}

template <int Lo, int Hi>
inline PowerTable<Lo, Hi> Powers(double x) {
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

template <const auto& Table, std::size_t K, Derivative D, typename PX, typename PY>
inline void AddTerm(double& sum, const PX& x, const PY& y) {
  // A table row holds the exponents I (of x) and J (of y) and the coefficient n.
  constexpr auto row = Table[K];
  constexpr long long factor =
      DerivativeFactor(row.I, D.dx, D.xSign) * DerivativeFactor(row.J, D.dy, 1);
  if constexpr (factor != 0) {
    constexpr double coefficient = row.n * static_cast<double>(factor);
    sum += coefficient * x[row.I - D.dx] * y[row.J - D.dy];
  }
}

template <const auto& Table, Derivative D, std::size_t First, typename PX, typename PY,
          std::size_t... K>
inline double SumRows(double start, const PX& x, const PY& y, std::index_sequence<K...>) {
  double sum = start;
  (AddTerm<Table, First + K, D>(sum, x, y), ...);
  return sum;
}

// The sum over rows First ... end of Table, added to `start` in table order.
template <const auto& Table, Derivative D, std::size_t First = 0, typename PX, typename PY>
inline double DerivativeSum(const PX& x, const PY& y, double start = 0.0) {
  constexpr std::size_t count = Table.size() - First;
  return SumRows<Table, D, First>(start, x, y, std::make_index_sequence<count>{});
}

}  // namespace vapomatic::detail
