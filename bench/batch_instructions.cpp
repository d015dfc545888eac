// Evaluates one benchmark input once, state after state or on lanes, for
// counting instructions with callgrind (bench/count_instructions.sh):
//
//   vapomatic_batch_instructions region1|region2|region3|mixed plain|lanes [full]
//
// With `full` the states are the full states of StatesFromTP, otherwise the
// ten outputs of EvaluateStates. The count belongs to
// detail::EvaluateStatesWith or detail::StatesFromTPWith alone (callgrind's
// --toggle-collect), so making the input is not counted.
#include <cstdio>
#include <string_view>
#include <vector>

#include "batch_inputs.hpp"
#include "state/batch_paths.hpp"
#include "vapomatic/state.hpp"

int main(int argc, char** argv) {
  using vapomatic::detail::BatchPath;
  const bool full = argc == 4 && std::string_view(argv[3]) == "full";
  const std::string_view path = argc >= 3 ? argv[2] : "";
  const bool known = path == "plain" || path == "avx2" || path == "avx512" || path == "lanes";
  if ((argc != 3 && !full) || !known) {
    std::fprintf(stderr, "usage: %s region1|region2|region3|mixed plain|avx2|avx512|lanes [full]\n",
                 argv[0]);
    return 2;
  }
  // "lanes" is the path EvaluateStates takes on this CPU.
  const BatchPath way = path == "plain"    ? BatchPath::Plain
                        : path == "avx2"   ? BatchPath::Avx2
                        : path == "avx512" ? BatchPath::Avx512
                                           : vapomatic::detail::FastestPath();
  for (const auto& batch : vapomatic::bench::BatchInputs()) {
    if (batch.name != argv[1]) continue;
    if (full) {
      std::vector<vapomatic::StateResult> out(batch.T.size(), vapomatic::StateFromTP(0.0, 0.0));
      vapomatic::detail::StatesFromTPWith(way, batch.T, batch.p, out);
      std::printf("%zu full states\n", out.size());
    } else {
      std::vector<vapomatic::StateProperties> out(batch.T.size());
      vapomatic::detail::EvaluateStatesWith(way, batch.T, batch.p, out);
      std::printf("%zu states, density of the first %.17g\n", out.size(), out[0].density);
    }
    return 0;
  }
  return 2;
}
