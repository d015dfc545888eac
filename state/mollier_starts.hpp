// The (h, s) solver's table of starting values and map of the regions, as
// make_mollier_starts (state/generate/) writes them into mollier_starts.inc
// from the forward equations, and the table-started solve that reads them.
#pragma once

#include <optional>

#include "state/pairs_solve.hpp"

namespace vapomatic::detail {

// One row j of a grid: its nodes nodeFirst .. nodeFirst + nodeCount - 1,
// their (T, y) pairs from nodes[2 * nodeOffset] on, and (rows below the
// top) its cells cellFirst .. cellFirst + cellCount - 1, from
// cells[cellOffset] on; every other cell of the row has no start.
struct StartRow {
  int nodeFirst;
  int nodeCount;
  int nodeOffset;
  int cellFirst;
  int cellCount;
  int cellOffset;
};

// What a cell of a grid says about its points, and how its start is
// interpolated: between its corners, or (capital) quadratically between
// the three rows and columns of nodes nearest the point.
enum class StartCell : char {
  None = '.',  // no start: the search decides
  Near = 'n',  // some of the cell lies in the region, near a boundary
  NearQuadratic = 'N',
  Inside = 'i',  // the whole cell lies in the region, away from every boundary
  InsideQuadratic = 'I',
};

// A region's grid over the (h, s) plane: cells of dh by ds from (h0, s0),
// nh across (along h) and ns up (along s). At each node the root of the
// region's equation: T and y, where y is p in region 1 (bar), ln p in
// regions 2 and 5 (p in bar), rho in region 3 (kg/m^3).
struct StartGrid {
  double h0;
  double dh;
  double perH;  // 1 / dh
  double s0;
  double ds;
  double perS;  // 1 / ds
  PairRegion region;
  int nh;
  int ns;
  const StartRow* rows;  // ns + 1 rows of nodes, the first ns with cells
  const char* cells;
  const float* nodes;
};

// Where (h, s) lies on the grids: the region of its cell and whether the
// cell lies wholly inside it, and the starting values interpolated in the
// cell. None outside every grid's cells.
struct StartLookup {
  PairRegion region;
  bool inside;
  double T;
  double y;
};
[[nodiscard]] std::optional<StartLookup> LookUpMollierStart(double h, double s) noexcept;

// The state of (h, s) by Newton steps from the table's start in the region
// of its cell, without a check of its own beyond region 3's: none where the
// point lies on no grid or the steps do not settle within a few. What it
// gives still has to give back h and s through the state made of it (and
// be of that region by the (T, p) region test); where it does not, the
// search of SolveHS decides.
[[nodiscard]] std::optional<PairPoint> PolishHS(double h, double s,
                                                SolveTrace* trace = nullptr) noexcept;

}  // namespace vapomatic::detail
