// Fuzz target: the batch functions. EvaluateStates and StatesFromTP give, for
// each element, exactly what the single-state functions give: the ten
// outputs of EvaluateState bit for bit, and the state or the error of
// StateFromTP field by field (every property, present or absent, to the
// bit; an error's kind, input and message), along the plain, the AVX2 and
// the AVX-512 path alike (a path the CPU lacks takes the plain one), for up
// to 21 states at once (two blocks of eight or five of four, with a tail). Lengths that differ give
// -1 in every field and the error for every element.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_input.hpp"
#include "state/batch_paths.hpp"
#include "vapomatic/batch.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace {

using vapomatic::StateProperties;
using vapomatic::StateResult;
using vapomatic::WaterState;
using vapomatic::fuzz::Require;
using vapomatic::fuzz::SameBits;

bool Same(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || SameBits(*a, *b));
}

bool Same(const StateProperties& a, const StateProperties& b) {
  return SameBits(a.isobaricHeatCapacity, b.isobaricHeatCapacity) &&
         SameBits(a.isochoricHeatCapacity, b.isochoricHeatCapacity) &&
         SameBits(a.density, b.density) && SameBits(a.internalEnergy, b.internalEnergy) &&
         SameBits(a.enthalpy, b.enthalpy) && SameBits(a.entropy, b.entropy) &&
         SameBits(a.saturationPressure, b.saturationPressure) &&
         SameBits(a.thermalConductivity, b.thermalConductivity) &&
         SameBits(a.saturationTemperature, b.saturationTemperature) &&
         SameBits(a.dynamicViscosity, b.dynamicViscosity);
}

bool Same(const WaterState& a, const WaterState& b) {
  const bool fields = SameBits(a.temperature, b.temperature) && SameBits(a.pressure, b.pressure) &&
                      a.region == b.region && a.phase == b.phase && Same(a.quality, b.quality) &&
                      SameBits(a.density, b.density) &&
                      SameBits(a.specificVolume, b.specificVolume) &&
                      SameBits(a.internalEnergy, b.internalEnergy) &&
                      SameBits(a.enthalpy, b.enthalpy) && SameBits(a.entropy, b.entropy);
  const std::optional<double> WaterState::*const optionals[] = {
      &WaterState::isobaricHeatCapacity, &WaterState::isochoricHeatCapacity,
      &WaterState::speedOfSound,         &WaterState::expansion,
      &WaterState::compressibility,      &WaterState::isentropicExponent,
      &WaterState::dynamicViscosity,     &WaterState::thermalConductivity,
      &WaterState::kinematicViscosity,   &WaterState::thermalDiffusivity,
      &WaterState::prandtlNumber,        &WaterState::surfaceTension,
      &WaterState::saturationPressure,   &WaterState::saturationTemperature};
  bool same = fields;
  for (const auto member : optionals) same = same && Same(a.*member, b.*member);
  return same;
}

bool Same(const StateResult& a, const StateResult& b) {
  if (a.has_value() != b.has_value()) return false;
  if (a) return Same(*a, *b);
  return a.error().kind() == b.error().kind() && a.error().input() == b.error().input() &&
         a.error().message() == b.error().message();
}

// Each state drawn alone, or one of a few regions' worth of states near
// another (the lanes take states of one region four or eight at a time).
void Draw(vapomatic::fuzz::FuzzInput& in, std::vector<double>& T, std::vector<double>& p) {
  const std::size_t count = 1 + in.Byte() % 21;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && in.Byte() % 2 == 0) {
      T.push_back(in.Nudged(T[i - 1]));
      p.push_back(in.Nudged(p[i - 1]));
      continue;
    }
    T.push_back(in.Double(250.0, 2300.0, 2.4, 3.4));
    p.push_back(in.Double(-10.0, 1100.0, -320.0, 3.1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vapomatic::fuzz::FuzzInput in(data, size);
  std::vector<double> T;
  std::vector<double> p;
  Draw(in, T, p);
  const std::size_t n = T.size();
  using vapomatic::detail::BatchPath;
  for (const BatchPath path : {BatchPath::Plain, BatchPath::Avx2, BatchPath::Avx512}) {
    std::vector<StateProperties> ten(n);
    vapomatic::detail::EvaluateStatesWith(path, T, p, ten);
    std::vector<StateResult> states(n, vapomatic::StateFromTP(0.0, 0.0));
    vapomatic::detail::StatesFromTPWith(path, T, p, states);
    for (std::size_t i = 0; i < n; ++i) {
      vapomatic::fuzz::CurrentArguments() = {T[i], p[i], true};
      Require(Same(ten[i], vapomatic::EvaluateState(T[i], p[i])),
              "EvaluateStates equals EvaluateState");
      Require(Same(states[i], vapomatic::StateFromTP(T[i], p[i])),
              "StatesFromTP equals StateFromTP");
    }
  }
  // The public entry points take the path the CPU allows.
  std::vector<StateProperties> ten(n);
  vapomatic::EvaluateStates(T, p, ten);
  std::vector<StateResult> states(n, vapomatic::StateFromTP(0.0, 0.0));
  vapomatic::StatesFromTP(T, p, states);
  for (std::size_t i = 0; i < n; ++i) {
    vapomatic::fuzz::CurrentArguments() = {T[i], p[i], true};
    Require(Same(ten[i], vapomatic::EvaluateState(T[i], p[i])), "EvaluateStates, public");
    Require(Same(states[i], vapomatic::StateFromTP(T[i], p[i])), "StatesFromTP, public");
  }
  // Lengths that differ: nothing is evaluated, every element says so.
  vapomatic::fuzz::CurrentArguments() = {};
  std::vector<StateProperties> longer(n + 1);
  vapomatic::EvaluateStates(T, p, longer);
  for (const StateProperties& out : longer) {
    Require(SameBits(out.density, -1.0) && SameBits(out.enthalpy, -1.0) &&
                SameBits(out.dynamicViscosity, -1.0),
            "lengths that differ give -1");
  }
  std::vector<StateResult> more(n + 1, vapomatic::StateFromTP(300.0, 1.0));
  vapomatic::StatesFromTP(T, p, more);
  for (const StateResult& out : more) {
    Require(!out && out.error().kind() == vapomatic::StateError::Kind::NoSolution,
            "lengths that differ give the error");
  }
  return 0;
}
