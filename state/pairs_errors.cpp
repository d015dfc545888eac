#include "state/pairs_errors.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

#include "vapomatic/constants.hpp"

namespace vapomatic::detail {
namespace {

// A message of a few words and numbers, cut at the buffer's end.
class Message {
 public:
  Message& operator<<(std::string_view text) {
    for (const char c : text) {
      if (length_ == text_.size()) break;
      text_[length_++] = c;
    }
    return *this;
  }
  // An input is written as given (the shortest text that reads back as the
  // same double); a limit found by the equations to six digits.
  Message& Given(double value) { return Number(value, 0); }
  Message& Limit(double value) { return Number(value, 6); }

  [[nodiscard]] std::string_view view() const { return {text_.data(), length_}; }

 private:
  Message& Number(double value, int digits) {
    std::array<char, 32> digitsText{};
    const auto end = digits > 0 ? std::to_chars(digitsText.begin(), digitsText.end(), value,
                                                std::chars_format::general, digits)
                                : std::to_chars(digitsText.begin(), digitsText.end(), value);
    return *this << std::string_view(digitsText.data(),
                                     static_cast<std::size_t>(end.ptr - digitsText.data()));
  }

  std::array<char, 160> text_{};
  std::size_t length_ = 0;
};

std::string_view NameOf(Input input) {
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
  }
  return "input";
}

std::string_view UnitOf(Input input) {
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
  }
  return "";
}

Message& Value(Message& m, Input input, double value) {
  m << NameOf(input) << " ";
  return m.Given(value) << UnitOf(input);
}

}  // namespace

StateError NotANumberError(Input input) noexcept {
  Message m;
  m << NameOf(input) << " is not a number";
  return {StateError::Kind::NotANumber, input, m.view()};
}

StateError PressureRangeError(double p) noexcept {
  Message m;
  Value(m, Input::Pressure, p);
  if (p > kMaximumPressure) {
    m << " is above ";
    m.Given(kMaximumPressure) << " bar";
    return {StateError::Kind::AboveRange, Input::Pressure, m.view()};
  }
  m << " is not above 0 bar";
  return {StateError::Kind::BelowRange, Input::Pressure, m.view()};
}

StateError LimitError(Input input, double value, double limit, double T, double p) noexcept {
  Message m;
  Value(m, input, value);
  const bool above = value > limit;
  m << (above ? " is above " : " is below ");
  m.Limit(limit) << UnitOf(input) << ", its value at ";
  m.Given(T) << " K and ";
  m.Limit(p) << " bar";
  return {above ? StateError::Kind::AboveRange : StateError::Kind::BelowRange, input, m.view()};
}

StateError GapError(Input input, double value, double p, int lower, int upper) noexcept {
  Message m;
  Value(m, input, value) << " at ";
  m.Given(p) << " bar lies in the gap between regions ";
  m.Given(lower) << " and ";
  m.Given(upper);
  return {StateError::Kind::NoSolution, input, m.view()};
}

StateError LowSaturationError(Input input, double value, double p) noexcept {
  Message m;
  Value(m, input, value) << " at ";
  m.Given(p) << " bar is two-phase below ";
  m.Given(kMinimumSaturationPressure) << " bar, the lowest saturation pressure";
  return {StateError::Kind::NoSolution, input, m.view()};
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
      return {StateError::Kind::BelowRange, Input::Enthalpy, m.view()};
    case MollierLimit::Hot:
      m << " lie above 1000 bar or the highest temperature";
      return {StateError::Kind::AboveRange, Input::Enthalpy, m.view()};
    case MollierLimit::Dilute:
      break;
  }
  m << " lie below 1e-300 bar";
  return {StateError::Kind::AboveRange, Input::Entropy, m.view()};
}

StateError MollierGapError(double h, double s, int lower, int upper) noexcept {
  Message m;
  Pair(m, h, s) << " lie in the gap between regions ";
  m.Given(std::min(lower, upper)) << " and ";
  m.Given(std::max(lower, upper));
  return {StateError::Kind::NoSolution, Input::Enthalpy, m.view()};
}

StateError NoStateError(Input input, double value, double other, Input otherInput) noexcept {
  Message m;
  Value(m, input, value) << " and ";
  Value(m, otherInput, other) << ": the equations gave no state";
  return {StateError::Kind::NoSolution, input, m.view()};
}

}  // namespace vapomatic::detail
