// h or s with its slope along an isobar in regions 1 and 2, for the Newton
// steps of the (p, h) and (p, s) solvers from their starting tables.
//
// Each step waits for its value before the next can begin, and the state
// made at the root waits for the last: the steps are a chain, and their
// cost is their latency. The property functions add the terms of a sum in
// table order into one accumulator, so that a sum is the same double
// however it is called; that makes each sum a chain of 34 (region 1) or 43
// (region 2's real-gas part) additions. Here the terms go into four
// accumulators in turn, each a quarter as long, added at the end, and the
// three sums of s share each row's term (AllSums): the same terms, rounded
// a little otherwise and summed in another order. h and s differ from the
// property functions' by a few ulps of the largest term, some hundred
// times below the tolerance that a step's answer is held to (the tests hold
// them to 1e-14 of the value), and the answer is the state at the step's
// temperature, made and checked by the state functions as every other.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/sums.hpp"

namespace vapomatic::detail::isobar_sums {

inline constexpr std::size_t kChains = 4;

// Rows Chain, Chain + 4, Chain + 8, ... of Table, in order.
template <const auto& Table, Derivative D, std::size_t Chain, typename PX, typename PY,
          std::size_t... K>
VAPOMATIC_SUM_INLINE double ChainSum(const PX& x, const PY& y, std::index_sequence<K...>) {
  double sum = 0.0;
  (AddTerm<Table, Chain + kChains * K, D>(sum, x, y), ...);
  return sum;
}

template <const auto& Table, std::size_t Chain>
inline constexpr std::size_t kChainRows = (Table.size() + kChains - 1 - Chain) / kChains;

template <const auto& Table, Derivative D, typename PX, typename PY>
VAPOMATIC_SUM_INLINE double SplitSum(const PX& x, const PY& y) {
  const double a = ChainSum<Table, D, 0>(x, y, std::make_index_sequence<kChainRows<Table, 0>>{});
  const double b = ChainSum<Table, D, 1>(x, y, std::make_index_sequence<kChainRows<Table, 1>>{});
  const double c = ChainSum<Table, D, 2>(x, y, std::make_index_sequence<kChainRows<Table, 2>>{});
  const double d = ChainSum<Table, D, 3>(x, y, std::make_index_sequence<kChainRows<Table, 3>>{});
  return (a + b) + (c + d);
}

// gamma (for s only), gamma_tau and gamma_tautau.
struct TemperatureSums {
  double gamma;
  double gammaTau;
  double gammaTauTau;
};

// All three from each row's term n x^I y^J, taken once: the terms of the
// derivatives by y are J and J (J - 1) times it, divided by y and y^2 at the
// end (y stays well away from 0 on the isobars searched: tau - 1.222 above
// 1 in region 1, tau - 0.5 above 0.003 in region 2). Seven operations a
// row where the three sums of their own take nine.
template <const auto& Table, std::size_t Row, typename PX, typename PY>
VAPOMATIC_SUM_INLINE void AddRowToAll(double& g, double& gTau, double& gTauTau, const PX& x,
                                      const PY& y) {
  constexpr auto row = Table[Row];
  const double term = row.n * x[row.I] * y[row.J];
  g += term;
  if constexpr (row.J != 0) gTau += static_cast<double>(row.J) * term;
  if constexpr (row.J != 0 && row.J != 1) {
    gTauTau += static_cast<double>(row.J * (row.J - 1)) * term;
  }
}

template <const auto& Table, std::size_t Chain, typename PX, typename PY, std::size_t... K>
VAPOMATIC_SUM_INLINE TemperatureSums ChainOfAll(const PX& x, const PY& y,
                                                std::index_sequence<K...>) {
  TemperatureSums sums{0.0, 0.0, 0.0};
  (AddRowToAll<Table, Chain + kChains * K>(sums.gamma, sums.gammaTau, sums.gammaTauTau, x, y), ...);
  return sums;
}

template <const auto& Table, typename PX, typename PY>
VAPOMATIC_SUM_INLINE TemperatureSums AllSums(const PX& x, const PY& y, double inverseY) {
  const TemperatureSums a =
      ChainOfAll<Table, 0>(x, y, std::make_index_sequence<kChainRows<Table, 0>>{});
  const TemperatureSums b =
      ChainOfAll<Table, 1>(x, y, std::make_index_sequence<kChainRows<Table, 1>>{});
  const TemperatureSums c =
      ChainOfAll<Table, 2>(x, y, std::make_index_sequence<kChainRows<Table, 2>>{});
  const TemperatureSums d =
      ChainOfAll<Table, 3>(x, y, std::make_index_sequence<kChainRows<Table, 3>>{});
  return {
      (a.gamma + b.gamma) + (c.gamma + d.gamma),
      ((a.gammaTau + b.gammaTau) + (c.gammaTau + d.gammaTau)) * inverseY,
      ((a.gammaTauTau + b.gammaTauTau) + (c.gammaTauTau + d.gammaTauTau)) * (inverseY * inverseY)};
}

template <bool WithGamma>
VAPOMATIC_SUM_INLINE TemperatureSums Region1(double tau, double pi) {
  const auto a = Powers<0, 32>(Region1PiDistance(pi));
  const double y = tau - 1.222;
  const auto b = Powers<-43, 17>(y);
  if constexpr (WithGamma) {
    return AllSums<kRegion1Coefficients>(a, b, 1.0 / y);
  } else {
    return {0.0, SplitSum<kRegion1Coefficients, kRegion1Tau>(a, b),
            SplitSum<kRegion1Coefficients, kRegion1TauTau>(a, b)};
  }
}

// The ideal-gas part (nine terms, whose chain is short) as the property
// functions take it; logPi enters gamma alone.
template <bool WithGamma>
VAPOMATIC_SUM_INLINE TemperatureSums Region2(double tau, double pi, double logPi) {
  const auto p = Powers<0, 24>(pi);
  const double y = tau - 0.5;
  const auto c = Powers<0, 58>(y);
  if constexpr (WithGamma) {
    const auto [ideal, idealTau, idealTauTau] =
        Region2IdealSums<kRegion2Value, kRegion2Tau, kRegion2TauTau>(tau, {logPi, 0.0, 0.0});
    const TemperatureSums r = AllSums<kRegion2ResidualCoefficients>(p, c, 1.0 / y);
    return {ideal + r.gamma, idealTau + r.gammaTau, idealTauTau + r.gammaTauTau};
  } else {
    const auto [idealTau, idealTauTau] =
        Region2IdealSums<kRegion2Tau, kRegion2TauTau>(tau, {0.0, 0.0});
    return {0.0, idealTau + SplitSum<kRegion2ResidualCoefficients, kRegion2Tau>(p, c),
            idealTauTau + SplitSum<kRegion2ResidualCoefficients, kRegion2TauTau>(p, c)};
  }
}

}  // namespace vapomatic::detail::isobar_sums
