// The batch tool's throughput on a generated mixed input, at one thread and
// at all threads, and its peak memory for a small and a large input.
#pragma once

#include <cstddef>
#include <optional>

namespace vapomatic::bench {

void RegisterTableBenchmarks();

// The peak-memory benchmark measures the tool in a fresh process: this
// binary started again with the option below. Returns the row count when the
// command line asks for such a run.
std::optional<std::size_t> PeakMemoryChildRows(int argc, char** argv);
int RunPeakMemoryChild(std::size_t rows);

}  // namespace vapomatic::bench
