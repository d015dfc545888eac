// A program that uses the installed library: one state, checked against the
// IF97 value of its density.
#include <cmath>
#include <cstdio>
#include <vapomatic/vapomatic.hpp>

int main() {
  const double rho = vapomatic::Density(300.0, 30.0);
  const vapomatic::StateProperties state = vapomatic::EvaluateState(300.0, 30.0);
  std::printf("density at 300 K and 30 bar: %.9g kg/m^3\n", rho);
  const bool ok = std::fabs(rho - 997.852940) < 1e-6 && state.density == rho;
  return ok ? 0 : 1;
}
