// Reading one input line into a state in kelvin and bar.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "app/units.hpp"
#include "table.hpp"

namespace vapomatic::table {
namespace {

constexpr std::string_view Blanks = " \t";
constexpr char Quote = '"';
// A line has two fields; the count of any more is all that matters.
constexpr std::size_t ExpectedFields = 2;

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

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The fields of a line, cut at each delimiter outside double quotes; a
// quote opens a quoted field only as its first character other than blanks,
// and "" inside one is a quote. The first two fields are kept as they are,
// quotes and blanks included.
struct Fields {
  std::array<std::string_view, ExpectedFields> first;
  std::size_t count = 0;

  void Add(std::string_view field) {
    if (count < first.size()) first[count] = field;
    ++count;
  }
};

Fields SplitPlain(std::string_view line, char delimiter) {
  Fields fields;
  for (;;) {
    const auto cut = line.find(delimiter);
    fields.Add(line.substr(0, cut));
    if (cut == std::string_view::npos) return fields;
    line.remove_prefix(cut + 1);
  }
}

Fields SplitQuoted(std::string_view line, char delimiter) {
  Fields fields;
  std::size_t start = 0;
  bool inQuotes = false;
  bool fieldStart = true;  // only blanks so far in this field
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuotes) {
      if (c == Quote) {
        if (i + 1 < line.size() && line[i + 1] == Quote) {
          ++i;
        } else {
          inQuotes = false;
        }
      }
    } else if (c == delimiter) {
      fields.Add(line.substr(start, i - start));
      start = i + 1;
      fieldStart = true;
    } else if (c == Quote && fieldStart) {
      inQuotes = true;
      fieldStart = false;
    } else if (!IsBlank(c)) {
      fieldStart = false;
    }
  }
  fields.Add(line.substr(start));
  return fields;
}

Fields Split(std::string_view line, char delimiter) {
  if (line.find(Quote) == std::string_view::npos) return SplitPlain(line, delimiter);
  return SplitQuoted(line, delimiter);
}

// The text of a field without the blanks around it and without its quotes.
// A quoted field whose text holds a quote of its own, or that has anything
// but blanks after its closing quote, is returned as it is, quotes and all:
// it is no number then, and no name that needs a look inside.
std::string_view FieldText(std::string_view field) {
  field = Trim(field);
  if (field.size() < 2 || field.front() != Quote || field.back() != Quote) return field;
  const std::string_view inside = field.substr(1, field.size() - 2);
  if (inside.find(Quote) != std::string_view::npos) return field;
  return Trim(inside);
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
  field = FieldText(field);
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

// A header names the two columns: two fields, each a name that is not a
// number. "T,300" or "300;1" (one field) are data lines with their errors.
bool IsHeader(const Fields& fields) {
  if (fields.count != ExpectedFields) return false;
  return std::ranges::none_of(fields.first, [](std::string_view field) {
    return FieldText(field).empty() || ReadsAsNumber(field);
  });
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
  double given = 0.0;
  double value = 0.0;
  std::string problem;
};

template <typename Convert>
Quantity ReadQuantity(std::string_view field, std::string_view quantity,
                      std::string_view engineUnit, Convert convert) {
  const ParsedNumber number = ParseNumber(field);
  if (number.status != NumberStatus::Number) {
    return {0.0, 0.0, std::string(quantity) + " " + NumberProblem(number.status)};
  }
  const double converted = convert(number.value);
  // Only the factors of "atm" and "MPa" exceed 1, but the guard stays general.
  if (!std::isfinite(converted)) {
    return {0.0, 0.0,
            std::string(quantity) + " overflows on conversion to " + std::string(engineUnit)};
  }
  return {number.value, converted, {}};
}

std::string FieldCountProblem(std::size_t count, char delimiter) {
  const std::string shown = delimiter == '\t' ? std::string("<TAB>") : std::string(1, delimiter);
  return "expected 2 fields (temperature" + shown + "pressure), found " + std::to_string(count);
}

}  // namespace

bool IsUsableDelimiter(char delimiter) {
  constexpr std::string_view Unusable = " \"#+-.\r\n";
  const auto byte = static_cast<unsigned char>(delimiter);
  const bool letterOrDigit =
      (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
  return byte != 0 && !letterOrDigit && Unusable.find(delimiter) == std::string_view::npos;
}

bool IsBlankOrComment(std::string_view line) {
  line = DropCarriageReturn(line);
  return line.size() <= MaxLineBytes && line.find('\0') == std::string_view::npos &&
         IsBlankOrCommentText(line);
}

LineResult ReadLine(std::string_view line, const InputFormat& format, bool firstLine) {
  line = DropCarriageReturn(line);
  if (line.size() > MaxLineBytes) return RejectedLine{std::string(LongLineReason)};
  if (line.find('\0') != std::string_view::npos) return RejectedLine{"line holds a NUL byte"};
  if (IsBlankOrCommentText(line)) return SkippedLine{};

  const Fields fields = Split(line, format.delimiter);
  if (firstLine && IsHeader(fields)) return SkippedLine{};
  if (fields.count != ExpectedFields) {
    return RejectedLine{FieldCountProblem(fields.count, format.delimiter)};
  }
  const Quantity temperature = ReadQuantity(fields.first[0], "temperature", "K", [&](double value) {
    return units::ToKelvin(value, *format.temperature);
  });
  if (!temperature.problem.empty()) return RejectedLine{temperature.problem};
  const Quantity pressure = ReadQuantity(fields.first[1], "pressure", "bar", [&](double value) {
    return units::ToBar(value, *format.pressure);
  });
  if (!pressure.problem.empty()) return RejectedLine{pressure.problem};
  return StateLine{temperature.value, pressure.value, temperature.given, pressure.given};
}

}  // namespace vapomatic::table
