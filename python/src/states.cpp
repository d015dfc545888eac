// The input pairs and outputs of vapomatic.props, and the evaluation of many
// states on many threads.
#include "states.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <span>
#include <thread>
#include <vector>

namespace vapomatic::python {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

static_assert(std::string_view("supercritical").size() == kPhaseWidth, "the longest phase name");

void WritePhase(char32_t* at, std::string_view name) {
  auto* const end = std::copy(name.begin(), name.end(), at);
  std::fill(end, at + kPhaseWidth, U'\0');
}

void Write(const Output& output, void* buffer, std::size_t i, const StateResult& state) {
  switch (output.kind) {
    case app::OutputKind::Phase:
      WritePhase(static_cast<char32_t*>(buffer) + i * kPhaseWidth,
                 state ? app::PhaseName(state->phase) : std::string_view());
      return;
    case app::OutputKind::Region:
      static_cast<std::int64_t*>(buffer)[i] = state ? state->region : 0;
      return;
    case app::OutputKind::Number:
      break;
  }
  static_cast<double*>(buffer)[i] = state ? output.read(*state).value_or(kNaN) : kNaN;
}

void WriteState(const OutputBuffers& out, std::size_t i, const StateResult& state) {
  for (std::size_t k = 0; k < out.outputs.size(); ++k) {
    Write(*out.outputs[k], out.buffers[k], i, state);
  }
}

// States made many at a time go through a buffer of this many: small enough
// to stay in the cache between the batch function writing a state and the
// outputs reading it, large enough for the batch function's lanes. A fresh
// buffer as large as the whole array would cost more in page faults than
// the states themselves.
constexpr std::size_t kStateBuffer = 256;

// The buffer of the calling thread, kept from call to call.
std::span<StateResult> StateBuffer() {
  // The results have no empty value: the placeholder is overwritten.
  thread_local std::vector<StateResult> buffer(kStateBuffer, StateResult(WaterState{}));
  return buffer;
}

void EvaluateRange(const InputPair& pair, std::span<const double> a, std::span<const double> b,
                   const OutputBuffers& out, std::size_t begin, std::size_t end) {
  if (pair.states == nullptr) {
    for (std::size_t i = begin; i < end; ++i) WriteState(out, i, pair.state(a[i], b[i]));
    return;
  }
  const std::span<StateResult> buffer = StateBuffer();
  for (std::size_t first = begin; first < end; first += buffer.size()) {
    const std::size_t count = std::min(buffer.size(), end - first);
    const std::span<StateResult> states = buffer.first(count);
    pair.states(a.subspan(first, count), b.subspan(first, count), states);
    for (std::size_t i = 0; i < count; ++i) WriteState(out, first + i, states[i]);
  }
}

// Blocks small enough that threads finish together even where the states of
// one part of an array cost more (region 3), large enough that taking one is
// rare.
constexpr std::size_t kBlock = 1024;

// Below this many states a second thread costs more than it saves.
constexpr std::size_t kParallelMinimum = 8 * kBlock;

unsigned ThreadsFor(std::size_t states, unsigned requested) {
  const std::size_t blocks = (states + kBlock - 1) / kBlock;
  if (requested == 0) {
    if (states < kParallelMinimum) return 1;
    requested = std::max(1U, std::thread::hardware_concurrency());
  }
  return static_cast<unsigned>(std::clamp<std::size_t>(blocks, 1, requested));
}

}  // namespace

std::span<const InputPair> InputPairs() { return app::kInputPairs; }
std::span<const Output> Outputs() { return app::kStateOutputs; }

void EvaluateStates(const InputPair& pair, std::span<const double> a, std::span<const double> b,
                    const OutputBuffers& out, unsigned threads) {
  const std::size_t states = std::min(a.size(), b.size());
  const unsigned count = ThreadsFor(states, threads);
  if (count == 1) {
    EvaluateRange(pair, a, b, out, 0, states);
    return;
  }
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t begin = next.fetch_add(kBlock); begin < states;
         begin = next.fetch_add(kBlock)) {
      EvaluateRange(pair, a, b, out, begin, std::min(begin + kBlock, states));
    }
  };
  std::vector<std::jthread> workers;
  workers.reserve(count - 1);
  for (unsigned t = 1; t < count; ++t) workers.emplace_back(work);
  work();
}

}  // namespace vapomatic::python
