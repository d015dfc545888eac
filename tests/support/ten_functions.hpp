// The window's ten outputs of one state, each from its own function, in the
// window's order: the reference that every shared evaluation must equal. The
// list is the front ends' own (app::kOutputs).
#pragma once

#include <array>

#include "app/outputs.hpp"

namespace vapomatic::test {

inline std::array<double, app::kOutputCount> TenFunctions(double T, double p) {
  return app::EvaluateOutputs(T, p);
}

inline std::array<double, app::kOutputCount> Fields(const StateProperties& s) {
  return app::OutputsOf(s);
}

}  // namespace vapomatic::test
