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
  if ((argc != 3 && !full) || (path != "plain" && path != "lanes")) {
    std::fprintf(stderr, "usage: %s region1|region2|region3|mixed plain|lanes [full]\n", argv[0]);
    return 2;
  }
  const BatchPath way = path == "plain" ? BatchPath::Plain : BatchPath::Lanes;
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
