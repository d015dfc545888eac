// Fuzz target: the input-pair solvers. A state made from any pair gives back
// its inputs through the others.
//
// The state is drawn from (T, p) over every region, from a mixture by (T, x)
// or (p, x), or from arbitrary (p, h), (p, s) or (h, s). Whatever the inputs,
// the answer is a state or an error with a message (never cut, never
// empty), and a state's properties are finite where present. A state that
// exists (the range: 273.15 K to 2273.15 K, above 0 up to 1000 bar, 500 bar
// above 1073.15 K) comes back from (p, h), (p, s) and, at pressures from
// 1e-290 bar (the (h, s) search reaches down to 1e-300 bar), from (h, s):
// each answer gives back its own inputs, h and s to 1e-12 relative (1e-9
// kJ/kg and 1e-12 kJ/(kg K) near 0) and p exactly; a mixture also comes back
// from its (T, x) and its (p, x), with the same enthalpy to 1e-9 relative
// from (T, x) up to 646 K (the two saturation equations are each other's
// inverse only to their rounding, which the steep saturated enthalpies near
// Tc magnify).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz_input.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace {

using vapomatic::StateResult;
using vapomatic::WaterState;
using vapomatic::fuzz::Require;

bool Near(double value, double target, double scale) {
  return std::fabs(value - target) <= 1e-12 * std::fmax(std::fabs(target), scale);
}

void CheckAnswer(const StateResult& result, const char* pair) {
  if (!result) {
    const std::string_view message = result.error().message();
    Require(!message.empty(), pair);
    // The longest message fits the 160 bytes in which messages are built
    // (and the error's buffer, larger still) with room: one that fills them
    // was cut.
    Require(message.size() < 160, "a message was cut");
    return;
  }
  const WaterState& s = *result;
  Require(std::isfinite(s.temperature) && std::isfinite(s.pressure), "finite T and p");
  Require(std::isfinite(s.enthalpy) && std::isfinite(s.entropy), "finite h and s");
  Require(s.density > 0.0 || s.pressure < 1e-300, "positive density");
  Require(s.region >= 1 && s.region <= 5, "a region");
  if (s.region == 4) Require(s.quality.has_value(), "a mixture has a quality");
  if (s.quality) Require(*s.quality >= 0.0 && *s.quality <= 1.0, "a quality from 0 to 1");
}

bool Exists(const WaterState& s) {
  if (s.pressure > 1000.0) return false;
  if (s.temperature > 1073.15 && s.pressure > 500.0) return false;
  return true;
}

// The state back from every pair of its own values.
void CheckComesBack(const WaterState& s) {
  if (!Exists(s)) return;
  const StateResult ph = vapomatic::StateFromPH(s.pressure, s.enthalpy);
  Require(static_cast<bool>(ph), "(p, h) of a state gives a state");
  Require(Near(ph->enthalpy, s.enthalpy, 1000.0) && ph->pressure == s.pressure,
          "(p, h) gives back its inputs");
  const StateResult ps = vapomatic::StateFromPS(s.pressure, s.entropy);
  Require(static_cast<bool>(ps), "(p, s) of a state gives a state");
  Require(Near(ps->entropy, s.entropy, 1.0) && ps->pressure == s.pressure,
          "(p, s) gives back its inputs");
  if (s.pressure >= 1e-290) {
    const StateResult hs = vapomatic::StateFromHS(s.enthalpy, s.entropy);
    Require(static_cast<bool>(hs), "(h, s) of a state gives a state");
    Require(Near(hs->enthalpy, s.enthalpy, 1000.0) && Near(hs->entropy, s.entropy, 1.0),
            "(h, s) gives back its inputs");
  }
  if (s.quality && s.region == 4) {
    const StateResult tx = vapomatic::StateFromTX(s.temperature, *s.quality);
    Require(static_cast<bool>(tx), "(T, x) of a mixture gives a state");
    if (s.temperature <= 646.0) {
      Require(std::fabs(tx->enthalpy - s.enthalpy) <= 1e-9 * std::fabs(s.enthalpy) + 1e-9,
              "(T, x) of a mixture gives its enthalpy");
    }
    const StateResult px = vapomatic::StateFromPX(s.pressure, *s.quality);
    Require(static_cast<bool>(px) || s.pressure > 220.64, "(p, x) of a mixture gives a state");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vapomatic::fuzz::FuzzInput in(data, size);
  const int mode = in.Byte() % 6;
  // Temperatures over the whole range, pressures over the decades down to
  // 1e-320 bar, enthalpies and entropies around the chart's.
  double a = 0.0;
  double b = 0.0;
  StateResult made = vapomatic::StateFromTP(-1.0, -1.0);
  switch (mode) {
    case 0:
      a = in.Double(250.0, 2300.0, 2.4, 3.4);
      b = in.Double(-10.0, 1100.0, -320.0, 3.1);
      made = vapomatic::StateFromTP(a, b);
      break;
    case 1:
      a = in.Double(270.0, 650.0, 2.4, 2.82);
      b = in.Double(-0.1, 1.1, -20.0, 0.0);
      made = vapomatic::StateFromTX(a, b);
      break;
    case 2:
      a = in.Double(0.0, 230.0, -3.0, 2.35);
      b = in.Double(-0.1, 1.1, -20.0, 0.0);
      made = vapomatic::StateFromPX(a, b);
      break;
    case 3:
      a = in.Double(-10.0, 1100.0, -320.0, 3.1);
      b = in.Double(-100.0, 8000.0, -3.0, 3.9);
      made = vapomatic::StateFromPH(a, b);
      break;
    case 4:
      a = in.Double(-10.0, 1100.0, -320.0, 3.1);
      b = in.Double(-1.0, 16.0, -12.0, 2.0);
      made = vapomatic::StateFromPS(a, b);
      break;
    default:
      a = in.Double(-100.0, 8000.0, -3.0, 3.9);
      b = in.Double(-1.0, 16.0, -12.0, 2.0);
      made = vapomatic::StateFromHS(a, b);
      break;
  }
  vapomatic::fuzz::CurrentArguments() = {a, b, true};
  CheckAnswer(made, "an error has a message");
  if (made) CheckComesBack(*made);
  return 0;
}
