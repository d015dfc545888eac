// Steam's state from a density and an internal energy: the fast way of
// (rho, u) in regions 2 and 5, by Newton's steps of the region's own
// equation.
#pragma once

#include <optional>

namespace vapomatic::detail {

struct GasRoot {
  double T;  // K
  double p;  // bar
};

// The (T, p) of region 5's equation whose density is rho and whose u is u,
// from a guess of T; none where the steps leave region 5 or do not settle.
// The caller makes the state from (T, p) and holds it against rho and u.
[[nodiscard]] std::optional<GasRoot> Region5OnIsochore(double rho, double u,
                                                       double guessT) noexcept;

// The same of region 2's equation from a start (T, p) near the state (the
// dilute gas's); none where the steps leave region 2's range of T and p or
// do not settle. Its side at the saturation and B23 lines is the state's
// to tell (made from (T, p)).
[[nodiscard]] std::optional<GasRoot> Region2OnIsochore(double rho, double u, double startT,
                                                       double startP) noexcept;

// The pressure (bar) of region 2's or 5's equation at which its density at
// T is rho, by Newton's steps in z at the fixed tau of T (z tau = 1 +
// pi gammaR_pi) from the ideal gas's; none where the steps leave the
// region's range of p or do not settle. The caller makes the state from
// (T, p) and holds it against rho.
[[nodiscard]] std::optional<double> Region2PressureOnIsotherm(double T, double rho) noexcept;
[[nodiscard]] std::optional<double> Region5PressureOnIsotherm(double T, double rho) noexcept;

// The T (K) of region 2's or 5's equation at which its density at p is
// rho, by Newton's steps in tau at the fixed pi of p from the ideal gas's;
// none where the steps leave the region's range of T or do not settle.
[[nodiscard]] std::optional<double> Region2TemperatureOnIsobar(double p, double rho) noexcept;
[[nodiscard]] std::optional<double> Region5TemperatureOnIsobar(double p, double rho) noexcept;

// Region 2's highest density, at 863.15 K and 1000 bar (the B23 line's
// top), kg/m^3.
[[nodiscard]] double Region2DensestState() noexcept;

}  // namespace vapomatic::detail
