/*
 * Words the errors of searches along an isotherm, isobar or isochore. Each function fills a local
 * Message, opening it through Value, and returns its text with a kind and the input at fault. Gaps
 * and multiple states are NoSolution; the limit errors choose AboveRange or BelowRange.
 */
#include "state/pairs_curve_errors.hpp"

#include "state/errors.hpp"

namespace vapomatic::detail {
namespace {

// Puts no space before the unit: UnitOf's text has to bring its own, as the literal " K" does
// below.
Message& Value(Message& m, Input input, double value) {
  m << NameOf(input) << " ";
  return m.Given(value) << UnitOf(input);
}

}  // namespace

StateError CurveGapError(Input input, double value, Input fixed, double fixedValue, int lower,
                         int upper) noexcept {
  Message m;
  Value(m, input, value) << " at ";
  m.Given(fixedValue) << UnitOf(fixed) << " lies in the gap between regions ";
  m.Given(lower) << " and ";
  m.Given(upper);
  return {StateError::Kind::NoSolution, input, m.text()};
}

StateError ManyStatesError(Input input, double value, Input fixed, double fixedValue, Input varied,
                           int count, double first, double second) noexcept {
  Message m;
  Value(m, input, value) << " at ";
  m.Given(fixedValue) << UnitOf(fixed) << " has ";
  // For a count of 2, first and second are the states themselves; for 3 they are the ends of a
  // span.
  m.Given(count) << (count == 2 ? " states, at " : " states, from ");
  m.Limit(first) << UnitOf(varied) << (count == 2 ? " and " : " to ");
  m.Limit(second) << UnitOf(varied) << "; a phase hint picks one";
  return {StateError::Kind::NoSolution, input, m.text()};
}

StateError IsochoreLimitError(double u, double rho, double limit, double T) noexcept {
  Message m;
  Value(m, Input::InternalEnergy, u) << " at ";
  m.Given(rho) << UnitOf(Input::Density);
  // One flag sets both wording and kind, so they agree; u equal to limit reads as below.
  const bool above = u > limit;
  m << (above ? " is above " : " is below ");
  m.Limit(limit) << UnitOf(Input::InternalEnergy) << ", its value at ";
  m.Limit(T) << " K";
  return {above ? StateError::Kind::AboveRange : StateError::Kind::BelowRange,
          Input::InternalEnergy, m.text()};
}

StateError IsobarLimitError(double rho, double limit, double T, double p) noexcept {
  Message m;
  Value(m, Input::Density, rho);
  const bool above = rho > limit;
  m << (above ? " is above " : " is below ");
  m.Limit(limit) << UnitOf(Input::Density) << ", its value at ";
  m.Limit(T) << " K and ";
  m.Given(p) << " bar";
  return {above ? StateError::Kind::AboveRange : StateError::Kind::BelowRange, Input::Density,
          m.text()};
}

}  // namespace vapomatic::detail
