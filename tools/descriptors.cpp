#include "descriptors.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace vapomatic::table {

DescriptorInput::DescriptorInput(int descriptor) : descriptor_(descriptor) {
  struct stat status {};
  mayStall_ = fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode);
}

std::size_t DescriptorInput::Read(char* buffer, std::size_t size) {
  while (!ended_) {
    const ssize_t count = read(descriptor_, buffer, size);
    if (count > 0) return static_cast<std::size_t>(count);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) error_ = errno;
    ended_ = true;
  }
  return 0;
}

bool DescriptorInput::WaitUntilReadable(std::chrono::milliseconds timeout) {
  if (!mayStall_ || ended_) return true;
  pollfd watched{descriptor_, POLLIN, 0};
  const auto wait =
      static_cast<int>(std::min<std::chrono::milliseconds::rep>(timeout.count(), INT_MAX));
  for (;;) {
    const int ready = poll(&watched, 1, wait);
    if (ready >= 0) return ready > 0;  // also an error or hang-up, which Read reports
    if (errno != EINTR) return true;   // let Read meet the trouble
  }
}

namespace {

// The first reservation, and the most reserved past the bytes written: a
// step grows with the output, so that a small output reserves little.
constexpr std::uint64_t FirstReservation = std::uint64_t{1} << 20;
constexpr std::uint64_t LargestReservation = std::uint64_t{32} << 20;

}  // namespace

DescriptorOutput::DescriptorOutput(int descriptor, std::size_t bufferBytes)
    : descriptor_(descriptor), buffer_(bufferBytes) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  struct stat status {};
  const int flags = fcntl(descriptor, F_GETFL);
  // An appending file's end is where others write too: blocks given back
  // there at the end might be theirs by then.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      (flags & O_APPEND) != 0) {
    return;
  }
  const off_t start = lseek(descriptor, 0, SEEK_CUR);
  if (start < 0) return;
  reserving_ = true;
  position_ = reservedEnd_ = static_cast<std::uint64_t>(start);
}

DescriptorOutput::~DescriptorOutput() {
  Drain();
  GiveBackReserved();
}

void DescriptorOutput::ReserveFor(std::size_t size) {
  if (!reserving_ || position_ + size <= reservedEnd_) return;
  const std::uint64_t from = std::max(reservedEnd_, position_);
  const std::uint64_t step =
      std::clamp<std::uint64_t>(position_ + size - from + written_, FirstReservation,
                                std::max<std::uint64_t>(LargestReservation, size));
  if (fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from),
                static_cast<off_t>(step)) != 0) {
    reserving_ = false;  // the writes tell of a real trouble themselves
    return;
  }
  reservedEnd_ = from + step;
}

// Blocks reserved past the file's end are freed by cutting the file at its
// own size, which changes no byte of it.
void DescriptorOutput::GiveBackReserved() const {
  struct stat status {};
  if (reservedEnd_ <= position_ || fstat(descriptor_, &status) != 0) return;
  static_cast<void>(ftruncate(descriptor_, status.st_size));
}

bool DescriptorOutput::WriteAll(const char* data, std::size_t size) {
  if (error_ != 0) return false;
  ReserveFor(size);
  while (size > 0) {
    const ssize_t count = write(descriptor_, data, size);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      error_ = count < 0 ? errno : EIO;
      return false;
    }
    data += count;
    size -= static_cast<std::size_t>(count);
    written_ += static_cast<std::uint64_t>(count);
    position_ += static_cast<std::uint64_t>(count);
  }
  return true;
}

bool DescriptorOutput::Drain() {
  const bool written = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

// A block as large as the buffer goes out in one write, past the buffer.
std::streamsize DescriptorOutput::xsputn(const char* s, std::streamsize n) {
  const auto size = static_cast<std::size_t>(n);
  if (size < static_cast<std::size_t>(epptr() - pptr())) {
    traits_type::copy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  if (!Drain() || !WriteAll(s, size)) return 0;
  return n;
}

int DescriptorOutput::sync() { return Drain() ? 0 : -1; }

}  // namespace vapomatic::table
