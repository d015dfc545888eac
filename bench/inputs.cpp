#include "inputs.hpp"

#include <initializer_list>

namespace vapomatic::bench::inputs {
namespace {

// Cycles through the given states, each copy moved by a relative `spread` per
// position, so that consecutive calls never see the same arguments.
Inputs Around(std::initializer_list<Arguments> states, double spread) {
  Inputs out{};
  for (std::size_t k = 0; k < kInputCount; ++k) {
    const Arguments& base = states.begin()[k % states.size()];
    const double scale = 1.0 + spread * static_cast<double>(k);
    out[k] = {base.first * scale, base.second * scale};
  }
  return out;
}

template <typename Transform>
Inputs Map(const Inputs& states, Transform transform) {
  Inputs out{};
  for (std::size_t k = 0; k < kInputCount; ++k) out[k] = transform(states[k]);
  return out;
}

}  // namespace

// Liquid at low and high pressure and close to the saturation line's end.
const Inputs& Region1States() {
  static const Inputs states = Around({{300, 30}, {300, 800}, {500, 30}, {450, 150}}, 1e-5);
  return states;
}

const Inputs& Region1Reduced() {
  static const Inputs reduced = Map(Region1States(), [](Arguments s) {
    return Arguments{1386.0 / s.first, 0.1 * s.second / 16.53};
  });
  return reduced;
}

// Low-pressure vapour, superheated steam and dense steam below the B23 line.
const Inputs& Region2States() {
  static const Inputs states = Around({{300, 0.035}, {700, 0.035}, {700, 300}, {1000, 50}}, 1e-5);
  return states;
}

const Inputs& Region2Reduced() {
  static const Inputs reduced = Map(Region2States(), [](Arguments s) {
    return Arguments{540.0 / s.first, 0.1 * s.second};
  });
  return reduced;
}

// Region 3 away from the critical point. Close to it (below about 670 K at
// densities from 200 to 600 kg/m^3, two states of IF97 Table 33 among them)
// cp, phi_dd and phi_dt lose two to three digits to cancellation between
// terms, so that the plain evaluation itself is good only to a few 1e-13
// there and cannot confirm agreement to 1e-13. The near-critical cost is timed
// through Region3Density instead.
const Inputs& Region3States() {
  static const Inputs states =
      Around({{750, 783.095639}, {700, 400}, {720, 500}, {680, 350}}, 1e-6);
  return states;
}

const Inputs& Region3Densities() {
  static const Inputs states = Around({{750, 500}, {700, 400}, {720, 300}, {680, 250}}, 1e-5);
  return states;
}

const Inputs& Region3Reduced() {
  static const Inputs reduced = Map(Region3Densities(), [](Arguments s) {
    return Arguments{647.096 / s.first, s.second / 322.0};
  });
  return reduced;
}

const Inputs& Region5States() {
  static const Inputs states = Around({{1500, 5}, {1500, 300}, {2000, 300}, {1200, 100}}, 1e-5);
  return states;
}

const Inputs& TypicalRegion3State() {
  static const Inputs states = Around({{650, 255.837018}}, 1e-7);
  return states;
}

// Scaled upwards only, so T stays at or above 647.096 K and every call takes
// the same start value as the critical state itself.
const Inputs& CriticalState() {
  static const Inputs states = Around({{647.096, 220.64}}, 1e-9);
  return states;
}

const Inputs& SafeguardedState() {
  static const Inputs states = Around({{630, 900}}, 1e-7);
  return states;
}

const Inputs& SaturationTemperatures() {
  static const Inputs states = Around({{300, 0}, {450, 0}, {600, 0}, {640, 0}}, 1e-5);
  return states;
}

const Inputs& SaturationPressures() {
  static const Inputs states = Around({{0.05, 0}, {1, 0}, {10, 0}, {100, 0}}, 1e-5);
  return states;
}

const Inputs& B23Temperatures() {
  static const Inputs states = Around({{623.15, 0}, {700, 0}, {800, 0}, {860, 0}}, 1e-5);
  return states;
}

const Inputs& B23Pressures() {
  static const Inputs states = Around({{200, 0}, {400, 0}, {700, 0}, {990, 0}}, 1e-5);
  return states;
}

}  // namespace vapomatic::bench::inputs
