/*
 * Hands out file ranges by advancing an end offset and fills them with positioned writes, until a
 * recorded write error stops further reservations.
 */
#include "records.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vapomatic::table {

bool RecordFile::Suits(int descriptor, const StreamOptions& options) {
  if (options.output.encoding != Encoding::Npy || options.jobs < 2) return false;
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

bool RecordFile::Reserve(std::size_t bytes, std::uint64_t& at) {
  if (Error() != 0) return false;
  at = end_;
  end_ += bytes;
  return true;
}

void RecordFile::Put(std::uint64_t at, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(at));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      int none = 0;
      // The exchange succeeds only from 0, so later failures keep the first code; a zero count
      // sets no errno, hence EIO.
      error_.compare_exchange_strong(none, count < 0 ? errno : EIO, std::memory_order_relaxed);
      return;
    }
    // After a short write, the loop continues with the remaining bytes.
    at += static_cast<std::uint64_t>(count);
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

}  // namespace vapomatic::table
