// Fuzz target: the four boundary functions at an arbitrary argument.
//
// Each result is finite; it is -1 exactly where the argument lies outside
// the function's range (both ends included, NaN outside), and a positive
// temperature or pressure inside.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_input.hpp"
#include "vapomatic/vapomatic.hpp"

namespace {

using vapomatic::fuzz::SameBits;
using vapomatic::fuzz::Violation;

struct BoundaryFunction {
  const char* name;
  double (*function)(double);
  double lowest;
  double highest;
};

constexpr BoundaryFunction kBoundaryFunctions[] = {
    {"SaturationPressure", vapomatic::SaturationPressure, 273.15, 647.096},           // K -> bar
    {"SaturationTemperature", vapomatic::SaturationTemperature, 0.00611213, 220.64},  // bar -> K
    {"B23Pressure", vapomatic::B23Pressure, 623.15, 863.15},                          // K -> bar
    {"B23Temperature", vapomatic::B23Temperature, 165.292, 1000.0},                   // bar -> K
};

void Check(const BoundaryFunction& boundary, double x) {
  const double result = boundary.function(x);
  if (!std::isfinite(result)) Violation(boundary.name, "result not finite", result);
  if (x >= boundary.lowest && x <= boundary.highest) {
    if (!(result > 0.0)) Violation(boundary.name, "not positive inside the range", result);
  } else if (!SameBits(result, -1.0)) {
    Violation(boundary.name, "not -1 outside the range", result);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vapomatic::fuzz::FuzzInput in(data, size);
  const double x = in.Double(-10.0, 1200.0, -320.0, 3.1);
  vapomatic::fuzz::CurrentArguments() = {x, 0.0, true};
  for (const BoundaryFunction& boundary : kBoundaryFunctions) Check(boundary, x);
  return 0;
}
