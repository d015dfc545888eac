// A single-phase state of water put together from its region's part: one
// piece of code for the state from (T, p), the batch of states, and the
// states that the input pairs find, so that they agree to the bit and in
// which properties are absent.
#pragma once

#include "state/region_parts.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::detail {

// Liquid from the saturation pressure ps (at T) up at and below Tc (where
// the region test puts the saturation line itself), vapour below it; above
// Tc, supercritical above pc.
[[nodiscard]] Phase PhaseOf(double T, double p, double ps) noexcept;

// Everything a single-phase part gives, with the transport properties of
// the state (TransportOf) and the saturation pressure at T and temperature
// at p (-1 where the line has none).
[[nodiscard]] WaterState StateOfPart(double T, double p, int region, Phase phase,
                                     const RegionPart& part, const Transport& transport,
                                     double saturationPressure,
                                     double saturationTemperature) noexcept;

}  // namespace vapomatic::detail
