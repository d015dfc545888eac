// The full state of water: every property at one state, and failure as a
// value instead of the -1 of the single functions.
//
//   #include <vapomatic/state.hpp>
//   #include <iostream>
//
//   const vapomatic::StateResult state = vapomatic::StateFromTP(373.15, 1.01325);
//   if (state) {
//     const double h = state->enthalpy;                // 2675.6 kJ/kg
//     if (state->speedOfSound) std::cout << *state->speedOfSound << " m/s\n";
//   }
//   const vapomatic::StateResult tooHigh = vapomatic::StateFromTP(373.15, 1200.0);
//   if (!tooHigh) std::cout << tooHigh.error().message() << '\n';
//   // "pressure 1200 bar is above 1000 bar"
//
// Units as everywhere in Vapomatic: T in K, p in bar, density in kg/m^3,
// specific volume in m^3/kg, u and h in kJ/kg, s, cp and cv in kJ/(kg K),
// speed of sound in m/s, expansion coefficient in 1/K, compressibility in
// 1/MPa, viscosity in Pa s, conductivity in W/(m K), kinematic viscosity and
// thermal diffusivity in m^2/s, surface tension in N/m.
//
// Within the range of the single functions (273.15 K to 1073.15 K, above 0 up
// to 1000 bar), the ten properties that a state shares with them (cp, cv,
// density, u, h, s, the saturation pressure at T, the conductivity, the
// saturation temperature at p, the viscosity) are the very doubles that those
// functions return, wherever they return a value.
//
// Nothing here throws and nothing allocates: an error's message lives in a
// fixed buffer inside the error value.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

namespace vapomatic {

enum class Phase {
  Liquid,         // below Tc at or above the saturation pressure, or above pc at or below Tc
  Vapour,         // below the saturation pressure, or above Tc at or below pc
  Supercritical,  // above Tc and above pc
  TwoPhase,       // a mixture of saturated liquid and vapour
};

// One state of water. Properties that the state does not have are empty:
// cp, cv, speed of sound and the derived properties of a two-phase mixture,
// the transport properties above 1073.15 K (their correlations end there),
// the surface tension away from saturation, and any property whose relation
// has no finite value at the state (cp and the compressibility at the
// critical point).
struct WaterState {
  double temperature;  // K
  double pressure;     // bar
  int region;          // IAPWS-IF97 region: 1, 2, 3 or 5; 4 for a two-phase mixture
  Phase phase;
  // Vapour mass fraction, on saturation states only: 0 for the saturated
  // liquid, 1 for the saturated vapour, between them for a mixture.
  std::optional<double> quality;

  double density;  // kg/m^3
  // m^3/kg; infinite below about 1e-303 bar, where 1 / density exceeds the
  // largest double.
  double specificVolume;
  double internalEnergy;  // kJ/kg
  double enthalpy;        // kJ/kg
  double entropy;         // kJ/(kg K)

  std::optional<double> isobaricHeatCapacity;   // kJ/(kg K)
  std::optional<double> isochoricHeatCapacity;  // kJ/(kg K)
  std::optional<double> speedOfSound;           // m/s
  std::optional<double> expansion;              // alpha_v = (1/v) (dv/dT)_p, 1/K
  std::optional<double> compressibility;        // kappa_T = -(1/v) (dv/dp)_T, 1/MPa
  std::optional<double> isentropicExponent;     // -(v/p) (dp/dv)_s = w^2 / (p v)

  std::optional<double> dynamicViscosity;     // Pa s
  std::optional<double> thermalConductivity;  // W/(m K)
  std::optional<double> kinematicViscosity;   // m^2/s
  std::optional<double> thermalDiffusivity;   // m^2/s
  std::optional<double> prandtlNumber;

  std::optional<double> surfaceTension;         // N/m, saturation states only
  std::optional<double> saturationPressure;     // bar, at T (273.15 K to 647.096 K)
  std::optional<double> saturationTemperature;  // K, at p (0.00611213 bar to 220.64 bar)

  // Throttling and flow derivatives (see Derivative below), where they
  // exist: in one phase wherever cp, alpha_v and kappa_T are finite, in a
  // mixture from its tie line. The saturated liquid and vapour have none of
  // them: each differs on the two sides of the saturation line.
  std::optional<double> jouleThomson;          // (dT/dp)_h, K/bar
  std::optional<double> isothermalThrottling;  // (dh/dp)_T, kJ/(kg bar); none in a mixture
  std::optional<double> densityByPressure;     // (drho/dp)_h, kg/(m^3 bar)
  std::optional<double> densityByEnthalpy;     // (drho/dh)_p, kg^2/(m^3 kJ)
};

// Why a state could not be made: which input, which limit. The message is
// the system's own text, such as "pressure 1200 bar is above 1000 bar".
class StateError {
 public:
  enum class Input {
    Temperature,
    Pressure,
    Quality,
    Enthalpy,
    Entropy,
    Density,
    Volume,
    InternalEnergy,
  };
  enum class Kind {
    NotANumber,  // the input is NaN
    BelowRange,  // below (or, for a limit that is excluded, at) the lowest value served
    AboveRange,  // above the highest value served
    NoSolution,  // inside the range, but the equations gave no state
  };

  // The message is cut to the buffer's length if it is longer.
  StateError(Kind kind, Input input, std::string_view message) noexcept
      : kind_(kind), input_(input), length_(std::min(message.size(), kCapacity)) {
    std::copy_n(message.data(), length_, text_.data());
  }

  [[nodiscard]] Kind kind() const noexcept { return kind_; }
  [[nodiscard]] Input input() const noexcept { return input_; }
  [[nodiscard]] std::string_view message() const noexcept { return {text_.data(), length_}; }

 private:
  // Room for the longest message: two inputs of seventeen digits, a sign and
  // a three-digit exponent each, a limit and the longest words; the buffer
  // stays smaller than a WaterState, so a result is no larger for it.
  static constexpr std::size_t kCapacity = 240;
  Kind kind_;
  Input input_;
  std::size_t length_;
  std::array<char, kCapacity> text_{};
};

namespace detail {

// Reading the value of a result that holds an error (or the error of one
// that holds a value) is a mistake in the calling program, which no value
// could repair: it stops there, with what the result held, instead of
// reading memory that holds no such object.
[[noreturn]] inline void ValueOfError(std::string_view message) noexcept {
  std::fprintf(stderr, "vapomatic: the value of a result that holds the error \"%.*s\"\n",
               static_cast<int>(message.size()), message.data());
  std::abort();
}

[[noreturn]] inline void ErrorOfValue() noexcept {
  std::fputs("vapomatic: the error of a result that holds a value\n", stderr);
  std::abort();
}

}  // namespace detail

// A value or the error that took its place. value(), operator* and
// operator-> require has_value(), error() requires !has_value(); otherwise
// they write what the result holds to stderr and abort the program.
template <class T>
class Result {
  static_assert(std::is_nothrow_copy_constructible_v<T>);

 public:
  // Implicit, so that a function returns its state or its error directly.
  Result(const T& value) noexcept : content_(value) {}
  Result(const StateError& error) noexcept : content_(error) {}

  [[nodiscard]] bool has_value() const noexcept { return content_.index() == 0; }
  [[nodiscard]] explicit operator bool() const noexcept { return has_value(); }

  [[nodiscard]] const T& value() const noexcept {
    const T* value = std::get_if<0>(&content_);
    if (value == nullptr) detail::ValueOfError(std::get_if<1>(&content_)->message());
    return *value;
  }
  [[nodiscard]] const T& operator*() const noexcept { return value(); }
  [[nodiscard]] const T* operator->() const noexcept { return &value(); }
  [[nodiscard]] const StateError& error() const noexcept {
    const StateError* error = std::get_if<1>(&content_);
    if (error == nullptr) detail::ErrorOfValue();
    return *error;
  }

 private:
  std::variant<T, StateError> content_;
};

using StateResult = Result<WaterState>;

// The state at a temperature and a pressure: 273.15 K to 1073.15 K above 0
// up to 1000 bar (IF97 regions 1, 2, 3), and 1073.15 K to 2273.15 K above 0
// up to 500 bar (region 5). A state exactly on the saturation line up to
// 623.15 K is the liquid, as in the single functions.
[[nodiscard]] StateResult StateFromTP(double T, double p) noexcept;

// The saturated liquid (quality 0) and the saturated vapour (quality 1) at a
// temperature from 273.15 K to 647.096 K, or at a pressure from
// 0.00611213 bar to 220.64 bar. Up to 623.15 K they come from regions 1 and
// 2 at the saturation line; above, from the two roots of the region 3
// pressure relation at the saturation pressure, which meet at the critical
// point.
[[nodiscard]] StateResult SaturatedLiquidAtTemperature(double T) noexcept;
[[nodiscard]] StateResult SaturatedVapourAtTemperature(double T) noexcept;
[[nodiscard]] StateResult SaturatedLiquidAtPressure(double p) noexcept;
[[nodiscard]] StateResult SaturatedVapourAtPressure(double p) noexcept;

// A saturation state of quality x from 0 to 1 at a temperature or a
// pressure (the ranges above). x = 0 and x = 1 give the saturated liquid and
// vapour; between them the mixture (region 4), whose v, u, h and s are mixed
// by mass and which has no cp, cv, speed of sound, derived or transport
// properties.
[[nodiscard]] StateResult StateFromTX(double T, double x) noexcept;
[[nodiscard]] StateResult StateFromPX(double p, double x) noexcept;

// ---------------------------------------------------------------------------
// Partial derivatives of a state.
//
//   // How much a flow's density changes with its enthalpy at constant p:
//   using vapomatic::Variable;
//   const vapomatic::Result<double> d = vapomatic::Derivative(
//       *state, Variable::Density, Variable::Enthalpy, Variable::Pressure);
//
// Any of the nine variables, by any other, at any third held constant,
// in the units of <vapomatic/state.hpp> with p in bar (so (dT/dp)_h in
// K/bar, (dh/dp)_T in kJ/(kg bar)). In one phase they come from the state's
// cp, alpha_v and kappa_T by the Jacobians of Bridgman's table; in a
// mixture from the tie line: the saturated liquid and vapour at T, the
// slope of the saturation line by Clapeyron's relation, dps/dT =
// (s'' - s') / (v'' - v'), and the mixing of v, u, h and s by mass. There
// a derivative at constant p or T runs along the tie line, as (drho/dh)_p
// = -rho^2 (v'' - v') / (h'' - h'); one that moves T at constant p (or p at
// constant T) does not exist.
//
// Errors, as values: a derivative at a state without cp and kappa_T (the
// critical point, where the isotherm is flat), one with no finite value
// (such as (dT/dv)_p where alpha_v = 0, near 277 K), one whose variable
// does not move at what is held ((dh/dp)_p, or (dh/dT)_p in a mixture),
// and at the saturated liquid or vapour one that differs on the two sides
// of the saturation line: there the state belongs to both, and a move from
// it enters the dome on one side and the single phase on the other (as
// (dp/dT)_v, the liquid's alpha_v / kappa_T on one side and the slope of the
// saturation line on the other). The single-phase state at the same (T, p)
// (StateFromTP) and a mixture have theirs.
enum class Variable {
  Temperature,      // T, K
  Pressure,         // p, bar
  Density,          // rho, kg/m^3
  Volume,           // v, m^3/kg
  InternalEnergy,   // u, kJ/kg
  Enthalpy,         // h, kJ/kg
  Entropy,          // s, kJ/(kg K)
  GibbsEnergy,      // g = h - T s, kJ/kg
  HelmholtzEnergy,  // f = u - T s, kJ/kg
};

inline constexpr std::array<Variable, 9> kVariables{
    Variable::Temperature, Variable::Pressure,       Variable::Density,
    Variable::Volume,      Variable::InternalEnergy, Variable::Enthalpy,
    Variable::Entropy,     Variable::GibbsEnergy,    Variable::HelmholtzEnergy};

// "T", "p", "rho", "v", "u", "h", "s", "g", "f": the variable as a derivative's
// written name has it, as in "d(rho)/d(h)@p".
[[nodiscard]] std::string_view SymbolOf(Variable variable) noexcept;

// (d of / d wrt) at constant held.
[[nodiscard]] Result<double> Derivative(const WaterState& state, Variable of, Variable wrt,
                                        Variable held) noexcept;

}  // namespace vapomatic
