/*
 * Routes width 4 to AVX2 and any other width to AVX-512; ask LanesAvailable first, as ExpOnLanes
 * checks nothing.
 */
#include "math_lanes.hpp"

#include "engine/lanes.hpp"

namespace vapomatic::bench {

bool LanesAvailable(int width) {
  return width == 4 ? detail::LanesSupported() : detail::WideLanesSupported();
}

void ExpOnLanes(int width, const double* x, double* y, std::size_t n) {
  if (width == 4) {
    lanes::ExpAvx2(x, y, n);
  } else {
    lanes::ExpAvx512(x, y, n);
  }
}

}  // namespace vapomatic::bench
