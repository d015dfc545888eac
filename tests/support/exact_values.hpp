// Comparison of the engine with the exact values of exact_sums.hpp, which
// scripts/exact_sums.py computes from its own transcription of the tables.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <span>
#include <string>

#include "support/exact_sums.hpp"

namespace vapomatic::test {

struct NamedFunction {
  const char* name;
  double (*function)(double, double);
};

// How far a set of rows lay from their exact values.
struct Deviation {
  double largest = 0.0;              // relative
  double largestInTolerances = 0.0;  // relative deviation / the row's tolerance

  void Add(double actual, double exact, double tolerance) {
    const double relative = std::fabs(actual - exact) / std::fabs(exact);
    largest = std::max(largest, relative);
    largestInTolerances = std::max(largestInTolerances, relative / tolerance);
  }
};

inline std::string Full(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// Each row against the function of its name; every function needs a row.
inline Deviation ExpectExactValues(std::span<const ExactValue> rows,
                                   std::span<const NamedFunction> functions) {
  for (const NamedFunction& f : functions) {
    const bool used = std::any_of(rows.begin(), rows.end(), [&](const ExactValue& row) {
      return std::strcmp(row.function, f.name) == 0;
    });
    EXPECT_TRUE(used) << f.name << " has no exact value";
  }
  Deviation deviation;
  for (const ExactValue& row : rows) {
    const auto f = std::find_if(functions.begin(), functions.end(), [&](const NamedFunction& g) {
      return std::strcmp(row.function, g.name) == 0;
    });
    if (f == functions.end()) {
      ADD_FAILURE() << "no function named " << row.function;
      continue;
    }
    const double actual = f->function(row.x, row.y);
    EXPECT_LE(std::fabs(actual - row.value), row.tolerance * std::fabs(row.value))
        << row.function << "(" << Full(row.x) << ", " << Full(row.y) << ") is " << Full(actual)
        << ", exactly " << Full(row.value);
    deviation.Add(actual, row.value, row.tolerance);
  }
  return deviation;
}

inline void Report(const char* what, const Deviation& d) {
  std::cout << what << ": largest deviation from the exact values " << d.largest << " relative, "
            << d.largestInTolerances << " of the row's tolerance\n";
}

}  // namespace vapomatic::test
