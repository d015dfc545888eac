// Whole states of water over arrays: the tables of input pairs and outputs
// that vapomatic.props offers, and their evaluation on many threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vapomatic/state.hpp"

namespace vapomatic::python {

// One input pair: its name as the batch tool takes it ("tp"), and the
// function that makes the state from its two inputs in that order.
struct InputPair {
  std::string_view name;
  StateResult (*make)(double, double) noexcept;
};

// How an output is stored: a double (NaN where the state lacks it), the
// phase as text, or the region as an integer.
enum class OutputKind { Number, Phase, Region };

// One output: its name as the batch tool writes it, its unit, and how it is
// read from a state. number is set for OutputKind::Number only.
struct Output {
  std::string_view name;
  std::string_view unit;
  OutputKind kind;
  double (*number)(const WaterState&) noexcept;
};

std::span<const InputPair> InputPairs();
std::span<const Output> Outputs();

// The phase as the batch tool writes it: "liquid", "vapour",
// "supercritical" or "two-phase".
std::string_view PhaseName(Phase phase);

// Phases are stored as NumPy stores str arrays of this width: UCS-4 code
// points, padded with zeros.
inline constexpr std::size_t kPhaseWidth = 13;  // "supercritical"

// Where the outputs of one evaluation go: one buffer per requested output,
// each with room for every state, of the type its kind needs.
struct OutputBuffers {
  std::vector<const Output*> outputs;
  std::vector<void*> buffers;  // double*, char32_t* (kPhaseWidth each) or std::int64_t*
};

// Makes the state of every (a[i], b[i]) once and writes each requested
// output of it at index i. A state that cannot be made gives NaN, the empty
// phase and region 0. The states are shared out among the threads in blocks;
// every state is computed alone, so the results are the same bit for bit
// whatever the number of threads. threads == 0 chooses by the size: one
// thread for small arrays, every core for large ones.
void EvaluateStates(const InputPair& pair, std::span<const double> a, std::span<const double> b,
                    const OutputBuffers& out, unsigned threads);

}  // namespace vapomatic::python
