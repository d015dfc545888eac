/*
 * Turns a failed input-pair solve into a StateError: a kind, the input it is charged to and a
 * sentence with the numbers. Each function fills a local Message, mostly through the shared
 * helpers for one value or an (h, s) pair, and passes its text to the result. The callers have
 * already decided that there is an error; the comparisons here only choose its wording and kind.
 */
#include "state/pairs_errors.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

#include "state/errors.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {
namespace {

// Returns m so that the caller can go on with the sentence. No space is written before the unit,
// so UnitOf's text has to bring its own.
Message& Value(Message& m, Input input, double value) {
  m << NameOf(input) << " ";
  return m.Given(value) << UnitOf(input);
}

}  // namespace

StateError NotANumberError(Input input) noexcept {
  Message m;
  m << NameOf(input) << " is not a number";
  return {StateError::Kind::NotANumber, input, m.text()};
}

// Whatever is not above the maximum takes the second message: 1200 gives AboveRange, 0 gives
// BelowRange.
StateError PressureRangeError(double p) noexcept {
  Message m;
  Value(m, Input::Pressure, p);
  if (p > kMaximumPressure) {
    m << " is above ";
    m.Given(kMaximumPressure) << " bar";
    return {StateError::Kind::AboveRange, Input::Pressure, m.text()};
  }
  m << " is not above 0 bar";
  return {StateError::Kind::BelowRange, Input::Pressure, m.text()};
}

// A value equal to the limit would read as below it, so callers compare strictly first.
StateError LimitError(Input input, double value, double limit, double T, double p) noexcept {
  Message m;
  Value(m, input, value);
  const bool above = value > limit;
  m << (above ? " is above " : " is below ");
  m.Limit(limit) << UnitOf(input) << ", its value at ";
  m.Given(T) << " K and ";
  m.Limit(p) << " bar";
  return {above ? StateError::Kind::AboveRange : StateError::Kind::BelowRange, input, m.text()};
}

// The regions are named in the order passed: a gap at the B23 line, passed as Three and Two, reads
// "3 and 2".
StateError GapError(Input input, double value, double p, PairRegion lower,
                    PairRegion upper) noexcept {
  Message m;
  Value(m, input, value) << " at ";
  m.Given(p) << " bar lies in the gap between regions ";
  m.Given(RegionNumber(lower)) << " and ";
  m.Given(RegionNumber(upper));
  return {StateError::Kind::NoSolution, input, m.text()};
}

namespace {

Message& Pair(Message& m, double h, double s) {
  Value(m, Input::Enthalpy, h) << " and ";
  return Value(m, Input::Entropy, s);
}

}  // namespace

StateError MollierRangeError(double h, double s, MollierLimit limit) noexcept {
  Message m;
  Pair(m, h, s);
  switch (limit) {
    case MollierLimit::Cold:
      m << " lie below 273.15 K";
      return {StateError::Kind::BelowRange, Input::Enthalpy, m.text()};
    case MollierLimit::Hot:
      m << " lie above 1000 bar or the highest temperature";
      return {StateError::Kind::AboveRange, Input::Enthalpy, m.text()};
    // Entropy grows without bound as pressure falls, so too low a pressure is reported as entropy
    // above its range.
    case MollierLimit::Dilute:
      break;
  }
  m << " lie below 1e-300 bar";
  return {StateError::Kind::AboveRange, Input::Entropy, m.text()};
}

StateError MollierGapError(double h, double s, PairRegion lowerRegion,
                           PairRegion upperRegion) noexcept {
  const int lower = RegionNumber(lowerRegion);
  const int upper = RegionNumber(upperRegion);
  Message m;
  Pair(m, h, s) << " lie in the gap between regions ";
  // Sorted, so the order of the arguments does not show: Three and Two read "2 and 3".
  m.Given(std::min(lower, upper)) << " and ";
  m.Given(std::max(lower, upper));
  return {StateError::Kind::NoSolution, Input::Enthalpy, m.text()};
}

StateError NearCriticalError(double rho, double u) noexcept {
  Message m;
  Value(m, Input::Density, rho) << " and ";
  Value(m, Input::InternalEnergy, u) << ": no state to 1e-12 this near the critical point";
  return {StateError::Kind::NoSolution, Input::InternalEnergy, m.text()};
}

// The first input given is the one the error is charged to; the second appears in the text alone.
StateError NoStateError(Input input, double value, double other, Input otherInput) noexcept {
  Message m;
  Value(m, input, value) << " and ";
  Value(m, otherInput, other) << ": the equations gave no state";
  return {StateError::Kind::NoSolution, input, m.text()};
}

}  // namespace vapomatic::detail
