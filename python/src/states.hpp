// Whole states of water over arrays: the tables of input pairs and outputs
// that vapomatic.props offers, and their evaluation on many threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/input_pairs.hpp"
#include "app/state_outputs.hpp"
#include "vapomatic/batch.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::python {

// The input pairs are the front ends' one table (app/input_pairs.hpp).
using InputPair = app::InputPairInfo;

// The outputs are the front ends' one list, by the batch tool's names. Each
// is stored as a double (NaN where the state lacks it), except the phase
// (text) and the region (an integer).
using Output = app::StateOutput;

std::span<const InputPair> InputPairs();
std::span<const Output> Outputs();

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
