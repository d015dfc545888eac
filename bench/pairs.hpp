// The functions that the benchmarks time in pairs: an engine function and the
// plain evaluation it is measured against, with the inputs both are fed.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <vapomatic/vapomatic.hpp>
#include <vector>

namespace vapomatic::bench {

struct Arguments {
  double first;
  double second;
};

// Each benchmark cycles through a few nearby inputs, so that no call can be
// folded into a constant or served from a value computed before.
inline constexpr std::size_t kInputCount = 8;
using Inputs = std::array<Arguments, kInputCount>;

using ScalarFunction = double (*)(double, double);
using StateFunction = StateProperties (*)(double, double);
using TimingLoop = void (*)(benchmark::State&, const Inputs&);

template <auto F>
void TimeCalls(benchmark::State& state, const Inputs& inputs) {
  std::size_t next = 0;
  for (auto _ : state) {
    const Arguments& a = inputs[next++ % kInputCount];
    auto result = F(a.first, a.second);
    benchmark::DoNotOptimize(result);
  }
}

// Adapts a function of one variable to the two-argument loop (the second
// argument is ignored).
template <double (*F)(double)>
double FirstArgumentOnly(double x, double) {
  return F(x);
}

template <typename Function>
struct Paired {
  std::string name;  // "Region1GammaPi", "Density/region3", ...
  Function fast;
  Function reference;
  const Inputs* inputs;
  TimingLoop timeFast;
  TimingLoop timeReference;
  // False where the two are not meant to agree (the engine safeguards a state
  // on which the bare Newton iteration settles on a false root).
  bool mustAgree = true;
};

using PairedScalar = Paired<ScalarFunction>;
using PairedState = Paired<StateFunction>;

template <auto Fast, auto Reference>
auto MakePair(std::string name, const Inputs& inputs, bool mustAgree = true) {
  return Paired<decltype(Fast)>{
      .name = std::move(name),
      .fast = Fast,
      .reference = Reference,
      .inputs = &inputs,
      .timeFast = &TimeCalls<Fast>,
      .timeReference = &TimeCalls<Reference>,
      .mustAgree = mustAgree,
  };
}

// Every pair of scalar functions and of whole-state requests, in the order in
// which they are registered and checked.
const std::vector<PairedScalar>& ScalarPairs();
const std::vector<PairedState>& StatePairs();

// The window's ten calls on the engine's public functions.
StateProperties EngineTenCallRequest(double T, double p);

}  // namespace vapomatic::bench
