// The root finders that every solver of the project uses: one guarded
// one-dimensional Newton search for a root inside a bracket, one
// two-dimensional Newton iteration held inside a box, and one bisection of a
// predicate. Each is written once, with the rules that differ between the
// solvers (which side of the root a point lies on, when a step is small
// enough, what a box holds back) passed in, so that every solver keeps its
// own stopping rule and its own result to the last bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace vapomatic::detail {

[[nodiscard]] constexpr double Clamp(double x, double low, double high) noexcept {
  return std::min(std::max(x, low), high);
}

// --- One dimension -------------------------------------------------------

// The value of f(x) - target and the slope df/dx at one x.
struct RootSample {
  double excess;
  double slope;
};

// A tolerance in x: absolute plus a fraction of |x| at the point tested.
struct RootTolerance {
  double absolute = 0.0;
  double relative = 0.0;
  [[nodiscard]] double At(double x) const noexcept { return absolute + relative * std::fabs(x); }
};

// The ends of a bracket, and whether f - target is known to have its end's
// sign there (f(low) < target, f(high) >= target) rather than the end being
// a bound of the branch searched.
struct RootBracket {
  double low;
  double high;
  bool lowKnown = true;
  bool highKnown = true;
};

struct RootOptions {
  RootTolerance step;     // a Newton step within this ends the search
  RootTolerance bracket;  // so does a bracket within this (at the point tested)
  // |excess| within this ends the search at the point that has it; negative:
  // never.
  double excess = -1.0;
  // With exact slopes Newton converges quadratically: a step whose square is
  // negligible ends the search as well.
  bool exactSlope = false;
  // Hold the last Newton point inside the bracket (it may leave it by less
  // than the step tolerance).
  bool holdInBracket = false;
  // A Newton step from below that reaches an upper end of unknown sign says
  // that the branch turns before it reaches the target (a concave branch,
  // whose tangents meet the target before the branch does): stop there.
  bool stopWhereBranchTurns = false;
  // Test `start` first even where it is an end of the bracket (a branch
  // entered from the side where Newton's tangents do not overshoot).
  bool startMayBeAnEnd = false;
  int cap = 200;
};

enum class RootEnd {
  Converged,  // a Newton step within the tolerance, or the quadratic rule
  Excess,     // an excess within its tolerance
  Narrow,     // the bracket closed to its tolerance, or to adjacent doubles
  Turned,     // the rule of stopWhereBranchTurns
  Cap,        // the cap on evaluations
};

struct RootResult {
  double x;  // the answer: the Newton point, the point tested, or the bracket's middle
  RootEnd end;
  int evaluations;
  double sampled;       // the last point tested
  double newton;        // the Newton point from it (NaN where its slope was not positive)
  RootBracket bracket;  // the bracket as it closed
  [[nodiscard]] bool converged() const noexcept {
    return end == RootEnd::Converged || end == RootEnd::Excess;
  }
  [[nodiscard]] bool signsKnown() const noexcept { return bracket.lowKnown && bracket.highKnown; }
};

// Where a tested point lies against the root: at or above it when f has
// reached the target. A solver whose function is increasing only on a
// branch passes its own rule (a point past a turning point of the branch
// lies on the side that the branch's shape says).
struct IncreasingSide {
  [[nodiscard]] bool operator()(const RootSample& at) const noexcept { return at.excess >= 0.0; }
};

// A root of f, increasing on the bracket, by Newton steps while they stay
// strictly inside the bracket and shrink to half the step before last,
// bisection otherwise. The bracket only ever narrows, so the search cannot
// leave it whatever f does. `sample(x)` gives RootSample at x; `above(at)`
// tells on which side of the root the tested point lies. The first point
// tested is `start` if it lies strictly inside the bracket, else the middle;
// `first`, where given, is the sample at `start` (a point already evaluated,
// which may be an end).
template <typename Sample, typename Above = IncreasingSide>
RootResult FindIncreasingRoot(Sample sample, RootBracket bracket, double start,
                              const RootOptions& options, Above above = {},
                              const RootSample* first = nullptr) {
  const bool startInside = options.startMayBeAnEnd ? start >= bracket.low && start <= bracket.high
                                                   : start > bracket.low && start < bracket.high;
  double x = first != nullptr || startInside ? start : 0.5 * (bracket.low + bracket.high);
  double lastStep = bracket.high - bracket.low;
  double stepBeforeLast = lastStep;
  double lastNewton = 0.0;  // the last step taken, if it was Newton's; else 0
  double lastSlope = 0.0;   // the slope it was taken with
  int evaluations = 0;
  const auto result = [&](double answer, RootEnd end, double newton) {
    return RootResult{answer, end, evaluations, x, newton, bracket};
  };
  for (int round = 1; round <= options.cap; ++round) {
    RootSample at{};
    if (round == 1 && first != nullptr) {
      at = *first;
    } else {
      at = sample(x);
      ++evaluations;
    }
    if (std::fabs(at.excess) <= options.excess) return result(x, RootEnd::Excess, x);
    if (above(at)) {
      bracket.high = x;
      bracket.highKnown = at.excess >= 0.0;
    } else {
      bracket.low = x;
      bracket.lowKnown = at.excess < 0.0;
    }
    const double newton = x - at.excess / at.slope;
    const bool rising = at.slope > 0.0 && std::isfinite(newton);
    const double step = newton - x;
    // Converging quadratically, the error left after this step is about
    // c step^2, with c = f'' / 2 f': below 1e-14 of x, the step is the last
    // one needed. c is measured twice over the last step, from the ratio of
    // the two steps (|step| / lastNewton^2) and from the change of the slope
    // across it (|slope - lastSlope| / 2 slope |lastNewton|), and the larger
    // taken: after a long first step the ratio of the steps can be far
    // smaller than c (a lucky start), and the search would stop short of the
    // tolerance that the answer is checked against.
    const bool quadraticallyDone =
        options.exactSlope && lastNewton != 0.0 &&
        std::fabs(step) * step * step <= 1e-14 * std::fabs(x) * lastNewton * lastNewton &&
        std::fabs(at.slope - lastSlope) * step * step <=
            2e-14 * std::fabs(x) * std::fabs(at.slope) * std::fabs(lastNewton);
    if (rising && (std::fabs(step) <= options.step.At(x) || quadraticallyDone)) {
      const double answer =
          options.holdInBracket ? Clamp(newton, bracket.low, bracket.high) : newton;
      return result(answer, RootEnd::Converged, newton);
    }
    const double newtonPoint = rising ? newton : std::numeric_limits<double>::quiet_NaN();
    if (options.stopWhereBranchTurns && at.slope > 0.0 && at.excess < 0.0 &&
        newton >= bracket.high && !bracket.highKnown) {
      return result(x, RootEnd::Turned, newtonPoint);
    }
    const double middle = 0.5 * (bracket.low + bracket.high);
    if (!(bracket.high - bracket.low > options.bracket.At(x))) {
      return result(middle, RootEnd::Narrow, newtonPoint);
    }
    // A step that leaves the bracket, or one that does not shrink to half
    // the step before last, is replaced by bisection.
    const bool useful = rising && newton > bracket.low && newton < bracket.high &&
                        std::fabs(step) <= 0.5 * std::fabs(stepBeforeLast);
    const double next = useful ? newton : middle;
    // A bracket of adjacent doubles has no point inside it.
    if (!(next > bracket.low && next < bracket.high)) {
      return result(middle, RootEnd::Narrow, newtonPoint);
    }
    lastNewton = useful ? step : 0.0;
    lastSlope = at.slope;
    stepBeforeLast = lastStep;
    lastStep = next - x;
    x = next;
  }
  return result(x, RootEnd::Cap, std::numeric_limits<double>::quiet_NaN());
}

// The usual case: f increasing on [low, high] with f(low) <= target <=
// f(high) (the ends need not be evaluated), exact slopes, a Newton step
// below `tolerance` (absolute, in x) ending the search and taken, held in
// the bracket. A bracket narrower than the tolerance ends it too, at its
// middle: the root is pinned to that width. So does an excess within
// `excessTolerance`, at the x that has it.
template <typename Sample>
RootResult FindIncreasingRoot(Sample sample, double low, double high, double start,
                              double tolerance, double excessTolerance = 0.0,
                              bool exactSlope = true, int cap = 200) {
  RootOptions options;
  options.step.absolute = tolerance;
  options.bracket.absolute = tolerance;
  options.excess = excessTolerance;
  options.exactSlope = exactSlope;
  options.holdInBracket = true;
  options.cap = cap;
  return FindIncreasingRoot(sample, RootBracket{low, high}, start, options);
}

// --- Bisection -------------------------------------------------------------

// The boundary of a predicate on [low, high] that holds at `high` and fails
// at `low` (it is monotonic: it fails below some point and holds from it
// up): bisection down to adjacent doubles or `steps` halvings. Returns the
// final bracket: the predicate fails at `low`, holds at `high`.
struct Bisected {
  double low;
  double high;
};

template <typename Holds>
Bisected Bisect(Holds holds, double low, double high, int steps = 64) {
  for (int step = 0; step < steps; ++step) {
    const double middle = 0.5 * (low + high);
    if (middle == low || middle == high) break;
    (holds(middle) ? high : low) = middle;
  }
  return {low, high};
}

// Steps x by ulps towards `toward` until `holds(x)`, at most `cap` ulps: a
// boundary that carries the rounding of its equation, met from the side
// where a test must agree.
template <typename Holds>
double StepUlpsUntil(Holds holds, double x, double toward, int cap = 64) {
  for (int ulp = 0; ulp < cap && !holds(x); ++ulp) x = std::nextafter(x, toward);
  return x;
}

// --- Two dimensions ---------------------------------------------------------

// The residuals of two equations in (u, v) and their Jacobian: f1 and f2,
// df1/du = a, df1/dv = b, df2/du = c, df2/dv = d.
struct BoxSample {
  double f1;
  double f2;
  double a;
  double b;
  double c;
  double d;
};

// Which side of the box held the Newton steps back.
enum class BoxEdge { None, LowU, HighU, LowV, HighV };

// A box in (u, v); the u sides may depend on v (a curved side), through
// `lowUAt(v)` and `highUAt(v)` of the rule below, which narrow the box's own.
struct Box {
  double lowU;
  double highU;
  double lowV;
  double highV;
};

enum class BoxPinning {
  SameEdge,  // steps in a row held back at one and the same side
  AnyU,      // steps in a row held back in u, at either side (v unchecked)
};

struct BoxOptions {
  int cap = 40;
  double relativeU = 1e-11;  // a step with |du| <= relativeU |u|
  double relativeV = 1e-11;  // and |dv| <= relativeV (|v| or 1) is the last
  bool vRelative = true;     // the scale of v's step: |v| (else 1)
  double vStepLimit = std::numeric_limits<double>::infinity();  // on |dv|
  BoxPinning pinning = BoxPinning::SameEdge;
  int pinnedSteps = 3;  // that many steps held back in a row end the search
  // A point whose residual (the rule's measure) is within this is a root as
  // it stands; negative: never.
  double roundingResidual = -1.0;
  // Two steps in a row that do not halve a best residual already within
  // this: the best point is as close as doubles come. Negative: never.
  double stagnantResidual = -1.0;
};

template <typename Sample>
struct BoxRoot {
  double u;
  double v;
  BoxEdge pinned;  // the side that held the steps back, when that ended the search
  bool converged;
  Sample last;  // the caller's sample at the last point evaluated
};

// The rule of a box search without curved sides or residual measure.
struct PlainBox {
  [[nodiscard]] static double LowUAt(double /*v*/, double lowU) noexcept { return lowU; }
  [[nodiscard]] static double HighUAt(double /*v*/, double highU) noexcept { return highU; }
  template <typename Sample>
  [[nodiscard]] static double Residual(const Sample& /*at*/) noexcept {
    return std::numeric_limits<double>::infinity();
  }
};

// Newton steps on (f1, f2) = 0 by Cramer's rule, each point held inside the
// box. `evaluate(u, v)` returns the caller's sample; `system(sample)` turns it
// into BoxSample. A step within the options' tolerance ends the search at the
// point it leads to (held in the box); so do the residual rules. Steps held
// back at the box's sides `pinnedSteps` times in a row end it unconverged,
// naming the side.
template <typename Evaluate, typename System, typename Rule = PlainBox>
auto BoxNewton(Evaluate evaluate, System system, Box box, double u, double v,
               const BoxOptions& options, Rule rule = {}) -> BoxRoot<decltype(evaluate(u, v))> {
  using Sample = decltype(evaluate(u, v));
  int pinnedSteps = 0;
  BoxEdge edge = BoxEdge::None;
  double bestResidual = std::numeric_limits<double>::infinity();
  double bestU = u;
  double bestV = v;
  int stagnant = 0;
  Sample at{};
  for (int step = 0; step < options.cap; ++step) {
    if (options.pinning == BoxPinning::AnyU && pinnedSteps >= options.pinnedSteps) break;
    at = evaluate(u, v);
    const BoxSample j = system(at);
    const double det = j.a * j.d - j.b * j.c;
    const double du = (j.b * j.f2 - j.f1 * j.d) / det;
    const double dv = (j.c * j.f1 - j.a * j.f2) / det;
    if (!(std::isfinite(du) && std::isfinite(dv))) break;
    if (options.roundingResidual >= 0.0 || options.stagnantResidual >= 0.0) {
      const double residual = rule.Residual(at);
      if (residual <= options.roundingResidual) return {u, v, BoxEdge::None, true, at};
      stagnant = residual >= 0.5 * bestResidual ? stagnant + 1 : 0;
      if (bestResidual <= options.stagnantResidual && stagnant >= 2) {
        return {bestU, bestV, BoxEdge::None, true, at};
      }
      if (residual < bestResidual) {
        bestResidual = residual;
        bestU = u;
        bestV = v;
      }
    }
    const bool small = std::fabs(du) <= options.relativeU * u &&
                       std::fabs(dv) <= options.relativeV * (options.vRelative ? v : 1.0);
    const double nextU = u + du;
    const double nextV = v + Clamp(dv, -options.vStepLimit, options.vStepLimit);
    v = Clamp(nextV, box.lowV, box.highV);
    const double lowU = rule.LowUAt(v, box.lowU);
    const double highU = rule.HighUAt(v, box.highU);
    u = Clamp(nextU, lowU, highU);
    if (options.pinning == BoxPinning::AnyU) {
      pinnedSteps = u == nextU ? 0 : pinnedSteps + 1;
      if (small) return {u, v, BoxEdge::None, true, at};
      continue;
    }
    if (small) return {u, v, BoxEdge::None, true, at};
    BoxEdge held = BoxEdge::None;
    if (nextU < lowU) held = BoxEdge::LowU;
    if (nextU > highU) held = BoxEdge::HighU;
    if (nextV < box.lowV) held = BoxEdge::LowV;
    if (nextV > box.highV) held = BoxEdge::HighV;
    pinnedSteps = held != BoxEdge::None && held == edge ? pinnedSteps + 1 : 1;
    edge = held;
    if (held != BoxEdge::None && pinnedSteps >= options.pinnedSteps) {
      return {u, v, held, false, at};
    }
  }
  return {u, v, BoxEdge::None, false, at};
}

}  // namespace vapomatic::detail
