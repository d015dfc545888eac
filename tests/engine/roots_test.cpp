// The shared root finders on functions whose roots are known exactly.
#include "engine/roots.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vapomatic::detail {
namespace {

struct IncreasingCase {
  std::string name;
  std::function<RootSample(double)> sample;
  double low;
  double high;
  double start;
  double root;
};

// Smooth, flat, kinked and steep increasing functions: each root found to the
// tolerance, inside the bracket, whatever the start.
TEST(FindIncreasingRoot, FindsTheRootOfEveryIncreasingFunction) {
  const std::vector<IncreasingCase> cases = {
      {"cubic",
       [](double x) {
         return RootSample{x * x * x - 8.0, 3.0 * x * x};
       },
       0.0, 10.0, 9.0, 2.0},
      {"start outside the bracket",
       [](double x) {
         return RootSample{x * x * x - 8.0, 3.0 * x * x};
       },
       0.0, 10.0, 50.0, 2.0},
      {"exp",
       [](double x) {
         return RootSample{std::exp(x) - 2.0, std::exp(x)};
       },
       -5.0, 5.0, 4.9, std::log(2.0)},
      // A triple root: Newton closes in linearly, bisection keeps it bounded.
      {"flat",
       [](double x) {
         return RootSample{std::pow(x - 1.0, 3), 3.0 * std::pow(x - 1.0, 2)};
       },
       -3.0, 4.0, 3.0, 1.0},
      // A slope that lies (a kink): the bracket still holds the root.
      {"kinked",
       [](double x) {
         return RootSample{x < 1.0 ? x - 1.0 : 100.0 * (x - 1.0), 1e-3};
       },
       0.0, 3.0, 0.5, 1.0},
      {"arctan",
       [](double x) {
         return RootSample{std::atan(x - 0.3), 1.0 / (1.0 + (x - 0.3) * (x - 0.3))};
       },
       -100.0, 100.0, 80.0, 0.3},
  };
  for (const auto& c : cases) {
    const RootResult root = FindIncreasingRoot(c.sample, c.low, c.high, c.start, 1e-12);
    EXPECT_NEAR(root.x, c.root, 1e-9) << c.name;
    EXPECT_GE(root.x, c.low) << c.name;
    EXPECT_LE(root.x, c.high) << c.name;
    EXPECT_LT(root.evaluations, 200) << c.name;
  }
}

// The ends of a search, each by the rule that ends it.
TEST(FindIncreasingRoot, EndsByEachOfItsRules) {
  const auto line = [](double x) { return RootSample{x - 1.0, 1.0}; };
  // An exact slope: one step lands on the root.
  const RootResult exact = FindIncreasingRoot(line, 0.0, 4.0, 3.0, 1e-12);
  EXPECT_TRUE(exact.converged());
  EXPECT_EQ(exact.x, 1.0);
  EXPECT_EQ(FindIncreasingRoot(line, 0.0, 4.0, 3.0, 1e-12, -1.0).end, RootEnd::Converged);
  // An excess within its tolerance: the point that has it.
  const RootResult excess = FindIncreasingRoot(line, 0.0, 4.0, 1.0 + 1e-9, 1e-15, 1e-6);
  EXPECT_EQ(excess.end, RootEnd::Excess);
  EXPECT_EQ(excess.x, 1.0 + 1e-9);
  // No slope at all: bisection until the bracket is narrower than the tolerance.
  const auto noSlope = [](double x) { return RootSample{x - 0.3, 0.0}; };
  const RootResult narrow = FindIncreasingRoot(noSlope, 0.0, 4.0, 3.0, 1e-6);
  EXPECT_EQ(narrow.end, RootEnd::Narrow);
  EXPECT_NEAR(narrow.x, 0.3, 1e-6);
  EXPECT_FALSE(narrow.converged());
  // A tolerance below the doubles' spacing: the bracket closes to adjacent
  // doubles and the search stops there instead of running to its cap.
  const RootResult adjacent = FindIncreasingRoot(noSlope, 0.0, 4.0, 3.0, 0.0, -1.0);
  EXPECT_EQ(adjacent.end, RootEnd::Narrow);
  EXPECT_LE(adjacent.bracket.high, std::nextafter(adjacent.bracket.low, 10.0));
  EXPECT_LT(adjacent.evaluations, 80);
  // The cap.
  RootOptions capped;
  capped.cap = 5;
  EXPECT_EQ(FindIncreasingRoot(noSlope, RootBracket{0.0, 4.0}, 3.0, capped).end, RootEnd::Cap);
}

// A branch rule: on f(x) = x (2 - x), rising up to x = 1 and falling beyond,
// a point past the turn lies above the rising branch's root; a target above
// the top has no root on the branch, and the search says so instead of
// handing back a point on the falling part.
TEST(FindIncreasingRoot, FollowsABranchRule) {
  const auto hump = [](double target) {
    return [target](double x) { return RootSample{x * (2.0 - x) - target, 2.0 - 2.0 * x}; };
  };
  const auto pastTheTurn = [](const RootSample& at) { return at.excess >= 0.0 || at.slope <= 0.0; };
  RootOptions options;
  options.step.absolute = 1e-13;
  options.bracket.absolute = 1e-13;
  options.startMayBeAnEnd = true;
  options.stopWhereBranchTurns = true;
  const RootResult found =
      FindIncreasingRoot(hump(0.75), RootBracket{0.0, 2.0, true, false}, 0.0, options, pastTheTurn);
  EXPECT_EQ(found.end, RootEnd::Converged);
  EXPECT_NEAR(found.x, 0.5, 1e-12);
  const RootResult none =
      FindIncreasingRoot(hump(1.5), RootBracket{0.0, 2.0, true, false}, 0.0, options, pastTheTurn);
  EXPECT_FALSE(none.converged());
  EXPECT_TRUE(none.end == RootEnd::Turned || !none.signsKnown());
}

// A first sample given at an end is not evaluated again.
TEST(FindIncreasingRoot, TakesAGivenFirstSample) {
  int calls = 0;
  const auto square = [&calls](double x) {
    ++calls;
    return RootSample{x * x - 2.0, 2.0 * x};
  };
  RootOptions options;
  options.step.relative = 1e-14;
  const RootSample atEnd = square(2.0);
  calls = 0;
  const RootResult root =
      FindIncreasingRoot(square, RootBracket{0.0, 2.0}, 2.0, options, IncreasingSide{}, &atEnd);
  EXPECT_NEAR(root.sampled, std::sqrt(2.0), 1e-14);
  EXPECT_EQ(root.evaluations, calls);
}

TEST(Bisect, ClosesOnThePredicatesBoundary) {
  const std::vector<double> boundaries = {0.1, 0.5, 1.0 / 3.0, 0.999};
  for (const double boundary : boundaries) {
    const Bisected b = Bisect([boundary](double x) { return x >= boundary; }, 0.0, 1.0);
    EXPECT_LT(b.low, boundary);
    EXPECT_GE(b.high, boundary);
    EXPECT_LE(b.high, std::nextafter(b.low, 2.0)) << boundary;
  }
}

TEST(StepUlpsUntil, StepsToTheFirstDoubleThatHolds) {
  const double x = 1.0;
  const double target = std::nextafter(std::nextafter(x, 2.0), 2.0);
  EXPECT_EQ(StepUlpsUntil([target](double t) { return t >= target; }, x, 2.0), target);
  // At most the cap.
  EXPECT_EQ(StepUlpsUntil([](double) { return false; }, x, 2.0, 1), std::nextafter(x, 2.0));
}

// The box iteration on two equations with a known root: inside the box it
// converges; a root outside is held at the side it lies beyond, and the side
// is named.
TEST(BoxNewton, ConvergesInsideAndNamesTheSideOutside) {
  struct Case {
    double rootU;
    double rootV;
    BoxEdge edge;
  };
  const std::vector<Case> cases = {
      {2.0, 3.0, BoxEdge::None},  {0.5, 3.0, BoxEdge::LowU},   {9.0, 3.0, BoxEdge::HighU},
      {2.0, -4.0, BoxEdge::LowV}, {2.0, 12.0, BoxEdge::HighV},
  };
  for (const Case& c : cases) {
    // f1 = u^2 - rootU^2, f2 = (u - rootU) + (v - rootV)^3 + (v - rootV)
    const auto evaluate = [&c](double u, double v) {
      const double dv = v - c.rootV;
      return BoxSample{
          u * u - c.rootU * c.rootU, (u - c.rootU) + dv * dv * dv + dv, 2.0 * u, 0.0, 1.0,
          3.0 * dv * dv + 1.0};
    };
    const auto system = [](const BoxSample& at) { return at; };
    const BoxRoot<BoxSample> root =
        BoxNewton(evaluate, system, Box{1.0, 5.0, 0.0, 10.0}, 4.0, 7.0, BoxOptions{});
    EXPECT_EQ(root.pinned, c.edge) << c.rootU << " " << c.rootV;
    if (c.edge == BoxEdge::None) {
      EXPECT_TRUE(root.converged);
      EXPECT_NEAR(root.u, c.rootU, 1e-10);
      EXPECT_NEAR(root.v, c.rootV, 1e-9);
    } else {
      EXPECT_FALSE(root.converged);
    }
  }
}

}  // namespace
}  // namespace vapomatic::detail
