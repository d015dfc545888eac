// Partial derivatives of a state as ratios of Jacobians. Every variable's
// derivatives by two independent variables of the state are formed once
// (the basis); any (dX/dY)_Z is then
//
//   (dX/dY)_Z = (X_a Z_b - X_b Z_a) / (Y_a Z_b - Y_b Z_a),
//
// which is Bridgman's table written out. One phase takes a = T, b = p; a
// mixture a = T along the saturation line and b = the quality x.
#pragma once

#include <array>
#include <cstddef>

#include "vapomatic/state.hpp"

namespace vapomatic::detail {

struct DerivativeBasis {
  std::array<double, kVariables.size()> byFirst;
  std::array<double, kVariables.size()> bySecond;
};

[[nodiscard]] constexpr std::size_t IndexOf(Variable variable) noexcept {
  return static_cast<std::size_t>(variable);
}

// The (T, p) basis of one phase from v (m^3/kg), s, cp, alpha_v (1/K) and
// kappa_T (1/MPa), in the state's units with p in bar.
[[nodiscard]] DerivativeBasis SinglePhaseBasis(double T, double p, double v, double density,
                                               double s, double cp, double alpha,
                                               double kappa) noexcept;

// The (T, x) basis of a mixture of quality x of the saturated liquid and
// vapour at one temperature; both must have cp, alpha_v and kappa_T.
[[nodiscard]] DerivativeBasis MixtureBasis(const WaterState& liquid, const WaterState& vapour,
                                           double x, double density, double s) noexcept;

// The Jacobian ratio; infinite or NaN where it has no finite value.
[[nodiscard]] inline double Ratio(const DerivativeBasis& b, Variable of, Variable wrt,
                                  Variable held) noexcept {
  const std::size_t x = IndexOf(of);
  const std::size_t y = IndexOf(wrt);
  const std::size_t z = IndexOf(held);
  const double numerator = b.byFirst[x] * b.bySecond[z] - b.bySecond[x] * b.byFirst[z];
  const double denominator = b.byFirst[y] * b.bySecond[z] - b.bySecond[y] * b.byFirst[z];
  return numerator / denominator;
}

// The four flow derivatives of the full state, from its basis.
void SetFlowDerivatives(WaterState& state, const DerivativeBasis& basis) noexcept;

// For a single-phase state just assembled: its flow derivatives, where it
// has cp, alpha_v and kappa_T.
void SetSinglePhaseFlowDerivatives(WaterState& state) noexcept;

// For a mixture just assembled from its ends: its flow derivatives, where
// both ends have cp, alpha_v and kappa_T.
void SetMixtureFlowDerivatives(WaterState& state, const WaterState& liquid,
                               const WaterState& vapour) noexcept;

// A saturated end has none (they differ on the two sides of the line).
void ClearFlowDerivatives(WaterState& state) noexcept;

}  // namespace vapomatic::detail
