// The state on an isobar where h or s takes a given value: the pieces that
// the (p, h) and (p, s) solvers share with the (h, s) solver.
#pragma once

#include "state/pairs_equations.hpp"
#include "state/pairs_solve.hpp"

namespace vapomatic::detail {

// Along an isobar h and s both rise with T, through every region and across
// the two-phase part: either picks one state.
enum class IsobarProperty { Enthalpy, Entropy };

inline double ValueOf(IsobarProperty which, const GibbsPoint& at) {
  return which == IsobarProperty::Enthalpy ? at.h : at.s;
}
inline double ValueOf(IsobarProperty which, const Region3Point& at) {
  return which == IsobarProperty::Enthalpy ? at.h : at.s;
}

// The state at p (0 < p <= 1000 bar, not NaN) where the property equals y
// (not NaN). The trace, where given, counts the work.
[[nodiscard]] PairOutcome SolveOnIsobar(IsobarProperty which, double p, double y,
                                        SolveTrace* trace = nullptr) noexcept;

// The same without the starting tables (isobar_starts.hpp): the region from
// the end values of the regions' parts of the isobar, the root from their
// start. SolveOnIsobar takes this search wherever the tables leave the
// decision or the search to it; the tests hold the two against each other.
[[nodiscard]] PairOutcome SolveOnIsobarFromEnds(IsobarProperty which, double p, double y,
                                                SolveTrace* trace = nullptr) noexcept;

// Region 5's start for y at p from its table in z = h, or s + R ln pi, and
// p (T is NaN where the table does not reach), with the bound of |d2y/dT2|
// along region 5's isobars that makes its one Newton step the answer.
struct Region5TableStart {
  double T;
  double curvature;
};
[[nodiscard]] Region5TableStart Region5StartOf(IsobarProperty which, double p, double y) noexcept;

}  // namespace vapomatic::detail
