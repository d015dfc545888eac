#include "state/errors.hpp"

#include <array>
#include <charconv>
#include <cstddef>

namespace vapomatic::detail {
namespace {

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

// A message built in a fixed buffer: nothing allocates, nothing throws. A
// text longer than the buffer is cut.
class Message {
 public:
  Message& operator<<(std::string_view text) noexcept {
    for (const char c : text) {
      if (length_ == text_.size()) break;
      text_[length_++] = c;
    }
    return *this;
  }

  // The shortest text that reads back to the same double.
  Message& operator<<(double value) noexcept {
    std::array<char, 32> digits{};
    auto* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return *this << std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
  }

  [[nodiscard]] std::string_view text() const noexcept { return {text_.data(), length_}; }

 private:
  std::array<char, 120> text_{};
  std::size_t length_ = 0;
};

StateError Limit(StateError::Kind kind, Input input, double value, std::string_view relation,
                 double limit, std::string_view context) {
  Message m;
  m << NameOf(input) << " " << value << UnitOf(input) << relation << limit << UnitOf(input)
    << context;
  return {kind, input, m.text()};
}

}  // namespace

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
  return Limit(StateError::Kind::BelowRange, input, value, " is not above ", limit, {});
}

StateError NoSolution(Input input, std::string_view text, double value) noexcept {
  Message m;
  m << text << " at " << value << UnitOf(input);
  return {StateError::Kind::NoSolution, input, m.text()};
}

StateError NoSolutionAt(std::string_view text, double T, double p) noexcept {
  Message m;
  m << text << " at " << T << UnitOf(Input::Temperature) << " and " << p << UnitOf(Input::Pressure);
  return {StateError::Kind::NoSolution, Input::Pressure, m.text()};
}

}  // namespace vapomatic::detail
