// Fuzz target: the pairs of a given temperature or density, (T, rho),
// (p, rho), (rho, u), (T, s) and (T, h).
//
// Whatever the inputs (any doubles, any phase hint), the answer is a state
// that gives back both of them, the one held (T or p) exactly and the
// other to 1e-12 relative (1e-9 kJ/kg and 1e-12 kJ/(kg K) near 0), or
// an error with a message (never cut, never empty). A state of the range
// made from (T, p) from 1e-6 bar up, or a mixture made from (T, x), comes
// back: from its (T, s) and its (T, h) with either hint, from its (rho, u),
// and, with a hint, from its (p, rho) (cold liquid shares its density with
// a warmer state on the isobar); but for (rho, u) a mixture a hair below Tc
// that the dome's ends' rounding leaves isolated, whose error names that.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_input.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace {

using vapomatic::PhaseHint;
using vapomatic::StateResult;
using vapomatic::WaterState;
using vapomatic::fuzz::Require;

bool Near(double value, double target, double scale) {
  return std::fabs(value - target) <= 1e-12 * std::fmax(std::fabs(target), scale);
}

// Which input a pair holds exactly and which to 1e-12, with its scale.
enum class Pair { TRho, PRho, RhoU, TS, TH };

double Held(const WaterState& s, Pair pair) {
  switch (pair) {
    case Pair::PRho:
      return s.pressure;
    case Pair::RhoU:
      return s.density;
    default:
      break;
  }
  return s.temperature;
}

double Given(const WaterState& s, Pair pair) {
  switch (pair) {
    case Pair::TRho:
    case Pair::PRho:
      return s.density;
    case Pair::RhoU:
      return s.internalEnergy;
    case Pair::TS:
      return s.entropy;
    case Pair::TH:
      break;
  }
  return s.enthalpy;
}

double ScaleOf(Pair pair) {
  switch (pair) {
    case Pair::RhoU:
    case Pair::TH:
      return 1000.0;
    case Pair::TS:
      return 1.0;
    default:
      break;
  }
  return 0.0;
}

StateResult Solve(Pair pair, double a, double b, PhaseHint hint) {
  switch (pair) {
    case Pair::TRho:
      return vapomatic::StateFromTRho(a, b);
    case Pair::PRho:
      return vapomatic::StateFromPRho(a, b, hint);
    case Pair::RhoU:
      return vapomatic::StateFromRhoU(a, b);
    case Pair::TS:
      return vapomatic::StateFromTS(a, b, hint);
    case Pair::TH:
      break;
  }
  return vapomatic::StateFromTH(a, b, hint);
}

// An answer: a state that gives back its inputs, or an error with a message.
void CheckAnswer(const StateResult& result, Pair pair, double a, double b) {
  if (!result) {
    const std::string_view message = result.error().message();
    Require(!message.empty(), "an error has a message");
    Require(message.size() < 160, "a message was cut");
    return;
  }
  const WaterState& s = *result;
  Require(std::isfinite(s.temperature) && std::isfinite(s.pressure), "finite T and p");
  Require(std::isfinite(s.enthalpy) && std::isfinite(s.entropy), "finite h and s");
  Require(s.region >= 1 && s.region <= 5, "a region");
  if (s.quality) Require(*s.quality >= 0.0 && *s.quality <= 1.0, "a quality from 0 to 1");
  if (pair == Pair::RhoU) {
    Require(Near(s.density, a, 0.0), "(rho, u) gives back its density");
  } else {
    Require(Held(s, pair) == a, "the held input comes back exactly");
  }
  Require(Near(Given(s, pair), b, ScaleOf(pair)), "the other input comes back to 1e-12");
}

// A mixture within 2e-3 K of Tc whose density's mixtures an ulp of T on
// either side part from its u by over ten times the tolerance: there the
// dome's ends' rounding scatters the isochore's u so much that its (rho, u)
// may be met by its own T alone (the error then names that limit).
bool Isolated(const WaterState& s) {
  if (!s.quality || !(std::fabs(s.temperature - 647.096) < 2e-3)) return false;
  const double tolerance = 1e-11 * std::fmax(std::fabs(s.internalEnergy), 1000.0);
  for (const double toward : {0.0, 1e9}) {
    const StateResult next =
        vapomatic::StateFromTRho(std::nextafter(s.temperature, toward), s.density);
    if (next && std::fabs(next->internalEnergy - s.internalEnergy) <= tolerance) return false;
  }
  return true;
}

void CheckComesBack(const WaterState& s) {
  if (s.pressure > 1000.0 || (s.temperature > 1073.15 && s.pressure > 500.0)) return;
  if (s.pressure < 1e-6) return;
  for (const Pair pair : {Pair::TS, Pair::TH, Pair::PRho}) {
    for (const PhaseHint hint : {PhaseHint::Liquid, PhaseHint::Vapour}) {
      const double a = Held(s, pair);
      const double b = Given(s, pair);
      const StateResult back = Solve(pair, a, b, hint);
      Require(static_cast<bool>(back), "a state comes back from its pair with a hint");
      CheckAnswer(back, pair, a, b);
    }
  }
  const StateResult rhoU = vapomatic::StateFromRhoU(s.density, s.internalEnergy);
  if (!rhoU && Isolated(s)) {
    const std::string_view message = rhoU.error().message();
    Require(message.find("this near the critical point") != std::string_view::npos,
            "an isolated mixture's (rho, u) names the limit");
    return;
  }
  Require(static_cast<bool>(rhoU), "a state comes back from its (rho, u)");
  CheckAnswer(rhoU, Pair::RhoU, s.density, s.internalEnergy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vapomatic::fuzz::FuzzInput in(data, size);
  const int mode = in.Byte() % 7;
  const PhaseHint hint = static_cast<PhaseHint>(in.Byte() % 3);
  double a = 0.0;
  double b = 0.0;
  if (mode < 2) {
    // A state of every region from (T, p), or a mixture from (T, x).
    a = in.Double(250.0, 2300.0, 2.4, 3.4);
    b = mode == 0 ? in.Double(-10.0, 1100.0, -8.0, 3.1) : in.Double(-0.1, 1.1, -20.0, 0.0);
    vapomatic::fuzz::CurrentArguments() = {a, b, true};
    const StateResult made =
        mode == 0 ? vapomatic::StateFromTP(a, b) : vapomatic::StateFromTX(a, b);
    if (made) CheckComesBack(*made);
    return 0;
  }
  // Arbitrary inputs to each pair: temperatures over the range, pressures
  // and densities over the decades, energies and entropies around the
  // chart's.
  const auto pair = static_cast<Pair>(mode - 2);
  switch (pair) {
    case Pair::TRho:
      a = in.Double(250.0, 2300.0, 2.4, 3.4);
      b = in.Double(-1.0, 1100.0, -320.0, 3.1);
      break;
    case Pair::PRho:
      a = in.Double(-10.0, 1100.0, -320.0, 3.1);
      b = in.Double(-1.0, 1100.0, -320.0, 3.1);
      break;
    case Pair::RhoU:
      a = in.Double(-1.0, 1100.0, -320.0, 3.1);
      b = in.Double(-100.0, 7000.0, -3.0, 3.9);
      break;
    case Pair::TS:
      a = in.Double(250.0, 2300.0, 2.4, 3.4);
      b = in.Double(-1.0, 16.0, -12.0, 2.7);
      break;
    case Pair::TH:
      a = in.Double(250.0, 2300.0, 2.4, 3.4);
      b = in.Double(-100.0, 8000.0, -3.0, 3.9);
      break;
  }
  vapomatic::fuzz::CurrentArguments() = {a, b, true};
  CheckAnswer(Solve(pair, a, b, hint), pair, a, b);
  return 0;
}
