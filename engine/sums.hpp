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

// Writes y^1 ... y^N to out[1] ... out[N] (out[0] is left alone). The powers
// are built as y^(8q + r) = (y^8)^q * y^r, which keeps every chain of
// dependent multiplications short. x^0 stays exactly 1, also for x = 0.
template <int N, typename Store>
inline void PositivePowers(double y, Store store) {
  std::array<double, 8> low{1.0, y, 0, 0, 0, 0, 0, 0};
  low[2] = y * y;
  low[3] = low[2] * y;
  low[4] = low[2] * low[2];
  low[5] = low[4] * y;
  low[6] = low[4] * low[2];
  low[7] = low[4] * low[3];
  constexpr int blocks = N / 8 + 1;
  std::array<double, blocks> high{};
  high[0] = 1.0;
  if constexpr (blocks > 1) high[1] = low[4] * low[4];
  for (int q = 2; q < blocks; ++q) high[q] = high[q / 2] * high[q - q / 2];
  for (int k = 1; k <= N; ++k) {
    const int q = k / 8;
    const int r = k % 8;
    store(k, q == 0 ? low[r] : (r == 0 ? high[q] : high[q] * low[r]));
  }
}

template <int Lo, int Hi>
inline PowerTable<Lo, Hi> Powers(double x) {
  PowerTable<Lo, Hi> table;
  table.value[-Lo] = 1.0;
  if constexpr (Hi > 0) {
    PositivePowers<Hi>(x, [&](int k, double v) { table.value[k - Lo] = v; });
  }
  if constexpr (Lo < 0) {
    // Negative exponents are powers of the reciprocal.
    PositivePowers<-Lo>(1.0 / x, [&](int k, double v) { table.value[-k - Lo] = v; });
  }
  return table;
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
