// Included once by each unit of math_lanes_*.cpp, with VAPOMATIC_LANE_WIDTH
// set by the unit.
#include <cstddef>

#include "engine/lane_type.hpp"
#include "math_lanes.hpp"

namespace vapomatic::bench::lanes {

void VAPOMATIC_MATH_LANES_FUNCTION(const double* x, double* y, std::size_t n) {
  using detail::Lanes;
  for (std::size_t i = 0; i < n; i += detail::kLaneCount) {
    detail::StoreLanes(y + i, Exp(detail::LoadLanes(x + i)));
  }
}

}  // namespace vapomatic::bench::lanes
