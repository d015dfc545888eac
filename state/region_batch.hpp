// EvaluateState for a batch of states of one region, four at a time on lanes.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/lanes.hpp"
#include "engine/properties.hpp"
#include "state/region_parts.hpp"
#include "vapomatic/vapomatic.hpp"

#if VAPOMATIC_HAVE_LANES

namespace vapomatic::detail {

// Up to kRegionBatchSize states of one region; state i is element i of
// every array.
inline constexpr std::size_t kRegionBatchSize = 32;

struct RegionBatch {
  std::array<double, kRegionBatchSize> T;
  std::array<double, kRegionBatchSize> p;
  // SaturationPressure(T) and SaturationTemperature(p), from TestRegions.
  std::array<double, kRegionBatchSize> saturationPressure;
  std::array<double, kRegionBatchSize> saturationTemperature;
  // Where the result of each state goes in the caller's output.
  std::array<std::size_t, kRegionBatchSize> index;
  std::size_t count = 0;
};

// For every state i, four at a time: SaturationPressure(T[i]),
// SaturationTemperature(p[i]) and RegionOf(T[i], p[i]); the five spans
// have one length.
VAPOMATIC_LANES_TARGET void TestRegions(std::span<const double> T, std::span<const double> p,
                                        std::span<double> saturationPressures,
                                        std::span<double> saturationTemperatures,
                                        std::span<Region> regions) noexcept;

// out[batch.index[i]] = EvaluateState(T[i], p[i]), bit for bit, for the
// batch's states, which the region test puts in `region` (One, Two or
// Three). Only where LanesSupported().
VAPOMATIC_LANES_TARGET void EvaluateRegionBatch(Region region, const RegionBatch& batch,
                                                std::span<StateProperties> out) noexcept;

// What the full state takes of a state of regions 1 to 3: the region part in
// full and the transport properties, InRegion<Extent::Full>(region, T, p)
// and TransportOf(T, p, that part) of region_parts.hpp.
struct FullParts {
  RegionPart part;
  Transport transport;
};

// The same for the full state: out[batch.index[i]] are the parts of state
// i, bit for bit. A region 3 state without a density has kNoRegion's part.
VAPOMATIC_LANES_TARGET void EvaluateRegionBatch(Region region, const RegionBatch& batch,
                                                std::span<FullParts> out) noexcept;

// The states of one region that wait for their lanes. A full queue goes
// through EvaluateRegionBatch at once, a part-full one when flushed; each
// result goes to out at the index given with its state.
template <typename Result>
class RegionQueue {
 public:
  RegionQueue(Region region, std::span<Result> out) : region_(region), out_(out) {}

  void Add(std::size_t index, double T, double p, double saturationPressure,
           double saturationTemperature) {
    const std::size_t i = batch_.count++;
    batch_.index[i] = index;
    batch_.T[i] = T;
    batch_.p[i] = p;
    batch_.saturationPressure[i] = saturationPressure;
    batch_.saturationTemperature[i] = saturationTemperature;
    if (batch_.count == kRegionBatchSize) Flush();
  }

  void Flush() {
    EvaluateRegionBatch(region_, batch_, out_);
    batch_.count = 0;
  }

 private:
  Region region_;
  std::span<Result> out_;
  RegionBatch batch_{};
};

// One queue for each of regions 1, 2 and 3, in that order.
template <typename Result>
std::array<RegionQueue<Result>, 3> QueuesOfRegions(std::span<Result> out) {
  return {RegionQueue<Result>(Region::One, out), RegionQueue<Result>(Region::Two, out),
          RegionQueue<Result>(Region::Three, out)};
}

}  // namespace vapomatic::detail

#endif  // VAPOMATIC_HAVE_LANES
