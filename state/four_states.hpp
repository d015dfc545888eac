// EvaluateState for four states of one region at once, on lanes.
#pragma once

#include <array>
#include <span>

#include "engine/lanes.hpp"
#include "engine/properties.hpp"
#include "vapomatic/vapomatic.hpp"

#if VAPOMATIC_HAVE_LANES

namespace vapomatic::detail {

// Four states of one region, lane k from element k of each array.
struct FourStates {
  std::array<double, kLaneCount> T;
  std::array<double, kLaneCount> p;
  // SaturationPressure(T) and SaturationTemperature(p), from SaturationValues.
  std::array<double, kLaneCount> saturationPressure;
  std::array<double, kLaneCount> saturationTemperature;
};

// SaturationPressure(T[i]) into pressures[i] and SaturationTemperature(p[i])
// into temperatures[i], four at a time; the four spans have one length.
VAPOMATIC_LANES_TARGET void SaturationValues(std::span<const double> T, std::span<const double> p,
                                             std::span<double> pressures,
                                             std::span<double> temperatures) noexcept;

// out[k] = EvaluateState(T[k], p[k]), bit for bit, for four states that the
// region test puts in `region` (One, Two or Three). Only where
// LanesSupported().
VAPOMATIC_LANES_TARGET void EvaluateFourStates(
    Region region, const FourStates& states, std::array<StateProperties, kLaneCount>& out) noexcept;

}  // namespace vapomatic::detail

#endif  // VAPOMATIC_HAVE_LANES
