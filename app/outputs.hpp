// The one list of the outputs that the front ends show and write: the
// window's ten, in the order the window calls their functions and fills its
// boxes. The window takes its captions from here, the batch tool its columns,
// the tests and benchmarks their references.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vapomatic/vapomatic.hpp>

namespace vapomatic::app {

// What a column holds: the front ends convert temperatures and pressures to
// the user's units, write the phase as a word and the region as an integer.
enum class Quantity { Temperature, Pressure, Phase, Region, Other };

struct Output {
  std::string_view caption;  // the window's label, as it has always read
  std::string_view name;     // the batch tool's column name, before its unit
  std::string_view unit;     // as the window and the column header write it
  Quantity quantity;
  // The engine function behind the output; the two saturation functions
  // take only T or only p.
  double (*function)(double T, double p);
  // The same output inside EvaluateState's result.
  double StateProperties::*field;
};

inline constexpr std::size_t kOutputCount = 10;

extern const std::array<Output, kOutputCount> kOutputs;

// The ten values of one state, each from its own function, in the order of
// kOutputs (and of the calls).
std::array<double, kOutputCount> EvaluateOutputs(double T, double p);

// The ten values of EvaluateState's result, in the order of kOutputs.
std::array<double, kOutputCount> OutputsOf(const StateProperties& state);

}  // namespace vapomatic::app
