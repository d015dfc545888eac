// Many states at once. Each state is first sorted by the region test; the
// states of one region wait in a queue of four until the queue is full and
// go through EvaluateFourStates together. States of no region are
// evaluated on their own (they cost a region test). The queues hold indices,
// so every result lands at its own state's place whatever the order of
// regions in the input.
#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/lanes.hpp"
#include "engine/properties.hpp"
#include "state/batch_paths.hpp"
#include "state/region_batch.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using detail::Region;

constexpr StateProperties kNoState{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0};

void EvaluatePlain(std::span<const double> T, std::span<const double> p,
                   std::span<StateProperties> out) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = EvaluateState(T[i], p[i]);
}

#if VAPOMATIC_HAVE_LANES

using detail::kLaneCount;

// States whose region tests are taken together, before any is evaluated.
constexpr std::size_t kChunk = 64;

// The states of one region that wait for their lanes.
class RegionQueue {
 public:
  RegionQueue(Region region, std::span<StateProperties> out) : region_(region), out_(out) {}

  void Add(std::size_t index, double T, double p, double saturationPressure,
           double saturationTemperature) {
    const std::size_t i = batch_.count++;
    batch_.index[i] = index;
    batch_.T[i] = T;
    batch_.p[i] = p;
    batch_.saturationPressure[i] = saturationPressure;
    batch_.saturationTemperature[i] = saturationTemperature;
    if (batch_.count == detail::kRegionBatchSize) Flush();
  }

  void Flush() {
    detail::EvaluateRegionBatch(region_, batch_, out_);
    batch_.count = 0;
  }

 private:
  Region region_;
  std::span<StateProperties> out_;
  detail::RegionBatch batch_{};
};

void EvaluateOnLanes(std::span<const double> T, std::span<const double> p,
                     std::span<StateProperties> out) {
  std::array<RegionQueue, 3> queues = {RegionQueue(Region::One, out), RegionQueue(Region::Two, out),
                                       RegionQueue(Region::Three, out)};
  for (std::size_t first = 0; first < out.size(); first += kChunk) {
    const std::size_t count = std::min(kChunk, out.size() - first);
    std::array<double, kChunk> saturationPressures;
    std::array<double, kChunk> saturationTemperatures;
    std::array<Region, kChunk> regions;
    detail::TestRegions(T.subspan(first, count), p.subspan(first, count),
                        std::span(saturationPressures).first(count),
                        std::span(saturationTemperatures).first(count),
                        std::span(regions).first(count));
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = first + k;
      if (regions[k] == Region::None) {
        out[i] = EvaluateState(T[i], p[i]);
      } else {
        queues[static_cast<std::size_t>(regions[k])].Add(i, T[i], p[i], saturationPressures[k],
                                                         saturationTemperatures[k]);
      }
    }
  }
  for (RegionQueue& queue : queues) queue.Flush();
}

#endif  // VAPOMATIC_HAVE_LANES

}  // namespace

namespace detail {

void EvaluateStatesWith([[maybe_unused]] BatchPath path, std::span<const double> T,
                        std::span<const double> p, std::span<StateProperties> out) noexcept {
  if (T.size() != out.size() || p.size() != out.size()) {
    std::fill(out.begin(), out.end(), kNoState);
    return;
  }
#if VAPOMATIC_HAVE_LANES
  if (path == BatchPath::Lanes && LanesSupported()) {
    EvaluateOnLanes(T, p, out);
    return;
  }
#endif
  EvaluatePlain(T, p, out);
}

}  // namespace detail

void EvaluateStates(std::span<const double> T, std::span<const double> p,
                    std::span<StateProperties> out) noexcept {
  detail::EvaluateStatesWith(detail::BatchPath::Lanes, T, p, out);
}

}  // namespace vapomatic
