// The engine from many threads at once: the functions are pure and read only
// constant tables, so 8 threads evaluating the same states together must get
// exactly what one thread gets alone, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <latch>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "support/ten_functions.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

constexpr int kThreads = 8;
constexpr std::size_t kStates = 100000;

struct State {
  double T;  // K
  double p;  // bar
};

// The ten functions one by one, then the ten fields of EvaluateState.
using Results = std::array<std::uint64_t, 20>;

Results Evaluate(const State& s) {
  const auto separate = test::TenFunctions(s.T, s.p);
  const auto together = test::Fields(EvaluateState(s.T, s.p));
  std::array<double, 20> values{};
  std::copy(separate.begin(), separate.end(), values.begin());
  std::copy(together.begin(), together.end(), values.begin() + 10);
  Results bits{};
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = std::bit_cast<std::uint64_t>(values[i]);
  return bits;
}

// Fixed pseudo-random states over the whole range and a margin around it,
// most of them in region 3 and near the critical point, where the density
// solver iterates longest, and a few that lie outside or are not numbers.
std::vector<State> States() {
  std::mt19937_64 random(20240607);
  std::uniform_real_distribution<double> anyT(263.15, 1083.15);
  std::uniform_real_distribution<double> anyP(-5.0, 1010.0);
  std::uniform_real_distribution<double> region3T(623.15, 863.15);
  std::uniform_real_distribution<double> region3P(165.0, 1000.0);
  std::normal_distribution<double> nearCriticalT(647.096, 0.5);
  std::normal_distribution<double> nearCriticalP(220.64, 2.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<State> states;
  states.reserve(kStates);
  for (std::size_t i = 0; i < kStates; ++i) {
    switch (i % 10) {
      case 0:
      case 1:
      case 2:
        states.push_back({anyT(random), anyP(random)});
        break;
      case 3:
      case 4:
      case 5:
      case 6:
        states.push_back({region3T(random), region3P(random)});
        break;
      case 7:
      case 8:
        states.push_back({nearCriticalT(random), nearCriticalP(random)});
        break;
      default:
        states.push_back(i % 20 == 9 ? State{nan, 100.0} : State{700.0, -1.0});
        break;
    }
  }
  return states;
}

std::vector<Results> EvaluateAll(const std::vector<State>& states, std::size_t first) {
  std::vector<Results> results(states.size());
  // Each thread starts at a different state, so that different states are
  // in flight at the same moment, not the same one in lockstep.
  for (std::size_t k = 0; k < states.size(); ++k) {
    const std::size_t i = (first + k) % states.size();
    results[i] = Evaluate(states[i]);
  }
  return results;
}

TEST(Concurrency, EightThreadsGetWhatOneThreadGets) {
  const std::vector<State> states = States();
  const std::vector<Results> alone = EvaluateAll(states, 0);

  std::vector<std::vector<Results>> together(kThreads);
  {
    std::latch start(kThreads);
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        together[t] = EvaluateAll(states, t * kStates / kThreads);
      });
    }
  }

  for (int t = 0; t < kThreads; ++t) {
    std::size_t differing = 0;
    std::size_t firstDiffering = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (together[t][i] != alone[i] && differing++ == 0) firstDiffering = i;
    }
    EXPECT_EQ(differing, 0U) << "thread " << t << " differs at " << differing
                             << " states, the first at T = " << states[firstDiffering].T
                             << " K, p = " << states[firstDiffering].p << " bar";
  }
}

}  // namespace
}  // namespace vapomatic
