// Liquid's state from a density and an internal energy: the fast way of
// (rho, u) in region 1, by Newton's steps of its own equation.
#pragma once

#include <optional>

namespace vapomatic::detail {

struct LiquidRoot {
  double T;  // K
  double p;  // bar
};

// The (T, p) of region 1's equation whose density is rho and whose u is u,
// from a start (T, p) near the state; none where the steps leave region 1's
// range of T and p or do not settle. Its side at the saturation line is the
// state's to tell (made from (T, p)), and the caller holds that state
// against rho and u.
[[nodiscard]] std::optional<LiquidRoot> Region1OnIsochore(double rho, double u, double startT,
                                                          double startP) noexcept;

// The pressure (bar) of region 1's equation at which its density at T is
// rho, by Newton's steps in pi at the fixed tau of T (gamma_pi = b tau);
// none where the steps leave region 1's range of p or do not settle.
[[nodiscard]] std::optional<double> Region1PressureOnIsotherm(double T, double rho) noexcept;

// The T (K) of region 1's equation at which its density at p is rho, by
// Newton's steps in tau at the fixed pi of p from a start T; none where the
// steps leave region 1's range of T or do not settle. Below about 277 K the
// density rises with T: the caller tells whether the isobar has a second T
// of rho.
[[nodiscard]] std::optional<double> Region1TemperatureOnIsobar(double p, double rho,
                                                               double startT) noexcept;

}  // namespace vapomatic::detail
