#include "batch_inputs.hpp"

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/properties.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::bench {
namespace {

using detail::Region;

// Draws states spread over all of one region: uniform in T, uniform in p
// for the liquid and the dense fluid, uniform in log p for the vapour (from
// 1e-3 bar up), each kept only where the region test puts it.
class RegionSampler {
 public:
  explicit RegionSampler(std::uint64_t seed) : random_(seed) {}

  void Draw(Region region, double& T, double& p) {
    do {
      switch (region) {
        case Region::One:
          T = Uniform(kMinimumTemperature, kRegion13Temperature);
          p = Uniform(0.0, kMaximumPressure);
          break;
        case Region::Two:
          T = Uniform(kMinimumTemperature, kMaximumTemperature);
          p = std::pow(10.0, Uniform(-3.0, 3.0));
          break;
        case Region::Three:
        case Region::None:
          T = Uniform(kRegion13Temperature, kB23MaximumTemperature);
          p = Uniform(kB23MinimumPressure, kMaximumPressure);
          break;
      }
    } while (detail::RegionOf(T, p) != region);
  }

  double Unit() { return unit_(random_); }

 private:
  double Uniform(double low, double high) { return low + (high - low) * Unit(); }

  std::mt19937_64 random_;
  std::uniform_real_distribution<double> unit_{0.0, 1.0};
};

StateBatch OfRegion(const char* name, Region region, std::uint64_t seed) {
  StateBatch batch{name, {}, {}};
  RegionSampler sampler(seed);
  for (std::size_t i = 0; i < kBatchStates; ++i) {
    double T = 0;
    double p = 0;
    sampler.Draw(region, T, p);
    batch.T.push_back(T);
    batch.p.push_back(p);
  }
  return batch;
}

// The batch tool benchmark's proportions: 40 % liquid, 40 % vapour, 20 %
// dense fluid, in random order.
StateBatch Mixed(std::uint64_t seed) {
  StateBatch batch{"mixed", {}, {}};
  RegionSampler sampler(seed);
  for (std::size_t i = 0; i < kBatchStates; ++i) {
    const double kind = sampler.Unit();
    const Region region = kind < 0.4 ? Region::One : kind < 0.8 ? Region::Two : Region::Three;
    double T = 0;
    double p = 0;
    sampler.Draw(region, T, p);
    batch.T.push_back(T);
    batch.p.push_back(p);
  }
  return batch;
}

}  // namespace

const std::vector<StateBatch>& BatchInputs() {
  static const std::vector<StateBatch> inputs = {
      OfRegion("region1", Region::One, 0x5eed1), OfRegion("region2", Region::Two, 0x5eed2),
      OfRegion("region3", Region::Three, 0x5eed3), Mixed(0x5eed4)};
  return inputs;
}

}  // namespace vapomatic::bench
