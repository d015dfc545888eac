// EvaluateState for a batch of states of one region, several at a time on
// lanes: one kernel (region_batch_kernel.hpp), compiled once for each
// instruction set in a unit of its own (region_batch_avx2.cpp, ...), and
// chosen at run time.
#pragma once

#include <algorithm>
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
inline constexpr std::size_t kRegionBatchSize = 64;

// A batch's T, p and saturation pressures run on to a whole number of
// kRegionBatchPadding states (the widest kernel's two groups of lanes), the
// states past its count repeating its first: the kernels load their groups
// straight from the batch.
inline constexpr std::size_t kRegionBatchPadding = 16;
static_assert(kRegionBatchSize % kRegionBatchPadding == 0);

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
  // and RegionOf(T[i], p[i]); the five spans have one length. Returns the
  // regions found, bit r set for Region r.
  unsigned (*testRegions)(std::span<const double> T, std::span<const double> p,
                          std::span<double> saturationPressures,
                          std::span<double> saturationTemperatures,
                          std::span<Region> regions) noexcept;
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

  // n states at once, whose results go to out[index], out[index + 1], ...
  void AddRun(std::size_t index, const double* T, const double* p,
              const double* saturationPressures, const double* saturationTemperatures,
              std::size_t n) {
    while (n > 0) {
      const std::size_t at = batch_.count;
      const std::size_t taken = std::min(n, kRegionBatchSize - at);
      for (std::size_t k = 0; k < taken; ++k) {
        batch_.index[at + k] = index + k;
        batch_.T[at + k] = T[k];
        batch_.p[at + k] = p[k];
        batch_.saturationPressure[at + k] = saturationPressures[k];
        batch_.saturationTemperature[at + k] = saturationTemperatures[k];
      }
      batch_.count += taken;
      if (batch_.count == kRegionBatchSize) Flush();
      index += taken;
      T += taken;
      p += taken;
      saturationPressures += taken;
      saturationTemperatures += taken;
      n -= taken;
    }
  }

  void Flush() {
    const std::size_t count = batch_.count;
    if (count == 0) return;
    const std::size_t padded =
        (count + kRegionBatchPadding - 1) / kRegionBatchPadding * kRegionBatchPadding;
    for (std::size_t i = count; i < padded; ++i) {
      batch_.T[i] = batch_.T[0];
      batch_.p[i] = batch_.p[0];
      batch_.saturationPressure[i] = batch_.saturationPressure[0];
    }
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
