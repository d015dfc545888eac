// The ways EvaluateStates and StatesFromTP can take, for the tests and
// benchmarks that compare them.
#pragma once

#include <span>

#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail {

enum class BatchPath {
  Plain,   // EvaluateState, state after state
  Avx2,    // four states of one region at a time, where the CPU has AVX2
  Avx512,  // eight at a time, where the CPU has AVX-512F and AVX-512DQ
};

// Whether this CPU and build can take the path (the plain path always).
bool PathAvailable(BatchPath path) noexcept;

// The path that EvaluateStates and StatesFromTP take: the widest available.
BatchPath FastestPath() noexcept;

// EvaluateStates along the path given; a path that is not available takes
// the plain one.
void EvaluateStatesWith(BatchPath path, std::span<const double> T, std::span<const double> p,
                        std::span<StateProperties> out) noexcept;

// StatesFromTP along the path given, in the same way.
void StatesFromTPWith(BatchPath path, std::span<const double> T, std::span<const double> p,
                      std::span<StateResult> out) noexcept;

}  // namespace vapomatic::detail
