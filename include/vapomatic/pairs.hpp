// The full state of water from the pairs of inputs that process work starts
// from: a pressure and an enthalpy (a throttle, a heater, a mixing balance),
// a pressure and an entropy (an isentropic expansion or compression), and an
// enthalpy and an entropy (a point of the Mollier chart).
//
//   #include <vapomatic/pairs.hpp>
//
//   // Steam at 100 bar and 500 °C expands isentropically to 0.1 bar.
//   const vapomatic::StateResult inlet = vapomatic::StateFromTP(773.15, 100.0);
//   const vapomatic::StateResult outlet = vapomatic::StateFromPS(0.1, inlet->entropy);
//   if (outlet) {
//     double x = *outlet->quality;                             // 0.7934: wet steam
//     double work = inlet->enthalpy - outlet->enthalpy;        // 1285.4 kJ/kg
//   }
//
// Units as in <vapomatic/state.hpp>: p in bar, h in kJ/kg, s in kJ/(kg K).
//
// Each function serves every state that StateFromTP and the saturated states
// serve: regions 1, 2, 3 and 5, and the mixtures from 0.00611213 bar to
// 220.64 bar. The phase and the region are decided from the inputs, by the
// values that the regions' equations take at the ends of their parts (at a
// pressure below the critical one, h between the saturated liquid's and
// vapour's is a mixture, of quality (h - h') / (h'' - h')), and the state is
// the root of those forward equations, not of the IF97 backward equations:
// the state found gives back its inputs, h and s to 1e-12 relative (1e-9
// kJ/kg and 1e-12 kJ/(kg K) near 0). A region 3 state is made from its own
// (T, rho), whose pressure meets the given one to 1e-12 relative.
//
// Where the equations of two regions meet (623.15 K, the B23 line,
// 1073.15 K) they differ by up to about 0.1 kJ/kg in h and 2e-4 kJ/(kg K)
// in s. On an isobar, a value that both sides have goes to the side that
// StateFromTP gives the boundary to (region 1 at 623.15 K, region 2 on the
// B23 line and at 1073.15 K); an (h, s) that both sides have gives either
// state. A value in the gap that they leave has no state and is an error of
// kind NoSolution. So is every input outside the range, with the limit it
// crossed: a pressure not above 0 or above 1000 bar, an h or s below the
// isobar's value at 273.15 K or above that at its highest temperature, an
// (h, s) that no state of the range has.
#pragma once

#include "vapomatic/state.hpp"

namespace vapomatic {

// The state at p (above 0 up to 1000 bar) with enthalpy h.
[[nodiscard]] StateResult StateFromPH(double p, double h) noexcept;

// The state at p (above 0 up to 1000 bar) with entropy s.
[[nodiscard]] StateResult StateFromPS(double p, double s) noexcept;

// The state with enthalpy h and entropy s.
[[nodiscard]] StateResult StateFromHS(double h, double s) noexcept;

}  // namespace vapomatic
