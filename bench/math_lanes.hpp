// The engine's own exp on lanes, for the benchmarks: one unit per
// instruction set (math_lanes_avx2.cpp, math_lanes_avx512.cpp), run only
// where the CPU has it.
#pragma once

#include <cstddef>

namespace vapomatic::bench {

bool LanesAvailable(int width);

// y[i] = exp(x[i]) on `width` lanes (4 or 8), n a multiple of the width.
void ExpOnLanes(int width, const double* x, double* y, std::size_t n);

namespace lanes {
void ExpAvx2(const double* x, double* y, std::size_t n);
void ExpAvx512(const double* x, double* y, std::size_t n);
}  // namespace lanes

}  // namespace vapomatic::bench
