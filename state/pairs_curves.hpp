// The pieces of an isotherm or an isobar on which the pairs of a given
// temperature or pressure look for their state: one region's equation over
// a range of its variable, with the property sought and its slope at each
// point. On a piece the property is monotonic, or has one turning point
// inside (h of hot liquid on an isotherm, s of liquid below 277 K, the
// density of liquid below 277 K on an isobar); at most two states share a
// value there.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/roots.hpp"

namespace vapomatic::detail {

// A property and its slope by the piece's variable at one point.
struct CurveSample {
  double y;
  double slope;
};

// The ends of a piece, with their samples.
struct CurvePiece {
  double a, b;  // the variable, a < b
  CurveSample atA, atB;
};

// The point where the slope changes sign on a piece whose end slopes have
// opposite signs, to about 1e-9 of the piece's width. The slope of the
// slope is the secant of the last two samples, so that the search needs no
// second derivatives; the toolkit's bracket keeps it safe.
template <typename At>
double TurningPoint(At at, const CurvePiece& piece) {
  const double direction = piece.atA.slope < 0.0 ? 1.0 : -1.0;  // slope * direction rises
  double lastX = piece.a;
  double lastSlope = direction * piece.atA.slope;
  const auto sample = [&](double x) {
    const double slope = direction * at(x).slope;
    const double secant = (slope - lastSlope) / (x - lastX);
    lastX = x;
    lastSlope = slope;
    return RootSample{slope, secant};
  };
  const double width = piece.b - piece.a;
  return FindIncreasingRoot(sample, piece.a, piece.b, 0.5 * (piece.a + piece.b), 1e-9 * width, 0.0,
                            false)
      .x;
}

// How y runs between a piece's ends, for the first point of a search: about
// linearly in the variable, or in its exponential (a density or an
// enthalpy against ln p). The tangent rules start from the tangent at the
// end whose value lies nearer the target (one Newton step that costs no
// evaluation), in the variable or in its exponential, searching in that
// variable; where the tangent leaves the piece, from the middle.
// (The tangent's step is not taken for the search's last one in its
// quadratic rule: across a long step the slopes' change says little of the
// curvature at the root.)
enum class Runs { Linearly, LinearlyInExp, Tangent, TangentInExp };

// The variable on [low, high] where y equals the target, y monotonic there
// with yLow and yHigh at the ends and the target between them. The search
// ends where y meets the target to `excess`, or on the quadratic rule.
template <typename At>
double RootOnPiece(At at, double low, double high, double yLow, double yHigh, double target,
                   double excess, Runs runs = Runs::Linearly) {
  const double direction = yHigh >= yLow ? 1.0 : -1.0;
  const double fraction = yHigh != yLow ? (target - yLow) / (yHigh - yLow) : 0.5;
  const double start = runs == Runs::LinearlyInExp
                           ? std::log(std::exp(low) + fraction * (std::exp(high) - std::exp(low)))
                           : low + fraction * (high - low);
  const auto sample = [&](double x) {
    const CurveSample s = at(x);
    return RootSample{direction * (s.y - target), direction * s.slope};
  };
  return FindIncreasingRoot(sample, low, high, start, 0.0, excess).x;
}

// The same from the tangent at the piece's end nearer the target (Runs::
// Tangent, Runs::TangentInExp). In the exponential e = exp(x) the slope is
// dy/de = (dy/dx) / e, and the root comes back as ln e.
template <typename At>
double RootFromEnd(At at, const CurvePiece& piece, double target, double excess, bool inExp) {
  const bool fromA = std::fabs(piece.atA.y - target) < std::fabs(piece.atB.y - target);
  const CurveSample& end = fromA ? piece.atA : piece.atB;
  const double direction = piece.atB.y >= piece.atA.y ? 1.0 : -1.0;
  const double x = fromA ? piece.a : piece.b;
  if (!inExp) {
    const auto sample = [&](double v) {
      const CurveSample q = at(v);
      return RootSample{direction * (q.y - target), direction * q.slope};
    };
    return FindIncreasingRoot(sample, piece.a, piece.b, x + (target - end.y) / end.slope, 0.0,
                              excess)
        .x;
  }
  // In the exponential e = exp(x): dy/de = slope / e, so e' = e (1 + dy / slope).
  const double low = std::exp(piece.a);
  const double high = std::exp(piece.b);
  const auto sample = [&](double e) {
    const CurveSample q = at(std::log(e));
    return RootSample{direction * (q.y - target), direction * q.slope / e};
  };
  const double e = fromA ? low : high;
  return std::log(
      FindIncreasingRoot(sample, low, high, e * (1.0 + (target - end.y) / end.slope), 0.0, excess)
          .x);
}

// Where on a piece y takes the target: none, one or two points (two on
// either side of a turning point). The piece's lowest and highest values
// come back too, for the message of a value that no piece has.
struct PieceRoots {
  int count = 0;
  std::array<double, 2> x{};
  double lowest = 0.0, highest = 0.0;
  double lowestAt = 0.0, highestAt = 0.0;  // the variable there
};

template <typename At>
PieceRoots RootsOnPiece(At at, const CurvePiece& piece, double target, double excess,
                        Runs runs = Runs::Linearly) {
  PieceRoots roots;
  const bool aLower = piece.atA.y <= piece.atB.y;
  roots.lowest = aLower ? piece.atA.y : piece.atB.y;
  roots.highest = aLower ? piece.atB.y : piece.atA.y;
  roots.lowestAt = aLower ? piece.a : piece.b;
  roots.highestAt = aLower ? piece.b : piece.a;
  if (target >= roots.lowest && target <= roots.highest) {
    roots.count = 1;
    const bool tangent = runs == Runs::Tangent || runs == Runs::TangentInExp;
    roots.x[0] =
        tangent ? RootFromEnd(at, piece, target, excess, runs == Runs::TangentInExp)
                : RootOnPiece(at, piece.a, piece.b, piece.atA.y, piece.atB.y, target, excess, runs);
    return roots;
  }
  // Past both ends on the side of a turning point: two roots or none.
  const bool minimum = piece.atA.slope < 0.0 && piece.atB.slope > 0.0;
  const bool maximum = piece.atA.slope > 0.0 && piece.atB.slope < 0.0;
  if (!(minimum && target < roots.lowest) && !(maximum && target > roots.highest)) return roots;
  const double turn = TurningPoint(at, piece);
  const double yTurn = at(turn).y;
  if (minimum) {
    roots.lowest = yTurn;
    roots.lowestAt = turn;
  } else {
    roots.highest = yTurn;
    roots.highestAt = turn;
  }
  if (minimum ? !(target >= yTurn) : !(target <= yTurn)) return roots;
  roots.count = 2;
  // Either side of the turning point the tangent at its ends is flat: the
  // line between the ends starts the searches.
  const Runs line = runs == Runs::Tangent
                        ? Runs::Linearly
                        : (runs == Runs::TangentInExp ? Runs::LinearlyInExp : runs);
  roots.x[0] = RootOnPiece(at, piece.a, turn, piece.atA.y, yTurn, target, excess, line);
  roots.x[1] = RootOnPiece(at, turn, piece.b, yTurn, piece.atB.y, target, excess, line);
  return roots;
}

}  // namespace vapomatic::detail
