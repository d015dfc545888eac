// Fuzz target: every function of state, EvaluateState, Region3Density and
// the full state StateFromTP at an arbitrary (T, p).
//
// Each result must be finite. A thermodynamic function of state gives -1
// exactly where (T, p) lies in none of regions 1, 2 and 3; the viscosity and
// the conductivity give -1 exactly outside 273.15..1073.15 K, 0 < p <= 1000
// bar, or in no region (the sliver at 623.15 K below 165.292 bar). Inside,
// densities and heat capacities are positive and cp >= cv. EvaluateState
// matches the ten functions bit for bit. Region3Density, the only function
// allowed to give -2, gives either -2 or a positive density, and for a state
// of region 3 the density that Density reports. The full state exists
// wherever the functions of state have a value, shares their ten outputs bit
// for bit, and has only finite properties.
//
// The region conditions are written here afresh from the documented test,
// with the boundary curves taken from the public boundary functions (whose
// own ranges the boundary target checks).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "app/outputs.hpp"
#include "fuzz_input.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace {

using vapomatic::fuzz::Require;
using vapomatic::fuzz::SameBits;
using vapomatic::fuzz::Violation;

constexpr double kOutside = -1.0;
constexpr double kNoDensity = -2.0;

struct Regions {
  bool one;
  bool two;
  bool three;
  [[nodiscard]] bool Any() const { return one || two || three; }
};

Regions RegionsOf(double T, double p) {
  using vapomatic::B23Pressure;
  using vapomatic::B23Temperature;
  using vapomatic::SaturationPressure;
  const bool liquidRange = T >= 273.15 && T <= 623.15;
  const bool one = liquidRange && p >= SaturationPressure(T) && p <= 1000.0;
  const bool vapourBelowSaturation = liquidRange && p > 0.0 && p <= SaturationPressure(T);
  const bool vapourBelowB23 =
      T >= 623.15 && T <= 863.15 && p > 0.0 && p <= B23Pressure(T) && p <= 1000.0;
  const bool hotVapour = T >= 863.15 && T <= 1073.15 && p > 0.0 && p <= 1000.0;
  const bool two = !one && (vapourBelowSaturation || vapourBelowB23 || hotVapour);
  const bool three =
      !one && !two && T >= 623.15 && T <= B23Temperature(p) && p >= B23Pressure(T) && p <= 1000.0;
  return {one, two, three};
}

bool InTransportRange(double T, double p) {
  return T >= 273.15 && T <= 1073.15 && p > 0.0 && p <= 1000.0;
}

// -1 exactly where there is no value; otherwise finite, and positive where
// the property can only be positive.
void CheckResult(double result, bool hasValue, bool positive, const char* name) {
  if (!std::isfinite(result)) Violation(name, "result not finite", result);
  if (!hasValue) {
    if (!SameBits(result, kOutside)) Violation(name, "not -1 outside the range", result);
    return;
  }
  if (result == kOutside) Violation(name, "-1 inside the range", result);
  if (positive && !(result > 0.0)) Violation(name, "not positive", result);
}

// Every served state is at least as dense as the ideal gas at 1073.15 K,
// 0.2 kg/m^3 per bar. At a pressure of one or two subnormal units even that
// is no double above 0, and a density of 0 is then the right rounding.
bool DensityUnderflows(double p) { return p > 0.0 && !(0.2 * p > 0.0); }

void CheckFunctionsOfState(double T, double p) {
  const bool inRegion = RegionsOf(T, p).Any();
  const double rho = vapomatic::Density(T, p);
  const bool underflow = inRegion && DensityUnderflows(p);
  if (underflow) {
    if (!SameBits(rho, 0.0) && !(rho > 0.0)) Violation("Density", "negative", rho);
  } else {
    CheckResult(rho, inRegion, true, "Density");
  }
  const double cp = vapomatic::IsobaricHeatCapacity(T, p);
  const double cv = vapomatic::IsochoricHeatCapacity(T, p);
  CheckResult(vapomatic::InternalEnergy(T, p), inRegion, false, "InternalEnergy");
  CheckResult(vapomatic::Entropy(T, p), inRegion, false, "Entropy");
  CheckResult(vapomatic::Enthalpy(T, p), inRegion, false, "Enthalpy");
  CheckResult(cp, inRegion, true, "IsobaricHeatCapacity");
  CheckResult(cv, inRegion, true, "IsochoricHeatCapacity");
  if (inRegion) Require(cp >= cv, "cp >= cv");

  // The transport properties need a density above 0; the conductivity's
  // enhancement needs the reduced density rho / 317.763 above 0 as well,
  // which underflows for the last few subnormal densities.
  const bool hasTransport = inRegion && InTransportRange(T, p) && rho > 0.0;
  const bool hasConductivity = hasTransport && rho / 317.763 > 0.0;
  CheckResult(vapomatic::DynamicViscosity(T, p), hasTransport, true, "DynamicViscosity");
  CheckResult(vapomatic::ThermalConductivity(T, p), hasConductivity, true, "ThermalConductivity");
}

void CheckEvaluateState(double T, double p) {
  const vapomatic::StateProperties s = vapomatic::EvaluateState(T, p);
  const auto same = [](double together, double alone, const char* name) {
    if (!SameBits(together, alone)) Violation(name, "EvaluateState differs", together);
  };
  for (const vapomatic::app::Output& output : vapomatic::app::kOutputs) {
    same(s.*output.field, output.function(T, p), output.name.data());
  }
}

// The solver takes any (T, p), inside region 3 or not, and must not run off
// to a non-finite value or a negative density.
void CheckRegion3Density(double T, double p) {
  const double rho = vapomatic::Region3Density(T, p);
  if (!std::isfinite(rho)) Violation("Region3Density", "result not finite", rho);
  if (!SameBits(rho, kNoDensity) && !(rho > 0.0)) {
    Violation("Region3Density", "neither -2 nor a positive density", rho);
  }
  if (RegionsOf(T, p).three) {
    if (!(rho > 0.0)) Violation("Region3Density", "no density for a state of region 3", rho);
    Require(SameBits(rho, vapomatic::Density(T, p)), "Region3Density equals Density in region 3");
  }
}

// A present field is finite and, where the single function has a value,
// the very same double; where that function gives -1 the field is absent.
void CheckShared(const std::optional<double>& field, double single, const char* name) {
  if (field && !std::isfinite(*field)) Violation(name, "full state not finite", *field);
  if (SameBits(single, kOutside)) {
    if (field) Violation(name, "full state has a value where the function gives -1", *field);
    return;
  }
  if (std::isfinite(single) && !(field && SameBits(*field, single))) {
    Violation(name, "full state differs", field ? *field : single);
  }
}

void CheckFullState(double T, double p) {
  const vapomatic::StateResult result = vapomatic::StateFromTP(T, p);
  if (RegionsOf(T, p).Any()) Require(result.has_value(), "a full state wherever Density has one");
  if (!result) {
    Require(!result.error().message().empty(), "an error says why");
    return;
  }
  const vapomatic::WaterState& s = *result;
  const bool served = RegionsOf(T, p).Any();
  const auto finite = [](double x, const char* name) {
    if (!std::isfinite(x)) Violation(name, "full state not finite", x);
  };
  finite(s.density, "density");
  // Only a density below 1 / DBL_MAX has an infinite volume.
  if (s.density * std::numeric_limits<double>::max() > 1.0) finite(s.specificVolume, "volume");
  finite(s.enthalpy, "enthalpy");
  finite(s.entropy, "entropy");
  finite(s.internalEnergy, "internalEnergy");
  for (const auto& field : {s.speedOfSound, s.expansion, s.compressibility, s.isentropicExponent,
                            s.kinematicViscosity, s.thermalDiffusivity, s.prandtlNumber}) {
    if (field) finite(*field, "derived property");
  }
  if (s.isobaricHeatCapacity && s.isochoricHeatCapacity) {
    Require(*s.isobaricHeatCapacity >= *s.isochoricHeatCapacity, "full state cp >= cv");
  }
  if (!served) return;  // region 5 and the sliver of region 3 below 165.292 bar
  const auto same = [](double together, double alone, const char* name) {
    if (!SameBits(together, alone)) Violation(name, "full state differs", together);
  };
  CheckShared(s.isobaricHeatCapacity, vapomatic::IsobaricHeatCapacity(T, p), "cp");
  CheckShared(s.isochoricHeatCapacity, vapomatic::IsochoricHeatCapacity(T, p), "cv");
  same(s.density, vapomatic::Density(T, p), "density");
  same(s.internalEnergy, vapomatic::InternalEnergy(T, p), "internalEnergy");
  same(s.enthalpy, vapomatic::Enthalpy(T, p), "enthalpy");
  same(s.entropy, vapomatic::Entropy(T, p), "entropy");
  CheckShared(s.saturationPressure, vapomatic::SaturationPressure(T), "saturationPressure");
  CheckShared(s.thermalConductivity, vapomatic::ThermalConductivity(T, p), "conductivity");
  CheckShared(s.saturationTemperature, vapomatic::SaturationTemperature(p),
              "saturationTemperature");
  CheckShared(s.dynamicViscosity, vapomatic::DynamicViscosity(T, p), "viscosity");
}

struct State {
  double T;
  double p;
};

// Half the inputs draw T and p apart; the rest put one of them on a
// boundary curve of the other, give or take a few ulps, where the region
// test's ties lie.
State DrawState(vapomatic::fuzz::FuzzInput& in) {
  const auto temperature = [&] { return in.Double(200.0, 1200.0, -5.0, 3.1); };
  const auto pressure = [&] { return in.Double(-10.0, 1100.0, -320.0, 3.1); };
  switch (in.Byte() % 8) {
    case 0: {
      const double T = temperature();
      return {T, in.Nudged(vapomatic::SaturationPressure(T))};
    }
    case 1: {
      const double T = temperature();
      return {T, in.Nudged(vapomatic::B23Pressure(T))};
    }
    case 2: {
      const double p = pressure();
      return {in.Nudged(vapomatic::B23Temperature(p)), p};
    }
    case 3: {
      const double p = pressure();
      return {in.Nudged(vapomatic::SaturationTemperature(p)), p};
    }
    default: {
      const double T = temperature();
      return {T, pressure()};
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vapomatic::fuzz::FuzzInput in(data, size);
  const State state = DrawState(in);
  vapomatic::fuzz::CurrentArguments() = {state.T, state.p, true};
  CheckFunctionsOfState(state.T, state.p);
  CheckEvaluateState(state.T, state.p);
  CheckRegion3Density(state.T, state.p);
  CheckFullState(state.T, state.p);
  return 0;
}
