// The tool's standard streams and files as POSIX file descriptors: an input
// that can tell when it stalls, and an output that keeps the reason it
// failed, so that the messages can say why ("No space left on device").
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <vector>

#include "table.hpp"

namespace vapomatic::table {

// Reads a descriptor the caller owns. Read returns what one read(2) brings,
// so a terminal's line is there as soon as it is typed; after the end of the
// input (one Ctrl-D at a terminal) it reads no more.
class DescriptorInput : public InputSource {
 public:
  explicit DescriptorInput(int descriptor);

  std::size_t Read(char* buffer, std::size_t size) override;
  bool WaitUntilReadable(std::chrono::milliseconds timeout) override;

  // errno of the read that failed, 0 if none did.
  [[nodiscard]] int Error() const { return error_; }

 private:
  int descriptor_;
  bool mayStall_;  // false for a regular file, whose bytes are always there
  bool ended_ = false;
  int error_ = 0;
};

// A buffered stream buffer that writes to a descriptor the caller owns.
//
// Into a regular file (not opened for appending) the blocks of each write
// are reserved just before it (fallocate, keeping the file's size): a write
// into blocks already reserved is copied into the page cache about a third
// faster than one that must find room for every block of it, and one thread
// does that copy for the whole output. Only what the write then fills is
// reserved, so nothing is left past the file's end to give back (which
// could race with another writer of the same file). Where the reservation
// fails (a full disk, a file system without it), the writes go on without,
// and meet the error, if there is one, themselves.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int descriptor, std::size_t bufferBytes = std::size_t{64} << 10);
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;
  ~DescriptorOutput() override;

  // errno of the write that failed, 0 if none did.
  [[nodiscard]] int Error() const { return error_; }
  // The bytes written to the descriptor so far (not those still buffered).
  [[nodiscard]] std::uint64_t Written() const { return written_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool WriteAll(const char* data, std::size_t size);
  bool Drain();
  void ReserveFor(std::size_t size);

  int descriptor_;
  std::vector<char> buffer_;
  int error_ = 0;
  std::uint64_t written_ = 0;
  bool reserving_ = false;  // a regular file whose blocks are reserved
};

}  // namespace vapomatic::table
