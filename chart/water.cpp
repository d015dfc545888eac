// The state API's functions as the chart uses them, built from the public
// functions of state, the saturation line and the region equations until the
// state layer serves them itself; each then becomes a plain call of its
// namesake in vapomatic/state.hpp.
#include "water.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "vapomatic/vapomatic.hpp"

namespace vapomatic::chart::water {
namespace {

// Region 5 (IF97 section 7): 1073.15 K to 2273.15 K up to 500 bar.
constexpr double kRegion5MaximumTemperature = 2273.15;  // K
constexpr double kRegion5MaximumPressure = 500.0;       // bar
constexpr double kKilopascalPerBar = 100.0;

using Input = StateError::Input;
using Kind = StateError::Kind;

StateError Error(Kind kind, Input input, const std::string& message) {
  return {kind, input, message};
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

WaterState Thermodynamic(double T, double p, int region, Phase phase, double density, double h,
                         double s) {
  WaterState state{};
  state.temperature = T;
  state.pressure = p;
  state.region = region;
  state.phase = phase;
  state.density = density;
  state.specificVolume = 1.0 / density;
  state.enthalpy = h;
  state.entropy = s;
  state.internalEnergy = h - p * kKilopascalPerBar / density;
  return state;
}

Phase SinglePhase(double T, double p) {
  if (T > kCriticalTemperature && p > kCriticalPressure) return Phase::Supercritical;
  if (T > kCriticalTemperature) return Phase::Vapour;
  if (p > kCriticalPressure) return Phase::Liquid;
  return p >= SaturationPressure(T) ? Phase::Liquid : Phase::Vapour;
}

// Region 3's pressure relation, p = rho R T delta phi_delta (IF97 Table 31).
double Region3Pressure(double T, double rho) {
  const double delta = rho / kCriticalDensity;
  return rho * kGasConstant * T * delta * Region3PhiDelta(kCriticalTemperature / T, delta) /
         kKilopascalPerBar;
}

// A root of p(T, rho) = target in [low, high], where the sign of
// p - target differs at the two ends.
double BisectDensity(double T, double target, double low, double high) {
  const bool lowBelow = Region3Pressure(T, low) < target;
  for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
    const double middle = 0.5 * (low + high);
    if ((Region3Pressure(T, middle) < target) == lowBelow) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return 0.5 * (low + high);
}

// The saturated densities of region 3 (623.15 K to Tc) are the outer two of
// the three roots of p(T, rho) = ps(T). Walking in from outside the loop of
// the isotherm in steps well below the roots' distance, which shrinks as
// (Tc - T)^(1/2), meets the wanted root before the unstable middle one.
double Region3SaturatedDensity(double T, double ps, bool liquid) {
  const double closeness = std::sqrt(std::fmax(0.0, 1.0 - T / kCriticalTemperature));
  if (closeness < 1e-9) return kCriticalDensity;
  const double spread = 2400.0 * closeness;
  const double step = spread / 40.0;
  double rho = liquid ? std::fmin(kCriticalDensity + 1.5 * spread, 800.0)
                      : std::fmax(kCriticalDensity - 1.5 * spread, 20.0);
  const double direction = liquid ? -1.0 : 1.0;
  for (int i = 0; i < 4000; ++i) {
    const double next = rho + direction * step;
    const bool crossed = liquid ? Region3Pressure(T, next) < ps : Region3Pressure(T, next) > ps;
    if (crossed) return BisectDensity(T, ps, std::fmin(rho, next), std::fmax(rho, next));
    rho = next;
  }
  return kCriticalDensity;
}

StateResult SaturatedAt(double T, double ps, bool liquid) {
  const double x = liquid ? 0.0 : 1.0;
  const Phase phase = liquid ? Phase::Liquid : Phase::Vapour;
  WaterState state{};
  if (T <= kRegion13Temperature) {
    state = liquid ? Thermodynamic(T, ps, 1, phase, 1.0 / Region1Volume(T, ps),
                                   Region1Enthalpy(T, ps), Region1Entropy(T, ps))
                   : Thermodynamic(T, ps, 2, phase, 1.0 / Region2Volume(T, ps),
                                   Region2Enthalpy(T, ps), Region2Entropy(T, ps));
  } else {
    const double rho = Region3SaturatedDensity(T, ps, liquid);
    state = Thermodynamic(T, ps, 3, phase, rho, Region3Enthalpy(T, rho), Region3Entropy(T, rho));
  }
  state.quality = x;
  state.saturationPressure = ps;
  state.saturationTemperature = T;
  return state;
}

StateResult SaturatedAtTemperature(double T, bool liquid) {
  if (std::isnan(T)) return Error(Kind::NotANumber, Input::Temperature, "temperature is NaN");
  if (T < kMinimumTemperature) {
    return Error(Kind::BelowRange, Input::Temperature,
                 "temperature " + Number(T) + " K is below 273.15 K");
  }
  if (T > kCriticalTemperature) {
    return Error(Kind::AboveRange, Input::Temperature,
                 "temperature " + Number(T) + " K is above 647.096 K");
  }
  return SaturatedAt(T, SaturationPressure(T), liquid);
}

StateResult SaturatedAtPressure(double p, bool liquid) {
  if (std::isnan(p)) return Error(Kind::NotANumber, Input::Pressure, "pressure is NaN");
  if (p < kMinimumSaturationPressure) {
    return Error(Kind::BelowRange, Input::Pressure,
                 "pressure " + Number(p) + " bar is below 0.00611213 bar");
  }
  if (p > kCriticalPressure) {
    return Error(Kind::AboveRange, Input::Pressure,
                 "pressure " + Number(p) + " bar is above 220.64 bar");
  }
  const StateResult state = SaturatedAt(SaturationTemperature(p), p, liquid);
  if (!state) return state;
  WaterState atP = *state;
  atP.pressure = p;
  return atP;
}

StateResult Mixture(const StateResult& liquid, const StateResult& vapour, double x) {
  if (!liquid) return liquid;
  if (!vapour) return vapour;
  if (std::isnan(x)) return Error(Kind::NotANumber, Input::Quality, "quality is NaN");
  if (x < 0.0 || x > 1.0) {
    return Error(x < 0.0 ? Kind::BelowRange : Kind::AboveRange, Input::Quality,
                 "quality " + Number(x) + " is outside 0 to 1");
  }
  if (x == 0.0) return liquid;
  if (x == 1.0) return vapour;
  const WaterState& l = *liquid;
  const WaterState& v = *vapour;
  const double volume = l.specificVolume + x * (v.specificVolume - l.specificVolume);
  WaterState state = Thermodynamic(l.temperature, l.pressure, 4, Phase::TwoPhase, 1.0 / volume,
                                   l.enthalpy + x * (v.enthalpy - l.enthalpy),
                                   l.entropy + x * (v.entropy - l.entropy));
  state.quality = x;
  state.saturationPressure = l.saturationPressure;
  state.saturationTemperature = l.saturationTemperature;
  return state;
}

// The temperature at which a property of the isobar p takes a value, by
// bisection between two states that bracket it; the property rises with T
// along an isobar (cp > 0).
template <class Property>
StateResult BisectTemperature(double p, double target, double low, double high, Property property) {
  for (int i = 0; i < 200 && high - low > 1e-13 * high; ++i) {
    const double middle = 0.5 * (low + high);
    const StateResult state = StateFromTP(middle, p);
    if (!state) return state;
    if (property(*state) < target) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return StateFromTP(0.5 * (low + high), p);
}

template <class Property>
StateResult FromPressureAnd(double p, double value, Input input, const char* name,
                            Property property) {
  if (std::isnan(value)) return Error(Kind::NotANumber, input, std::string(name) + " is NaN");
  const StateResult coldest = StateFromTP(kMinimumTemperature, p);
  if (!coldest) return coldest;
  const StateResult hottest = StateFromTP(MaximumTemperatureAt(p), p);
  if (!hottest) return hottest;
  if (value < property(*coldest)) {
    return Error(Kind::BelowRange, input,
                 std::string(name) + " " + Number(value) + " is below its value at 273.15 K");
  }
  if (value > property(*hottest)) {
    return Error(Kind::AboveRange, input,
                 std::string(name) + " " + Number(value) + " is above its value at " +
                     Number(MaximumTemperatureAt(p)) + " K");
  }
  double low = kMinimumTemperature;
  double high = MaximumTemperatureAt(p);
  if (p >= kMinimumSaturationPressure && p < kCriticalPressure) {
    const StateResult liquid = SaturatedLiquidAtPressure(p);
    const StateResult vapour = SaturatedVapourAtPressure(p);
    const double lower = property(*liquid);
    const double upper = property(*vapour);
    if (value >= lower && value <= upper) {
      return Mixture(liquid, vapour, (value - lower) / (upper - lower));
    }
    (value < lower ? high : low) = liquid->temperature;
  }
  // Between the saturation pressure at 273.15 K and the lowest one served
  // the isobar jumps from liquid to vapour inside the range of T, and the
  // bisection lands on the jump: such a state is no answer.
  const StateResult found = BisectTemperature(p, value, low, high, property);
  if (found && std::fabs(property(*found) - value) > 1e-7 * std::fmax(1.0, std::fabs(value))) {
    return Error(Kind::NoSolution, input, std::string("no state has this ") + name);
  }
  return found;
}

}  // namespace

double MaximumTemperatureAt(double p) noexcept {
  return p <= kRegion5MaximumPressure ? kRegion5MaximumTemperature : kMaximumTemperature;
}

StateResult StateFromTP(double T, double p) noexcept {
  if (std::isnan(T)) return Error(Kind::NotANumber, Input::Temperature, "temperature is NaN");
  if (std::isnan(p)) return Error(Kind::NotANumber, Input::Pressure, "pressure is NaN");
  if (!(p > 0.0)) {
    return Error(Kind::BelowRange, Input::Pressure,
                 "pressure " + Number(p) + " bar is not above 0 bar");
  }
  if (p > kMaximumPressure) {
    return Error(Kind::AboveRange, Input::Pressure,
                 "pressure " + Number(p) + " bar is above 1000 bar");
  }
  if (T < kMinimumTemperature) {
    return Error(Kind::BelowRange, Input::Temperature,
                 "temperature " + Number(T) + " K is below 273.15 K");
  }
  if (T > MaximumTemperatureAt(p)) {
    return Error(
        Kind::AboveRange, Input::Temperature,
        "temperature " + Number(T) + " K is above " + Number(MaximumTemperatureAt(p)) + " K");
  }
  if (T > kMaximumTemperature) {
    return Thermodynamic(T, p, 5, SinglePhase(T, p), 1.0 / Region5Volume(T, p),
                         Region5Enthalpy(T, p), Region5Entropy(T, p));
  }
  const StateProperties properties = EvaluateState(T, p);
  if (!(properties.density > 0.0)) {
    return Error(Kind::NoSolution, Input::Temperature, "no region 3 density found");
  }
  return Thermodynamic(T, p, 0, SinglePhase(T, p), properties.density, properties.enthalpy,
                       properties.entropy);
}

StateResult SaturatedLiquidAtTemperature(double T) noexcept {
  return SaturatedAtTemperature(T, true);
}
StateResult SaturatedVapourAtTemperature(double T) noexcept {
  return SaturatedAtTemperature(T, false);
}
StateResult SaturatedLiquidAtPressure(double p) noexcept { return SaturatedAtPressure(p, true); }
StateResult SaturatedVapourAtPressure(double p) noexcept { return SaturatedAtPressure(p, false); }

StateResult StateFromTX(double T, double x) noexcept {
  return Mixture(SaturatedLiquidAtTemperature(T), SaturatedVapourAtTemperature(T), x);
}

StateResult StateFromPX(double p, double x) noexcept {
  return Mixture(SaturatedLiquidAtPressure(p), SaturatedVapourAtPressure(p), x);
}

StateResult StateFromPH(double p, double h) noexcept {
  return FromPressureAnd(p, h, Input::Enthalpy, "enthalpy",
                         [](const WaterState& state) { return state.enthalpy; });
}

StateResult StateFromPS(double p, double s) noexcept {
  return FromPressureAnd(p, s, Input::Entropy, "entropy",
                         [](const WaterState& state) { return state.entropy; });
}

}  // namespace vapomatic::chart::water
