// Reading one input line into the two inputs of a pair.
#include "app/lines.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace vapomatic::app {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr char kQuote = '"';
// A line holds the two inputs of its pair; the count of any more is all that
// matters.
constexpr std::size_t kExpectedFields = 2;
constexpr std::array<std::size_t, 2> kFirstTwo = {0, 1};

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::string_view DropCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The blank-or-comment test on a line whose one final "\r" is gone already.
bool IsBlankOrCommentText(std::string_view line) {
  const auto first = line.find_first_not_of(kBlanks);
  return first == std::string_view::npos || line[first] == '#';
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Calls add with each field of a line, cut at each delimiter outside double
// quotes; a quote opens a quoted field only as its first character other
// than blanks, and "" inside one is a quote. Fields are passed as they are,
// quotes and blanks included.
template <typename Add>
void ForEachPlainField(std::string_view line, char delimiter, Add add) {
  for (;;) {
    const auto cut = line.find(delimiter);
    add(line.substr(0, cut));
    if (cut == std::string_view::npos) return;
    line.remove_prefix(cut + 1);
  }
}

template <typename Add>
void ForEachQuotedField(std::string_view line, char delimiter, Add add) {
  std::size_t start = 0;
  bool inQuotes = false;
  bool fieldStart = true;  // only blanks so far in this field
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuotes) {
      if (c == kQuote) {
        if (i + 1 < line.size() && line[i + 1] == kQuote) {
          ++i;
        } else {
          inQuotes = false;
        }
      }
    } else if (c == delimiter) {
      add(line.substr(start, i - start));
      start = i + 1;
      fieldStart = true;
    } else if (c == kQuote && fieldStart) {
      inQuotes = true;
      fieldStart = false;
    } else if (!IsBlank(c)) {
      fieldStart = false;
    }
  }
  add(line.substr(start));
}

template <typename Add>
void ForEachField(std::string_view line, char delimiter, Add add) {
  if (line.find(kQuote) == std::string_view::npos) {
    ForEachPlainField(line, delimiter, add);
  } else {
    ForEachQuotedField(line, delimiter, add);
  }
}

// The two inputs' fields of a line and the count of all, without
// allocating: the batch tool reads millions of lines.
struct Fields {
  std::array<std::string_view, kExpectedFields> first;
  std::size_t count = 0;
};

Fields Split(std::string_view line, char delimiter, const std::array<std::size_t, 2>& columns) {
  Fields fields;
  ForEachField(line, delimiter, [&](std::string_view field) {
    for (std::size_t i = 0; i < kExpectedFields; ++i) {
      if (columns[i] == fields.count) fields.first[i] = field;
    }
    ++fields.count;
  });
  return fields;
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

ParsedNumber ParseDecimalPoint(std::string_view field) {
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

ParsedNumber ParseNumber(std::string_view field, bool decimalComma = false) {
  field = FieldText(field);
  if (field.empty()) return {NumberStatus::Empty, 0.0};
  if (!decimalComma) return ParseDecimalPoint(field);
  if (field.find('.') != std::string_view::npos) return {NumberStatus::NotANumber, 0.0};
  // The comma becomes a point, in a copy: on the stack for any number of
  // ordinary length.
  constexpr std::size_t kShort = 64;
  if (field.size() <= kShort) {
    std::array<char, kShort> copy{};
    std::ranges::replace_copy(field, copy.begin(), ',', '.');
    return ParseDecimalPoint(std::string_view(copy.data(), field.size()));
  }
  std::string copy(field);
  std::ranges::replace(copy, ',', '.');
  return ParseDecimalPoint(copy);
}

std::string_view NumberProblem(NumberStatus status) {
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

// A header names the two columns: two fields, each a name that is not a
// number. "T,300" or "300;1" (one field) are data lines with their errors.
bool IsHeader(const Fields& fields, const LineFormat& format) {
  if (!format.wideLines && fields.count != kExpectedFields) return false;
  if (format.wideLines && fields.count <= std::max(format.columns[0], format.columns[1])) {
    return false;
  }
  // "100,5" is a number, no name, where numbers have a decimal comma.
  return std::ranges::all_of(fields.first, [&](std::string_view field) {
    return IsFieldName(field, format.decimalComma);
  });
}

// One field converted to the state functions' unit, or the reason it cannot
// be.
struct Quantity {
  double given = 0.0;
  double value = 0.0;
  std::string problem;
};

double Converted(double value, units::Quantity quantity, const LineFormat& format) {
  if (format.units != nullptr) return format.units->ToBase(value, quantity);
  switch (quantity) {
    case units::Quantity::Temperature:
      return units::ToKelvin(value, *format.temperature);
    case units::Quantity::Pressure:
      return units::ToBar(value, *format.pressure);
    default:
      break;
  }
  return value;
}

Quantity ReadQuantity(std::string_view text, const PairField& field, const LineFormat& format) {
  const ParsedNumber number = ParseNumber(text, format.decimalComma);
  if (number.status != NumberStatus::Number) {
    return {0.0, 0.0, std::string(field.name) + " " + std::string(NumberProblem(number.status))};
  }
  const double converted = Converted(number.value, field.quantity, format);
  // A huge number times a factor above 1 (1.7e308 MPa) leaves the doubles.
  if (!std::isfinite(converted)) {
    return {0.0, 0.0,
            std::string(field.name) + " overflows on conversion to " +
                std::string(units::BaseUnit(field.quantity).symbol)};
  }
  return {number.value, converted, {}};
}

std::string FieldCountProblem(std::size_t count, const LineFormat& format) {
  const std::string found = ", found " + std::to_string(count);
  if (!format.wideLines) {
    return "expected 2 fields (" + PairFields(format.pair, format.delimiter) + ")" + found +
           (count > kExpectedFields ? std::string(format.wideLineHint) : std::string());
  }
  if (format.fieldCount != 0) {
    return "expected " + std::to_string(format.fieldCount) + " fields, as the first line has" +
           found;
  }
  return "expected at least " + std::to_string(std::max(format.columns[0], format.columns[1]) + 1) +
         " fields" + found;
}

bool FieldCountFits(std::size_t count, const LineFormat& format) {
  if (!format.wideLines) return count == kExpectedFields;
  if (format.fieldCount != 0) return count == format.fieldCount;
  return count > std::max(format.columns[0], format.columns[1]);
}

}  // namespace

bool IsUsableDelimiter(char delimiter) noexcept {
  constexpr std::string_view kUnusable = " \"#+-.\r\n";
  const auto byte = static_cast<unsigned char>(delimiter);
  const bool letterOrDigit =
      (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
  return byte != 0 && !letterOrDigit && kUnusable.find(delimiter) == std::string_view::npos;
}

bool IsBlankOrComment(std::string_view line) noexcept {
  line = DropCarriageReturn(line);
  return line.size() <= kMaxLineBytes && line.find('\0') == std::string_view::npos &&
         IsBlankOrCommentText(line);
}

LineResult ReadLine(std::string_view line, const LineFormat& format, bool firstLine) {
  line = DropCarriageReturn(line);
  if (line.size() > kMaxLineBytes) return RejectedLine{std::string(kLongLineReason)};
  if (line.find('\0') != std::string_view::npos) return RejectedLine{"line holds a NUL byte"};
  if (IsBlankOrCommentText(line)) return SkippedLine{};

  const Fields fields =
      Split(line, format.delimiter, format.wideLines ? format.columns : kFirstTwo);
  if (firstLine && IsHeader(fields, format)) return SkippedLine{};
  if (!FieldCountFits(fields.count, format)) {
    return RejectedLine{FieldCountProblem(fields.count, format)};
  }
  const std::array<PairField, 2>& pairFields = InfoOf(format.pair).fields;
  InputLine read{};
  for (std::size_t i = 0; i < kExpectedFields; ++i) {
    Quantity quantity = ReadQuantity(fields.first[i], pairFields[i], format);
    if (!quantity.problem.empty()) return RejectedLine{std::move(quantity.problem)};
    read.values[i] = quantity.value;
    read.given[i] = quantity.given;
  }
  return read;
}

std::vector<std::string_view> SplitFields(std::string_view line, char delimiter) {
  std::vector<std::string_view> fields;
  ForEachField(DropCarriageReturn(line), delimiter,
               [&](std::string_view field) { fields.push_back(field); });
  return fields;
}

// A quoted field whose text holds a quote of its own, or that has anything
// but blanks after its closing quote, is returned as it is, quotes and all:
// it is no number then, and no name that needs a look inside.
std::string_view FieldText(std::string_view field) noexcept {
  field = Trim(field);
  if (field.size() < 2 || field.front() != kQuote || field.back() != kQuote) return field;
  const std::string_view inside = field.substr(1, field.size() - 2);
  if (inside.find(kQuote) != std::string_view::npos) return field;
  return Trim(inside);
}

FieldNumber ReadNumber(std::string_view field, bool decimalComma) noexcept {
  const ParsedNumber number = ParseNumber(field, decimalComma);
  return {number.status == NumberStatus::Number ? number.value : 0.0, NumberProblem(number.status)};
}

namespace {

bool SameName(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool NamesColumn(std::string_view field, std::string_view name) noexcept {
  if (SameName(field, name)) return true;
  return field.size() > name.size() && SameName(field.substr(0, name.size()), name) &&
         (field.substr(name.size()).starts_with(" [") ||
          field.substr(name.size()).starts_with(" ("));
}

std::string UnreportedLines(std::string_view sourceName, std::size_t count, std::size_t reported) {
  std::string text(sourceName);
  text.append(": ").append(std::to_string(count));
  text.append(count == 1 ? " more line" : " more lines").append(" rejected (only the first ");
  return text.append(std::to_string(reported)).append(" are reported)");
}

bool IsName(std::string_view field) noexcept { return IsFieldName(field, false); }

bool IsFieldName(std::string_view field, bool decimalComma) noexcept {
  const NumberStatus status = ParseNumber(field, decimalComma).status;
  return status == NumberStatus::NotANumber && !FieldText(field).empty();
}

}  // namespace vapomatic::app
