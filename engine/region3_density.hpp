// The region 3 density solver, with the bookkeeping that tests and
// benchmarks look at.
#pragma once

namespace vapomatic::detail {

struct Region3DensitySolution {
  double density;              // kg/m^3, or -2 when none was found
  int evaluations;             // evaluations of the pressure relation and its slope
  bool safeguarded;            // the plain Newton iteration missed the state's root
  int safeguardedEvaluations;  // of those, the evaluations of the safeguarded search
};

Region3DensitySolution SolveRegion3Density(double T, double p);

}  // namespace vapomatic::detail
