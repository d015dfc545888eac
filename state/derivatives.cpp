// Partial derivatives of a state, in one phase from cp, alpha_v and kappa_T,
// in a mixture from its tie line.
#include "state/derivatives.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "state/errors.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic {
namespace detail {
namespace {

// p v in kJ/kg from p in bar and v in m^3/kg: 1 bar m^3/kg = 100 kJ/kg.
constexpr double kEnergyPerBarVolume = kPascalPerBar / 1000.0;
// kappa_T in 1/bar from 1/MPa.
constexpr double kBarPerMegapascal = 0.1;

constexpr std::size_t kT = IndexOf(Variable::Temperature);
constexpr std::size_t kP = IndexOf(Variable::Pressure);
constexpr std::size_t kRho = IndexOf(Variable::Density);
constexpr std::size_t kV = IndexOf(Variable::Volume);
constexpr std::size_t kU = IndexOf(Variable::InternalEnergy);
constexpr std::size_t kH = IndexOf(Variable::Enthalpy);
constexpr std::size_t kS = IndexOf(Variable::Entropy);
constexpr std::size_t kG = IndexOf(Variable::GibbsEnergy);
constexpr std::size_t kF = IndexOf(Variable::HelmholtzEnergy);

// g = h - T s and f = u - T s from the others, in either basis.
void AddFreeEnergies(std::array<double, kVariables.size()>& by, double T, double s) {
  by[kG] = by[kH] - by[kT] * s - T * by[kS];
  by[kF] = by[kU] - by[kT] * s - T * by[kS];
}

bool HasSlopes(const WaterState& state) {
  return state.isobaricHeatCapacity && state.expansion && state.compressibility;
}

DerivativeBasis BasisOf(const WaterState& state) {
  return SinglePhaseBasis(state.temperature, state.pressure, state.specificVolume, state.density,
                          state.entropy, *state.isobaricHeatCapacity, *state.expansion,
                          *state.compressibility);
}

}  // namespace

DerivativeBasis SinglePhaseBasis(double T, double p, double v, double density, double s, double cp,
                                 double alpha, double kappa) noexcept {
  const double kappaBar = kBarPerMegapascal * kappa;
  // (dv/dp)_T and (ds/dp)_T = -(dv/dT)_p in the energy unit.
  const double pv = kEnergyPerBarVolume * v;
  DerivativeBasis b{};
  b.byFirst[kT] = 1.0;
  b.bySecond[kT] = 0.0;
  b.byFirst[kP] = 0.0;
  b.bySecond[kP] = 1.0;
  b.byFirst[kV] = v * alpha;
  b.bySecond[kV] = -v * kappaBar;
  b.byFirst[kRho] = -density * alpha;
  b.bySecond[kRho] = density * kappaBar;
  b.byFirst[kH] = cp;
  b.bySecond[kH] = pv * (1.0 - T * alpha);
  b.byFirst[kS] = cp / T;
  b.bySecond[kS] = -pv * alpha;
  // u = h - p v.
  b.byFirst[kU] = cp - p * pv * alpha;
  b.bySecond[kU] = pv * (p * kappaBar - T * alpha);
  // dg = -s dT + v dp, df = -s dT - p dv.
  b.byFirst[kG] = -s;
  b.bySecond[kG] = pv;
  b.byFirst[kF] = -s - p * pv * alpha;
  b.bySecond[kF] = p * pv * kappaBar;
  return b;
}

DerivativeBasis MixtureBasis(const WaterState& liquid, const WaterState& vapour, double x,
                             double density, double s) noexcept {
  const DerivativeBasis l = BasisOf(liquid);
  const DerivativeBasis g = BasisOf(vapour);
  // Clapeyron: dps/dT = (s'' - s') / (v'' - v'), kPa/K, in bar/K.
  const double slope = (vapour.entropy - liquid.entropy) /
                       (kEnergyPerBarVolume * (vapour.specificVolume - liquid.specificVolume));
  const double T = liquid.temperature;
  DerivativeBasis b{};
  b.byFirst[kT] = 1.0;
  b.bySecond[kT] = 0.0;
  b.byFirst[kP] = slope;
  b.bySecond[kP] = 0.0;
  const double ends[4][2] = {{liquid.specificVolume, vapour.specificVolume},
                             {liquid.internalEnergy, vapour.internalEnergy},
                             {liquid.enthalpy, vapour.enthalpy},
                             {liquid.entropy, vapour.entropy}};
  const std::size_t mixed[4] = {kV, kU, kH, kS};
  for (int k = 0; k < 4; ++k) {
    const std::size_t i = mixed[k];
    // Each end moves along the saturation line: d/dT + (dps/dT) d/dp.
    const double liquidSlope = l.byFirst[i] + l.bySecond[i] * slope;
    const double vapourSlope = g.byFirst[i] + g.bySecond[i] * slope;
    b.byFirst[i] = (1.0 - x) * liquidSlope + x * vapourSlope;
    b.bySecond[i] = ends[k][1] - ends[k][0];
  }
  // rho = 1 / v.
  b.byFirst[kRho] = -density * density * b.byFirst[kV];
  b.bySecond[kRho] = -density * density * b.bySecond[kV];
  AddFreeEnergies(b.byFirst, T, s);
  AddFreeEnergies(b.bySecond, T, s);
  // The second basis variable x leaves T alone.
  b.bySecond[kG] = b.bySecond[kH] - T * b.bySecond[kS];
  b.bySecond[kF] = b.bySecond[kU] - T * b.bySecond[kS];
  return b;
}

namespace {

std::optional<double> IfFinite(double x) {
  return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

}  // namespace

void SetFlowDerivatives(WaterState& state, const DerivativeBasis& basis) noexcept {
  state.jouleThomson =
      IfFinite(Ratio(basis, Variable::Temperature, Variable::Pressure, Variable::Enthalpy));
  state.isothermalThrottling =
      IfFinite(Ratio(basis, Variable::Enthalpy, Variable::Pressure, Variable::Temperature));
  state.densityByPressure =
      IfFinite(Ratio(basis, Variable::Density, Variable::Pressure, Variable::Enthalpy));
  state.densityByEnthalpy =
      IfFinite(Ratio(basis, Variable::Density, Variable::Enthalpy, Variable::Pressure));
}

// The four ratios written out for the (T, p) basis, where most of the
// Jacobians' products are by 0 or 1: the same doubles as Ratio gives (x * 1
// - y * 0 is x, and a / -b is -(a / b)), for a fifth of the work, since every
// state from (T, p) pays for it.
void SetSinglePhaseFlowDerivatives(WaterState& state) noexcept {
  if (!HasSlopes(state)) return;
  const double T = state.temperature;
  const double cp = *state.isobaricHeatCapacity;
  const double alpha = *state.expansion;
  const double pv = kEnergyPerBarVolume * state.specificVolume;
  const double hByP = pv * (1.0 - T * alpha);
  const double rhoByT = -state.density * alpha;
  const double rhoByP = state.density * (kBarPerMegapascal * *state.compressibility);
  state.jouleThomson = IfFinite(hByP / -cp);
  state.isothermalThrottling = IfFinite(hByP);
  state.densityByPressure = IfFinite((rhoByT * hByP - rhoByP * cp) / -cp);
  state.densityByEnthalpy = IfFinite(rhoByT / cp);
}

void SetMixtureFlowDerivatives(WaterState& state, const WaterState& liquid,
                               const WaterState& vapour) noexcept {
  if (!HasSlopes(liquid) || !HasSlopes(vapour) || !state.quality) return;
  SetFlowDerivatives(state,
                     MixtureBasis(liquid, vapour, *state.quality, state.density, state.entropy));
}

void ClearFlowDerivatives(WaterState& state) noexcept {
  state.jouleThomson.reset();
  state.isothermalThrottling.reset();
  state.densityByPressure.reset();
  state.densityByEnthalpy.reset();
}

}  // namespace detail

namespace {

using namespace detail;

// The error's input: the variable differentiated, where it is one.
Input InputOf(Variable variable) {
  switch (variable) {
    case Variable::Pressure:
      return Input::Pressure;
    case Variable::Density:
      return Input::Density;
    case Variable::Volume:
      return Input::Volume;
    case Variable::InternalEnergy:
      return Input::InternalEnergy;
    case Variable::Enthalpy:
      return Input::Enthalpy;
    case Variable::Entropy:
      return Input::Entropy;
    case Variable::Temperature:
    case Variable::GibbsEnergy:
    case Variable::HelmholtzEnergy:
      break;
  }
  return Input::Temperature;
}

bool Known(Variable variable) { return IndexOf(variable) < kVariables.size(); }

// "d(rho)/d(h)@p does not exist in a two-phase mixture"
StateError DerivativeError(Variable of, Variable wrt, Variable held, std::string_view why) {
  Message m;
  m << "d(" << SymbolOf(of) << ")/d(" << SymbolOf(wrt) << ")@" << SymbolOf(held) << " " << why;
  return {StateError::Kind::NoSolution, InputOf(of), m.text()};
}

StateError NoSlopesError(Variable of, Variable wrt, Variable held, const WaterState& state) {
  Message m;
  m << "d(" << SymbolOf(of) << ")/d(" << SymbolOf(wrt) << ")@" << SymbolOf(held)
    << " has no value at ";
  m.Limit(state.temperature) << " K and ";
  m.Limit(state.pressure) << " bar, where cp and kappa_T have none (the critical point)";
  return {StateError::Kind::NoSolution, InputOf(of), m.text()};
}

// In a mixture a ratio without a finite value is a move that the tie line
// does not allow, such as T at constant p.
Result<double> Finite(double value, Variable of, Variable wrt, Variable held, bool mixture) {
  if (std::isfinite(value)) return value;
  if (mixture) return DerivativeError(of, wrt, held, "does not exist in a two-phase mixture");
  return DerivativeError(of, wrt, held, "has no finite value at this state");
}

}  // namespace

std::string_view SymbolOf(Variable variable) noexcept {
  switch (variable) {
    case Variable::Temperature:
      return "T";
    case Variable::Pressure:
      return "p";
    case Variable::Density:
      return "rho";
    case Variable::Volume:
      return "v";
    case Variable::InternalEnergy:
      return "u";
    case Variable::Enthalpy:
      return "h";
    case Variable::Entropy:
      return "s";
    case Variable::GibbsEnergy:
      return "g";
    case Variable::HelmholtzEnergy:
      return "f";
  }
  return "?";
}

Result<double> Derivative(const WaterState& state, Variable of, Variable wrt,
                          Variable held) noexcept {
  if (!Known(of) || !Known(wrt) || !Known(held)) {
    return StateError(StateError::Kind::NoSolution, Input::Temperature,
                      "a derivative of an unknown variable");
  }
  if (wrt == held) {
    return DerivativeError(of, wrt, held, "does not exist: what varies is what is held");
  }
  if (!state.quality) {
    if (!HasSlopes(state)) return NoSlopesError(of, wrt, held, state);
    return Finite(Ratio(BasisOf(state), of, wrt, held), of, wrt, held, false);
  }
  const double x = *state.quality;
  const StateResult liquid = SaturatedLiquidAtTemperature(state.temperature);
  const StateResult vapour = SaturatedVapourAtTemperature(state.temperature);
  if (!liquid) return liquid.error();
  if (!vapour) return vapour.error();
  if (!HasSlopes(*liquid) || !HasSlopes(*vapour)) return NoSlopesError(of, wrt, held, state);
  const double mixed =
      Ratio(MixtureBasis(*liquid, *vapour, x, state.density, state.entropy), of, wrt, held);
  if (x > 0.0 && x < 1.0) return Finite(mixed, of, wrt, held, true);
  // A saturated end: the derivative exists if the two sides agree.
  if (!HasSlopes(state)) return NoSlopesError(of, wrt, held, state);
  const double single = Ratio(BasisOf(state), of, wrt, held);
  const bool agree = std::isfinite(single) && std::isfinite(mixed) &&
                     std::fabs(single - mixed) <= 1e-9 * std::fmax(std::fabs(single), 1e-300);
  if (agree) return single;
  return DerivativeError(of, wrt, held, "differs on the two sides of the saturation line");
}

}  // namespace vapomatic
