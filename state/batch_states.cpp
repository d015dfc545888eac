// The full state of many (T, p) at once. The states of regions 1, 2 and 3
// take their region parts and transport properties from the lanes, four at a
// time, and are then put together one by one as StateFromTP puts them
// together (FromPart of water_state.cpp, step for step). Every other state
// (an error, region 5, the sliver above B23 below 165.292 bar, a region 3
// state without a density) is StateFromTP's own.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/lanes.hpp"
#include "engine/properties.hpp"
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

#if VAPOMATIC_HAVE_LANES

using detail::FullParts;
using detail::Mechanics;
using detail::Thermodynamics;
using detail::Transport;

std::optional<double> IfFinite(double x) {
  return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

std::optional<double> IfServed(double x) {
  return x >= 0.0 && std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

// water_state.cpp's PhaseOf.
Phase PhaseOf(double T, double p, double ps) {
  if (T > kCriticalTemperature) {
    return p > kCriticalPressure ? Phase::Supercritical : Phase::Vapour;
  }
  return p >= ps || p > kCriticalPressure ? Phase::Liquid : Phase::Vapour;
}

// water_state.cpp's FromPart, with the transport properties and the
// saturation temperature at p already at hand.
WaterState FromParts(double T, double p, double ps, double saturationTemperature, int region,
                     const FullParts& parts) {
  const Thermodynamics& thermo = parts.part.thermo;
  const Mechanics& mechanics = parts.part.mechanics;
  const bool rising = mechanics.compressibility > 0.0;
  const auto onRisingIsotherm = [rising](double x) { return rising ? IfFinite(x) : std::nullopt; };

  WaterState s{};
  s.temperature = T;
  s.pressure = p;
  s.region = region;
  s.phase = PhaseOf(T, p, ps);
  s.density = thermo.density;
  s.specificVolume = mechanics.volume;
  s.internalEnergy = thermo.u;
  s.enthalpy = thermo.h;
  s.entropy = thermo.s;
  s.isobaricHeatCapacity = onRisingIsotherm(thermo.cp);
  s.isochoricHeatCapacity = IfFinite(thermo.cv);
  s.speedOfSound = IfFinite(mechanics.speedOfSound);
  s.expansion = onRisingIsotherm(mechanics.expansion);
  s.compressibility = onRisingIsotherm(mechanics.compressibility);
  if (s.speedOfSound) {
    const double w = *s.speedOfSound;
    s.isentropicExponent = IfFinite(w * w * thermo.density / (100000.0 * p));
  }

  const Transport& transport = parts.transport;
  s.dynamicViscosity = IfServed(transport.viscosity);
  s.thermalConductivity = IfServed(transport.conductivity);
  if (s.dynamicViscosity) s.kinematicViscosity = IfFinite(*s.dynamicViscosity / thermo.density);
  if (s.thermalConductivity && s.isobaricHeatCapacity) {
    const double cp = 1000.0 * *s.isobaricHeatCapacity;
    s.thermalDiffusivity = IfFinite(*s.thermalConductivity / (thermo.density * cp));
    if (s.dynamicViscosity) {
      s.prandtlNumber = IfFinite(*s.dynamicViscosity * cp / *s.thermalConductivity);
    }
  }

  s.saturationPressure = IfServed(ps);
  s.saturationTemperature = IfServed(saturationTemperature);
  return s;
}

// States of a chunk go through the lanes together; their parts wait in the
// chunk's own array until every queue has been emptied.
constexpr std::size_t kChunk = 256;

int NumberOf(Region region) { return region == Region::One ? 1 : region == Region::Two ? 2 : 3; }

void StatesOnLanes(std::span<const double> T, std::span<const double> p,
                   std::span<StateResult> out) {
  std::array<FullParts, kChunk> parts;
  auto queues = detail::QueuesOfRegions(std::span<FullParts>(parts));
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

#endif  // VAPOMATIC_HAVE_LANES

}  // namespace

namespace detail {

void StatesFromTPWith([[maybe_unused]] BatchPath path, std::span<const double> T,
                      std::span<const double> p, std::span<StateResult> out) noexcept {
  if (T.size() != out.size() || p.size() != out.size()) {
    const StateResult mismatch =
        StateError(StateError::Kind::NoSolution, StateError::Input::Temperature,
                   "the temperatures, pressures and results differ in number");
    std::fill(out.begin(), out.end(), mismatch);
    return;
  }
#if VAPOMATIC_HAVE_LANES
  if (path == BatchPath::Lanes && LanesSupported()) {
    StatesOnLanes(T, p, out);
    return;
  }
#endif
  StatesPlain(T, p, out);
}

}  // namespace detail

void StatesFromTP(std::span<const double> T, std::span<const double> p,
                  std::span<StateResult> out) noexcept {
  detail::StatesFromTPWith(detail::BatchPath::Lanes, T, p, out);
}

}  // namespace vapomatic
