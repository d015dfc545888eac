// Defines ExpAvx2 from the shared kernel, four doubles per step.
#define VAPOMATIC_LANE_WIDTH 4
#define VAPOMATIC_MATH_LANES_FUNCTION ExpAvx2
#include "math_lanes_kernel.hpp"
