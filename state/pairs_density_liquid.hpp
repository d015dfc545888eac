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

}  // namespace vapomatic::detail
