// EvaluateState for a batch of states of one region, several at a time on
// lanes: one kernel (region_batch_kernel.hpp), compiled once for each
// instruction set in a unit of its own (region_batch_avx2.cpp, ...), and
// chosen at run time.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/properties.hpp"
#include "state/batch_paths.hpp"
#include "state/region_parts.hpp"
#include "vapomatic/vapomatic.hpp"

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

// What the full state takes of a state of regions 1 to 3: the region part in
// full and the transport properties, InRegion<Extent::Full>(region, T, p)
// and TransportOf(T, p, that part) of region_parts.hpp.
struct FullParts {
  RegionPart part;
  Transport transport;
};

// The kernel of one instruction set.
struct LaneKernel {
  // For every state i: SaturationPressure(T[i]), SaturationTemperature(p[i])
  // and RegionOf(T[i], p[i]); the five spans have one length.
  void (*testRegions)(std::span<const double> T, std::span<const double> p,
                      std::span<double> saturationPressures,
                      std::span<double> saturationTemperatures, std::span<Region> regions) noexcept;
  // out[batch.index[i]] = EvaluateState(T[i], p[i]), bit for bit, for the
  // batch's states, which the region test puts in `region` (One, Two or
  // Three).
  void (*evaluate)(Region region, const RegionBatch& batch,
                   std::span<StateProperties> out) noexcept;
  // The same for the full state: out[batch.index[i]] are the parts of state
  // i, bit for bit. A region 3 state without a density has kNoRegion's part.
  void (*evaluateFull)(Region region, const RegionBatch& batch, std::span<FullParts> out) noexcept;
};

// The kernels that this build has, each to be called only where the CPU has
// its instruction set (engine/lanes.hpp); null where the build has none.
const LaneKernel* Avx2Kernel() noexcept;
const LaneKernel* Avx512Kernel() noexcept;

// The kernel of a path, or null for the plain path and for a path that this
// CPU or build does not have.
const LaneKernel* KernelOf(BatchPath path) noexcept;

inline void EvaluateRegionBatch(const LaneKernel& kernel, Region region, const RegionBatch& batch,
                                std::span<StateProperties> out) noexcept {
  kernel.evaluate(region, batch, out);
}
inline void EvaluateRegionBatch(const LaneKernel& kernel, Region region, const RegionBatch& batch,
                                std::span<FullParts> out) noexcept {
  kernel.evaluateFull(region, batch, out);
}

// The states of one region that wait for their lanes. A full queue goes
// through the kernel at once, a part-full one when flushed; each result goes
// to out at the index given with its state.
template <typename Result>
class RegionQueue {
 public:
  RegionQueue(const LaneKernel& kernel, Region region, std::span<Result> out)
      : kernel_(&kernel), region_(region), out_(out) {}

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
    EvaluateRegionBatch(*kernel_, region_, batch_, out_);
    batch_.count = 0;
  }

 private:
  const LaneKernel* kernel_;
  Region region_;
  std::span<Result> out_;
  RegionBatch batch_{};
};

// One queue for each of regions 1, 2 and 3, in that order.
template <typename Result>
std::array<RegionQueue<Result>, 3> QueuesOfRegions(const LaneKernel& kernel,
                                                   std::span<Result> out) {
  return {RegionQueue<Result>(kernel, Region::One, out),
          RegionQueue<Result>(kernel, Region::Two, out),
          RegionQueue<Result>(kernel, Region::Three, out)};
}

}  // namespace vapomatic::detail
