// Why a state has no value of an output: the reason shown beside the "—" of
// an absent property ("inside the dome", "above 1073.15 K"). Follows what
// <vapomatic/state.hpp> says each property needs.
#pragma once

#include <string>
#include <vapomatic/state.hpp>

#include "app/state_outputs.hpp"

namespace vapomatic::workbench {

// Empty when the state has the output.
[[nodiscard]] std::string AbsenceReason(const WaterState& state, const app::StateOutput& output);

// The phase and the region in words: "superheated vapour, IAPWS-IF97 region 2".
[[nodiscard]] std::string PhaseAndRegion(const WaterState& state);

}  // namespace vapomatic::workbench
