// The input-pair solvers: from (p, h), (p, s) or (h, s) to the region and
// the variables of the equation that has the state. The public functions of
// vapomatic/pairs.hpp make the full state from what these find.
#pragma once

#include <algorithm>
#include <cmath>

#include "vapomatic/state.hpp"

namespace vapomatic::detail {

// The regions of the pair solvers, the one numbering that they share (the
// IF97 number comes from RegionNumber). The mixture comes last: the (h, s)
// solver numbers its places beyond the regions after it.
enum class PairRegion { One, Two, Three, Five, TwoPhase };
inline constexpr int kPairRegionCount = 5;

// The IF97 number of the region, 4 for a mixture, as WaterState::region holds it.
[[nodiscard]] constexpr int RegionNumber(PairRegion region) noexcept {
  switch (region) {
    case PairRegion::One:
      return 1;
    case PairRegion::Two:
      return 2;
    case PairRegion::Three:
      return 3;
    case PairRegion::Five:
      return 5;
    case PairRegion::TwoPhase:
      break;
  }
  return 4;
}

// Whether a mixture's tie line is that at its temperature or at its pressure.
enum class TieLineAt { Pressure, Temperature };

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
  TieLineAt tieLine = TieLineAt::Pressure;
};

using PairOutcome = Result<PairPoint>;

// Why an isobar has no state with the value sought: the value lies below
// the isobar's lowest or above its highest, in the gap that two regions'
// equations leave between them at a boundary.
enum class IsobarMiss { None, BelowLowest, AboveHighest, Gap, Failed };

// Bookkeeping for tests, benchmarks and the (h, s) solver: how many times the
// solvers evaluated a region's equation, whether a solver handed over to its
// slower bracketed search, and why an isobar had no state.
struct SolveTrace {
  int evaluations = 0;
  bool fallback = false;
  IsobarMiss miss = IsobarMiss::None;
  PairRegion gapLower = PairRegion::One;  // the regions on either side of a gap
  PairRegion gapUpper = PairRegion::One;
};

// The bookkeeping as the solvers keep it: nothing where no trace is given.
struct Counter {
  SolveTrace* trace;
  void Add(int evaluations = 1) const {
    if (trace != nullptr) trace->evaluations += evaluations;
  }
  void Fallback() const {
    if (trace != nullptr) trace->fallback = true;
  }
  void Miss(IsobarMiss miss, PairRegion lower = PairRegion::One,
            PairRegion upper = PairRegion::One) const {
    if (trace == nullptr) return;
    trace->miss = miss;
    trace->gapLower = lower;
    trace->gapUpper = upper;
  }
};

// The tolerance of every answer against its inputs: 1e-12 relative, and
// absolute below the scales, 1e-9 kJ/kg and 1e-12 kJ/(kg K) near 0. The
// solvers' Newton steps end well inside it (kRelativeStep), and the
// functions of vapomatic/pairs.hpp hold each state against it once more.
inline constexpr double kAnswerTolerance = 1e-12;
inline constexpr double kEnthalpyScale = 1000.0;  // kJ/kg
inline constexpr double kEntropyScale = 1.0;      // kJ/(kg K)

// Newton steps in T, p and rho end below this fraction of the variable: the
// next step would change it by about the square of that.
inline constexpr double kRelativeStep = 1e-11;

[[nodiscard]] inline bool MeetsAnswer(double value, double target, double scale) noexcept {
  return std::isfinite(target) &&
         std::fabs(value - target) <= kAnswerTolerance * std::max(std::fabs(target), scale);
}
[[nodiscard]] inline bool MeetsEnthalpy(double value, double h) noexcept {
  return MeetsAnswer(value, h, kEnthalpyScale);
}
[[nodiscard]] inline bool MeetsEntropy(double value, double s) noexcept {
  return MeetsAnswer(value, s, kEntropyScale);
}

// The full state of region 3 at (T, rho) with the pressure p that the pair
// of inputs gave (which the density meets to the solvers' tolerance).
[[nodiscard]] WaterState Region3StateAt(double T, double p, double rho) noexcept;

[[nodiscard]] PairOutcome SolvePH(double p, double h, SolveTrace* trace = nullptr) noexcept;
[[nodiscard]] PairOutcome SolvePS(double p, double s, SolveTrace* trace = nullptr) noexcept;
[[nodiscard]] PairOutcome SolveHS(double h, double s, SolveTrace* trace = nullptr) noexcept;

}  // namespace vapomatic::detail
