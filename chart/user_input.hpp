// The user's states for a chart, read from the batch tool's CSV: lines of
// one of its input pairs ("temperature,pressure" by default, in the units
// chosen), read by the batch tool's own line reader (app/lines.hpp), or the
// rows of its own output. Its output is known by its header, a first line
// of names among which a temperature and a pressure column carry their
// units ("temperature [K]" and "pressure [bar]" of the window's ten, "T [°C]"
// and "p [kPa]" of --outputs, after the file and line columns if any); its
// rows then give each state's T and p in those units, and, where a quality
// column has a value, the saturation state of that quality at T.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lines.hpp"
#include "drawing/view.hpp"

namespace vapomatic::chart {

// The pairs a line may hold, by the batch tool's names.
using InputPair = app::InputPair;
using drawing::UserState;

// The pairs the chart serves, in the order its help lists them.
inline constexpr std::array<InputPair, 14> kChartPairs = {
    InputPair::TP,   InputPair::TX,   InputPair::PX, InputPair::PH,   InputPair::PS,
    InputPair::HS,   InputPair::TRho, InputPair::TV, InputPair::PRho, InputPair::PV,
    InputPair::RhoU, InputPair::UV,   InputPair::TS, InputPair::TH};
std::optional<InputPair> InputPairNamed(std::string_view name);
std::string InputPairNames();  // "tp, tx, px, ph, ps, hs"

// How the lines are read, as the batch tool reads them with the same
// options.
struct InputOptions {
  InputPair pair = InputPair::TP;
  // The unit of every field's quantity, and the atmosphere of a gauge
  // pressure.
  units::UnitChoice units;
  char delimiter = ',';
  bool decimalComma = false;  // "373,15"; the delimiter is then another
  // The pair's two fields in wider lines (--columns), by 0-based position,
  // or where the names are given, by the header's names.
  std::optional<std::array<std::size_t, 2>> columns;
  std::array<std::string, 2> columnNames;
};

// As the batch tool: past this many problems in one input, the others are
// only counted, in one last line.
inline constexpr std::size_t kMaxMessages = app::kMostReportedLines;

struct ReadStates {
  // Each named by its label column, or by its number among the input's
  // data lines (blank lines, comments and the header are not data lines).
  std::vector<UserState> states;
  // One "NAME:LINE: reason" per line that gave no state, in input order, up
  // to kMaxMessages; then "NAME: N more lines rejected (only the first 100
  // are reported)".
  std::vector<std::string> problems;
};

// Reads every line of in, holding no more of a line than the longest that
// is accepted (app::kMaxLineBytes): a longer one is read past and
// rejected. sourceName names the input in the problems ("<stdin>" for
// standard input). labelColumn, unless empty, is the column that names
// each state, by its 1-based number or by its name in the header; the rest
// of each line is read as without it.
ReadStates ReadUserStates(std::istream& in, std::string_view sourceName,
                          const InputOptions& options, std::string_view labelColumn = {});

}  // namespace vapomatic::chart
