// Defines ExpAvx512 from the shared kernel, eight doubles per step.
#define VAPOMATIC_LANE_WIDTH 8
#define VAPOMATIC_MATH_LANES_FUNCTION ExpAvx512
#include "math_lanes_kernel.hpp"
