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

// ---------------------------------------------------------------------------
// The state from a temperature or a pressure and a density, from a density
// and an internal energy, and from a temperature and an entropy or an
// enthalpy.
//
//   // A closed vessel of 1 m^3 holding 100 kg of water at 20 C is heated
//   // to 300 C: (T, rho) before and after, rho = 100 kg/m^3 throughout.
//   const vapomatic::StateResult cold = vapomatic::StateFromTRho(293.15, 100.0);
//   const vapomatic::StateResult hot = vapomatic::StateFromTRho(573.15, 100.0);
//   if (cold && hot) {
//     double x = *hot->quality;                                  // 0.4243: still wet
//     double p = hot->pressure;                                  // 85.88 bar
//     double heat = hot->internalEnergy - cold->internalEnergy;  // 1770.7 kJ/kg
//   }
//
// Units as above, density in kg/m^3, v in m^3/kg, u in kJ/kg. The range is
// that of StateFromTP: 273.15 K to 2273.15 K, above 0 up to 1000 bar (500
// bar above 1073.15 K), with the states of pressures down to 1e-300 bar.
//
// (T, rho): in region 3 the state is that of the Helmholtz equation at
// (T, rho) itself; in regions 1, 2 and 5 it lies at the pressure whose
// density is rho on the isotherm. Below the critical temperature a density
// between the saturated vapour's and liquid's is the mixture, of quality
// by mass from the volume, x = (v - v') / (v'' - v'). (p, rho) takes the
// temperature on the isobar, and the mixture inside the dome. (rho, u)
// searches the isochore, on which u rises with T through every region and
// the dome.
//
// (T, s) and (T, h): on an isotherm s falls with p, except in liquid below
// about 277 K, where alpha_v < 0 and s rises with p up to a turning point;
// h falls with p through the vapour, the dome and warm liquid, and may rise
// again at high pressure. Where two states share the inputs (so can two
// states of (p, rho) in liquid below 277 K, on either side of the density
// maximum) the error names both, unless a hint picks one: Liquid takes the
// denser state (on an isotherm the one at the higher pressure, on an
// isobar the colder one), Vapour the less dense.
//
// As for the pairs above, the answer is the root of the forward equations,
// held against the inputs before it is returned: T or p exactly, and the
// other input to 1e-12 relative (1e-9 kJ/kg and 1e-12 kJ/(kg K) near 0).
// Inputs that no state has are errors naming the limit that they cross,
// with the state at the limit (such as "density 1100 kg/m^3 is above
// 1037.19 kg/m^3, its value at 300 K and 1000 bar"); a value in the gap that
// two regions' equations leave at their boundary is an error of kind
// NoSolution.
enum class PhaseHint { None, Liquid, Vapour };

[[nodiscard]] StateResult StateFromTRho(double T, double rho) noexcept;
[[nodiscard]] StateResult StateFromTV(double T, double v) noexcept;
[[nodiscard]] StateResult StateFromPRho(double p, double rho) noexcept;
[[nodiscard]] StateResult StateFromPRho(double p, double rho, PhaseHint hint) noexcept;
[[nodiscard]] StateResult StateFromPV(double p, double v) noexcept;
[[nodiscard]] StateResult StateFromPV(double p, double v, PhaseHint hint) noexcept;
[[nodiscard]] StateResult StateFromRhoU(double rho, double u) noexcept;
[[nodiscard]] StateResult StateFromUV(double u, double v) noexcept;
[[nodiscard]] StateResult StateFromTS(double T, double s) noexcept;
[[nodiscard]] StateResult StateFromTS(double T, double s, PhaseHint hint) noexcept;
[[nodiscard]] StateResult StateFromTH(double T, double h) noexcept;
[[nodiscard]] StateResult StateFromTH(double T, double h, PhaseHint hint) noexcept;

}  // namespace vapomatic
