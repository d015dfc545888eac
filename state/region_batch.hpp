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

}  // namespace vapomatic::detail

#endif  // VAPOMATIC_HAVE_LANES
