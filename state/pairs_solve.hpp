// The input-pair solvers: from (p, h), (p, s) or (h, s) to the region and
// the variables of the equation that has the state. The public functions of
// vapomatic/pairs.hpp make the full state from what these find.
#pragma once

#include "vapomatic/state.hpp"

namespace vapomatic::detail {

enum class PairRegion { One, Two, Three, Five, TwoPhase };

// Where a pair of inputs puts the state. Regions 1, 2 and 5 take (T, p);
// region 3 takes (T, rho), whose pressure equals p to the solvers'
// tolerance; a two-phase mixture has T on the saturation line at p and its
// quality.
struct PairPoint {
  PairRegion region;
  double temperature;  // K
  double pressure;     // bar
  double density;      // kg/m^3, region 3 only
  double quality;      // two-phase only
};

using PairOutcome = Result<PairPoint>;

// Bookkeeping for tests and benchmarks: how many times the solvers evaluated
// a region's equation, and whether region 3's two-variable Newton iteration
// handed over to the nested bracketed search.
struct SolveTrace {
  int evaluations = 0;
  bool fallback = false;
};

[[nodiscard]] PairOutcome SolvePH(double p, double h, SolveTrace* trace = nullptr) noexcept;
[[nodiscard]] PairOutcome SolvePS(double p, double s, SolveTrace* trace = nullptr) noexcept;
[[nodiscard]] PairOutcome SolveHS(double h, double s, SolveTrace* trace = nullptr) noexcept;

}  // namespace vapomatic::detail
