// The two ways EvaluateStates and StatesFromTP can take, for the tests and
// benchmarks that compare them.
#pragma once

#include <span>

#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail {

enum class BatchPath {
  Plain,  // EvaluateState, state after state
  Lanes,  // four states of one region at a time, where the CPU has AVX2
};

// EvaluateStates along the path given. Lanes on a CPU without AVX2 takes the
// plain path (LanesSupported() tells which a call gets).
void EvaluateStatesWith(BatchPath path, std::span<const double> T, std::span<const double> p,
                        std::span<StateProperties> out) noexcept;

// StatesFromTP along the path given, in the same way.
void StatesFromTPWith(BatchPath path, std::span<const double> T, std::span<const double> p,
                      std::span<StateResult> out) noexcept;

}  // namespace vapomatic::detail
