// The derivative sums of sums.hpp on four lanes at once.
//
// Each step here is its namesake of sums.hpp on lanes (MakeLaneBlocks for
// MakeBlocks, AddLaneTerm for AddTerm, ...): the
// same chains of products build the powers (y^(8q + r) as (y^8)^q * y^r),
// the same rows are left out, each term is coefficient * x^i * y^j formed
// left to right, and the terms are added in table order into one
// accumulator. So every lane of a sum is, bit for bit, the sum of sums.hpp
// at that lane's variables.
#pragma once

#include "engine/lanes.hpp"
#include "engine/sums.hpp"

#if VAPOMATIC_HAVE_LANES

#include <array>
#include <cstddef>
#include <utility>

namespace vapomatic::detail {

// x^k for every k in [Lo, Hi], on each lane.
template <int Lo, int Hi>
struct LanePowerTable {
  static_assert(Lo <= 0 && Hi >= 0);
  std::array<Lanes, Hi - Lo + 1> value;
  const Lanes& operator[](int k) const { return value[k - Lo]; }
};

template <int Q>
struct LanePowerBlocks {
  std::array<Lanes, 8> low;
  std::array<Lanes, Q + 1> high;
};

template <int Q>
VAPOMATIC_LANES_TARGET inline LanePowerBlocks<Q> MakeLaneBlocks(Lanes y) {
  LanePowerBlocks<Q> b{};
  b.low[0] = Splat(1.0);
  b.low[1] = y;
  b.low[2] = y * y;
  b.low[3] = b.low[2] * y;
  b.low[4] = b.low[2] * b.low[2];
  b.low[5] = b.low[4] * y;
  b.low[6] = b.low[4] * b.low[2];
  b.low[7] = b.low[4] * b.low[3];
  b.high[0] = Splat(1.0);
  if constexpr (Q >= 1) b.high[1] = b.low[4] * b.low[4];
  for (int q = 2; q <= Q; ++q) b.high[q] = b.high[q / 2] * b.high[q - q / 2];
  return b;
}

template <int K, int Q>
VAPOMATIC_LANES_TARGET inline Lanes LanePowerFromBlocks(const LanePowerBlocks<Q>& b) {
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

template <int K, int QUp, int QDown>
VAPOMATIC_LANES_TARGET inline Lanes LanePowerAt(const LanePowerBlocks<QUp>& up,
                                                const LanePowerBlocks<QDown>& down) {
  if constexpr (K == 0) {
    return Splat(1.0);
  } else if constexpr (K > 0) {
    return LanePowerFromBlocks<K>(up);
  } else {
    return LanePowerFromBlocks<-K>(down);
  }
}

template <int Lo, int Hi, std::size_t... K>
VAPOMATIC_LANES_TARGET inline LanePowerTable<Lo, Hi> MakeLanePowers(Lanes x,
                                                                    std::index_sequence<K...>) {
  constexpr int qUp = Hi / 8;
  constexpr int qDown = -Lo / 8;
  const auto up = MakeLaneBlocks<qUp>(x);
  LanePowerBlocks<qDown> down{};
  if constexpr (Lo < 0) down = MakeLaneBlocks<qDown>(Splat(1.0) / x);
  return {{LanePowerAt<static_cast<int>(K) + Lo>(up, down)...}};
}

template <int Lo, int Hi>
VAPOMATIC_LANES_TARGET inline LanePowerTable<Lo, Hi> LanePowers(Lanes x) {
  return MakeLanePowers<Lo, Hi>(x, std::make_index_sequence<Hi - Lo + 1>{});
}

template <const auto& Table, std::size_t K, Derivative D, typename PX, typename PY>
VAPOMATIC_LANES_TARGET inline void AddLaneTerm(Lanes& sum, const PX& x, const PY& y) {
  constexpr auto row = Table[K];
  constexpr long long factor =
      DerivativeFactor(row.I, D.dx, D.xSign) * DerivativeFactor(row.J, D.dy, 1);
  if constexpr (factor != 0) {
    constexpr double coefficient = row.n * static_cast<double>(factor);
    sum += Splat(coefficient) * x[row.I - D.dx] * y[row.J - D.dy];
  }
}

// Sums are taken several at a time, row by row: each row adds its term to
// every sum before the next row is taken. Each sum still adds its terms in
// table order into one accumulator, so it is DerivativeSum of sums.hpp bit
// for bit; only the sums' chains of additions are interleaved, which lets
// the CPU run them side by side (a single chain waits out the latency of
// every addition).
//
// The compiler would otherwise move each sum's additions back together into
// one run per sum; this empty statement claims to read and write a sum after
// each row and so keeps the rows in step. It emits no instruction.
VAPOMATIC_LANES_TARGET inline void KeepRowsInStep(Lanes& sum) { asm volatile("" : "+x"(sum)); }

template <const auto& Table, std::size_t K, Derivative... D, typename PX, typename PY,
          std::size_t... S>
VAPOMATIC_LANES_TARGET inline void AddLaneTermToEach(std::array<Lanes, sizeof...(D)>& sums,
                                                     const PX& x, const PY& y,
                                                     std::index_sequence<S...>) {
  (AddLaneTerm<Table, K, D>(sums[S], x, y), ...);
  (KeepRowsInStep(sums[S]), ...);
}

template <const auto& Table, std::size_t First, Derivative... D, typename PX, typename PY,
          std::size_t... K>
VAPOMATIC_LANES_TARGET inline void SumLaneRowsTogether(std::array<Lanes, sizeof...(D)>& sums,
                                                       const PX& x, const PY& y,
                                                       std::index_sequence<K...>) {
  (AddLaneTermToEach<Table, First + K, D...>(sums, x, y, std::make_index_sequence<sizeof...(D)>{}),
   ...);
}

// DerivativeSum of sums.hpp for each of the derivatives D..., rows First ...
// end of Table, each added to its start value.
template <const auto& Table, std::size_t First, Derivative... D, typename PX, typename PY>
VAPOMATIC_LANES_TARGET inline std::array<Lanes, sizeof...(D)> LaneDerivativeSums(
    const PX& x, const PY& y, std::array<Lanes, sizeof...(D)> starts) {
  constexpr std::size_t count = Table.size() - First;
  SumLaneRowsTogether<Table, First, D...>(starts, x, y, std::make_index_sequence<count>{});
  return starts;
}

template <const auto& TableA, Derivative DA, const auto& TableB, Derivative DB, std::size_t K,
          typename PX, typename PY>
VAPOMATIC_LANES_TARGET inline void AddRowOfEach(Lanes& a, Lanes& b, const PX& x, const PY& y) {
  if constexpr (K < TableA.size()) AddLaneTerm<TableA, K, DA>(a, x, y);
  if constexpr (K < TableB.size()) AddLaneTerm<TableB, K, DB>(b, x, y);
  KeepRowsInStep(a);
  KeepRowsInStep(b);
}

template <const auto& TableA, Derivative DA, const auto& TableB, Derivative DB, typename PX,
          typename PY, std::size_t... K>
VAPOMATIC_LANES_TARGET inline std::array<Lanes, 2> SumRowsOfTwo(const PX& x, const PY& y,
                                                                std::index_sequence<K...>) {
  Lanes a = Splat(0.0);
  Lanes b = Splat(0.0);
  (AddRowOfEach<TableA, DA, TableB, DB, K>(a, b, x, y), ...);
  return {a, b};
}

// DerivativeSum from 0 over each of two tables with the same powers, side by
// side in the same way; the sum of the shorter table is done sooner.
template <const auto& TableA, Derivative DA, const auto& TableB, Derivative DB, typename PX,
          typename PY>
VAPOMATIC_LANES_TARGET inline std::array<Lanes, 2> LaneDerivativeSumsOfTwo(const PX& x,
                                                                           const PY& y) {
  constexpr std::size_t rows = TableA.size() > TableB.size() ? TableA.size() : TableB.size();
  return SumRowsOfTwo<TableA, DA, TableB, DB>(x, y, std::make_index_sequence<rows>{});
}

}  // namespace vapomatic::detail

#endif  // VAPOMATIC_HAVE_LANES
