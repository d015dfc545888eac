// The engine's own exp, log and pow (engine/exponential.hpp,
// engine/logarithm.hpp) against libm's, one double
// after another over the arguments that the transport correlations pass
// (their residual and enhancement exponents lie within -100 ... 5), and the
// same arguments four or eight at a time on lanes where the CPU has AVX2 or
// AVX-512 (math_lanes_*.cpp). The engine's own must not be slower than
// libm's for a double: the single-state functions take them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/exponential.hpp"
#include "engine/logarithm.hpp"
#include "math_lanes.hpp"

namespace vapomatic::bench {
namespace {

const std::vector<double>& Arguments() {
  static const std::vector<double> arguments = [] {
    std::vector<double> x(4096);
    std::mt19937_64 random(20261225);
    std::uniform_real_distribution<double> used(-100.0, 5.0);
    for (double& e : x) e = used(random);
    return x;
  }();
  return arguments;
}

double LibmExp(double x) { return std::exp(x); }
double OwnExp(double x) { return detail::Exp(x); }

// log and pow(x, 0.4678) over positive arguments: 10^-3 ... 10^3, the range
// of region 2's pi, region 3's delta and the conductivity's delta dRho.
const std::vector<double>& PositiveArguments() {
  static const std::vector<double> arguments = [] {
    std::vector<double> x(4096);
    std::mt19937_64 random(20261226);
    std::uniform_real_distribution<double> exponent(-3.0, 3.0);
    for (double& e : x) e = std::pow(10.0, exponent(random));
    return x;
  }();
  return arguments;
}

// F over every argument of a set, independent calls: the throughput.
template <double (*F)(double), const std::vector<double>& (*Inputs)()>
void BM_Each(benchmark::State& state) {
  const std::vector<double>& x = Inputs();
  std::vector<double> y(x.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = F(x[i]);
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
}

double LibmLog(double x) { return std::log(x); }
double OwnLog(double x) { return detail::Log(x); }
double LibmPow(double x) { return std::pow(x, 0.4678); }
double OwnPow(double x) { return detail::Pow(x, 0.4678); }

// One exp after the other, each argument from the last result: the latency.
template <double (*F)(double)>
void BM_ExpChain(benchmark::State& state) {
  const std::vector<double>& x = Arguments();
  double carry = 0.0;
  for (auto _ : state) {
    for (const double e : x) carry = F(e + carry * 1e-300);
    benchmark::DoNotOptimize(carry);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
}

void BM_ExpLanes(benchmark::State& state, int width) {
  const std::vector<double>& x = Arguments();
  std::vector<double> y(x.size());
  for (auto _ : state) {
    ExpOnLanes(width, x.data(), y.data(), x.size());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
}

BENCHMARK(BM_Each<LibmExp, Arguments>)->Name("Exp/libm");
BENCHMARK(BM_Each<OwnExp, Arguments>)->Name("Exp/own");
BENCHMARK(BM_Each<LibmLog, PositiveArguments>)->Name("Log/libm");
BENCHMARK(BM_Each<OwnLog, PositiveArguments>)->Name("Log/own");
BENCHMARK(BM_Each<LibmPow, PositiveArguments>)->Name("Pow/libm");
BENCHMARK(BM_Each<OwnPow, PositiveArguments>)->Name("Pow/own");
BENCHMARK(BM_ExpChain<LibmExp>)->Name("ExpLatency/libm");
BENCHMARK(BM_ExpChain<OwnExp>)->Name("ExpLatency/own");

const bool kLanesRegistered = [] {
  for (const int width : {4, 8}) {
    if (!LanesAvailable(width)) continue;
    benchmark::RegisterBenchmark(width == 4 ? "Exp/own_avx2" : "Exp/own_avx512",
                                 [width](benchmark::State& s) { BM_ExpLanes(s, width); });
  }
  return true;
}();

}  // namespace
}  // namespace vapomatic::bench

BENCHMARK_MAIN();
