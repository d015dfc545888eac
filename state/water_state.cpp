// The full state of water at (T, p), on the saturation line, and inside the
// two-phase dome.
#include <cmath>
#include <optional>

#include "engine/properties.hpp"
#include "engine/saturation_density.hpp"
#include "state/assemble.hpp"
#include "state/derivatives.hpp"
#include "state/errors.hpp"
#include "state/region_parts.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using namespace detail;

// The single functions mark a value that is not served by -1.
std::optional<double> IfServed(double x) {
  return x >= 0.0 && std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

// Everything a single-phase part gives, with its transport properties; ps
// is SaturationPressure(T).
WaterState FromPart(double T, double p, double ps, int region, Phase phase,
                    const RegionPart& part) {
  return StateOfPart(T, p, region, phase, part, TransportOf(T, p, part), ps,
                     SaturationTemperature(p));
}

std::optional<StateError> CheckTemperatureAndPressure(double T, double p) {
  if (std::isnan(T)) return NotANumber(Input::Temperature);
  if (std::isnan(p)) return NotANumber(Input::Pressure);
  if (T < kMinimumTemperature) return BelowLimit(Input::Temperature, T, kMinimumTemperature);
  if (T > kRegion5MaximumTemperature)
    return AboveLimit(Input::Temperature, T, kRegion5MaximumTemperature);
  if (!(p > 0.0)) return NotAboveLimit(Input::Pressure, p, 0.0);
  if (T > kMaximumTemperature) {
    if (p > kRegion5MaximumPressure) {
      return AboveLimit(Input::Pressure, p, kRegion5MaximumPressure,
                        " at temperatures above 1073.15 K");
    }
    return std::nullopt;
  }
  if (p > kMaximumPressure) return AboveLimit(Input::Pressure, p, kMaximumPressure);
  return std::nullopt;
}

std::optional<StateError> CheckSaturationTemperature(double T) {
  if (std::isnan(T)) return NotANumber(Input::Temperature);
  if (T < kMinimumTemperature) return BelowLimit(Input::Temperature, T, kMinimumTemperature);
  if (T > kCriticalTemperature) {
    return AboveLimit(Input::Temperature, T, kCriticalTemperature);
  }
  return std::nullopt;
}

std::optional<StateError> CheckSaturationPressure(double p) {
  if (std::isnan(p)) return NotANumber(Input::Pressure);
  // The line starts at the pressure of its point at 273.15 K, a hair below
  // the 0.00611213 bar that names the limit (every pressure refused lies
  // below both).
  if (p < LowestSaturationPressure()) {
    return BelowLimit(Input::Pressure, p, kMinimumSaturationPressure);
  }
  // ... and ends at the pressure of its point at 647.096 K, a hair above the
  // 220.64 bar that names the limit.
  if (p > HighestSaturationPressure()) {
    return AboveLimit(Input::Pressure, p, kCriticalPressure);
  }
  return std::nullopt;
}

std::optional<StateError> CheckQuality(double x) {
  if (std::isnan(x)) return NotANumber(Input::Quality);
  if (x < 0.0) return BelowLimit(Input::Quality, x, 0.0);
  if (x > 1.0) return AboveLimit(Input::Quality, x, 1.0);
  return std::nullopt;
}

enum class Side { Liquid, Vapour };

// The saturated liquid or vapour at (T, p) on the saturation line; input
// names the value that the caller was given, for the error.
StateResult Saturated(Side side, double T, double p, Input input) {
  const bool liquid = side == Side::Liquid;
  RegionPart part;
  int region = 3;
  if (T <= kRegion13Temperature) {
    part = liquid ? InRegion1<Extent::Full>(T, p) : InRegion2<Extent::Full>(T, p);
    region = liquid ? 1 : 2;
  } else {
    const SaturatedDensities densities = Region3SaturatedDensities(T, p);
    if (!(densities.liquid > 0.0)) {
      return NoSolution(input, "no saturated densities found", input == Input::Temperature ? T : p);
    }
    part = InRegion3AtDensity<Extent::Full>(T, liquid ? densities.liquid : densities.vapour);
  }
  const double ps = input == Input::Temperature ? p : SaturationPressure(T);
  WaterState s = FromPart(T, p, ps, region, liquid ? Phase::Liquid : Phase::Vapour, part);
  s.quality = liquid ? 0.0 : 1.0;
  ClearFlowDerivatives(s);
  s.surfaceTension = IfServed(SurfaceTension(T));
  return s;
}

StateResult SaturatedAtTemperature(Side side, double T) {
  if (auto error = CheckSaturationTemperature(T)) return *error;
  return Saturated(side, T, SaturationPressure(T), Input::Temperature);
}

StateResult SaturatedAtPressure(Side side, double p) {
  if (auto error = CheckSaturationPressure(p)) return *error;
  return Saturated(side, SaturationLineTemperature(p), p, Input::Pressure);
}

double ByMass(double x, double liquid, double vapour) { return (1.0 - x) * liquid + x * vapour; }

// Quality x of the two saturated states; the ends are the states themselves.
StateResult Mixture(double x, const StateResult& liquid, const StateResult& vapour) {
  if (!liquid) return liquid;
  if (!vapour) return vapour;
  if (x == 0.0) return liquid;
  if (x == 1.0) return vapour;
  const WaterState& l = *liquid;
  const WaterState& v = *vapour;
  WaterState s{};
  s.temperature = l.temperature;
  s.pressure = l.pressure;
  s.region = 4;
  s.phase = Phase::TwoPhase;
  s.quality = x;
  s.specificVolume = ByMass(x, l.specificVolume, v.specificVolume);
  s.density = 1.0 / s.specificVolume;
  s.internalEnergy = ByMass(x, l.internalEnergy, v.internalEnergy);
  s.enthalpy = ByMass(x, l.enthalpy, v.enthalpy);
  s.entropy = ByMass(x, l.entropy, v.entropy);
  s.surfaceTension = l.surfaceTension;
  s.saturationPressure = l.saturationPressure;
  s.saturationTemperature = l.saturationTemperature;
  SetMixtureFlowDerivatives(s, l, v);
  return s;
}

}  // namespace

StateResult StateFromTP(double T, double p) noexcept {
  if (auto error = CheckTemperatureAndPressure(T, p)) return *error;
  if (T > kMaximumTemperature) {
    return FromPart(T, p, -1.0, 5, PhaseOf(T, p, -1.0), InRegion5(T, p));
  }
  const double ps = SaturationPressure(T);
  Region region = RegionOf(T, p, ps);
  // What the region test leaves out inside the range is the sliver just
  // above the B23 line below 165.292 bar, where B23Temperature ends: it is
  // region 3 of IF97.
  if (region == Region::None) region = Region::Three;
  const RegionPart part = InRegion<Extent::Full>(region, T, p);
  // (A region 2 density of 0 is the rounding of one below the smallest
  // double, at pressures of a few subnormal units.)
  if (region == Region::Three && !(part.thermo.density > 0.0)) {
    return NoSolutionAt("no region 3 density found", T, p);
  }
  const int number = region == Region::One ? 1 : region == Region::Two ? 2 : 3;
  return FromPart(T, p, ps, number, PhaseOf(T, p, ps), part);
}

StateResult SaturatedLiquidAtTemperature(double T) noexcept {
  return SaturatedAtTemperature(Side::Liquid, T);
}

StateResult SaturatedVapourAtTemperature(double T) noexcept {
  return SaturatedAtTemperature(Side::Vapour, T);
}

StateResult SaturatedLiquidAtPressure(double p) noexcept {
  return SaturatedAtPressure(Side::Liquid, p);
}

StateResult SaturatedVapourAtPressure(double p) noexcept {
  return SaturatedAtPressure(Side::Vapour, p);
}

StateResult StateFromTX(double T, double x) noexcept {
  if (auto error = CheckSaturationTemperature(T)) return *error;
  if (auto error = CheckQuality(x)) return *error;
  return Mixture(x, SaturatedAtTemperature(Side::Liquid, T),
                 SaturatedAtTemperature(Side::Vapour, T));
}

StateResult StateFromPX(double p, double x) noexcept {
  if (auto error = CheckSaturationPressure(p)) return *error;
  if (auto error = CheckQuality(x)) return *error;
  return Mixture(x, SaturatedAtPressure(Side::Liquid, p), SaturatedAtPressure(Side::Vapour, p));
}

}  // namespace vapomatic
