// The examples of the public headers and of README.md, as a table that the
// runner looks a name up in.
#pragma once

#include <span>

namespace vapomatic_example {

struct Example {
  const char* name;  // "state.hpp", "README.md:60"
  void (*run)();
};

extern const std::span<const Example> kAllExamples;

void Check(double value, const char* printed, const char* where);

}  // namespace vapomatic_example
