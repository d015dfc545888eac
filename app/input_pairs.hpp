// The one table of input pairs: the two quantities a front end is given for
// a state (temperature and pressure, pressure and enthalpy, ...), by the
// name every front end takes for it ("tp", "ph", ...), with the state
// function that makes the state from them. The batch tool, the chart tool
// and the Python package dispatch by this table, and list it in their help.
//
// Adding a pair is one enumerator and one row here, plus its state function
// in the library; every front end then takes it by its name, reads its
// fields in the chosen units and lists it.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vapomatic/batch.hpp>
#include <vapomatic/pairs.hpp>
#include <vapomatic/state.hpp>

#include "app/quantities.hpp"

namespace vapomatic::app {

// In the order of kInputPairs.
enum class InputPair { TP, PH, PS, HS, TX, PX, TRho, TV, PRho, PV, RhoU, UV, TS, TH };

// One of the two inputs of a pair.
struct PairField {
  std::string_view name;     // "temperature", as messages name the field
  std::string_view symbol;   // "T", as a column or a Python keyword names it
  units::Quantity quantity;  // which units it is read in
};

inline constexpr PairField kTemperatureField{"temperature", "T", units::Quantity::Temperature};
inline constexpr PairField kPressureField{"pressure", "p", units::Quantity::Pressure};
inline constexpr PairField kEnthalpyField{"enthalpy", "h", units::Quantity::SpecificEnergy};
inline constexpr PairField kEntropyField{"entropy", "s", units::Quantity::SpecificEntropy};
inline constexpr PairField kQualityField{"quality", "x", units::Quantity::Dimensionless};
inline constexpr PairField kDensityField{"density", "rho", units::Quantity::Density};
inline constexpr PairField kVolumeField{"volume", "v", units::Quantity::SpecificVolume};
inline constexpr PairField kEnergyField{"internal energy", "u", units::Quantity::SpecificEnergy};

using StateFunction = StateResult (*)(double, double) noexcept;
using ManyStatesFunction = void (*)(std::span<const double>, std::span<const double>,
                                    std::span<StateResult>) noexcept;

struct InputPairInfo {
  InputPair pair;
  std::string_view name;            // "tp", as the front ends' --input and props take it
  std::array<PairField, 2> fields;  // in the order of a line and of the function
  StateFunction state;
  // The same for many states at once where the library has it (the same
  // results bit for bit); nullptr where it has not.
  ManyStatesFunction states = nullptr;
};

inline constexpr std::array<InputPairInfo, 14> kInputPairs = {{
    {InputPair::TP, "tp", {kTemperatureField, kPressureField}, &StateFromTP, &StatesFromTP},
    {InputPair::PH, "ph", {kPressureField, kEnthalpyField}, &StateFromPH},
    {InputPair::PS, "ps", {kPressureField, kEntropyField}, &StateFromPS},
    {InputPair::HS, "hs", {kEnthalpyField, kEntropyField}, &StateFromHS},
    {InputPair::TX, "tx", {kTemperatureField, kQualityField}, &StateFromTX},
    {InputPair::PX, "px", {kPressureField, kQualityField}, &StateFromPX},
    {InputPair::TRho, "trho", {kTemperatureField, kDensityField}, &StateFromTRho},
    {InputPair::TV, "tv", {kTemperatureField, kVolumeField}, &StateFromTV},
    {InputPair::PRho, "prho", {kPressureField, kDensityField}, &StateFromPRho},
    {InputPair::PV, "pv", {kPressureField, kVolumeField}, &StateFromPV},
    {InputPair::RhoU, "rhou", {kDensityField, kEnergyField}, &StateFromRhoU},
    {InputPair::UV, "uv", {kEnergyField, kVolumeField}, &StateFromUV},
    {InputPair::TS, "ts", {kTemperatureField, kEntropyField}, &StateFromTS},
    {InputPair::TH, "th", {kTemperatureField, kEnthalpyField}, &StateFromTH},
}};

namespace detail {
constexpr bool PairsInEnumOrder() {
  for (std::size_t i = 0; i < kInputPairs.size(); ++i) {
    if (static_cast<std::size_t>(kInputPairs[i].pair) != i) return false;
  }
  return true;
}
static_assert(PairsInEnumOrder(), "kInputPairs is indexed by InputPair");
}  // namespace detail

[[nodiscard]] constexpr const InputPairInfo& InfoOf(InputPair pair) noexcept {
  return kInputPairs[static_cast<std::size_t>(pair)];
}

// The pair of that name ("tp"), or nullptr. Names are lower case, as listed.
[[nodiscard]] const InputPairInfo* FindInputPair(std::string_view name) noexcept;

// "tp, ph, ps, hs, tx, px" for a help text or an error message.
[[nodiscard]] std::string InputPairNames();

// "temperature,pressure": the fields of a pair's line, by name.
[[nodiscard]] std::string PairFields(InputPair pair, char delimiter = ',');

// The state of a pair's two inputs, in the library's units.
[[nodiscard]] inline StateResult StateOf(InputPair pair, double a, double b) noexcept {
  return InfoOf(pair).state(a, b);
}

}  // namespace vapomatic::app
