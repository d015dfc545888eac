// Many states at once: the ten outputs of EvaluateState, or the full state of
// StateFromTP.
//
//   #include <vapomatic/batch.hpp>
//   #include <vector>
//
//   const std::vector<double> T = {300.0, 700.0, 650.0}, p = {30.0, 1.0, 500.0};
//   std::vector<vapomatic::StateProperties> out(T.size());
//   vapomatic::EvaluateStates(T, p, out);  // out[i] == EvaluateState(T[i], p[i])
//   const double rho = out[0].density;     // 997.85 kg/m^3
//
// Element i of the result is, bit for bit, EvaluateState(T[i], p[i]): the
// same ten doubles, on every CPU. Where the CPU has AVX2 the states of one
// region are evaluated four at a time, which is several times faster per
// state than a loop over EvaluateState. Safe to call from any number of
// threads at once, on distinct outputs. Nothing throws and nothing is
// allocated.
#pragma once

#include <span>

#include "vapomatic/state.hpp"
#include "vapomatic/state_properties.hpp"

namespace vapomatic {

// T (K) and p (bar) pair up element by element, and out receives one result
// per pair; the three have one length. If their lengths differ the call is
// a mistake that no result can repair: no state is evaluated, and every
// element of out is set to -1 in all ten fields, the value that marks "no
// value" throughout this library, so that no stale result is mistaken for
// one of this call. Empty spans are fine and do nothing.
void EvaluateStates(std::span<const double> T, std::span<const double> p,
                    std::span<StateProperties> out) noexcept;

// The full state of each pair: out[i] is StateFromTP(T[i], p[i]), the same
// state or the same error, bit for bit. Where the CPU has AVX2 the states of
// regions 1 to 3 take their properties four at a time. The elements of out
// are overwritten, so any value will do before the call:
//
//   std::vector<vapomatic::StateResult> states(T.size(), vapomatic::StateFromTP(0, 0));
//   vapomatic::StatesFromTP(T, p, states);
//   const double h = states[1]->enthalpy;  // 3334.34 kJ/kg
//
// Lengths that differ evaluate nothing: every element of out becomes the
// error "the temperatures, pressures and results differ in number" (kind
// NoSolution, input Temperature).
void StatesFromTP(std::span<const double> T, std::span<const double> p,
                  std::span<StateResult> out) noexcept;

}  // namespace vapomatic
