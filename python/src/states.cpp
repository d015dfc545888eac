// The input pairs and outputs of vapomatic.props, and the evaluation of many
// states on many threads.
#include "states.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

namespace vapomatic::python {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A pair is one row here. The pairs of enthalpy and entropy join when the
// state layer makes states from them.
constexpr InputPair kInputPairs[] = {
    {"tp", StateFromTP},
    {"tx", StateFromTX},
    {"px", StateFromPX},
};

template <double WaterState::*Field>
double Always(const WaterState& state) noexcept {
  return state.*Field;
}

template <std::optional<double> WaterState::*Field>
double WhereHeld(const WaterState& state) noexcept {
  return (state.*Field).value_or(kNaN);
}

// The batch tool's output names and units, in its order; "" for a pure
// number, the phase and the region.
constexpr Output kOutputs[] = {
    {"T", "K", OutputKind::Number, Always<&WaterState::temperature>},
    {"p", "bar", OutputKind::Number, Always<&WaterState::pressure>},
    {"density", "kg/m^3", OutputKind::Number, Always<&WaterState::density>},
    {"volume", "m^3/kg", OutputKind::Number, Always<&WaterState::specificVolume>},
    {"internal_energy", "kJ/kg", OutputKind::Number, Always<&WaterState::internalEnergy>},
    {"enthalpy", "kJ/kg", OutputKind::Number, Always<&WaterState::enthalpy>},
    {"entropy", "kJ/(kg K)", OutputKind::Number, Always<&WaterState::entropy>},
    {"cp", "kJ/(kg K)", OutputKind::Number, WhereHeld<&WaterState::isobaricHeatCapacity>},
    {"cv", "kJ/(kg K)", OutputKind::Number, WhereHeld<&WaterState::isochoricHeatCapacity>},
    {"speed_of_sound", "m/s", OutputKind::Number, WhereHeld<&WaterState::speedOfSound>},
    {"quality", "", OutputKind::Number, WhereHeld<&WaterState::quality>},
    {"phase", "", OutputKind::Phase, nullptr},
    {"region", "", OutputKind::Region, nullptr},
    {"viscosity", "Pa s", OutputKind::Number, WhereHeld<&WaterState::dynamicViscosity>},
    {"conductivity", "W/(m K)", OutputKind::Number, WhereHeld<&WaterState::thermalConductivity>},
    {"kinematic_viscosity", "m^2/s", OutputKind::Number,
     WhereHeld<&WaterState::kinematicViscosity>},
    {"thermal_diffusivity", "m^2/s", OutputKind::Number,
     WhereHeld<&WaterState::thermalDiffusivity>},
    {"prandtl", "", OutputKind::Number, WhereHeld<&WaterState::prandtlNumber>},
    {"expansion", "1/K", OutputKind::Number, WhereHeld<&WaterState::expansion>},
    {"compressibility", "1/MPa", OutputKind::Number, WhereHeld<&WaterState::compressibility>},
    {"isentropic_exponent", "", OutputKind::Number, WhereHeld<&WaterState::isentropicExponent>},
    {"surface_tension", "N/m", OutputKind::Number, WhereHeld<&WaterState::surfaceTension>},
    {"saturation_pressure", "bar", OutputKind::Number, WhereHeld<&WaterState::saturationPressure>},
    {"saturation_temperature", "K", OutputKind::Number,
     WhereHeld<&WaterState::saturationTemperature>},
};

static_assert(std::string_view("supercritical").size() == kPhaseWidth, "the longest phase name");

void WritePhase(char32_t* at, std::string_view name) {
  auto* const end = std::copy(name.begin(), name.end(), at);
  std::fill(end, at + kPhaseWidth, U'\0');
}

void Write(const Output& output, void* buffer, std::size_t i, const StateResult& state) {
  switch (output.kind) {
    case OutputKind::Number:
      static_cast<double*>(buffer)[i] = state ? output.number(*state) : kNaN;
      return;
    case OutputKind::Phase:
      WritePhase(static_cast<char32_t*>(buffer) + i * kPhaseWidth,
                 state ? PhaseName(state->phase) : std::string_view());
      return;
    case OutputKind::Region:
      static_cast<std::int64_t*>(buffer)[i] = state ? state->region : 0;
      return;
  }
}

void EvaluateRange(const InputPair& pair, std::span<const double> a, std::span<const double> b,
                   const OutputBuffers& out, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    const StateResult state = pair.make(a[i], b[i]);
    for (std::size_t k = 0; k < out.outputs.size(); ++k) {
      Write(*out.outputs[k], out.buffers[k], i, state);
    }
  }
}

// Blocks small enough that threads finish together even where the states of
// one part of an array cost more (region 3), large enough that taking one is
// rare.
constexpr std::size_t kBlock = 1024;

// Below this many states a second thread costs more than it saves.
constexpr std::size_t kParallelMinimum = 8 * kBlock;

unsigned ThreadsFor(std::size_t states, unsigned requested) {
  const std::size_t blocks = (states + kBlock - 1) / kBlock;
  if (requested == 0) {
    if (states < kParallelMinimum) return 1;
    requested = std::max(1U, std::thread::hardware_concurrency());
  }
  return static_cast<unsigned>(std::clamp<std::size_t>(blocks, 1, requested));
}

}  // namespace

std::span<const InputPair> InputPairs() { return kInputPairs; }
std::span<const Output> Outputs() { return kOutputs; }

std::string_view PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Liquid:
      return "liquid";
    case Phase::Vapour:
      return "vapour";
    case Phase::Supercritical:
      return "supercritical";
    case Phase::TwoPhase:
      return "two-phase";
  }
  return {};
}

void EvaluateStates(const InputPair& pair, std::span<const double> a, std::span<const double> b,
                    const OutputBuffers& out, unsigned threads) {
  const std::size_t states = std::min(a.size(), b.size());
  const unsigned count = ThreadsFor(states, threads);
  if (count == 1) {
    EvaluateRange(pair, a, b, out, 0, states);
    return;
  }
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t begin = next.fetch_add(kBlock); begin < states;
         begin = next.fetch_add(kBlock)) {
      EvaluateRange(pair, a, b, out, begin, std::min(begin + kBlock, states));
    }
  };
  std::vector<std::jthread> workers;
  workers.reserve(count - 1);
  for (unsigned t = 1; t < count; ++t) workers.emplace_back(work);
  work();
}

}  // namespace vapomatic::python
