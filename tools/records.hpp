// Blocks of binary records put at their offsets in a regular file. Every
// record of a .npy file has one size, so a block's place follows from the
// bytes of the blocks before it alone: one thread hands out the places in
// input order (Reserve), and the blocks can then be written in any order
// from any thread (Put), by pwrite.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "table.hpp"

namespace vapomatic::table {

class RecordFile {
 public:
  // Whether the rows of a run with these options are best put in place into
  // the descriptor: binary records, more than one job, and a regular file.
  // At one job the rows are written by the calling thread as they come, in
  // parallel with the one worker's evaluation.
  static bool Suits(int descriptor, const StreamOptions& options);

  // The next record goes at offset; the descriptor stays the caller's and is
  // open for writing (not appending: Linux writes an appending file's pwrite
  // at its end).
  RecordFile(int descriptor, std::uint64_t offset) : descriptor_(descriptor), end_(offset) {}

  // On one thread, in input order: the offset of the next block of that many
  // bytes. False once a Put failed.
  bool Reserve(std::size_t bytes, std::uint64_t& at);
  // On any thread, once for each block reserved: writes the bytes at their
  // place. A failure is kept for Error().
  void Put(std::uint64_t at, std::string_view bytes);

  // errno of the first failure, 0 if none.
  [[nodiscard]] int Error() const { return error_.load(std::memory_order_relaxed); }
  // The offset one past the last block reserved.
  [[nodiscard]] std::uint64_t End() const { return end_; }

 private:
  int descriptor_;
  std::uint64_t end_;
  std::atomic<int> error_{0};
};

}  // namespace vapomatic::table
