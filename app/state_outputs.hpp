// The one list of the full state's outputs, by the names the front ends use
// for them (the batch tool's --outputs, the Python package's props): each
// with its unit and how to read it from a WaterState. A property the state
// does not have reads as empty.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vapomatic/state.hpp>

#include "app/outputs.hpp"

namespace vapomatic::app {

struct StateOutput {
  std::string_view name;  // "density", "speed_of_sound", ...
  std::string_view unit;  // in the library's units; "" where there is none
  Quantity quantity;
  // The value as a double: the region as 1 ... 5, the phase as the index of
  // its PhaseName; empty where the state has no such property.
  std::optional<double> (*read)(const WaterState& state);
};

inline constexpr std::size_t kStateOutputCount = 24;

extern const std::array<StateOutput, kStateOutputCount> kStateOutputs;

// The output of that name, or nullptr.
[[nodiscard]] const StateOutput* FindStateOutput(std::string_view name) noexcept;

// "liquid", "vapour", "supercritical" or "two-phase".
[[nodiscard]] std::string_view PhaseName(Phase phase) noexcept;

// "T, p, density, ..." for a help text or an error message.
[[nodiscard]] std::string StateOutputNames();

// Appends one field as the command-line front ends write it: the phase's
// name, the region's digit, a number in its shortest round-trip form, and
// nothing at all for a property the state does not have.
void AppendStateOutput(const WaterState& state, const StateOutput& output, std::string& text);

}  // namespace vapomatic::app
