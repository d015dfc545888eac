/*
 * Builds the state layer's errors: a sentence is put together in a Message on the stack, then
 * returned with its kind and the input it concerns. The range errors share one sentence pattern in
 * Limit, while the others write their own. Words and units come from NameOf and UnitOf, and
 * numbers reach the text through Number, which appends by operator<< like any other piece.
 */
#include "state/errors.hpp"

#include <array>
#include <charconv>
#include <cstddef>

namespace vapomatic::detail {
namespace {

// The relation carries its own blanks on both sides, and a context must start with one, since
// nothing is added between the pieces.
StateError Limit(StateError::Kind kind, Input input, double value, std::string_view relation,
                 double limit, std::string_view context) {
  Message m;
  m << NameOf(input) << " ";
  // Value and limit are both written in shortest round-trip form, so two different doubles never
  // print alike.
  m.Given(value) << UnitOf(input) << relation;
  m.Given(limit) << UnitOf(input) << context;
  return {kind, input, m.text()};
}

}  // namespace

std::string_view NameOf(Input input) noexcept {
  switch (input) {
    case Input::Temperature:
      return "temperature";
    case Input::Pressure:
      return "pressure";
    case Input::Quality:
      return "quality";
    case Input::Enthalpy:
      return "enthalpy";
    case Input::Entropy:
      return "entropy";
    case Input::Density:
      return "density";
    case Input::Volume:
      return "specific volume";
    case Input::InternalEnergy:
      return "internal energy";
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return "input";
}

std::string_view UnitOf(Input input) noexcept {
  switch (input) {
    case Input::Temperature:
      return " K";
    case Input::Pressure:
      return " bar";
    case Input::Quality:
      return "";
    case Input::Enthalpy:
      return " kJ/kg";
    case Input::Entropy:
      return " kJ/(kg K)";
    case Input::Density:
      return " kg/m^3";
    case Input::Volume:
      return " m^3/kg";
    case Input::InternalEnergy:
      return " kJ/kg";
  }
  return "";
}

Message& Message::operator<<(std::string_view text) noexcept {
  for (const char c : text) {
    // Text beyond the 160 characters is dropped without a sign, so an overlong message is cut at
    // its end, never written past the buffer.
    if (length_ == text_.size()) break;
    text_[length_++] = c;
  }
  return *this;
}

Message& Message::Number(double value, int digits) noexcept {
  // The shortest form of a double takes at most 24 characters, such as -1.2345678901234567e-300,
  // so 32 suffice and the conversion's error code needs no check.
  std::array<char, 32> digitsText{};
  // With 6 digits 647.0961 becomes 647.096; with 0 it stays 647.0961.
  const auto end = digits > 0 ? std::to_chars(digitsText.begin(), digitsText.end(), value,
                                              std::chars_format::general, digits)
                              : std::to_chars(digitsText.begin(), digitsText.end(), value);
  return *this << std::string_view(digitsText.data(),
                                   static_cast<std::size_t>(end.ptr - digitsText.data()));
}

StateError NotANumber(Input input) noexcept {
  Message m;
  m << NameOf(input) << " is not a number";
  return {StateError::Kind::NotANumber, input, m.text()};
}

StateError AboveLimit(Input input, double value, double limit, std::string_view context) noexcept {
  return Limit(StateError::Kind::AboveRange, input, value, " is above ", limit, context);
}

StateError BelowLimit(Input input, double value, double limit, std::string_view context) noexcept {
  return Limit(StateError::Kind::BelowRange, input, value, " is below ", limit, context);
}

StateError NotAboveLimit(Input input, double value, double limit) noexcept {
  // The kind is BelowRange even when value equals limit, because the limit itself is excluded.
  return Limit(StateError::Kind::BelowRange, input, value, " is not above ", limit, {});
}

StateError NoSolution(Input input, std::string_view text, double value) noexcept {
  Message m;
  m << text << " at ";
  m.Given(value) << UnitOf(input);
  return {StateError::Kind::NoSolution, input, m.text()};
}

StateError NoSolutionAt(std::string_view text, double T, double p) noexcept {
  Message m;
  m << text << " at ";
  m.Given(T) << UnitOf(Input::Temperature) << " and ";
  m.Given(p) << UnitOf(Input::Pressure);
  return {StateError::Kind::NoSolution, Input::Pressure, m.text()};
}

}  // namespace vapomatic::detail
