// The full state of many (T, p) at once. The states of regions 1, 2 and 3
// take their region parts and transport properties from the lanes, a group
// at a time, and are then put together one by one as StateFromTP puts them
// together (FromPart of water_state.cpp, step for step). Every other state
// (an error, region 5, the sliver above B23 below 165.292 bar, a region 3
// state without a density) is StateFromTP's own.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/properties.hpp"
#include "state/assemble.hpp"
#include "state/batch_paths.hpp"
#include "state/region_batch.hpp"
#include "state/region_parts.hpp"
#include "vapomatic/batch.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using detail::Region;

void StatesPlain(std::span<const double> T, std::span<const double> p, std::span<StateResult> out) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = StateFromTP(T[i], p[i]);
}

using detail::FullParts;

// The state of a region's parts, with the transport properties and the
// saturation temperature at p already at hand.
WaterState FromParts(double T, double p, double ps, double saturationTemperature, int region,
                     const FullParts& parts) {
  return detail::StateOfPart(T, p, region, detail::PhaseOf(T, p, ps), parts.part, parts.transport,
                             ps, saturationTemperature);
}

// States of a chunk go through the lanes together; their parts wait in the
// chunk's own array until every queue has been emptied.
constexpr std::size_t kChunk = 256;

int NumberOf(Region region) { return region == Region::One ? 1 : region == Region::Two ? 2 : 3; }

void StatesOnLanes(const detail::LaneKernel& kernel, std::span<const double> T,
                   std::span<const double> p, std::span<StateResult> out) {
  std::array<FullParts, kChunk> parts;
  auto queues = detail::QueuesOfRegions(kernel, std::span<FullParts>(parts));
  for (std::size_t first = 0; first < out.size(); first += kChunk) {
    const std::size_t count = std::min(kChunk, out.size() - first);
    std::array<double, kChunk> saturationPressures;
    std::array<double, kChunk> saturationTemperatures;
    std::array<Region, kChunk> regions;
    (void)kernel.testRegions(T.subspan(first, count), p.subspan(first, count),
                             std::span(saturationPressures).first(count),
                             std::span(saturationTemperatures).first(count),
                             std::span(regions).first(count));
    for (std::size_t k = 0; k < count; ++k) {
      if (regions[k] == Region::None) continue;
      queues[static_cast<std::size_t>(regions[k])].Add(
          k, T[first + k], p[first + k], saturationPressures[k], saturationTemperatures[k]);
    }
    for (auto& queue : queues) queue.Flush();
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = first + k;
      const bool ownOnly = regions[k] == Region::None ||
                           (regions[k] == Region::Three && !(parts[k].part.thermo.density > 0.0));
      if (ownOnly) {
        out[i] = StateFromTP(T[i], p[i]);
      } else {
        out[i] = FromParts(T[i], p[i], saturationPressures[k], saturationTemperatures[k],
                           NumberOf(regions[k]), parts[k]);
      }
    }
  }
}

}  // namespace

namespace detail {

void StatesFromTPWith(BatchPath path, std::span<const double> T, std::span<const double> p,
                      std::span<StateResult> out) noexcept {
  if (T.size() != out.size() || p.size() != out.size()) {
    const StateResult mismatch =
        StateError(StateError::Kind::NoSolution, StateError::Input::Temperature,
                   "the temperatures, pressures and results differ in number");
    std::fill(out.begin(), out.end(), mismatch);
    return;
  }
  if (const LaneKernel* kernel = KernelOf(path)) {
    StatesOnLanes(*kernel, T, p, out);
    return;
  }
  StatesPlain(T, p, out);
}

}  // namespace detail

void StatesFromTP(std::span<const double> T, std::span<const double> p,
                  std::span<StateResult> out) noexcept {
  detail::StatesFromTPWith(detail::FastestPath(), T, p, out);
}

}  // namespace vapomatic
