// The state API's functions as the chart uses them. The states from a
// pressure and an enthalpy or an entropy are found here, by bisection on
// the temperature of the state API's own (T, p) states, until the state
// layer serves those pairs itself; each then becomes a plain call of its
// namesake in vapomatic/state.hpp, as the others are.
#include "water.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "vapomatic/constants.hpp"

namespace vapomatic::chart::water {
namespace {

using Input = StateError::Input;
using Kind = StateError::Kind;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// The temperature at which a property of the isobar p takes a value, by
// bisection between two temperatures that bracket it; the property rises
// with T along an isobar (cp > 0).
template <class Property>
StateResult BisectTemperature(double p, double target, double low, double high, Property property) {
  for (int i = 0; i < 200 && high - low > 1e-13 * high; ++i) {
    const double middle = 0.5 * (low + high);
    const StateResult state = vapomatic::StateFromTP(middle, p);
    if (!state) return state;
    if (property(*state) < target) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return vapomatic::StateFromTP(0.5 * (low + high), p);
}

template <class Property>
StateResult FromPressureAnd(double p, double value, Input input, const char* name,
                            Property property) {
  if (std::isnan(value)) return StateError(Kind::NotANumber, input, std::string(name) + " is NaN");
  const StateResult coldest = vapomatic::StateFromTP(kMinimumTemperature, p);
  if (!coldest) return coldest;
  const StateResult hottest = vapomatic::StateFromTP(MaximumTemperatureAt(p), p);
  if (!hottest) return hottest;
  if (value < property(*coldest)) {
    return StateError(Kind::BelowRange, input,
                      std::string(name) + " " + Number(value) + " is below its value at 273.15 K");
  }
  if (value > property(*hottest)) {
    return StateError(Kind::AboveRange, input,
                      std::string(name) + " " + Number(value) + " is above its value at " +
                          Number(MaximumTemperatureAt(p)) + " K");
  }
  double low = kMinimumTemperature;
  double high = MaximumTemperatureAt(p);
  if (p >= kMinimumSaturationPressure && p < kCriticalPressure) {
    const StateResult liquid = vapomatic::SaturatedLiquidAtPressure(p);
    const StateResult vapour = vapomatic::SaturatedVapourAtPressure(p);
    if (!liquid) return liquid;
    if (!vapour) return vapour;
    const double lower = property(*liquid);
    const double upper = property(*vapour);
    if (value >= lower && value <= upper) {
      return vapomatic::StateFromPX(p, (value - lower) / (upper - lower));
    }
    (value < lower ? high : low) = liquid->temperature;
  }
  // Between the saturation pressure at 273.15 K and the lowest one served
  // the isobar jumps from liquid to vapour inside the range of T, and the
  // bisection lands on the jump: such a state is no answer.
  const StateResult found = BisectTemperature(p, value, low, high, property);
  if (found && std::fabs(property(*found) - value) > 1e-7 * std::fmax(1.0, std::fabs(value))) {
    return StateError(Kind::NoSolution, input, std::string("no state has this ") + name);
  }
  return found;
}

}  // namespace

double MaximumTemperatureAt(double p) noexcept {
  return p <= kRegion5MaximumPressure ? kRegion5MaximumTemperature : kMaximumTemperature;
}

StateResult StateFromTP(double T, double p) noexcept { return vapomatic::StateFromTP(T, p); }

StateResult SaturatedLiquidAtTemperature(double T) noexcept {
  return vapomatic::SaturatedLiquidAtTemperature(T);
}
StateResult SaturatedVapourAtTemperature(double T) noexcept {
  return vapomatic::SaturatedVapourAtTemperature(T);
}
StateResult SaturatedLiquidAtPressure(double p) noexcept {
  return vapomatic::SaturatedLiquidAtPressure(p);
}
StateResult SaturatedVapourAtPressure(double p) noexcept {
  return vapomatic::SaturatedVapourAtPressure(p);
}

StateResult StateFromTX(double T, double x) noexcept { return vapomatic::StateFromTX(T, x); }

StateResult StateFromPX(double p, double x) noexcept { return vapomatic::StateFromPX(p, x); }

StateResult StateFromPH(double p, double h) noexcept {
  return FromPressureAnd(p, h, Input::Enthalpy, "enthalpy",
                         [](const WaterState& state) { return state.enthalpy; });
}

StateResult StateFromPS(double p, double s) noexcept {
  return FromPressureAnd(p, s, Input::Entropy, "entropy",
                         [](const WaterState& state) { return state.entropy; });
}

}  // namespace vapomatic::chart::water
