// Writes state/mollier_starts.inc: the (h, s) solver's starting values and
// its map of the regions, computed from the forward equations alone.
//
//   make_mollier_starts FILE          writes the table to FILE
//   make_mollier_starts --check FILE  exits 1 unless FILE is the table, byte
//                                     for byte
//
// For each of regions 1, 2, 3 and 5 a grid of cells over the (h, s) plane.
// The region of a point comes from the solver's own search (SolveHS, which
// reads no table): the four corners and the centre of every cell. A cell is
// the region's where three of those five are; it lies wholly inside when
// all five are and no boundary of any region passes within a quarter of a
// cell of it. The boundaries are traced through each adjacent region's own
// equation (the equations leave gaps and overlaps at 623.15 K, along B23 and
// at 1073.15 K, and each side is traced), in steps shorter than a tenth of
// a cell, so that the quarter-cell margin holds the curve between its points
// too. At each node of a region's cells the root of the region's equation
// at (h, s): the search's state where the node lies in the region, beyond it
// (a node of a cell near a boundary) the root that Newton's method reaches
// from a neighbour's, where the equation has one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/saturation_density.hpp"
#include "state/mollier_starts.hpp"
#include "state/pairs_equations.hpp"
#include "state/pairs_solve.hpp"
#include "vapomatic/region_equations.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace {

using namespace vapomatic;
using namespace vapomatic::detail;

struct GridLayout {
  const char* name;
  double h0;
  double dh;
  double s0;
  double ds;
  PairRegion region;
  int nh;
  int ns;
};

// The grids: fine where the region is a narrow band of the chart (region 1
// lies within some 150 kJ/kg above the saturated liquid) or its equation
// bends (region 3, and region 2's dense steam below s = 6.6 kJ/(kg K), which
// has a grid of its own before the coarse one), coarse where it is nearly an
// ideal gas (region 5; fine enough there, at 50 kJ/kg by 0.1 kJ/(kg K), that
// one step of third order takes the starts to the root). Above
// s = 13 kJ/(kg K) in region 2 (below 1.5e-6 bar at 273.15 K, 6e-4 bar at
// 1073.15 K) and 14 kJ/(kg K) in region 5 (below 7e-5 bar at 1073.15 K,
// 5e-3 bar at 2273.15 K) the search alone serves. The solver looks the grids
// up in this order, finest first: a cell near a boundary that two grids have
// is tried in the region of the finer one, whose cells reach less far beyond
// it.
constexpr GridLayout kGridLayouts[] = {
    {"Region1", -20.0, 10.0, -0.05, 0.05, PairRegion::One, 172, 78},
    {"Region3", 1500.0, 20.0, 3.3, 0.04, PairRegion::Three, 68, 53},
    {"Region2Dense", 2400.0, 40.0, 4.8, 0.05, PairRegion::Two, 40, 36},
    {"Region2", 2400.0, 40.0, 4.8, 0.1, PairRegion::Two, 46, 82},
    {"Region5", 4000.0, 50.0, 6.2, 0.1, PairRegion::Five, 70, 78},
};

// h, s and their derivatives by T and by the grid's second variable y.
struct Point {
  double h;
  double s;
  double hT;
  double hY;
  double sT;
  double sY;
};

std::optional<Point> At(PairRegion region, double T, double y) {
  if (!(T > 0.0)) return std::nullopt;
  switch (region) {
    case PairRegion::One: {
      // Beyond the saturated liquid the nodes' roots may lie at negative
      // pressures: numbers to interpolate between, the equation's own.
      if (y == 0.0) return std::nullopt;
      const GibbsPoint g = Region1Point(T, y);
      return Point{g.h, g.s, g.dhdT, g.dhdLogP / y, g.dsdT, g.dsdLogP / y};
    }
    case PairRegion::Two:
    case PairRegion::Five: {
      const double p = std::exp(y);
      const GibbsPoint g = region == PairRegion::Two ? Region2Point(T, p) : Region5Point(T, p);
      return Point{g.h, g.s, g.dhdT, g.dhdLogP, g.dsdT, g.dsdLogP};
    }
    case PairRegion::Three: {
      if (!(y > 0.0)) return std::nullopt;
      const Region3Point r = Region3PointAt(T, y);
      return Point{r.h, r.s, r.dhdT, r.dhdRho, r.dsdT, r.dsdRho};
    }
    case PairRegion::TwoPhase:
      break;
  }
  return std::nullopt;
}

// The root of the region's equation at (h, s) by damped Newton steps from
// (T, y), converged to 1e-13 of each variable.
std::optional<std::pair<double, double>> Root(PairRegion region, double h, double s, double T,
                                              double y) {
  const double yScale = region == PairRegion::Two || region == PairRegion::Five ? 1.0
                        : region == PairRegion::One ? std::max(std::fabs(y), 10.0)
                                                    : y;
  for (int step = 0; step < 60; ++step) {
    const std::optional<Point> at = At(region, T, y);
    if (!at) return std::nullopt;
    const double f1 = at->h - h;
    const double f2 = at->s - s;
    const double det = at->hT * at->sY - at->hY * at->sT;
    double dT = -(f1 * at->sY - at->hY * f2) / det;
    double dy = -(at->hT * f2 - at->sT * f1) / det;
    if (!(std::isfinite(dT) && std::isfinite(dy))) return std::nullopt;
    dT = std::clamp(dT, -0.05 * T, 0.05 * T);
    dy = std::clamp(dy, -0.2 * yScale, 0.2 * yScale);
    T += dT;
    y += dy;
    if (std::fabs(dT) <= 1e-13 * T && std::fabs(dy) <= 1e-13 * std::max(std::fabs(y), 1.0)) {
      return std::pair{T, y};
    }
  }
  return std::nullopt;
}

// --- The boundaries -------------------------------------------------------

// A boundary of a region as a path in (T, p) through t from 0 to 1, and the
// (h, s) of its point t by the equation of the region it bounds.
using Path = std::function<std::optional<std::pair<double, double>>(double)>;

std::pair<double, double> GibbsHS(PairRegion region, double T, double p) {
  const GibbsPoint g = region == PairRegion::One   ? Region1Point(T, p)
                       : region == PairRegion::Two ? Region2Point(T, p)
                                                   : Region5Point(T, p);
  return {g.h, g.s};
}

std::pair<double, double> Region3HS(double T, double rho) {
  const Region3Point r = Region3PointAt(T, rho);
  return {r.h, r.s};
}

double Between(double a, double b, double t) { return a + (b - a) * t; }
double LogBetween(double a, double b, double t) {
  return std::exp(std::log(a) + (std::log(b) - std::log(a)) * t);
}

// Below this pressure the states lie beyond every grid's entropies.
constexpr double kLowestTracedPressure = 1e-7;

std::vector<Path> Boundaries() {
  const double pTriple = SaturationPressure(kMinimumTemperature);
  const double p623 = SaturationPressure(kRegion13Temperature);
  std::vector<Path> paths;
  const auto gibbs = [](PairRegion region, auto tp) -> Path {
    return [region, tp](double t) -> std::optional<std::pair<double, double>> {
      const auto [T, p] = tp(t);
      return GibbsHS(region, T, p);
    };
  };
  const auto region3 = [](auto tp) -> Path {
    return [tp](double t) -> std::optional<std::pair<double, double>> {
      const auto [T, p] = tp(t);
      const double rho = Region3Density(T, p);
      if (!(rho > 0.0)) return std::nullopt;
      return Region3HS(T, rho);
    };
  };
  const auto saturation = [](double t) {
    const double T = Between(kMinimumTemperature, kRegion13Temperature, t);
    return std::pair{T, SaturationPressure(T)};
  };
  const auto b23 = [](double t) {
    const double T = Between(kRegion13Temperature, kB23MaximumTemperature, t);
    return std::pair{T, B23Pressure(T)};
  };
  // Region 1: the saturated liquid, 273.15 K, 1000 bar, 623.15 K.
  paths.push_back(gibbs(PairRegion::One, saturation));
  paths.push_back(gibbs(PairRegion::One, [pTriple](double t) {
    return std::pair{kMinimumTemperature, LogBetween(pTriple, kMaximumPressure, t)};
  }));
  paths.push_back(gibbs(PairRegion::One, [](double t) {
    return std::pair{Between(kMinimumTemperature, kRegion13Temperature, t), kMaximumPressure};
  }));
  paths.push_back(gibbs(PairRegion::One, [p623](double t) {
    return std::pair{kRegion13Temperature, Between(p623, kMaximumPressure, t)};
  }));
  // Region 2: the saturated vapour, 273.15 K, B23, 1000 bar, 1073.15 K.
  paths.push_back(gibbs(PairRegion::Two, saturation));
  paths.push_back(gibbs(PairRegion::Two, [pTriple](double t) {
    return std::pair{kMinimumTemperature, LogBetween(kLowestTracedPressure, pTriple, t)};
  }));
  paths.push_back(gibbs(PairRegion::Two, b23));
  paths.push_back(gibbs(PairRegion::Two, [](double t) {
    return std::pair{Between(kB23MaximumTemperature, kMaximumTemperature, t), kMaximumPressure};
  }));
  paths.push_back(gibbs(PairRegion::Two, [](double t) {
    return std::pair{kMaximumTemperature, LogBetween(kLowestTracedPressure, kMaximumPressure, t)};
  }));
  // Region 3: 623.15 K, B23, 1000 bar, and the saturation line above
  // 623.15 K on both sides.
  paths.push_back(region3([p623](double t) {
    return std::pair{kRegion13Temperature, Between(p623, kMaximumPressure, t)};
  }));
  paths.push_back(region3(b23));
  paths.push_back(region3([](double t) {
    return std::pair{Between(kRegion13Temperature, kB23MaximumTemperature, t), kMaximumPressure};
  }));
  for (const bool liquid : {true, false}) {
    paths.emplace_back([liquid](double t) -> std::optional<std::pair<double, double>> {
      const double T = Between(kRegion13Temperature, kCriticalTemperature, t);
      const double rho =
          t >= 1.0 ? kCriticalDensity : Region3SaturatedDensity(T, SaturationPressure(T), liquid);
      if (!(rho > 0.0)) return std::nullopt;
      return Region3HS(T, rho);
    });
  }
  // Region 5: 1073.15 K, 500 bar, 2273.15 K.
  paths.push_back(gibbs(PairRegion::Five, [](double t) {
    return std::pair{kMaximumTemperature,
                     LogBetween(kLowestTracedPressure, kRegion5MaximumPressure, t)};
  }));
  paths.push_back(gibbs(PairRegion::Five, [](double t) {
    return std::pair{Between(kMaximumTemperature, kRegion5MaximumTemperature, t),
                     kRegion5MaximumPressure};
  }));
  paths.push_back(gibbs(PairRegion::Five, [](double t) {
    return std::pair{kRegion5MaximumTemperature,
                     LogBetween(kLowestTracedPressure, kRegion5MaximumPressure, t)};
  }));
  // The bottom of the two-phase part: the tie line at 273.15 K.
  paths.emplace_back([pTriple](double t) -> std::optional<std::pair<double, double>> {
    const auto [hl, sl] = GibbsHS(PairRegion::One, kMinimumTemperature, pTriple);
    const auto [hv, sv] = GibbsHS(PairRegion::Two, kMinimumTemperature, pTriple);
    return std::pair{Between(hl, hv, t), Between(sl, sv, t)};
  });
  return paths;
}

// --- A grid ---------------------------------------------------------------

struct Grid {
  GridLayout layout;
  std::vector<char> cells;  // StartCell values
  std::vector<bool> crossed;
  std::vector<std::optional<std::pair<double, double>>> nodes;
  [[nodiscard]] std::size_t Node(int i, int j) const {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(layout.nh + 1) +
           static_cast<std::size_t>(i);
  }
  [[nodiscard]] std::size_t Cell(int i, int j) const {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(layout.nh) +
           static_cast<std::size_t>(i);
  }
  [[nodiscard]] double H(double i) const { return layout.h0 + layout.dh * i; }
  [[nodiscard]] double S(double j) const { return layout.s0 + layout.ds * j; }
};

// Marks the cells that a boundary passes within a quarter of a cell of.
void MarkCrossings(Grid& grid, const std::vector<Path>& paths) {
  const GridLayout& g = grid.layout;
  grid.crossed.assign(grid.Cell(0, g.ns), false);
  constexpr double kMargin = 0.25;  // of a cell
  constexpr double kLongestStep = 0.1;
  for (const Path& path : paths) {
    std::optional<std::pair<double, double>> last;
    double lastT = 0.0;
    const auto mark = [&](std::pair<double, double> a, std::pair<double, double> b) {
      const double u0 = (std::min(a.first, b.first) - g.h0) / g.dh - kMargin;
      const double u1 = (std::max(a.first, b.first) - g.h0) / g.dh + kMargin;
      const double v0 = (std::min(a.second, b.second) - g.s0) / g.ds - kMargin;
      const double v1 = (std::max(a.second, b.second) - g.s0) / g.ds + kMargin;
      for (int j = std::max(0, static_cast<int>(std::floor(v0)));
           j <= std::min(g.ns - 1, static_cast<int>(std::floor(v1))); ++j) {
        for (int i = std::max(0, static_cast<int>(std::floor(u0)));
             i <= std::min(g.nh - 1, static_cast<int>(std::floor(u1))); ++i) {
          grid.crossed[grid.Cell(i, j)] = true;
        }
      }
    };
    // Steps halved until each is shorter than a tenth of a cell.
    const std::function<void(double, std::pair<double, double>, double, std::pair<double, double>,
                             int)>
        walk = [&](double t0, std::pair<double, double> a, double t1, std::pair<double, double> b,
                   int depth) {
          const double du = std::fabs(b.first - a.first) / g.dh;
          const double dv = std::fabs(b.second - a.second) / g.ds;
          if (du <= kLongestStep && dv <= kLongestStep) {
            mark(a, b);
            return;
          }
          // Where a path jumps (the density of region 3 at the end of the
          // saturation line changes branch), its two sides each end there.
          if (depth > 48) {
            mark(a, a);
            mark(b, b);
            return;
          }
          const double tm = 0.5 * (t0 + t1);
          const std::optional<std::pair<double, double>> m = path(tm);
          if (!m) {
            mark(a, b);
            return;
          }
          walk(t0, a, tm, *m, depth + 1);
          walk(tm, *m, t1, b, depth + 1);
        };
    constexpr int kPieces = 256;
    for (int k = 0; k <= kPieces; ++k) {
      const double t = static_cast<double>(k) / kPieces;
      const std::optional<std::pair<double, double>> at = path(t);
      if (at && last) walk(lastT, *last, t, *at, 0);
      if (at) {
        last = at;
        lastT = t;
      }
    }
  }
}

std::optional<PairPoint> Searched(double h, double s) {
  const PairOutcome found = SolveHS(h, s);
  if (!found) return std::nullopt;
  return *found;
}

double SecondOf(PairRegion region, const PairPoint& point) {
  switch (region) {
    case PairRegion::One:
      return point.pressure;
    case PairRegion::Three:
      return point.density;
    default:
      break;
  }
  return std::log(point.pressure);
}

// A node's value as the table holds it: six significant digits (the
// starts need four), as a float. Rounded that far, a change of the
// equations' last bits almost never changes the text.
std::string Float(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  std::string out = text;
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out + "f";
}

double Stored(double value) {
  return static_cast<double>(std::strtof(Float(value).c_str(), nullptr));
}

struct Stats {
  double worstT = 0.0;  // relative
  double worstY = 0.0;  // relative in regions 1 and 3, absolute (ln p) in 2 and 5
  int inside = 0;
  int near = 0;
  int quadratic = 0;
  int dropped = 0;
};

bool IsCell(char cell) { return cell != static_cast<char>(StartCell::None); }
bool Quadratic(char cell) {
  return cell == static_cast<char>(StartCell::InsideQuadratic) ||
         cell == static_cast<char>(StartCell::NearQuadratic);
}

// The nodes that a start in cell i (or j) reads: its two corners, or the
// three nearest the point, a row or column either side, held in the grid.
std::pair<int, int> Span(int i, int n, bool quadratic) {
  if (!quadratic) return {i, i + 1};
  return {std::clamp(i, 1, n - 1) - 1, std::clamp(i + 1, 1, n - 1) + 1};
}

// The start at (u, v) in cell units, as the solver interpolates it (from
// the nodes rounded to float).
std::pair<double, double> Interpolate(const Grid& grid, char cell, double u, double v) {
  const GridLayout& g = grid.layout;
  const int i = static_cast<int>(u);
  const int j = static_cast<int>(v);
  const auto node = [&](int ni, int nj) {
    const auto& n = grid.nodes[grid.Node(ni, nj)];
    return std::pair{Stored(n->first), Stored(n->second)};
  };
  if (!Quadratic(cell)) {
    const double a = u - i;
    const double b = v - j;
    const auto [T00, y00] = node(i, j);
    const auto [T10, y10] = node(i + 1, j);
    const auto [T01, y01] = node(i, j + 1);
    const auto [T11, y11] = node(i + 1, j + 1);
    return {(1.0 - b) * ((1.0 - a) * T00 + a * T10) + b * ((1.0 - a) * T01 + a * T11),
            (1.0 - b) * ((1.0 - a) * y00 + a * y10) + b * ((1.0 - a) * y01 + a * y11)};
  }
  // The solver's rounding to the nearest node, ties up.
  const int I =
      std::clamp(static_cast<int>(u + 0.5), 1, g.nh - 1);  // NOLINT(bugprone-incorrect-roundings)
  const int J =
      std::clamp(static_cast<int>(v + 0.5), 1, g.ns - 1);  // NOLINT(bugprone-incorrect-roundings)
  const double a = u - I;
  const double b = v - J;
  const double wa[3] = {0.5 * a * (a - 1.0), 1.0 - a * a, 0.5 * a * (a + 1.0)};
  const double wb[3] = {0.5 * b * (b - 1.0), 1.0 - b * b, 0.5 * b * (b + 1.0)};
  double T = 0.0;
  double y = 0.0;
  for (int r = 0; r < 3; ++r) {
    double rowT = 0.0;
    double rowY = 0.0;
    for (int c = 0; c < 3; ++c) {
      const auto [nT, nY] = node(I - 1 + c, J - 1 + r);
      rowT += wa[c] * nT;
      rowY += wa[c] * nY;
    }
    T += wb[r] * rowT;
    y += wb[r] * rowY;
  }
  return {T, y};
}

Stats Build(Grid& grid, const std::vector<Path>& paths) {
  const GridLayout& g = grid.layout;
  MarkCrossings(grid, paths);
  // The region at every node and every centre.
  std::vector<std::optional<PairPoint>> atNode(grid.Node(0, g.ns + 1));
  for (int j = 0; j <= g.ns; ++j) {
    for (int i = 0; i <= g.nh; ++i) atNode[grid.Node(i, j)] = Searched(grid.H(i), grid.S(j));
  }
  const auto inRegion = [&](const std::optional<PairPoint>& p) {
    return p && p->region == g.region;
  };
  // A cell is the region's where any of its corners and centre is (in region 3
  // most of them): the rest of it may lie in the two-phase part (which has no
  // grid) or a neighbour (whose grid may claim it first).
  grid.cells.assign(grid.Cell(0, g.ns), static_cast<char>(StartCell::None));
  std::vector<bool> wholly(grid.cells.size(), false);
  for (int j = 0; j < g.ns; ++j) {
    for (int i = 0; i < g.nh; ++i) {
      const auto c = grid.Cell(i, j);
      const int votes = inRegion(atNode[grid.Node(i, j)]) + inRegion(atNode[grid.Node(i + 1, j)]) +
                        inRegion(atNode[grid.Node(i, j + 1)]) +
                        inRegion(atNode[grid.Node(i + 1, j + 1)]) +
                        inRegion(Searched(grid.H(i + 0.5), grid.S(j + 0.5)));
      // Region 3's cells by the two-phase part need most of their points in
      // the region: beside the critical point its equation has roots inside
      // the dome too, which the steps would find and the region test reject.
      if (votes < (g.region == PairRegion::Three ? 3 : 1)) continue;
      wholly[c] = votes == 5 && !grid.crossed[c];
      grid.cells[c] =
          static_cast<char>(wholly[c] ? StartCell::InsideQuadratic : StartCell::NearQuadratic);
    }
  }
  // The roots at the nodes that the cells read: the search's where the node
  // lies in the region, else from a neighbour's, spreading out.
  grid.nodes.assign(atNode.size(), std::nullopt);
  std::vector<bool> needed(atNode.size(), false);
  for (int j = 0; j < g.ns; ++j) {
    for (int i = 0; i < g.nh; ++i) {
      if (!IsCell(grid.cells[grid.Cell(i, j)])) continue;
      const auto [i0, i1] = Span(i, g.nh, true);
      const auto [j0, j1] = Span(j, g.ns, true);
      for (int nj = j0; nj <= j1; ++nj) {
        for (int ni = i0; ni <= i1; ++ni) needed[grid.Node(ni, nj)] = true;
      }
    }
  }
  for (std::size_t n = 0; n < atNode.size(); ++n) {
    if (needed[n] && inRegion(atNode[n])) {
      grid.nodes[n] = std::pair{atNode[n]->temperature, SecondOf(g.region, *atNode[n])};
    }
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (int j = 0; j <= g.ns; ++j) {
      for (int i = 0; i <= g.nh; ++i) {
        const auto n = grid.Node(i, j);
        if (!needed[n] || grid.nodes[n]) continue;
        for (const auto& [di, dj] :
             {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}}) {
          const int ni = i + di;
          const int nj = j + dj;
          if (ni < 0 || nj < 0 || ni > g.nh || nj > g.ns) continue;
          const auto& from = grid.nodes[grid.Node(ni, nj)];
          if (!from) continue;
          const auto root = Root(g.region, grid.H(i), grid.S(j), from->first, from->second);
          if (root) {
            grid.nodes[n] = root;
            grew = true;
            break;
          }
        }
      }
    }
  }
  // Each cell quadratic where all the nodes that reads have roots, else
  // between its corners where they have, else without a start.
  const auto hasNodes = [&](int i, int j, bool quadratic) {
    const auto [i0, i1] = Span(i, g.nh, quadratic);
    const auto [j0, j1] = Span(j, g.ns, quadratic);
    for (int nj = j0; nj <= j1; ++nj) {
      for (int ni = i0; ni <= i1; ++ni) {
        if (!grid.nodes[grid.Node(ni, nj)]) return false;
      }
    }
    return true;
  };
  // The error of a start at (u, v) against the root of the region's
  // equation there, in units of what two Newton steps absorb (1e-4 of T,
  // 1e-3 of y); infinite where the equation has no root near it.
  const bool logarithmic = g.region == PairRegion::Two || g.region == PairRegion::Five;
  // The root is the search's state where the point lies in the region (the
  // equation may have others there, on branches of no stable state).
  const auto scaledError = [&](char cell, double u, double v) {
    const auto [T, y] = Interpolate(grid, cell, u, v);
    const std::optional<PairPoint> searched = Searched(grid.H(u), grid.S(v));
    const auto root =
        inRegion(searched)
            ? std::optional{std::pair{searched->temperature, SecondOf(g.region, *searched)}}
            : Root(g.region, grid.H(u), grid.S(v), T, y);
    if (!root) return std::numeric_limits<double>::infinity();
    const double yScale = g.region == PairRegion::One ? kMaximumPressure
                          : logarithmic               ? 1.0
                                                      : std::fabs(root->second);
    return std::max(std::fabs(T - root->first) / root->first / 1e-4,
                    std::fabs(y - root->second) / yScale / 1e-3);
  };
  // A start worse than this (3e-3 of T or 3e-2 of y) takes more steps than
  // the search: the cell is left to it.
  constexpr double kUnusable = 30.0;
  constexpr std::pair<double, double> kSamples[] = {
      {0.5, 0.5}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
  // The choice between the two weighs nine points across the cell.
  const auto worstOf = [&](char cell, int i, int j) {
    double worst = 0.0;
    for (const double a : {0.1, 0.5, 0.9}) {
      for (const double b : {0.1, 0.5, 0.9}) {
        worst = std::max(worst, scaledError(cell, i + a, j + b));
      }
    }
    return worst;
  };
  Stats stats;
  for (int j = 0; j < g.ns; ++j) {
    for (int i = 0; i < g.nh; ++i) {
      const auto c = grid.Cell(i, j);
      if (!IsCell(grid.cells[c])) continue;
      // Quadratic where all its nodes have roots and it does better than
      // the corners alone at the sample points (beside the critical point
      // and the far side of a boundary the roots bend too fast for it).
      const char linear = static_cast<char>(wholly[c] ? StartCell::Inside : StartCell::Near);
      const double quadraticError = hasNodes(i, j, true) ? worstOf(grid.cells[c], i, j) : kUnusable;
      const double linearError = hasNodes(i, j, false) ? worstOf(linear, i, j) : kUnusable;
      if (quadraticError <= linearError && quadraticError < kUnusable) {
        ++stats.quadratic;
      } else if (linearError < kUnusable) {
        grid.cells[c] = linear;
      } else {
        ++stats.dropped;
        grid.cells[c] = static_cast<char>(StartCell::None);
        continue;
      }
      (wholly[c] ? stats.inside : stats.near)++;
      // The start against the search's state at the sample points that lie
      // in the region.
      for (const auto& [a, b] : kSamples) {
        const double u = i + a;
        const double v = j + b;
        const auto [T, y] = Interpolate(grid, grid.cells[c], u, v);
        const std::optional<PairPoint> searched = Searched(grid.H(u), grid.S(v));
        if (!inRegion(searched)) continue;
        const double trueT = searched->temperature;
        const double trueY = SecondOf(g.region, *searched);
        const double yScale = g.region == PairRegion::One ? kMaximumPressure : trueY;
        const double eT = std::fabs(T - trueT) / trueT;
        const double eY = std::fabs(y - trueY) / (logarithmic ? 1.0 : std::fabs(yScale));
        stats.worstT = std::max(stats.worstT, eT);
        stats.worstY = std::max(stats.worstY, eY);
        if (std::getenv("MOLLIER_DEBUG") != nullptr) {
          std::fprintf(stderr, "%s %c %g %g eT %.2e eY %.2e T %g y %g\n", g.name, grid.cells[c],
                       grid.H(u), grid.S(v), eT, eY, trueT, trueY);
        }
      }
    }
  }
  return stats;
}

// --- The text -------------------------------------------------------------

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string Exact(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

const char* RegionName(PairRegion region) {
  switch (region) {
    case PairRegion::One:
      return "PairRegion::One";
    case PairRegion::Two:
      return "PairRegion::Two";
    case PairRegion::Three:
      return "PairRegion::Three";
    case PairRegion::Five:
      return "PairRegion::Five";
    case PairRegion::TwoPhase:
      break;
  }
  return "PairRegion::TwoPhase";
}

std::string Write(const std::vector<Grid>& grids, const std::vector<Stats>& stats) {
  std::ostringstream out;
  out << "// Generated by make_mollier_starts (state/generate/make_mollier_starts.cpp)\n"
         "// from the forward equations of regions 1, 2, 3 and 5; do not edit. CONTRIBUTING.md\n"
         "// tells how to make it anew.\n"
         "//\n"
         "// A cell marked 'i' or 'I' lies wholly in its region: its corners and\n"
         "// centre are the region's by the search, and no boundary of any region\n"
         "// (each traced through the equations on both of its sides, in steps under\n"
         "// a tenth of a cell) passes within a quarter of a cell of it. A cell marked\n"
         "// 'n' or 'N' has some of those five points in the region and lies within a\n"
         "// cell and a quarter of a boundary; its points may lie in a neighbour.\n"
         "// Starts are interpolated between the cell's corners ('i', 'n') or\n"
         "// quadratically between the nearest three by three nodes ('I', 'N'), the\n"
         "// roots of the region's equation. They are off from the root at the centre\n"
         "// and four quarter points of the region's cells by at most (relative in T;\n"
         "// y relative to 1000 bar in region 1, to rho in region 3, absolute in ln p):\n";
  for (std::size_t k = 0; k < grids.size(); ++k) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "//   %s: T %.1e, y %.1e; %d cells inside, %d near a boundary, %d quadratic,"
                  " %d left to the search\n",
                  grids[k].layout.name, stats[k].worstT, stats[k].worstY, stats[k].inside,
                  stats[k].near, stats[k].quadratic, stats[k].dropped);
    out << line;
  }
  out << "\n";
  for (const Grid& grid : grids) {
    const GridLayout& g = grid.layout;
    // Each row from its first node or cell in use to its last.
    std::ostringstream rows;
    std::ostringstream cells;
    std::ostringstream values;
    int nodeOffset = 0;
    int cellOffset = 0;
    for (int j = 0; j <= g.ns; ++j) {
      int first = -1;
      int last = -2;
      for (int i = 0; i <= g.nh; ++i) {
        if (!grid.nodes[grid.Node(i, j)]) continue;
        if (first < 0) first = i;
        last = i;
      }
      const int nodeCount = first < 0 ? 0 : last - first + 1;
      int cellFirst = -1;
      int cellLast = -2;
      for (int i = 0; j < g.ns && i < g.nh; ++i) {
        if (!IsCell(grid.cells[grid.Cell(i, j)])) continue;
        if (cellFirst < 0) cellFirst = i;
        cellLast = i;
      }
      const int cellCount = cellFirst < 0 ? 0 : cellLast - cellFirst + 1;
      rows << "    {" << std::max(first, 0) << ", " << nodeCount << ", " << nodeOffset << ", "
           << std::max(cellFirst, 0) << ", " << cellCount << ", " << cellOffset << "},\n";
      if (cellCount > 0) {
        cells << "    \""
              << std::string(&grid.cells[grid.Cell(cellFirst, j)],
                             static_cast<std::size_t>(cellCount))
              << "\"  // row " << j << "\n";
      }
      if (nodeCount > 0) values << "    // row " << j << "\n";
      for (int i = first; nodeCount > 0 && i <= last; ++i) {
        const auto& node = grid.nodes[grid.Node(i, j)];
        const double T = node ? node->first : 0.0;
        const double y = node ? node->second : 0.0;
        values << "    " << Float(T) << ", " << Float(y) << ",\n";
      }
      nodeOffset += nodeCount;
      cellOffset += cellCount;
    }
    out << "inline constexpr StartRow k" << g.name << "Rows[] = {\n" << rows.str() << "};\n";
    out << "inline constexpr char k" << g.name << "Cells[] =\n" << cells.str() << "    \"\";\n";
    out << "inline constexpr float k" << g.name << "Nodes[] = {\n" << values.str() << "};\n\n";
  }
  out << "inline constexpr StartGrid kStartGrids[] = {\n";
  for (const Grid& grid : grids) {
    const GridLayout& g = grid.layout;
    out << "    {" << Number(g.h0) << ", " << Number(g.dh) << ", " << Exact(1.0 / g.dh) << ", "
        << Number(g.s0) << ", " << Number(g.ds) << ", " << Exact(1.0 / g.ds) << ", "
        << RegionName(g.region) << ", " << g.nh << ", " << g.ns << ", k" << g.name << "Rows, k"
        << g.name << "Cells, k" << g.name << "Nodes},\n";
  }
  out << "};\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (!(argc == 2 || check)) {
    std::fprintf(stderr, "usage: make_mollier_starts [--check] FILE\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  const std::vector<Path> paths = Boundaries();
  std::vector<Grid> grids;
  std::vector<Stats> stats;
  for (const GridLayout& layout : kGridLayouts) {
    grids.push_back(Grid{layout, {}, {}, {}});
    stats.push_back(Build(grids.back(), paths));
  }
  const std::string text = Write(grids, stats);
  if (check) {
    std::ifstream in(path, std::ios::binary);
    const std::string committed((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    if (committed == text) return 0;
    std::fprintf(stderr,
                 "%s is not what make_mollier_starts writes: make it anew (CONTRIBUTING.md)\n",
                 path);
    return 1;
  }
  std::ofstream out(path, std::ios::binary);
  out << text;
  return out ? 0 : 1;
}
