#include "engine/exponential.hpp"

namespace vapomatic::detail {

double Exponential(double x) { return ExponentialOf(x); }

}  // namespace vapomatic::detail
