// Check tables shared by the two Gibbs-energy regions (1 and 2): a state
// with its published properties, and a derivative with its published value.
#pragma once

#include <span>

#include "support/digits.hpp"

namespace vapomatic::test {

using Function = double (*)(double, double);

struct StateCase {
  double T, p;  // K, bar
  double v, h, u, s, cp, cv;
};

// A region's six property functions of (T, p).
struct PropertyFunctions {
  Function volume, enthalpy, internalEnergy, entropy, cp, cv;
};

inline void ExpectProperties(std::span<const StateCase> cases, const PropertyFunctions& f) {
  for (const StateCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.T << " K, " << c.p << " bar");
    EXPECT_TRUE(SameDigits(f.volume(c.T, c.p), c.v));
    EXPECT_TRUE(SameDigits(f.enthalpy(c.T, c.p), c.h));
    EXPECT_TRUE(SameDigits(f.internalEnergy(c.T, c.p), c.u));
    EXPECT_TRUE(SameDigits(f.entropy(c.T, c.p), c.s));
    EXPECT_TRUE(SameDigits(f.cp(c.T, c.p), c.cp));
    EXPECT_TRUE(SameDigits(f.cv(c.T, c.p), c.cv));
  }
}

struct DerivativeCase {
  const char* name;
  Function function;
  double expected;
};

// Each derivative at (tau, pi) gives its value; with the arguments swapped
// it gives another, so a function that takes them in the standard's order
// (pi, tau) fails.
inline void ExpectDerivativesTakeTauFirst(std::span<const DerivativeCase> cases, double tau,
                                          double pi) {
  for (const DerivativeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameDigits(c.function(tau, pi), c.expected));
    EXPECT_FALSE(SameDigits(c.function(pi, tau), c.expected, 3));
  }
}

}  // namespace vapomatic::test
