// The values of a row's columns as doubles, before they are written as text
// or stored as they are: one place for both, so that the CSV and the NumPy
// output of a line hold the same doubles.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "app/lines.hpp"
#include "app/outputs.hpp"
#include "app/state_outputs.hpp"
#include "table.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::table::detail {

// The temperature, the pressure and the window's ten.
inline constexpr std::size_t kTenColumns = 2 + app::kOutputCount;

// The twelve columns of a tp line in the output's units. A temperature or
// pressure given in the output's unit is the number of the line as given:
// converted there and back ((25 + 273.15) - 273.15 is not 25 in doubles) it
// would lose its last digits. A -1 (outside the range a property serves)
// stays -1 in every unit.
std::array<double, kTenColumns> TenColumnValues(const app::InputLine& line,
                                                const StateProperties& properties,
                                                const app::LineFormat& input,
                                                const OutputFormat& output);

// The same, the temperature and the pressure converted from the base units
// whatever the input's units.
std::array<double, kTenColumns> TenColumnValues(const app::InputLine& line,
                                                const StateProperties& properties,
                                                const OutputFormat& output);

// The numbers of a line's fields that are written as given, by the output
// that equals the field: the temperature and the pressure.
struct GivenInputs {
  std::optional<double> temperature;
  std::optional<double> pressure;
};

GivenInputs GivenInOutputUnits(const app::InputLine& line, const app::LineFormat& input,
                               const OutputFormat& output);

// A number output of a state in the output's unit (the given input where
// the column is one); empty where the state does not have it.
std::optional<double> StateNumber(const WaterState& state, const app::StateOutput& column,
                                  const GivenInputs& given, const OutputFormat& output);

}  // namespace vapomatic::table::detail
