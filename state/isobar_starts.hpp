// The layout of the starting tables of the (p, h) and (p, s) solvers, and
// the interpolation that reads them. The tables themselves
// (isobar_starts.inc) are made from the forward equations by
// state/generate/make_isobar_starts.cpp, which reads them back through these
// same functions when it measures their error bounds: the solver and the
// generator interpolate with the same doubles, rounded the same way.
//
// The pressures from 2^-10 to 2^10 bar fall into cells, eight to an octave,
// equally wide within an octave: the exponent and the three leading
// mantissa bits of p name the cell, the bits below them the place t in it.
// At each cell's ends (the nodes) the tables hold, for h and for s:
//   - the values that the regions' equations take at the ends of their
//     parts of the isobar (273.15 K, the saturation line, 623.15 K, the B23
//     line, 1073.15 K, 2273.15 K) with their slopes by ln p, which cubics in
//     t join across the cell, and per cell a bound on those cubics' error;
//   - per part, T (and in region 3 the specific volume) at sixteen equally
//     spaced fractions u of the way from the part's lower end value to its
//     upper one, with their slopes by u, joined by cubics in u; across the
//     cell by cubics in t from T's slopes by ln p in regions 1, 2 and 5, by
//     a straight line in region 3.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vapomatic::detail::isobar_starts {

inline constexpr int kLowestExponent = -10;  // the first cell starts at 2^-10 bar
inline constexpr int kOctaves = 20;          // the last ends at 2^10 bar
inline constexpr int kCellsPerOctave = 8;
inline constexpr int kCells = kOctaves * kCellsPerOctave;
inline constexpr int kNodes = kCells + 1;
inline constexpr int kUNodes = 16;

// What an isobar crosses, from its cold end up; a cell lies inside one
// kind or has none (it holds a pressure where the kind changes, and the
// solver searches without the tables there).
enum class IsobarKind : std::uint8_t {
  None,
  Vapour,             // below the saturation pressure at 273.15 K: regions 2, 5
  Saturation,         // up to the saturation pressure at 623.15 K: 1, mixture, 2, 5
  Region3Saturation,  // up to 220.64 bar: 1, 3 liquid, mixture, 3 vapour, 2, 5
  Supercritical,      // up to 500 bar: 1, 3, 2, 5
  Dense,              // above 500 bar: 1, 3, 2
};

// The end values along an isobar. kLiquidTop is region 1's at the saturation
// line (kind Saturation) or at 623.15 K; kVapourBottom is region 2's at the
// saturation line or at the B23 line; the region 3 saturated ends are those
// of the (p, h) and (p, s) solvers (SaturatedLiquidEnd, SaturatedVapourEnd).
enum Curve : int {
  kLowest,         // 273.15 K: region 1, or region 2 below the lowest saturation pressure
  kLiquidTop,      // region 1's highest
  kLiquid3,        // region 3's saturated liquid
  kVapour3,        // region 3's saturated vapour
  kVapourBottom,   // region 2's lowest
  kRegion2Top,     // region 2 at 1073.15 K
  kRegion5Bottom,  // region 5 just above 1073.15 K
  kHighest,        // region 5 at 2273.15 K
  kCurveCount
};

// Which end curves an isobar of a kind crosses, and so which the tables
// hold for its cells.
constexpr bool CurveUsed(IsobarKind kind, int curve) {
  switch (kind) {
    case IsobarKind::None:
      return false;
    case IsobarKind::Vapour:
      return curve == kLowest || curve >= kRegion2Top;
    case IsobarKind::Saturation:
    case IsobarKind::Supercritical:
      return curve != kLiquid3 && curve != kVapour3;
    case IsobarKind::Region3Saturation:
      return true;
    case IsobarKind::Dense:
      return curve == kLowest || curve == kLiquidTop || curve == kVapourBottom ||
             curve == kRegion2Top;
  }
  return false;
}

// The parts whose temperatures (and volumes) the tables hold.
enum Slot : int {
  kSlotRegion1,
  kSlotRegion3,  // region 3's liquid part, or all of it above the critical pressure
  kSlotRegion3Vapour,
  kSlotRegion2,
  kSlotRegion5,
  kSlotCount
};

// The parts of the Gibbs-energy regions, whose Newton steps the tables
// bound (kCurvature): regions 1, 2, 5.
inline constexpr int kGibbsSlotCount = 3;
[[nodiscard]] constexpr int GibbsSlot(int slot) noexcept {
  return slot == kSlotRegion1 ? 0 : (slot == kSlotRegion2 ? 1 : 2);
}

// Floats per part and node: in regions 1, 2 and 5 (T, dT/du, dT/d(ln p)) at
// each u node; in region 3 (T, dT/du) at each, then (v, dv/du).
inline constexpr int kGibbsPartSize = 3 * kUNodes;
inline constexpr int kRegion3PartSize = 4 * kUNodes;

struct Place {
  int cell;
  int octaveCell;  // 0 to 7 within the octave
  double t;        // 0 <= t < 1 across the cell
};

// The cell of p, false outside the cells (or for NaN).
[[nodiscard]] inline bool Locate(double p, Place& place) noexcept {
  if (!(p >= 0x1p-10 && p < 0x1p10)) return false;
  const auto bits = std::bit_cast<std::uint64_t>(p);
  const int exponent = static_cast<int>(bits >> 52) - 1023;
  const int octaveCell = static_cast<int>((bits >> 49) & 7U);
  place.cell = (exponent - kLowestExponent) * kCellsPerOctave + octaveCell;
  place.octaveCell = octaveCell;
  place.t = static_cast<double>(bits & ((std::uint64_t{1} << 49) - 1)) * 0x1p-49;
  return true;
}

// The pressure of a node: 2^e (1 + j / 8).
[[nodiscard]] inline double NodePressure(int node) noexcept {
  const int octave = node / kCellsPerOctave;
  const int j = node % kCellsPerOctave;
  const double mantissa = 1.0 + j / 8.0;
  double scale = 1.0;
  for (int e = kLowestExponent + octave; e > 0; --e) scale *= 2.0;
  for (int e = kLowestExponent + octave; e < 0; ++e) scale *= 0.5;
  return mantissa * scale;
}

// A curve across a cell from its values y0, y1 and slopes by ln p, s0, s1 at
// the cell's ends: Hermite's cubic in t. The cell is 1 / (8 + j) of its
// lower node's pressure wide and 1 / (9 + j) of its upper one's, j its place
// in the octave.
//
// 1 / (8 + j) and 1 / (9 + j), rounded: the slopes by t that they make are
// those that the generator measured the bounds with.
inline constexpr double kBelowWidth[kCellsPerOctave] = {1.0 / 8,  1.0 / 9,  1.0 / 10, 1.0 / 11,
                                                        1.0 / 12, 1.0 / 13, 1.0 / 14, 1.0 / 15};
inline constexpr double kAboveWidth[kCellsPerOctave] = {1.0 / 9,  1.0 / 10, 1.0 / 11, 1.0 / 12,
                                                        1.0 / 13, 1.0 / 14, 1.0 / 15, 1.0 / 16};

// Hermite's cubic as the sum of its four basis functions of t, weighted by
// the values and the slopes by t: the basis depends on t alone, so that it
// is ready before the values are (a solver's steps wait on each other, and
// the nested form y0 + t (m0 + t (c2 + t c3)) is a chain of six operations
// after the last value arrives; this is three).
struct Basis {
  double y0;  // 2t^3 - 3t^2 + 1
  double m0;  // t^3 - 2t^2 + t
  double y1;  // 3t^2 - 2t^3
  double m1;  // t^3 - t^2
};

[[nodiscard]] inline Basis HermiteBasis(double t) noexcept {
  const double t2 = t * t;
  const double rise = t2 * (3.0 - 2.0 * t);
  const double fall = 1.0 - t;
  return {1.0 - rise, t * (fall * fall), rise, t2 * (t - 1.0)};
}

// The basis of a cell's cubics in t with the slopes' widths folded in: the
// weights of y0, s0 (by ln p), y1 and s1.
[[nodiscard]] inline Basis CellBasis(double t, int octaveCell) noexcept {
  const Basis b = HermiteBasis(t);
  return {b.y0, b.m0 * kBelowWidth[octaveCell], b.y1, b.m1 * kAboveWidth[octaveCell]};
}

[[nodiscard]] inline double Weighted(const Basis& b, double y0, double m0, double y1,
                                     double m1) noexcept {
  return (b.y0 * y0 + b.m0 * m0) + (b.y1 * y1 + b.m1 * m1);
}

[[nodiscard]] inline double CurveAt(double y0, double s0, double y1, double s1,
                                    const Basis& cell) noexcept {
  return Weighted(cell, y0, s0, y1, s1);
}

[[nodiscard]] inline double CurveAt(double y0, double s0, double y1, double s1, double t,
                                    int octaveCell) noexcept {
  return CurveAt(y0, s0, y1, s1, CellBasis(t, octaveCell));
}

// A part's T or v at the fraction u (0 to 1) from its nodes: (value, slope
// by u) pairs at kUNodes equally spaced fractions, `stride` floats apart;
// the float after each pair, where the stride is 3, is the value's slope by
// ln p, which `byLogP` gets, taken on a straight line in u.
[[nodiscard]] inline double AlongPart(const float* nodes, double u, int stride = 2,
                                      double* byLogP = nullptr) noexcept {
  constexpr double kIntervals = kUNodes - 1;
  double x = u * kIntervals;
  x = x < 0.0 ? 0.0 : (x > kIntervals ? kIntervals : x);
  int k = static_cast<int>(x);
  if (k > kUNodes - 2) k = kUNodes - 2;
  const double s = x - k;
  const Basis b = HermiteBasis(s);
  const float* at = nodes + static_cast<std::ptrdiff_t>(stride) * k;
  if (byLogP != nullptr) *byLogP = (1.0 - s) * at[2] + s * at[stride + 2];
  // The slopes are by u: by the interval, 1 / 15 of them.
  return Weighted({b.y0, b.m0 * (1.0 / kIntervals), b.y1, b.m1 * (1.0 / kIntervals)}, at[0], at[1],
                  at[stride], at[stride + 1]);
}

}  // namespace vapomatic::detail::isobar_starts
