// Makes state/isobar_starts.inc, the starting tables of the (p, h) and
// (p, s) solvers, from the forward equations alone, and measures the bound
// of each end value's interpolation error:
//
//   make_isobar_starts > state/isobar_starts.inc
//
// The layout and the interpolation are those of state/isobar_starts.hpp.
// Every value comes from the regions' equations as the solvers evaluate
// them: the end values from the same functions as the solvers' own, the
// temperatures and volumes inside the parts from bisection on those
// equations. Numbers are printed rounded (end values to 12 digits, the rest
// as floats) so that the file does not change with the last bits of the
// equations' arithmetic; the bounds are measured on the rounded numbers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/saturation.hpp"
#include "engine/saturation_density.hpp"
#include "state/isobar_starts.hpp"
#include "state/pairs_equations.hpp"
#include "state/pairs_saturation.hpp"
#include "state/pairs_solve.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail::isobar_starts {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum class Property { Enthalpy, Entropy };
constexpr Property kProperties[] = {Property::Enthalpy, Property::Entropy};

// Samples per cell where the error of the interpolated end values is
// measured; the bound printed is twice the largest error seen, and at least
// 1e-9 of the property's scale (1000 kJ/kg, 1 kJ/(kg K)).
constexpr int kSamples = 64;
constexpr double kSafety = 2.0;

double Scale(Property which) { return which == Property::Enthalpy ? 1000.0 : 1.0; }

IsobarKind KindAt(double p) {
  if (p < SaturationPressure(kMinimumTemperature)) return IsobarKind::Vapour;
  if (p <= HighestSaturationPressure()) {
    return SaturationLineTemperature(p) <= kRegion13Temperature ? IsobarKind::Saturation
                                                                : IsobarKind::Region3Saturation;
  }
  return p <= kRegion5MaximumPressure ? IsobarKind::Supercritical : IsobarKind::Dense;
}

// The kind of a cell: that of every pressure in it, or None. The kinds
// follow each other in rising pressure, so both ends and a few points
// between decide. Above 1000 bar no isobar is served: the last cell ends
// there.
//
// The cell that holds 500 bar is Supercritical throughout: its isobars
// differ only in whether region 5 lies above, and the solver asks p for
// that (the end values of region 5 are those of its equations carried on).
IsobarKind CellKind(int cell) {
  const double low = NodePressure(cell);
  const double high = std::min(std::nextafter(NodePressure(cell + 1), 0.0), kMaximumPressure);
  const auto merged = [](IsobarKind kind) {
    return kind == IsobarKind::Dense ? IsobarKind::Supercritical : kind;
  };
  const IsobarKind kind = KindAt(low);
  for (int k = 1; k <= 16; ++k) {
    if (merged(KindAt(low + (high - low) * k / 16.0)) != merged(kind)) return IsobarKind::None;
  }
  return KindAt(high) == kind ? kind : IsobarKind::Supercritical;
}

double Gibbs(PairRegion region, Property which, double T, double p) {
  const bool h = which == Property::Enthalpy;
  switch (region) {
    case PairRegion::One:
      return h ? Region1Enthalpy(T, p) : Region1Entropy(T, p);
    case PairRegion::Two:
      return h ? Region2Enthalpy(T, p) : Region2Entropy(T, p);
    default:
      break;
  }
  return h ? Region5Enthalpy(T, p) : Region5Entropy(T, p);
}

GibbsPoint GibbsPointAt(PairRegion region, double T, double p) {
  switch (region) {
    case PairRegion::One:
      return Region1Point(T, p);
    case PairRegion::Two:
      return Region2Point(T, p);
    default:
      break;
  }
  return Region5Point(T, p);
}

double Pick(Property which, double h, double s) { return which == Property::Enthalpy ? h : s; }

// The B23 line's temperature at p (above 165.292 bar, where every cell of
// region 3 lies); above 1000 bar, where the last cell ends, its equation
// carried on.
double B23At(double p) {
  if (p <= kMaximumPressure) return B23Temperature(p);
  const auto& n = kB23Coefficients;
  return n[3] + std::sqrt((0.1 * p - n[4]) / n[2]);
}

// The exact end value, as the solver computes it where the tables leave the
// decision to it.
double ExactCurve(IsobarKind kind, int curve, Property which, double p) {
  switch (curve) {
    case kLowest:
      return Gibbs(kind == IsobarKind::Vapour ? PairRegion::Two : PairRegion::One, which,
                   kMinimumTemperature, p);
    case kLiquidTop:
      return Gibbs(
          PairRegion::One, which,
          kind == IsobarKind::Saturation ? SaturationLineTemperature(p) : kRegion13Temperature, p);
    case kLiquid3: {
      const SaturatedEnd end = SaturatedLiquidEnd(SaturationLineTemperature(p), p);
      return Pick(which, end.h, end.s);
    }
    case kVapour3: {
      const SaturatedEnd end = SaturatedVapourEnd(SaturationLineTemperature(p), p);
      return Pick(which, end.h, end.s);
    }
    case kVapourBottom:
      return Gibbs(PairRegion::Two, which,
                   kind == IsobarKind::Saturation ? SaturationLineTemperature(p) : B23At(p), p);
    case kRegion2Top:
      return Gibbs(PairRegion::Two, which, kMaximumTemperature, p);
    case kRegion5Bottom:
      return Gibbs(PairRegion::Five, which, std::nextafter(kMaximumTemperature, 3000.0), p);
    case kHighest:
      return Gibbs(PairRegion::Five, which, kRegion5MaximumTemperature, p);
    default:
      break;
  }
  return kNaN;
}

// Rounded to `digits` significant digits, as the file prints it.
double Rounded(double x, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, x);
  return std::strtod(text, nullptr);
}

// A float, or 0 where the double has none (a slope that the critical point
// makes infinite): only the start suffers there.
float AsFloat(double x) { return std::fabs(x) < 1e30 ? static_cast<float>(x) : 0.0F; }

// The slope by ln p at the node, from the end value at four neighbouring
// pressures (central differences of the fourth order).
double CurveSlope(IsobarKind kind, int curve, Property which, double p) {
  const double step = 1e-3;
  const auto at = [&](double k) { return ExactCurve(kind, curve, which, p * std::exp(k * step)); };
  return (at(-2.0) - 8.0 * at(-1.0) + 8.0 * at(1.0) - at(2.0)) / (12.0 * step);
}

// --- The parts ------------------------------------------------------------

struct PartShape {
  int slot;
  PairRegion region;
  int low;  // curves
  int high;
  DensityBranch branch;  // region 3
};

std::vector<PartShape> PartsOf(IsobarKind kind) {
  using R = PairRegion;
  const DensityBranch any = DensityBranch::Supercritical;
  switch (kind) {
    case IsobarKind::None:
      break;
    case IsobarKind::Vapour:
      return {{kSlotRegion2, R::Two, kLowest, kRegion2Top, any},
              {kSlotRegion5, R::Five, kRegion5Bottom, kHighest, any}};
    case IsobarKind::Saturation:
      return {{kSlotRegion1, R::One, kLowest, kLiquidTop, any},
              {kSlotRegion2, R::Two, kVapourBottom, kRegion2Top, any},
              {kSlotRegion5, R::Five, kRegion5Bottom, kHighest, any}};
    case IsobarKind::Region3Saturation:
      return {{kSlotRegion1, R::One, kLowest, kLiquidTop, any},
              {kSlotRegion3, R::Three, kLiquidTop, kLiquid3, DensityBranch::Liquid},
              {kSlotRegion3Vapour, R::Three, kVapour3, kVapourBottom, DensityBranch::Vapour},
              {kSlotRegion2, R::Two, kVapourBottom, kRegion2Top, any},
              {kSlotRegion5, R::Five, kRegion5Bottom, kHighest, any}};
    case IsobarKind::Supercritical:
      return {{kSlotRegion1, R::One, kLowest, kLiquidTop, any},
              {kSlotRegion3, R::Three, kLiquidTop, kVapourBottom, any},
              {kSlotRegion2, R::Two, kVapourBottom, kRegion2Top, any},
              {kSlotRegion5, R::Five, kRegion5Bottom, kHighest, any}};
    case IsobarKind::Dense:
      return {{kSlotRegion1, R::One, kLowest, kLiquidTop, any},
              {kSlotRegion3, R::Three, kLiquidTop, kVapourBottom, any},
              {kSlotRegion2, R::Two, kVapourBottom, kRegion2Top, any}};
  }
  return {};
}

// The temperatures of a part along the isobar p.
struct Span {
  double low;
  double high;
};

Span TemperaturesOf(IsobarKind kind, const PartShape& part, double p) {
  const double Ts = kind == IsobarKind::Saturation || kind == IsobarKind::Region3Saturation
                        ? SaturationLineTemperature(p)
                        : kNaN;
  switch (part.slot) {
    case kSlotRegion1:
      return {kMinimumTemperature, kind == IsobarKind::Saturation ? Ts : kRegion13Temperature};
    case kSlotRegion3:
      return {kRegion13Temperature, kind == IsobarKind::Region3Saturation ? Ts : B23At(p)};
    case kSlotRegion3Vapour:
      return {Ts, B23At(p)};
    case kSlotRegion2:
      return {kind == IsobarKind::Vapour       ? kMinimumTemperature
              : kind == IsobarKind::Saturation ? Ts
                                               : B23At(p),
              kMaximumTemperature};
    default:
      break;
  }
  return {std::nextafter(kMaximumTemperature, 3000.0), kRegion5MaximumTemperature};
}

// A point of the isobar in a part: T, the value, its slope by T along the
// isobar, and in region 3 the density and dv/dT along the isobar.
struct OnIsobar {
  double T;
  double rho;
  double y;
  double dydT;
  double dvdT;
};

OnIsobar PointOf(const PartShape& part, Property which, double T, double p, double& rhoGuess) {
  if (part.region != PairRegion::Three) {
    const GibbsPoint at = GibbsPointAt(part.region, T, p);
    return {T, at.density, Pick(which, at.h, at.s), Pick(which, at.dhdT, at.dsdT), kNaN};
  }
  const double rho = Region3BranchDensity(T, p, part.branch, rhoGuess);
  if (std::isfinite(rho)) rhoGuess = rho;
  const Region3Point at = Region3PointAt(T, rho);
  const double dRhodT = -at.dpdT / at.dpdRho;
  const double dydT = Pick(which, at.dhdT + at.dhdRho * dRhodT, at.dsdT + at.dsdRho * dRhodT);
  return {T, rho, Pick(which, at.h, at.s), dydT, -dRhodT / (rho * rho)};
}

// The point of the part where the value is y: bisection in T (the value
// rises with T along every part), to 1e-10 K or adjacent doubles.
OnIsobar Solve(const PartShape& part, Property which, double p, double y, Span span) {
  double rhoGuess =
      part.branch == DensityBranch::Vapour ? 0.5 * kCriticalDensity : 1.5 * kCriticalDensity;
  double low = span.low;
  double high = span.high;
  for (int step = 0; step < 200 && high - low > 1e-10; ++step) {
    const double middle = 0.5 * (low + high);
    if (middle == low || middle == high) break;
    (PointOf(part, which, middle, p, rhoGuess).y < y ? low : high) = middle;
  }
  return PointOf(part, which, 0.5 * (low + high), p, rhoGuess);
}

// The largest |d^2 y / dT^2| along the isobars of a cell inside a part of
// a Gibbs-energy region, for each interval between two u nodes: at 9
// pressures across the cell, at 61 temperatures from the node below the
// interval's lower one to the node above its upper one (0.05 K further
// still, past the solver's brackets), from the slopes dy/dT 1e-3 K on
// either side. It bounds the error of a Newton step in T, which the solver
// takes as the answer only where it is below 0.01 K:
// y(T1) - y = (1/2) y''(T) (T1 - T0)^2. (Between the samples y'' changes
// little: it is smooth away from the critical point, whose cells have no
// tables; the bound printed is twice the largest.)
using Curvatures = std::array<double, kUNodes - 1>;

Curvatures CurvaturesOf(IsobarKind kind, const PartShape& part, Property which, int cell) {
  const double p0 = NodePressure(cell);
  const double p1 = NodePressure(cell + 1);
  const double step = 1e-3;
  std::array<Span, kUNodes - 1> spans;
  spans.fill({1e300, -1e300});
  std::array<std::array<double, kUNodes>, 9> nodes{};
  for (int i = 0; i <= 8; ++i) {
    const double p = std::min(p0 + (p1 - p0) * i / 8.0, kMaximumPressure);
    const double low = ExactCurve(kind, part.low, which, p);
    const double high = ExactCurve(kind, part.high, which, p);
    const Span span = TemperaturesOf(kind, part, p);
    for (int k = 0; k < kUNodes; ++k) {
      const double u = static_cast<double>(k) / (kUNodes - 1);
      nodes[i][k] = Solve(part, which, p, low + u * (high - low), span).T;
    }
    for (int k = 0; k < kUNodes - 1; ++k) {
      const double from = nodes[i][std::max(k - 1, 0)] - 0.05;
      const double to = nodes[i][std::min(k + 2, kUNodes - 1)] + 0.05;
      spans[k] = {std::min(spans[k].low, from), std::max(spans[k].high, to)};
    }
  }
  Curvatures worst{};
  for (int k = 0; k < kUNodes - 1; ++k) {
    for (int i = 0; i <= 8; ++i) {
      const double p = std::min(p0 + (p1 - p0) * i / 8.0, kMaximumPressure);
      const auto slope = [&](double t) {
        const GibbsPoint at = GibbsPointAt(part.region, t, p);
        return Pick(which, at.dhdT, at.dsdT);
      };
      for (int j = 0; j <= 60; ++j) {
        const double T = spans[k].low + (spans[k].high - spans[k].low) * j / 60.0;
        const double second = (slope(T + step) - slope(T - step)) / (2.0 * step);
        worst[k] = std::isfinite(second) ? std::max(worst[k], std::fabs(second)) : 1e300;
      }
    }
  }
  return worst;
}

// --- Printing -------------------------------------------------------------

struct Output {
  std::string text;
  int column = 0;

  void Put(const std::string& item) {
    if (column + static_cast<int>(item.size()) + 1 > 98) {
      text += "\n   ";
      column = 3;
    }
    text += " " + item;
    column += static_cast<int>(item.size()) + 1;
  }
  void Line(const std::string& line) {
    if (column > 0) text += "\n";
    text += line + "\n";
    column = 0;
  }
};

std::string Number(double x, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, x);
  std::string s = text;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string Float(float x, int digits) { return x == 0.0F ? "0," : Number(x, digits) + ","; }

// A bound rounded up to two digits; a bound that could not be measured (an
// end value without a value in the cell) is one that no input meets.
double RoundedUp(double x) {
  if (!(x < 1e30)) return 1e300;
  const double unit = std::pow(10.0, std::floor(std::log10(x)) - 1.0);
  double r = Rounded(std::ceil(x / unit) * unit, 2);
  while (r < x) r = Rounded(r + unit, 2);
  return r;
}

struct Tables {
  std::array<std::array<std::array<double, kCurveCount>, kNodes>, 2> value{};
  std::array<std::array<std::array<double, kCurveCount>, kNodes>, 2> slope{};
  std::array<std::array<std::array<double, kCurveCount>, kCells>, 2> bound{};
  std::array<std::array<std::array<int, kSlotCount>, kNodes>, 2> offset{};
  std::array<std::array<std::array<Curvatures, kGibbsSlotCount>, kCells>, 2> curvature{};
  std::array<std::vector<float>, 2> parts;
};

void Fill(Tables& tables, const std::array<IsobarKind, kCells>& cells) {
  for (int w = 0; w < 2; ++w) {
    const Property which = kProperties[w];
    for (int node = 0; node < kNodes; ++node) {
      const double p = NodePressure(node);
      // A node takes the kind of the cells beside it that have one.
      IsobarKind kind = IsobarKind::None;
      if (node < kCells && cells[node] != IsobarKind::None) kind = cells[node];
      if (node > 0 && cells[node - 1] != IsobarKind::None) kind = cells[node - 1];
      tables.offset[w][node].fill(-1);
      for (int curve = 0; curve < kCurveCount; ++curve) {
        if (!CurveUsed(kind, curve)) continue;
        const double value = ExactCurve(kind, curve, which, p);
        tables.value[w][node][curve] = std::isfinite(value) ? Rounded(value, 12) : 0.0;
        tables.slope[w][node][curve] = AsFloat(Rounded(CurveSlope(kind, curve, which, p), 8));
      }
      for (const PartShape& part : PartsOf(kind)) {
        const double low = tables.value[w][node][part.low];
        const double high = tables.value[w][node][part.high];
        const Span span = TemperaturesOf(kind, part, p);
        std::vector<float>& data = tables.parts[w];
        tables.offset[w][node][part.slot] = static_cast<int>(data.size());
        std::vector<OnIsobar> points;
        for (int k = 0; k < kUNodes; ++k) {
          const double u = static_cast<double>(k) / (kUNodes - 1);
          points.push_back(Solve(part, which, p, low + u * (high - low), span));
        }
        // dT/du = (high - low) / (dy/dT); dv/du = dv/dT dT/du. In regions
        // 1, 2 and 5 also dT/d(ln p) at the same u, from the isobars 1e-4
        // in ln p on either side (their own end values at that u).
        for (int k = 0; k < kUNodes; ++k) {
          const OnIsobar& at = points[k];
          const double dTdu = (high - low) / at.dydT;
          data.push_back(AsFloat(at.T));
          data.push_back(AsFloat(std::isfinite(dTdu) ? dTdu : 0.0));
          if (part.region == PairRegion::Three) continue;
          const double u = static_cast<double>(k) / (kUNodes - 1);
          const double step = 1e-4;
          const auto beside = [&](double sign) {
            const double q = p * std::exp(sign * step);
            const double lowQ = ExactCurve(kind, part.low, which, q);
            const double highQ = ExactCurve(kind, part.high, which, q);
            return Solve(part, which, q, lowQ + u * (highQ - lowQ), TemperaturesOf(kind, part, q))
                .T;
          };
          data.push_back(AsFloat((beside(1.0) - beside(-1.0)) / (2.0 * step)));
        }
        if (part.region == PairRegion::Three) {
          for (const OnIsobar& at : points) {
            const double dvdu = at.dvdT * (high - low) / at.dydT;
            data.push_back(AsFloat(1.0 / at.rho));
            data.push_back(AsFloat(std::isfinite(dvdu) ? dvdu : 0.0));
          }
        }
      }
    }
    for (int cell = 0; cell < kCells; ++cell) {
      const IsobarKind kind = cells[cell];
      for (int curve = 0; curve < kCurveCount; ++curve) {
        if (!CurveUsed(kind, curve)) continue;
        const double p0 = NodePressure(cell);
        const double p1 = NodePressure(cell + 1);
        double worst = 0.0;
        for (int k = 0; k <= kSamples; ++k) {
          const double p = std::min(p0 + (p1 - p0) * k / kSamples, kMaximumPressure);
          Place place{};
          if (!Locate(p, place) || place.cell != cell) continue;
          const double table = CurveAt(tables.value[w][cell][curve], tables.slope[w][cell][curve],
                                       tables.value[w][cell + 1][curve],
                                       tables.slope[w][cell + 1][curve], place.t, place.octaveCell);
          const double exact = ExactCurve(kind, curve, which, p);
          const double error = std::fabs(table - exact);
          worst = std::isfinite(error) ? std::max(worst, error) : 1e300;
        }
        tables.bound[w][cell][curve] = RoundedUp(kSafety * worst + 1e-9 * Scale(which));
      }
      for (Curvatures& c : tables.curvature[w][cell]) c.fill(1e300);
      for (const PartShape& part : PartsOf(kind)) {
        if (part.region == PairRegion::Three) continue;
        const Curvatures c = CurvaturesOf(kind, part, which, cell);
        for (int k = 0; k < kUNodes - 1; ++k) {
          tables.curvature[w][cell][GibbsSlot(part.slot)][k] = RoundedUp(kSafety * c[k]);
        }
      }
    }
  }
}

// Whether the k-th float of a table's parts is a slope: every float after
// the first of each (T, dT/du, dT/dlnp) triple or (value, slope) pair.
bool IsSlope(const Tables& tables, int w, std::size_t k) {
  int start = -1;
  bool gibbs = true;
  for (int node = 0; node < kNodes; ++node) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const int offset = tables.offset[w][node][slot];
      if (offset >= 0 && offset <= static_cast<int>(k) && offset > start) {
        start = offset;
        gibbs = slot != kSlotRegion3 && slot != kSlotRegion3Vapour;
      }
    }
  }
  const std::size_t within = k - static_cast<std::size_t>(start);
  return gibbs ? within % 3 != 0 : within % 2 != 0;
}

std::string Print(const Tables& tables, const std::array<IsobarKind, kCells>& cells) {
  Output out;
  out.Line("// Made by state/generate/make_isobar_starts.cpp from the forward equations;");
  out.Line("// do not edit (CONTRIBUTING.md tells how to make it again). The layout is");
  out.Line("// that of state/isobar_starts.hpp. Each end value interpolated across a cell");
  out.Line("// lies within kCurveBound of the equations' own value: the bound is twice");
  out.Line("// the largest error at 65 pressures of the cell, and at least 1e-6 kJ/kg");
  out.Line("// or 1e-9 kJ/(kg K). kCurvature bounds |d2y/dT2| along the isobars of a cell");
  out.Line("// in each interval of u of each part of regions 1, 2 and 5: twice the largest");
  out.Line("// of 9 x 61 values from the equations' own slopes. The temperatures and");
  out.Line("// volumes of the parts are the equations' roots (bisection to 1e-10 K),");
  out.Line("// printed to 7 digits, their slopes to 5: they only start the search.");
  for (int w = 0; w < 2; ++w) {
    double largest = 0.0;
    double typical = 0.0;
    int counted = 0;
    for (int cell = 0; cell < kCells; ++cell) {
      for (int curve = 0; curve < kCurveCount; ++curve) {
        if (!CurveUsed(cells[cell], curve)) continue;
        largest = std::max(largest, tables.bound[w][cell][curve]);
        typical += tables.bound[w][cell][curve] < 1e-3 * Scale(kProperties[w]) ? 1 : 0;
        ++counted;
      }
    }
    out.Line("// " + std::string(w == 0 ? "h" : "s") + ": " + std::to_string(counted) +
             " cell bounds, " + std::to_string(static_cast<int>(typical)) +
             " of them below 1e-3 of the scale, the largest " + Number(largest, 2) +
             (w == 0 ? " kJ/kg." : " kJ/(kg K)."));
  }
  // The cells' kinds as letters: N none, V vapour, S saturation line,
  // C region 3's saturation line, P supercritical, D dense.
  out.Line("inline constexpr IsobarKind kCellKind[kCells] = {");
  for (const IsobarKind kind : cells) {
    out.Put("IsobarKind::" +
            std::string(kind == IsobarKind::None                ? "None"
                        : kind == IsobarKind::Vapour            ? "Vapour"
                        : kind == IsobarKind::Saturation        ? "Saturation"
                        : kind == IsobarKind::Region3Saturation ? "Region3Saturation"
                        : kind == IsobarKind::Supercritical     ? "Supercritical"
                                                                : "Dense") +
            ",");
  }
  out.Line("};");
  out.Line("inline constexpr double kCurveValue[2][kNodes][kCurveCount] = {");
  for (int w = 0; w < 2; ++w) {
    out.Line("  {");
    for (int node = 0; node < kNodes; ++node) {
      out.Put("{");
      for (int curve = 0; curve < kCurveCount; ++curve) {
        const double value = tables.value[w][node][curve];
        out.Put(value == 0.0 ? "0," : Number(value, 12) + ",");
      }
      out.Put("},");
    }
    out.Line("  },");
  }
  out.Line("};");
  out.Line("inline constexpr float kCurveSlope[2][kNodes][kCurveCount] = {");
  for (int w = 0; w < 2; ++w) {
    out.Line("  {");
    for (int node = 0; node < kNodes; ++node) {
      out.Put("{");
      for (int curve = 0; curve < kCurveCount; ++curve)
        out.Put(Float(static_cast<float>(tables.slope[w][node][curve]), 8));
      out.Put("},");
    }
    out.Line("  },");
  }
  out.Line("};");
  out.Line("inline constexpr double kCurveBound[2][kCells][kCurveCount] = {");
  for (int w = 0; w < 2; ++w) {
    out.Line("  {");
    for (int cell = 0; cell < kCells; ++cell) {
      out.Put("{");
      for (int curve = 0; curve < kCurveCount; ++curve) {
        const double bound = tables.bound[w][cell][curve];
        out.Put(bound == 0.0 ? "0," : Number(bound, 2) + ",");
      }
      out.Put("},");
    }
    out.Line("  },");
  }
  out.Line("};");
  out.Line("inline constexpr float kCurvature[2][kCells][kGibbsSlotCount][kUNodes - 1] = {");
  for (int w = 0; w < 2; ++w) {
    out.Line("  {");
    for (int cell = 0; cell < kCells; ++cell) {
      out.Put("{");
      for (const Curvatures& c : tables.curvature[w][cell]) {
        out.Put("{");
        // An interval without a bound (no such part in the cell) takes the
        // largest float: no step is certain there.
        for (const double m : c) out.Put(m < 1e30 ? Number(m, 2) + "," : "3e38,");
        out.Put("},");
      }
      out.Put("},");
    }
    out.Line("  },");
  }
  out.Line("};");
  out.Line("inline constexpr int kPartOffset[2][kNodes][kSlotCount] = {");
  for (int w = 0; w < 2; ++w) {
    out.Line("  {");
    for (int node = 0; node < kNodes; ++node) {
      out.Put("{");
      for (int slot = 0; slot < kSlotCount; ++slot)
        out.Put(std::to_string(tables.offset[w][node][slot]) + ",");
      out.Put("},");
    }
    out.Line("  },");
  }
  out.Line("};");
  for (int w = 0; w < 2; ++w) {
    out.Line("inline constexpr float k" + std::string(w == 0 ? "Enthalpy" : "Entropy") +
             "Parts[] = {");
    // Values to 7 digits, slopes to 5.
    const std::vector<float>& data = tables.parts[w];
    for (std::size_t k = 0; k < data.size(); ++k) {
      out.Put(Float(data[k], IsSlope(tables, w, k) ? 6 : 7));
    }
    out.Line("};");
  }
  return out.text;
}

}  // namespace
}  // namespace vapomatic::detail::isobar_starts

int main() {
  using namespace vapomatic::detail::isobar_starts;
  std::array<IsobarKind, kCells> cells{};
  for (int cell = 0; cell < kCells; ++cell) cells[cell] = CellKind(cell);
  // The generated file is large: a static table lives outside the stack.
  static Tables tables;
  Fill(tables, cells);
  std::fputs(Print(tables, cells).c_str(), stdout);
  return 0;
}
