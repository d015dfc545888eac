// The batch tool's throughput on a generated mixed input, at one thread and
// at all threads, and its peak memory for a small and a large input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vapomatic::bench {

void RegisterTableBenchmarks();

// The peak-memory benchmark measures the tool in a fresh process: this
// binary started again with the option below. Returns the row count when the
// command line asks for such a run.
std::optional<std::size_t> PeakMemoryChildRows(int argc, char** argv);
int RunPeakMemoryChild(std::size_t rows);

// The same for the file path: the path of the input file when the command
// line asks for such a run.
std::optional<std::string> PeakMemoryChildFile(int argc, char** argv);
int RunFilePeakMemoryChild(const std::string& path);

}  // namespace vapomatic::bench
