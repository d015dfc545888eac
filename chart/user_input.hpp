// The user's states for a chart, read from the batch tool's CSV: lines of
// one of its input pairs ("temperature,pressure" by default, in the units
// chosen), or the rows of its own output, whose first two columns are T in
// K and p in bar. Lines are read by the batch tool's rules: numbers in the C
// locale with an optional "+", spaces and tabs around fields ignored, blank
// lines and "#" comments skipped, a first line with no number in it taken as
// a header, CRLF endings and a leading UTF-8 byte order mark accepted.
//
// This small reader stands in for the batch tool's own until that moves
// down to the app layer, where both front ends can share it.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene.hpp"

namespace vapomatic::chart {

// The pairs a line may hold, by the batch tool's names.
enum class InputPair { TP, TX, PX, PH, PS };

struct PairInfo {
  InputPair pair;
  std::string_view name;    // "tp"
  std::string_view fields;  // "temperature,pressure"
};
const std::array<PairInfo, 5>& InputPairs();
std::optional<InputPair> InputPairNamed(std::string_view name);
std::string InputPairNames();  // "tp, tx, px, ph, ps"

struct InputOptions {
  InputPair pair = InputPair::TP;
  std::string_view temperatureUnit = "Kelvin";  // a name of units::TemperatureUnits
  std::string_view pressureUnit = "Bar";        // a name of units::PressureUnits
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
