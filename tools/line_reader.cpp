// Reading one input line into a state in kelvin and bar.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string>
#include <system_error>

#include "table.hpp"
#include "units.hpp"

namespace vapomatic::table {
namespace {

constexpr std::string_view Blanks = " \t";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(Blanks);
  return text.substr(first, last - first + 1);
}

std::string_view DropCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The blank-or-comment test on a line whose one final "\r" is gone already.
bool IsBlankOrCommentText(std::string_view line) {
  const auto first = line.find_first_not_of(Blanks);
  return first == std::string_view::npos || line[first] == '#';
}

enum class NumberStatus { Number, Empty, NotANumber, BeyondDouble, NotFinite };

struct ParsedNumber {
  NumberStatus status;
  double value;
};

// std::from_chars takes no "+"; accept one, but not before a second sign.
bool StripPlusSign(std::string_view& field) {
  if (field.empty() || field.front() != '+') return true;
  field.remove_prefix(1);
  return field.empty() || (field.front() != '-' && field.front() != '+');
}

ParsedNumber ParseNumber(std::string_view field) {
  field = Trim(field);
  if (field.empty()) return {NumberStatus::Empty, 0.0};
  if (!StripPlusSign(field) || field.empty()) return {NumberStatus::NotANumber, 0.0};
  double value = 0.0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  if (error == std::errc::invalid_argument || stop != end) return {NumberStatus::NotANumber, 0.0};
  // Overflow, and underflow below the smallest subnormal, are reported as
  // out of range; the value is left unset then.
  if (error == std::errc::result_out_of_range) return {NumberStatus::BeyondDouble, 0.0};
  if (!std::isfinite(value)) return {NumberStatus::NotFinite, value};
  return {NumberStatus::Number, value};
}

bool ReadsAsNumber(std::string_view field) {
  const NumberStatus status = ParseNumber(field).status;
  return status != NumberStatus::Empty && status != NumberStatus::NotANumber;
}

bool AnyFieldReadsAsNumber(std::string_view line) {
  for (;;) {
    const auto comma = line.find(',');
    if (ReadsAsNumber(line.substr(0, comma))) return true;
    if (comma == std::string_view::npos) return false;
    line.remove_prefix(comma + 1);
  }
}

std::string NumberProblem(NumberStatus status) {
  switch (status) {
    case NumberStatus::Empty:
      return "is empty";
    case NumberStatus::NotANumber:
      return "is not a number";
    case NumberStatus::BeyondDouble:
      return "is beyond the range of a double";
    case NumberStatus::NotFinite:
      return "is not finite";
    case NumberStatus::Number:
      break;
  }
  return {};
}

// One field converted to the engine's unit, or the reason it cannot be.
struct Quantity {
  double value = 0.0;
  std::string problem;
};

template <typename Convert>
Quantity ReadQuantity(std::string_view field, std::string_view quantity,
                      std::string_view engineUnit, Convert convert) {
  const ParsedNumber number = ParseNumber(field);
  if (number.status != NumberStatus::Number) {
    return {0.0, std::string(quantity) + " " + NumberProblem(number.status)};
  }
  const double converted = convert(number.value);
  // Only the factor of "atm" exceeds 1, but the guard stays general.
  if (!std::isfinite(converted)) {
    return {0.0, std::string(quantity) + " overflows on conversion to " + std::string(engineUnit)};
  }
  return {converted, {}};
}

std::string QuotedList(std::span<const std::string_view> names) {
  std::string list;
  for (const std::string_view name : names) {
    if (!list.empty()) list += ", ";
    list.append("\"").append(name).append("\"");
  }
  return list;
}

}  // namespace

bool IsTemperatureUnit(std::string_view name) {
  return std::ranges::find(units::TemperatureUnits, name) != units::TemperatureUnits.end();
}

bool IsPressureUnit(std::string_view name) {
  return std::ranges::find(units::PressureUnits, name) != units::PressureUnits.end();
}

std::string ListTemperatureUnits() { return QuotedList(units::TemperatureUnits); }
std::string ListPressureUnits() { return QuotedList(units::PressureUnits); }

bool IsBlankOrComment(std::string_view line) {
  return IsBlankOrCommentText(DropCarriageReturn(line));
}

LineResult ReadLine(std::string_view line, const UnitNames& units, bool firstDataLine) {
  line = DropCarriageReturn(line);
  if (line.size() > MaxLineBytes) return RejectedLine{std::string(LongLineReason)};
  if (line.find('\0') != std::string_view::npos) return RejectedLine{"line holds a NUL byte"};
  if (IsBlankOrCommentText(line)) return SkippedLine{};
  if (firstDataLine && !AnyFieldReadsAsNumber(line)) return SkippedLine{};

  const auto fields = 1 + std::ranges::count(line, ',');
  if (fields != 2) {
    return RejectedLine{"expected 2 fields (temperature,pressure), found " +
                        std::to_string(fields)};
  }
  const auto comma = line.find(',');
  const Quantity temperature =
      ReadQuantity(line.substr(0, comma), "temperature", "K", [&](double value) {
        return units::ToKelvin(value, *units::FindTemperatureUnit(units.temperature));
      });
  if (!temperature.problem.empty()) return RejectedLine{temperature.problem};
  const Quantity pressure = ReadQuantity(
      line.substr(comma + 1), "pressure", "bar",
      [&](double value) { return units::ToBar(value, *units::FindPressureUnit(units.pressure)); });
  if (!pressure.problem.empty()) return RejectedLine{pressure.problem};
  return StateLine{temperature.value, pressure.value};
}

}  // namespace vapomatic::table
