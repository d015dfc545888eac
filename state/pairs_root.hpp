// A root of an increasing function inside a bracket: Newton steps while they
// stay inside and shrink, bisection otherwise. The bracket only ever
// narrows, so the result cannot leave it, whatever the function does.
#pragma once

#include <cmath>

namespace vapomatic::detail {

// The value of f(x) - target and the slope df/dx at one x.
struct RootSample {
  double excess;
  double slope;
};

struct RootResult {
  double x;
  int evaluations;
  bool converged;  // the last Newton step was below the tolerance
};

// f must be increasing on [low, high] with f(low) <= target <= f(high); the
// ends need not be evaluated. A Newton step below `tolerance` (absolute, in
// x) ends the search and is taken. A bracket narrower than the tolerance
// ends it too: the root is pinned to that width. So does an excess within
// `excessTolerance`, at the x that has it. With `exactSlope` the slopes are
// the function's own, so that Newton converges quadratically, and a step
// whose square is negligible ends the search as well. `sample(x)` returns
// RootSample for x.
template <typename Sample>
RootResult FindIncreasingRoot(Sample sample, double low, double high, double start,
                              double tolerance, double excessTolerance = 0.0,
                              bool exactSlope = true, int cap = 200) {
  double x = (start > low && start < high) ? start : 0.5 * (low + high);
  double lastStep = high - low;
  double stepBeforeLast = lastStep;
  double lastNewton = 0.0;  // the last step taken, if it was Newton's; else 0
  for (int evaluation = 1; evaluation <= cap; ++evaluation) {
    const RootSample at = sample(x);
    if (std::fabs(at.excess) <= excessTolerance) return {x, evaluation, true};
    if (at.excess < 0.0) {
      low = x;
    } else {
      high = x;
    }
    const double newton = x - at.excess / at.slope;
    const bool rising = at.slope > 0.0 && std::isfinite(newton);
    const double step = newton - x;
    // Converging quadratically, the error left after this step is about
    // c step^2, with c = |step| / lastNewton^2 measured from the two steps:
    // below 1e-14 of x, the step is the last one needed.
    const bool quadraticallyDone =
        exactSlope && lastNewton != 0.0 &&
        std::fabs(step) * step * step <= 1e-14 * std::fabs(x) * lastNewton * lastNewton;
    if (rising && (std::fabs(step) <= tolerance || quadraticallyDone)) {
      return {std::fmin(std::fmax(newton, low), high), evaluation, true};
    }
    if (!(high - low > tolerance)) return {0.5 * (low + high), evaluation, false};
    // A step that leaves the bracket, or one that does not shrink to half
    // the step before last, is replaced by bisection.
    const bool useful = rising && newton > low && newton < high &&
                        std::fabs(newton - x) <= 0.5 * std::fabs(stepBeforeLast);
    const double next = useful ? newton : 0.5 * (low + high);
    lastNewton = useful ? step : 0.0;
    stepBeforeLast = lastStep;
    lastStep = next - x;
    x = next;
  }
  return {x, cap, false};
}

}  // namespace vapomatic::detail
