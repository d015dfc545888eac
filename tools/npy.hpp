// The batch tool's binary output: a NumPy .npy file (format version 1.0)
// that holds one structured array, a record per row, with one field per
// column of the CSV the same run would write, in the same order and by the
// same names without their units:
//
//   file   "<u4", the input's number among the inputs read,
//          counted from 1 (with --line-numbers and more than one input)
//   line   "<u8", the input line's number, counted from 1 (--line-numbers)
//   every number "<f8", the double the CSV writes in its shortest form, bit
//          for bit; NaN where the CSV has an empty field (a property the
//          state does not have, a rejected line's row)
//   phase  "u1": 0 liquid, 1 vapour, 2 supercritical, 3 two-phase;
//          255 for a rejected line's row
//   region "u1": the IF97 region 1 to 5 (4 for a two-phase mixture);
//          0 for a rejected line's row
//
// The records are packed (no padding), little-endian. The header's shape is
// written with room for any row count, so that the count, known at the end
// of the input, is written over it in place: the header has the same length
// for every count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/input_pairs.hpp"
#include "app/lines.hpp"
#include "app/state_outputs.hpp"
#include "table.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::table::npy {

// The phase and region of a record that has none (a rejected line's row).
inline constexpr std::uint8_t kNoPhase = 255;
inline constexpr std::uint8_t kNoRegion = 0;

enum class FieldType : std::uint8_t { Float64, UInt8, UInt32, UInt64 };

struct Field {
  std::string_view name;
  FieldType type;
};

// The fields of a run's records: the columns of HeaderLine(format, pair),
// without the kept columns (which are text).
std::vector<Field> Fields(const OutputFormat& format, app::InputPair pair);

// The bytes of one record.
std::size_t RecordBytes(std::span<const Field> fields);

// The file's header for that many records; its length depends on the
// fields alone.
std::string Header(std::span<const Field> fields, std::uint64_t rows);

// NumPy's type text of a field: "<f8", "|u1", "<u4", "<u8".
std::string_view TypeText(FieldType type);

// Appends the file field of a row where there is a source number, and its
// line field where asked for.
void AppendPrefix(const std::uint32_t* sourceNumber, bool lineNumbers, std::uint64_t line,
                  std::string& rows);

// Appends the record of a tp line's window's ten (the twelve columns).
void AppendTenRecord(const app::InputLine& line, const StateProperties& properties,
                     const app::LineFormat& input, const OutputFormat& output, std::string& rows);

// Appends the record of a state made from a line, with the outputs given.
void AppendStateRecord(const WaterState& state, const app::InputLine& line,
                       const app::LineFormat& input, const OutputFormat& output,
                       std::span<const app::StateOutput* const> outputs, std::string& rows);

// Appends the record of a rejected line (without the file and line fields):
// NaN and the codes of no phase and no region. No outputs: the window's ten.
void AppendRejectedRecord(std::span<const app::StateOutput* const> outputs, std::string& rows);

}  // namespace vapomatic::table::npy
