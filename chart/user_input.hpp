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
inline constexpr std::array<InputPair, 6> kChartPairs = {
    InputPair::TP, InputPair::TX, InputPair::PX, InputPair::PH, InputPair::PS, InputPair::HS};
std::optional<InputPair> InputPairNamed(std::string_view name);
std::string InputPairNames();  // "tp, tx, px, ph, ps, hs"

struct InputOptions {
  InputPair pair = InputPair::TP;
  std::string_view temperatureUnit = "Kelvin";  // a name units::FindTemperatureUnit knows
  std::string_view pressureUnit = "Bar";        // a name units::FindPressureUnit knows
};

struct ReadStates {
  std::vector<UserState> states;
  // One "NAME:LINE: reason" per line that gave no state, in input order.
  std::vector<std::string> problems;
};

// Reads every line of in; sourceName names it in the problems ("<stdin>"
// for standard input).
ReadStates ReadUserStates(std::istream& in, std::string_view sourceName,
                          const InputOptions& options);

}  // namespace vapomatic::chart
