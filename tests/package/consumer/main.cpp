// A program that uses the installed library: one state, checked against the
// IF97 value of its density, and the same state among others of a batch.
#include <array>
#include <cmath>
#include <cstdio>
#include <vapomatic/vapomatic.hpp>

int main() {
  const double rho = vapomatic::Density(300.0, 30.0);
  const vapomatic::StateProperties state = vapomatic::EvaluateState(300.0, 30.0);
  std::printf("density at 300 K and 30 bar: %.9g kg/m^3\n", rho);
  const std::array<double, 5> T = {300.0, 700.0, 300.0, 650.0, 300.0};
  const std::array<double, 5> p = {30.0, 1.0, 30.0, 500.0, 30.0};
  std::array<vapomatic::StateProperties, 5> batch{};
  vapomatic::EvaluateStates(T, p, batch);
  const bool ok = std::fabs(rho - 997.852940) < 1e-6 && state.density == rho &&
                  batch[0].density == rho && batch[4].density == rho;
  return ok ? 0 : 1;
}
