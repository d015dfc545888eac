// Many states at once. The region test comes first, for a chunk of states
// at a time and on lanes; then the states of each region wait in that
// region's queue until it holds a batch, which goes through the lanes
// together (region_batch.hpp). States of no region are evaluated on their
// own: they cost only a region test. The queues keep each state's index, so
// every result lands at its own state's place whatever the order of regions
// in the input.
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

// States whose region tests are taken together, before any is evaluated.
constexpr std::size_t kChunk = 64;

void EvaluateOnLanes(const detail::LaneKernel& kernel, std::span<const double> T,
                     std::span<const double> p, std::span<StateProperties> out) {
  auto queues = detail::QueuesOfRegions(kernel, out);
  for (std::size_t first = 0; first < out.size(); first += kChunk) {
    const std::size_t count = std::min(kChunk, out.size() - first);
    std::array<double, kChunk> saturationPressures;
    std::array<double, kChunk> saturationTemperatures;
    std::array<Region, kChunk> regions;
    const unsigned found = kernel.testRegions(T.subspan(first, count), p.subspan(first, count),
                                              std::span(saturationPressures).first(count),
                                              std::span(saturationTemperatures).first(count),
                                              std::span(regions).first(count));
    // A chunk of one region goes to its queue whole.
    if (found == 1u << static_cast<unsigned>(regions[0]) && regions[0] != Region::None) {
      queues[static_cast<std::size_t>(regions[0])].AddRun(first, &T[first], &p[first],
                                                          saturationPressures.data(),
                                                          saturationTemperatures.data(), count);
      continue;
    }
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
  for (auto& queue : queues) queue.Flush();
}

}  // namespace

namespace detail {

// A kernel is asked for only once the CPU is known to run it.
const LaneKernel* KernelOf(BatchPath path) noexcept {
  switch (path) {
    case BatchPath::Avx512:
      return WideLanesSupported() ? Avx512Kernel() : nullptr;
    case BatchPath::Avx2:
      return LanesSupported() ? Avx2Kernel() : nullptr;
    case BatchPath::Plain:
      break;
  }
  return nullptr;
}

bool PathAvailable(BatchPath path) noexcept {
  return path == BatchPath::Plain || KernelOf(path) != nullptr;
}

BatchPath FastestPath() noexcept {
  static const BatchPath fastest = PathAvailable(BatchPath::Avx512) ? BatchPath::Avx512
                                   : PathAvailable(BatchPath::Avx2) ? BatchPath::Avx2
                                                                    : BatchPath::Plain;
  return fastest;
}

void EvaluateStatesWith(BatchPath path, std::span<const double> T, std::span<const double> p,
                        std::span<StateProperties> out) noexcept {
  if (T.size() != out.size() || p.size() != out.size()) {
    std::fill(out.begin(), out.end(), kNoState);
    return;
  }
  if (const LaneKernel* kernel = KernelOf(path)) {
    EvaluateOnLanes(*kernel, T, p, out);
    return;
  }
  EvaluatePlain(T, p, out);
}

}  // namespace detail

void EvaluateStates(std::span<const double> T, std::span<const double> p,
                    std::span<StateProperties> out) noexcept {
  detail::EvaluateStatesWith(detail::FastestPath(), T, p, out);
}

}  // namespace vapomatic
