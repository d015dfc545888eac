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

DescriptorOutput::DescriptorOutput(int descriptor, std::size_t bufferBytes)
    : descriptor_(descriptor), buffer_(bufferBytes) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  struct stat status {};
  const int flags = fcntl(descriptor, F_GETFL);
  // An appending file's writes go wherever its end is by then.
  reserving_ = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && flags >= 0 &&
               (flags & O_APPEND) == 0;
}

DescriptorOutput::~DescriptorOutput() { Drain(); }

// The file's own position, not one counted here: others may write through
// the same open file (a standard error sent into it too).
void DescriptorOutput::ReserveFor(std::size_t size) {
  if (!reserving_ || size == 0) return;
  const off_t at = lseek(descriptor_, 0, SEEK_CUR);
  if (at < 0 || fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, at, static_cast<off_t>(size)) != 0) {
    reserving_ = false;  // the writes tell of a real trouble themselves
  }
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
