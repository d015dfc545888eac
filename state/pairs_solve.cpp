// The input checks that every pair shares, before any solver runs.
#include "state/pairs_solve.hpp"

#include <cmath>

#include "state/pairs_errors.hpp"
#include "state/pairs_isobar.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {
namespace {

// `which` picks the property to solve for, while `input` only names y in the NaN error, so callers
// must pass a matching pair. A rejected input leaves `trace` untouched.
PairOutcome OnIsobar(IsobarProperty which, Input input, double p, double y,
                     SolveTrace* trace) noexcept {
  // NaN fails every comparison, so without this test first it would be reported as a pressure out
  // of range.
  if (std::isnan(p)) return NotANumberError(Input::Pressure);
  if (std::isnan(y)) return NotANumberError(input);
  // Zero is rejected, kMaximumPressure itself accepted; y, even infinite, goes on unchecked.
  if (!(p > 0.0 && p <= kMaximumPressure)) return PressureRangeError(p);
  return SolveOnIsobar(which, p, y, trace);
}

}  // namespace

PairOutcome SolvePH(double p, double h, SolveTrace* trace) noexcept {
  return OnIsobar(IsobarProperty::Enthalpy, Input::Enthalpy, p, h, trace);
}

PairOutcome SolvePS(double p, double s, SolveTrace* trace) noexcept {
  return OnIsobar(IsobarProperty::Entropy, Input::Entropy, p, s, trace);
}

}  // namespace vapomatic::detail
