// The .npy header and the records of the batch tool's binary output.
#include "npy.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "app/outputs.hpp"
#include "columns.hpp"

namespace vapomatic::table::npy {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The magic string and the version's two bytes, then the header's length.
constexpr std::string_view kMagic = "\x93NUMPY";
// NumPy pads the header so that the data starts at a multiple of 64 bytes.
constexpr std::size_t kAlignment = 64;
// Room for the digits of any row count (2^64 - 1 has 20).
constexpr std::size_t kCountDigits = 20;

constexpr std::size_t BytesOf(FieldType type) {
  switch (type) {
    case FieldType::Float64:
    case FieldType::UInt64:
      return 8;
    case FieldType::UInt32:
      return 4;
    case FieldType::UInt8:
      return 1;
  }
  return 0;
}

FieldType TypeOf(const app::StateOutput& output) {
  return output.kind == app::OutputKind::Number ? FieldType::Float64 : FieldType::UInt8;
}

// Little-endian whatever the machine's order.
char* Store(std::uint64_t bits, std::size_t bytes, char* at) {
  for (std::size_t i = 0; i < bytes; ++i) *at++ = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return at;
}

char* StoreDouble(double value, char* at) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
  }
  return Store(std::bit_cast<std::uint64_t>(value), 8, at);
}

// Room at the end of rows for one record of that many bytes.
char* Grow(std::string& rows, std::size_t bytes) {
  const std::size_t at = rows.size();
  rows.resize(at + bytes);
  return rows.data() + at;
}

// A phase or region code of a state; the phase's code is its index in the
// output table (0 liquid, 1 vapour, 2 supercritical, 3 two-phase).
std::uint8_t CodeOf(const WaterState& state, const app::StateOutput& column) {
  const std::optional<double> code = column.read(state);
  if (!code) return column.kind == app::OutputKind::Phase ? kNoPhase : kNoRegion;
  return static_cast<std::uint8_t>(*code);
}

}  // namespace

std::vector<Field> Fields(const OutputFormat& format, app::InputPair pair) {
  std::vector<Field> fields;
  if (format.fileNames) fields.push_back({"file", FieldType::UInt32});
  if (format.lineNumbers) fields.push_back({"line", FieldType::UInt64});
  const std::vector<const app::StateOutput*> outputs = StateOutputsOf(pair, format);
  if (outputs.empty()) {
    fields.push_back({"temperature", FieldType::Float64});
    fields.push_back({"pressure", FieldType::Float64});
    for (const app::Output& column : app::kOutputs) {
      fields.push_back({column.name, FieldType::Float64});
    }
    return fields;
  }
  for (const app::StateOutput* output : outputs) fields.push_back({output->name, TypeOf(*output)});
  return fields;
}

std::size_t RecordBytes(std::span<const Field> fields) {
  std::size_t bytes = 0;
  for (const Field& field : fields) bytes += BytesOf(field.type);
  return bytes;
}

std::string_view TypeText(FieldType type) {
  switch (type) {
    case FieldType::Float64:
      return "<f8";
    case FieldType::UInt8:
      return "|u1";
    case FieldType::UInt32:
      return "<u4";
    case FieldType::UInt64:
      return "<u8";
  }
  return "";
}

std::string Header(std::span<const Field> fields, std::uint64_t rows) {
  // A Python literal of a dict, as numpy.lib.format writes it. The names are
  // the tables' own, which hold no quote or backslash.
  std::string dict = "{'descr': [";
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) dict += ", ";
    dict.append("('").append(fields[k].name).append("', '").append(TypeText(fields[k].type));
    dict += "')";
  }
  // The count, then blanks up to its fixed width: "(12,      )" is the
  // tuple (12,) to Python.
  const std::string count = std::to_string(rows);
  dict.append("], 'fortran_order': False, 'shape': (").append(count).append(",");
  dict.append(kCountDigits - count.size(), ' ').append("), }");
  // Version 1.0 counts the header's bytes in two, 2.0 in four.
  const bool wide = kMagic.size() + 2 + 2 + dict.size() + 1 > 0xFFFF;
  const std::size_t lengthBytes = wide ? 4 : 2;
  const std::size_t start = kMagic.size() + 2 + lengthBytes;
  const std::size_t total = (start + dict.size() + 1 + kAlignment - 1) / kAlignment * kAlignment;
  dict.append(total - start - dict.size() - 1, ' ').append("\n");
  std::string header(kMagic);
  header += static_cast<char>(wide ? 2 : 1);
  header += '\0';
  char length[4];
  Store(dict.size(), lengthBytes, length);
  header.append(length, lengthBytes);
  return header + dict;
}

void AppendPrefix(const std::uint32_t* sourceNumber, bool lineNumbers, std::uint64_t line,
                  std::string& rows) {
  if (sourceNumber == nullptr && !lineNumbers) return;
  char* at = Grow(rows, (sourceNumber != nullptr ? 4 : 0) + (lineNumbers ? 8 : 0));
  if (sourceNumber != nullptr) at = Store(*sourceNumber, 4, at);
  if (lineNumbers) Store(line, 8, at);
}

void AppendTenRecord(const app::InputLine& line, const StateProperties& properties,
                     const app::LineFormat& input, const OutputFormat& output, std::string& rows) {
  const std::array<double, detail::kTenColumns> values =
      detail::TenColumnValues(line, properties, input, output);
  char* at = Grow(rows, 8 * values.size());
  for (const double value : values) at = StoreDouble(value, at);
}

void AppendStateRecord(const WaterState& state, const app::InputLine& line,
                       const app::LineFormat& input, const OutputFormat& output,
                       std::span<const app::StateOutput* const> outputs, std::string& rows) {
  const detail::GivenInputs given = detail::GivenInOutputUnits(line, input, output);
  std::size_t bytes = 0;
  for (const app::StateOutput* column : outputs) bytes += BytesOf(TypeOf(*column));
  char* at = Grow(rows, bytes);
  for (const app::StateOutput* column : outputs) {
    if (column->kind != app::OutputKind::Number) {
      *at++ = static_cast<char>(CodeOf(state, *column));
      continue;
    }
    at = StoreDouble(detail::StateNumber(state, *column, given, output).value_or(kNaN), at);
  }
}

void AppendRejectedRecord(std::span<const app::StateOutput* const> outputs, std::string& rows) {
  if (outputs.empty()) {
    char* at = Grow(rows, 8 * detail::kTenColumns);
    for (std::size_t k = 0; k < detail::kTenColumns; ++k) at = StoreDouble(kNaN, at);
    return;
  }
  std::size_t bytes = 0;
  for (const app::StateOutput* column : outputs) bytes += BytesOf(TypeOf(*column));
  char* at = Grow(rows, bytes);
  for (const app::StateOutput* column : outputs) {
    switch (column->kind) {
      case app::OutputKind::Phase:
        *at++ = static_cast<char>(kNoPhase);
        break;
      case app::OutputKind::Region:
        *at++ = static_cast<char>(kNoRegion);
        break;
      case app::OutputKind::Number:
        at = StoreDouble(kNaN, at);
        break;
    }
  }
}

}  // namespace vapomatic::table::npy
