// The one list of the full state's outputs, by the names the front ends use
// for them (the batch tool's --outputs, the Python package's props): each
// with its short symbol, its quantity (and so its units, app/units.hpp) and
// how to read it from a WaterState. A property the state does not have
// reads as empty. A partial derivative has the quantities of its numerator
// and its denominator instead, and is written in the chosen unit of the one
// over that of the other ("°F/psia"); FromBase and UnitIn give every
// output's value and unit in the units chosen, for every front end.
//
// Adding an output is one row here (and its field in WaterState): the batch
// tool, its help, the Python package and the counts follow the table.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vapomatic/state.hpp>

#include "app/numbers.hpp"
#include "app/quantities.hpp"
#include "app/units.hpp"

namespace vapomatic::app {

// How an output is written: a number in its quantity's unit, the phase as a
// word, the region as a digit.
enum class OutputKind { Number, Phase, Region };

using StateRead = std::optional<double> (*)(const WaterState& state);

struct StateOutput {
  std::string_view name;    // "density", "speed_of_sound", ...
  std::string_view symbol;  // the short name: "rho", "w", ...; one meaning each
  units::Quantity quantity;
  OutputKind kind;
  // The value as a double in the base unit: the region as 1 ... 5, the phase
  // as the index of its PhaseName; empty where the state has no such
  // property.
  StateRead read;
  std::string_view description;  // for a person: "isobaric heat capacity" (a GUI, a tooltip)
  // A partial derivative (dX/dY)_Z has the quantities of X and Y here, and
  // its unit is X's over Y's in whatever units are chosen (°F/psi with
  // --units us); its own quantity is Dimensionless, since it has no table
  // of units to choose from. Both Dimensionless for any other output.
  units::Quantity of = units::Quantity::Dimensionless;
  units::Quantity per = units::Quantity::Dimensionless;

  [[nodiscard]] constexpr bool IsDerivative() const noexcept {
    return per != units::Quantity::Dimensionless;
  }

  // The base unit's symbol ("kJ/kg", a derivative's "K/bar"), "" for a pure
  // number, the phase and the region.
  [[nodiscard]] std::string_view Unit() const noexcept;

  // The symbol of the unit chosen: "Btu/lbm", a derivative's "°F/psi".
  [[nodiscard]] std::string UnitIn(const units::UnitChoice& units) const;

  // A number read from a state (in the base unit), in the unit chosen, and
  // back; the phase's and the region's codes as they are.
  [[nodiscard]] double FromBase(double base, const units::UnitChoice& units) const noexcept;
  [[nodiscard]] double ToBase(double value, const units::UnitChoice& units) const noexcept;
};

namespace detail {
constexpr StateOutput Number(std::string_view name, std::string_view symbol,
                             units::Quantity quantity, StateRead read,
                             std::string_view description) {
  return {name, symbol, quantity, OutputKind::Number, read, description};
}
// A partial derivative, (d of/d per) at some constant.
constexpr StateOutput Derivative(std::string_view name, std::string_view symbol, units::Quantity of,
                                 units::Quantity per, StateRead read,
                                 std::string_view description) {
  return {name, symbol, units::Quantity::Dimensionless, OutputKind::Number, read, description,
          of,   per};
}
constexpr std::optional<double> PhaseIndex(const WaterState& s) {
  switch (s.phase) {
    case Phase::Liquid:
      return 0.0;
    case Phase::Vapour:
      return 1.0;
    case Phase::Supercritical:
      return 2.0;
    case Phase::TwoPhase:
      return 3.0;
  }
  return 0.0;
}
}  // namespace detail

// The symbols follow the steam tables' use; where one letter has two
// meanings, it has the first here: "k" is the thermal conductivity (the
// isentropic exponent is "kappa"), "w" the speed of sound, "nu" the
// kinematic viscosity (the specific volume is "v"), "x" the quality.
inline constexpr std::array kStateOutputs = {
    detail::Number(
        "T", "T", units::Quantity::Temperature,
        [](const WaterState& s) -> std::optional<double> { return s.temperature; }, "temperature"),
    detail::Number(
        "p", "p", units::Quantity::Pressure,
        [](const WaterState& s) -> std::optional<double> { return s.pressure; }, "pressure"),
    detail::Number(
        "density", "rho", units::Quantity::Density,
        [](const WaterState& s) -> std::optional<double> { return s.density; }, "density"),
    detail::Number(
        "volume", "v", units::Quantity::SpecificVolume,
        [](const WaterState& s) -> std::optional<double> { return s.specificVolume; },
        "specific volume"),
    detail::Number(
        "internal_energy", "u", units::Quantity::SpecificEnergy,
        [](const WaterState& s) -> std::optional<double> { return s.internalEnergy; },
        "specific internal energy"),
    detail::Number(
        "enthalpy", "h", units::Quantity::SpecificEnergy,
        [](const WaterState& s) -> std::optional<double> { return s.enthalpy; },
        "specific enthalpy"),
    detail::Number(
        "entropy", "s", units::Quantity::SpecificEntropy,
        [](const WaterState& s) -> std::optional<double> { return s.entropy; }, "specific entropy"),
    detail::Number(
        "cp", "cp", units::Quantity::SpecificEntropy,
        [](const WaterState& s) { return s.isobaricHeatCapacity; }, "isobaric heat capacity"),
    detail::Number(
        "cv", "cv", units::Quantity::SpecificEntropy,
        [](const WaterState& s) { return s.isochoricHeatCapacity; }, "isochoric heat capacity"),
    detail::Number(
        "speed_of_sound", "w", units::Quantity::SpeedOfSound,
        [](const WaterState& s) { return s.speedOfSound; }, "speed of sound"),
    detail::Number(
        "quality", "x", units::Quantity::Dimensionless,
        [](const WaterState& s) { return s.quality; },
        "vapour quality, 0 to 1, on the saturation line"),
    StateOutput{"phase", "phase", units::Quantity::Dimensionless, OutputKind::Phase,
                &detail::PhaseIndex, "liquid, vapour, supercritical or two-phase"},
    StateOutput{"region", "region", units::Quantity::Dimensionless, OutputKind::Region,
                [](const WaterState& s) -> std::optional<double> { return s.region; },
                "IF97 region 1 to 5 (4 for a two-phase mixture)"},
    detail::Number(
        "viscosity", "mu", units::Quantity::DynamicViscosity,
        [](const WaterState& s) { return s.dynamicViscosity; }, "dynamic viscosity"),
    detail::Number(
        "conductivity", "k", units::Quantity::ThermalConductivity,
        [](const WaterState& s) { return s.thermalConductivity; }, "thermal conductivity"),
    detail::Number(
        "kinematic_viscosity", "nu", units::Quantity::KinematicViscosity,
        [](const WaterState& s) { return s.kinematicViscosity; }, "kinematic viscosity"),
    detail::Number(
        "thermal_diffusivity", "alpha", units::Quantity::ThermalDiffusivity,
        [](const WaterState& s) { return s.thermalDiffusivity; }, "thermal diffusivity"),
    detail::Number(
        "prandtl", "Pr", units::Quantity::Dimensionless,
        [](const WaterState& s) { return s.prandtlNumber; }, "Prandtl number"),
    detail::Number(
        "expansion", "beta", units::Quantity::Expansion,
        [](const WaterState& s) { return s.expansion; }, "isobaric expansion coefficient"),
    detail::Number(
        "compressibility", "kappa_T", units::Quantity::Compressibility,
        [](const WaterState& s) { return s.compressibility; }, "isothermal compressibility"),
    detail::Number(
        "isentropic_exponent", "kappa", units::Quantity::Dimensionless,
        [](const WaterState& s) { return s.isentropicExponent; }, "isentropic exponent"),
    detail::Number(
        "surface_tension", "sigma", units::Quantity::SurfaceTension,
        [](const WaterState& s) { return s.surfaceTension; },
        "surface tension, on the saturation line"),
    detail::Number(
        "saturation_pressure", "psat", units::Quantity::Pressure,
        [](const WaterState& s) { return s.saturationPressure; },
        "saturation pressure at the state's temperature"),
    detail::Number(
        "saturation_temperature", "Tsat", units::Quantity::Temperature,
        [](const WaterState& s) { return s.saturationTemperature; },
        "saturation temperature at the state's pressure"),
    // The flow derivatives, in the chosen units of their numerators over
    // those of their denominators; their symbols are the derivatives'
    // written names (app/derivative_outputs).
    detail::Derivative(
        "joule_thomson", "d(T)/d(p)@h", units::Quantity::Temperature, units::Quantity::Pressure,
        [](const WaterState& s) { return s.jouleThomson; },
        "Joule-Thomson coefficient (dT/dp)_h, K/bar"),
    detail::Derivative(
        "isothermal_throttling", "d(h)/d(p)@T", units::Quantity::SpecificEnergy,
        units::Quantity::Pressure, [](const WaterState& s) { return s.isothermalThrottling; },
        "isothermal throttling coefficient (dh/dp)_T, (kJ/kg)/bar"),
    detail::Derivative(
        "density_by_pressure", "d(rho)/d(p)@h", units::Quantity::Density, units::Quantity::Pressure,
        [](const WaterState& s) { return s.densityByPressure; }, "(drho/dp)_h, (kg/m^3)/bar"),
    detail::Derivative(
        "density_by_enthalpy", "d(rho)/d(h)@p", units::Quantity::Density,
        units::Quantity::SpecificEnergy, [](const WaterState& s) { return s.densityByEnthalpy; },
        "(drho/dh)_p, (kg/m^3)/(kJ/kg)"),
};

inline constexpr std::size_t kStateOutputCount = kStateOutputs.size();

// The output of that name exactly as listed, or nullptr.
[[nodiscard]] const StateOutput* FindStateOutput(std::string_view name) noexcept;

// The output a person names: its name or its symbol, in any letter case
// ("Enthalpy", "H", "rho", "Speed_Of_Sound"), or a partial derivative by its
// written name ("d(rho)/d(h)@p", app/derivative_outputs.hpp), or nullptr. A symbol that is
// another output's name in other letter case takes the exact spelling
// first ("T" the temperature, "Pr" the Prandtl number).
[[nodiscard]] const StateOutput* FindStateOutputByAnyName(std::string_view name) noexcept;

// The quantity a key names, for a choice of one quantity's unit ("--unit
// enthalpy=Btu/lbm"): the quantity's own key or name (units::FindQuantity),
// or the name or symbol of an output of it ("enthalpy", "h", "cp"); empty
// for none, and for an output that is a pure number.
[[nodiscard]] std::optional<units::Quantity> QuantityNamed(std::string_view key) noexcept;

// Sets one unit by "KEY=UNIT" ("enthalpy=Btu/lbm", "pressure=psig") in a
// choice; the reason, for a message, where the text names no quantity or no
// unit of it (units::NoUnitMessage).
[[nodiscard]] std::string ChooseUnit(std::string_view key, std::string_view unit,
                                     units::UnitChoice& choice);

// "liquid", "vapour", "supercritical" or "two-phase".
[[nodiscard]] std::string_view PhaseName(Phase phase) noexcept;

// "T, p, density, ..." for a help text or an error message.
[[nodiscard]] std::string StateOutputNames();

// Appends one field as the command-line front ends write it: the phase's
// name, the region's digit, a number in its shortest round-trip form (in
// the base unit), and nothing at all for a property the state does not have.
void AppendStateOutput(const WaterState& state, const StateOutput& output, std::string& text);

// The same in the units chosen and the number format given.
void AppendStateOutput(const WaterState& state, const StateOutput& output,
                       const units::UnitChoice& units, const NumberFormat& format,
                       std::string& text);

}  // namespace vapomatic::app
