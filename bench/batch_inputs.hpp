// The inputs of the batch benchmarks: 1e5 states of one region each, and a
// mix of all three, made once from fixed seeds.
#pragma once

#include <string>
#include <vector>

namespace vapomatic::bench {

struct StateBatch {
  std::string name;  // "region1", "region2", "region3", "mixed"
  std::vector<double> T;
  std::vector<double> p;
};

inline constexpr std::size_t kBatchStates = 100000;

// In the order region1, region2, region3, mixed.
const std::vector<StateBatch>& BatchInputs();

}  // namespace vapomatic::bench
