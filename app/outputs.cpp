/*
 * Fills an array in the order of kOutputs, either by calling each entry's function or by reading
 * each entry's member pointer, so that index k means the same output in both results.
 */
#include "app/outputs.hpp"

namespace vapomatic::app {

std::array<double, kOutputCount> EvaluateOutputs(double T, double p) {
  std::array<double, kOutputCount> values{};
  for (std::size_t k = 0; k < kOutputCount; ++k) values[k] = kOutputs[k].function(T, p);
  return values;
}

std::array<double, kOutputCount> OutputsOf(const StateProperties& state) {
  std::array<double, kOutputCount> values{};
  for (std::size_t k = 0; k < kOutputCount; ++k) values[k] = state.*kOutputs[k].field;
  return values;
}

}  // namespace vapomatic::app
