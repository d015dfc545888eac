// Runs one example by name (or every one without a name) and fails when a
// value that an example's comment shows is not the value it computes.
#include "runner.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace vapomatic_example {
namespace {

int failures = 0;

// Half a unit in the last digit of a number as printed: "997.85" -> 0.005,
// "2.5e-3" -> 0.00005, "-1" -> 0.5.
double HalfUnitOfLastDigit(std::string_view printed) {
  int exponent = 0;
  const std::size_t e = printed.find_first_of("eE");
  if (e != std::string_view::npos) {
    exponent = std::atoi(std::string(printed.substr(e + 1)).c_str());
    printed = printed.substr(0, e);
  }
  const std::size_t point = printed.find('.');
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(printed.size() - point - 1);
  return 0.5 * std::pow(10.0, exponent - decimals);
}

}  // namespace

void Check(double value, const char* printed, const char* where) {
  const double shown = std::strtod(printed, nullptr);
  // A relative allowance of a few ulps for the decimal number itself.
  const double allowed = HalfUnitOfLastDigit(printed) * (1 + 1e-12);
  if (!(std::fabs(value - shown) <= allowed)) {
    std::printf("%s: the comment shows %s, the example computes %.17g\n", where, printed, value);
    ++failures;
  }
}

}  // namespace vapomatic_example

int main(int argc, char** argv) {
  using vapomatic_example::kAllExamples;
  int ran = 0;
  for (const auto& example : kAllExamples) {
    if (argc > 1 && std::strcmp(argv[1], example.name) != 0) continue;
    example.run();
    ++ran;
  }
  if (ran == 0) {
    std::printf("no example named %s\n", argc > 1 ? argv[1] : "(any)");
    return 1;
  }
  return vapomatic_example::failures == 0 ? 0 : 1;
}
