#include "state/assemble.hpp"

#include <cmath>
#include <optional>

#include "state/derivatives.hpp"
#include "vapomatic/constants.hpp"

namespace vapomatic::detail {
namespace {

std::optional<double> IfFinite(double x) {
  return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

// The single functions mark a value that is not served by -1.
std::optional<double> IfServed(double x) {
  return x >= 0.0 && std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

}  // namespace

Phase PhaseOf(double T, double p, double ps) noexcept {
  if (T > kCriticalTemperature) {
    return p > kCriticalPressure ? Phase::Supercritical : Phase::Vapour;
  }
  return p >= ps || p > kCriticalPressure ? Phase::Liquid : Phase::Vapour;
}

WaterState StateOfPart(double T, double p, int region, Phase phase, const RegionPart& part,
                       const Transport& transport, double saturationPressure,
                       double saturationTemperature) noexcept {
  const Thermodynamics& thermo = part.thermo;
  const Mechanics& mechanics = part.mechanics;
  // Where the isotherm does not rise, which happens only at the critical
  // point itself, cp, alpha_v and kappa_T have no finite value.
  const bool rising = mechanics.compressibility > 0.0;
  const auto onRisingIsotherm = [rising](double x) { return rising ? IfFinite(x) : std::nullopt; };

  WaterState s{};
  s.temperature = T;
  s.pressure = p;
  s.region = region;
  s.phase = phase;
  s.density = thermo.density;
  s.specificVolume = mechanics.volume;
  s.internalEnergy = thermo.u;
  s.enthalpy = thermo.h;
  s.entropy = thermo.s;
  s.isobaricHeatCapacity = onRisingIsotherm(thermo.cp);
  s.isochoricHeatCapacity = IfFinite(thermo.cv);
  s.speedOfSound = IfFinite(mechanics.speedOfSound);
  s.expansion = onRisingIsotherm(mechanics.expansion);
  s.compressibility = onRisingIsotherm(mechanics.compressibility);
  if (s.speedOfSound) {
    const double w = *s.speedOfSound;
    s.isentropicExponent = IfFinite(w * w * thermo.density / (kPascalPerBar * p));
  }

  s.dynamicViscosity = IfServed(transport.viscosity);
  s.thermalConductivity = IfServed(transport.conductivity);
  // At pressures of a few subnormal units the density is so small that the
  // quotients by it overflow: they are absent there.
  if (s.dynamicViscosity) s.kinematicViscosity = IfFinite(*s.dynamicViscosity / thermo.density);
  if (s.thermalConductivity && s.isobaricHeatCapacity) {
    // cp in J/(kg K).
    const double cp = 1000.0 * *s.isobaricHeatCapacity;
    s.thermalDiffusivity = IfFinite(*s.thermalConductivity / (thermo.density * cp));
    if (s.dynamicViscosity) {
      s.prandtlNumber = IfFinite(*s.dynamicViscosity * cp / *s.thermalConductivity);
    }
  }

  s.saturationPressure = IfServed(saturationPressure);
  s.saturationTemperature = IfServed(saturationTemperature);
  SetSinglePhaseFlowDerivatives(s);
  return s;
}

}  // namespace vapomatic::detail
