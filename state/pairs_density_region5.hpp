// Region 5's state from a density and an internal energy, the fast way of
// (rho, u) for high-temperature steam.
#pragma once

#include <optional>

namespace vapomatic::detail {

struct Region5Root {
  double T;  // K
  double p;  // bar
};

// The (T, p) of region 5's equation whose density is rho and whose u is u,
// by Newton's steps from a guess of T; none where the steps leave region 5
// or do not settle. The caller makes the state from (T, p) and holds it
// against rho and u.
[[nodiscard]] std::optional<Region5Root> Region5OnIsochore(double rho, double u,
                                                           double guessT) noexcept;

}  // namespace vapomatic::detail
