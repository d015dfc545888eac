// Evaluates one benchmark input once, state after state or on lanes, for
// counting instructions with callgrind (bench/count_instructions.sh):
//
//   vapomatic_batch_instructions region1|region2|region3|mixed plain|lanes
//
// The count belongs to detail::EvaluateStatesWith alone (callgrind's
// --toggle-collect), so making the input is not counted.
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "batch_inputs.hpp"
#include "state/batch_paths.hpp"

int main(int argc, char** argv) {
  using vapomatic::detail::BatchPath;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s region1|region2|region3|mixed plain|lanes\n", argv[0]);
    return 2;
  }
  const std::string_view path = argv[2];
  if (path != "plain" && path != "lanes") return 2;
  for (const auto& batch : vapomatic::bench::BatchInputs()) {
    if (batch.name != argv[1]) continue;
    std::vector<vapomatic::StateProperties> out(batch.T.size());
    vapomatic::detail::EvaluateStatesWith(path == "plain" ? BatchPath::Plain : BatchPath::Lanes,
                                          batch.T, batch.p, out);
    std::printf("%zu states, density of the first %.17g\n", out.size(), out[0].density);
    return 0;
  }
  return 2;
}
