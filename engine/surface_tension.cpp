// Surface tension of water against its vapour: the IAPWS Revised Release on
// the Surface Tension of Ordinary Water Substance (1994, revised 2014),
//   sigma = B theta^mu (1 + b theta), theta = 1 - T / Tc,
// from the triple point to the critical point, where it vanishes. The
// engine's saturation line starts 0.01 K below the triple point, at
// 273.15 K; the release's equation extends smoothly below the triple point
// and is used there too.
#include <cmath>

#include "vapomatic/constants.hpp"
#include "vapomatic/thermodynamics.hpp"

namespace vapomatic {
namespace {

constexpr double kB = 235.8e-3;  // N/m
constexpr double kSmallB = -0.625;
constexpr double kMu = 1.256;

}  // namespace

double SurfaceTension(double T) {
  // Written so that a NaN argument fails the test too.
  if (!(T >= kMinimumTemperature && T <= kCriticalTemperature)) return -1.0;
  const double theta = 1.0 - T / kCriticalTemperature;
  return kB * std::pow(theta, kMu) * (1.0 + kSmallB * theta);
}

}  // namespace vapomatic
