/*
 * Puts into words why a state lacks an output, and which phase and region the state is in.
 * AbsenceReason works by elimination: outputs with a reason of their own come first, then the
 * mixture, the transport limit and the critical point. It infers the reason from the state's
 * temperature, pressure and phase, so its tests must agree with the conditions under which values
 * are left out.
 */
#include "absence.hpp"

#include <algorithm>
#include <vapomatic/constants.hpp>

#include "library.hpp"

namespace vapomatic::workbench {
namespace {

bool Named(const app::StateOutput& output, std::initializer_list<std::string_view> names) {
  return std::ranges::any_of(names, [&](std::string_view name) { return output.name == name; });
}

std::string Limit(double value) { return library::Shortest(value); }

// Exact comparison: a state even slightly off either constant does not count as critical.
bool AtCriticalPoint(const WaterState& state) {
  return state.temperature == kCriticalTemperature && state.pressure == kCriticalPressure;
}

}  // namespace

std::string AbsenceReason(const WaterState& state, const app::StateOutput& output) {
  // An empty text means that the output has a value and nothing needs explaining.
  if (output.read(state)) return {};
  const bool mixture = state.phase == Phase::TwoPhase;
  if (output.name == "quality") return "a single-phase state (no saturated liquid or vapour)";
  if (output.name == "surface_tension") return "away from the saturation line";
  if (output.name == "saturation_pressure") {
    if (state.temperature < kMinimumTemperature)
      return "below " + Limit(kMinimumTemperature) + " K";
    // A missing value that is not below the lower limit is taken to be above the upper one.
    return "above the critical temperature, " + Limit(kCriticalTemperature) + " K";
  }
  if (output.name == "saturation_temperature") {
    if (state.pressure < kMinimumSaturationPressure) {
      return "below " + Limit(kMinimumSaturationPressure) + " bar";
    }
    return "above the critical pressure, " + Limit(kCriticalPressure) + " bar";
  }
  // This must follow the named outputs, whose own reasons would otherwise be hidden for a mixture.
  if (mixture) return "inside the dome";
  const bool transport = Named(output, {"viscosity", "conductivity", "kinematic_viscosity",
                                        "thermal_diffusivity", "prandtl"});
  if (transport && state.temperature > kMaximumTemperature) {
    return "above " + Limit(kMaximumTemperature) + " K";
  }
  if (AtCriticalPoint(state)) return "no finite value at the critical point";
  return "no finite value at this state";
}

std::string PhaseAndRegion(const WaterState& state) {
  std::string text;
  switch (state.phase) {
    case Phase::Liquid:
      // A plain single-phase state has no quality, so one that is set marks the saturation line.
      text = state.quality ? "saturated liquid" : "liquid";
      break;
    case Phase::Vapour:
      text = state.quality ? "saturated vapour" : "vapour";
      break;
    case Phase::Supercritical:
      text = "supercritical fluid";
      break;
    case Phase::TwoPhase:
      text = "two-phase mixture of saturated liquid and vapour";
      break;
  }
  if (state.region == 4) return text + ", IAPWS-IF97 region 4 (saturation)";
  return text + ", IAPWS-IF97 region " + std::to_string(state.region);
}

}  // namespace vapomatic::workbench
