/*
 * Exposes the exponential, logarithm and power kernels as ordinary double functions, so callers
 * link to one compiled body.
 */
#include "engine/exponential.hpp"

#include "engine/logarithm.hpp"

namespace vapomatic::detail {

double Exponential(double x) { return ExponentialOf(x); }
double Logarithm(double x) { return LogarithmOf(x); }
double Power(double x, double y) { return PowerOf(x, y); }

}  // namespace vapomatic::detail
