// A regular file read in parallel. The file is cut into ranges of a fixed
// size; a worker takes a range, reads the lines that start in it with pread
// (the last one up to its end, past the range if need be), and evaluates
// them. Line numbers and the header rule need to know what came before a
// range: each worker publishes its range's count of lines and whether one of
// them was a data line, and takes the sum of those before its own once they
// are all published; mostly after it has evaluated its lines (see
// EvaluateRange), so that a worker stalled in one range (on a loaded
// machine) does not hold up the others. The ranges are written in the
// file's order by the calling thread, with a bounded number in flight, so
// memory depends on the number of jobs but not on the size of the file.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <ostream>
#include <string_view>

#include "app/lines.hpp"
#include "batches.hpp"
#include "table.hpp"

namespace vapomatic::table {
namespace {

using detail::Batch;
using detail::LineRecord;

// Ranges in flight per job. The one thread that writes every row stalls now
// and then in the kernel (a new page of the output file); a few ranges
// ready in reserve keep the workers busy meanwhile.
constexpr std::size_t RangesPerJob = 4;
constexpr std::size_t BlockBytes = std::size_t{64} << 10;
// Lines of two numbers and their separator take about this many bytes.
constexpr std::size_t TypicalLineBytes = 32;

// The bytes of a file from a position on, a block at a time. A read error
// or a file that got shorter ends the bytes early; the error is kept (a
// shorter file as FileGotShorter: its rows would silently be fewer).
class FileScanner {
 public:
  FileScanner(int descriptor, std::uint64_t size, std::uint64_t from, std::vector<char>& block,
              std::atomic<int>& error)
      : descriptor_(descriptor), size_(size), position_(from), block_(block), error_(error) {
    block_.resize(BlockBytes);
  }

  // The bytes at Position() up to the end of the block read; empty at the
  // end of the file.
  std::string_view Piece() {
    if (next_ == end_) Refill();
    return {block_.data() + next_, end_ - next_};
  }

  void Advance(std::size_t count) {
    next_ += count;
    position_ += count;
  }

  [[nodiscard]] std::uint64_t Position() const { return position_; }

 private:
  void Refill() {
    next_ = end_ = 0;
    const std::uint64_t left = size_ - std::min(size_, position_);
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(left, BlockBytes));
    while (wanted > 0) {
      const ssize_t count =
          pread(descriptor_, block_.data(), wanted, static_cast<off_t>(position_));
      if (count > 0) {
        end_ = static_cast<std::size_t>(count);
        return;
      }
      if (count == 0) {
        // The end of the file before the size it had when it was opened.
        int none = 0;
        error_.compare_exchange_strong(none, FileGotShorter, std::memory_order_relaxed);
        return;
      }
      if (errno == EINTR) continue;
      error_.store(errno, std::memory_order_relaxed);
      return;
    }
  }

  int descriptor_;
  std::uint64_t size_;
  std::uint64_t position_;
  std::vector<char>& block_;
  std::atomic<int>& error_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

// What a range tells the ranges after it.
struct RangeSummary {
  std::uint64_t lines = 0;
  bool seenLine = false;  // a line that is neither blank nor a comment
};

// Hands each range the summary of all the ranges before it, once they have
// all published theirs.
class RangeNumbering {
 public:
  void Publish(std::uint64_t range, const RangeSummary& own) {
    const std::lock_guard lock(mutex_);
    pending_[range] = own;
    for (auto next = pending_.find(folded_); next != pending_.end();
         next = pending_.find(folded_)) {
      before_[folded_] = total_;
      total_.lines += next->second.lines;
      total_.seenLine = total_.seenLine || next->second.seenLine;
      pending_.erase(next);
      ++folded_;
    }
    folded_changed_.notify_all();
  }

  // The summary of the ranges before a published one, once they are all
  // published; asked for once per range.
  RangeSummary Before(std::uint64_t range) {
    std::unique_lock lock(mutex_);
    folded_changed_.wait(lock, [&] { return folded_ > range; });
    const auto mine = before_.find(range);
    const RangeSummary before = mine->second;
    before_.erase(mine);
    return before;
  }

 private:
  std::mutex mutex_;
  std::condition_variable folded_changed_;
  std::map<std::uint64_t, RangeSummary> pending_;  // published, not yet folded
  std::map<std::uint64_t, RangeSummary> before_;   // folded, not yet taken
  std::uint64_t folded_ = 0;
  RangeSummary total_;  // of the ranges before folded_
};

// Cuts the lines that start in [begin, end) into a batch, numbered from 1
// within the range, with the header rule applied as if nothing came before.
class RangeCutter {
 public:
  RangeCutter(int descriptor, std::uint64_t size, Batch& batch, std::atomic<int>& error)
      : descriptor_(descriptor), size_(size), batch_(batch), error_(error) {}

  RangeSummary Cut(std::uint64_t begin, std::uint64_t end) {
    FileScanner scanner(descriptor_, size_, begin == 0 ? 0 : begin - 1, batch_.block, error_);
    if (begin > 0 && !SkipToLineStart(scanner, end)) return summary_;
    const bool fileStart = begin == 0;
    while (scanner.Position() < end && ReadLine(scanner, fileStart && summary_.lines == 0)) {
    }
    return summary_;
  }

 private:
  // Moves to the first line that starts at or after the range's start: the
  // byte before it is a "\n". False when none starts before end.
  static bool SkipToLineStart(FileScanner& scanner, std::uint64_t end) {
    for (std::string_view piece = scanner.Piece(); !piece.empty(); piece = scanner.Piece()) {
      const std::size_t newline = piece.find('\n');
      if (newline != std::string_view::npos) {
        scanner.Advance(newline + 1);
        return scanner.Position() < end;
      }
      scanner.Advance(piece.size());
      if (scanner.Position() >= end) return false;
    }
    return false;
  }

  // The longest a line may grow before its bytes are dropped: one more
  // than allowed for a final "\r"; the file's byte order mark is no part of
  // its first line.
  [[nodiscard]] std::size_t LineLimit(std::size_t start, bool fileFirstLine) const {
    const std::size_t limit = app::kMaxLineBytes + 1;
    if (!fileFirstLine) return limit;
    const std::string_view bytes(batch_.text.data() + start, batch_.text.size() - start);
    return bytes.starts_with(app::kByteOrderMark) ? limit + app::kByteOrderMark.size() : limit;
  }

  // Reads one line; false at the end of the file.
  bool ReadLine(FileScanner& scanner, bool fileFirstLine) {
    const std::size_t start = batch_.text.size();
    bool tooLong = false;
    bool sawBytes = false;
    for (;;) {
      const std::string_view piece = scanner.Piece();
      if (piece.empty()) break;  // a last line without "\n"
      sawBytes = true;
      const std::size_t newline = piece.find('\n');
      const std::size_t length = newline == std::string_view::npos ? piece.size() : newline;
      if (!tooLong) {
        batch_.text.append(piece.data(), length);
        if (batch_.text.size() - start > LineLimit(start, fileFirstLine)) {
          batch_.text.resize(start);
          tooLong = true;
        }
      }
      scanner.Advance(newline == std::string_view::npos ? length : length + 1);
      if (newline != std::string_view::npos) break;
    }
    if (!sawBytes) return false;
    Record(start, tooLong, fileFirstLine);
    return true;
  }

  void Record(std::size_t start, bool tooLong, bool fileFirstLine) {
    LineRecord line{start, batch_.text.size() - start, ++summary_.lines, !summary_.seenLine,
                    tooLong};
    std::string_view bytes(batch_.text.data() + line.offset, line.length);
    if (fileFirstLine && bytes.starts_with(app::kByteOrderMark)) {
      line.offset += app::kByteOrderMark.size();
      line.length -= app::kByteOrderMark.size();
      bytes.remove_prefix(app::kByteOrderMark.size());
    }
    // Any line but a skipped blank or comment, a rejected one included, is
    // the input's first line: no later line can be its header.
    if (tooLong || !app::IsBlankOrComment(bytes)) summary_.seenLine = true;
    batch_.lines.push_back(line);
  }

  int descriptor_;
  std::uint64_t size_;
  Batch& batch_;
  std::atomic<int>& error_;
  RangeSummary summary_;
};

// The lines of the ranges before this one come first.
void Follow(Batch& batch, const RangeSummary& before) {
  batch.linesBefore = before.lines;
  batch.seenBefore = before.seenLine;
}

// Evaluates a range's lines and gives them their place after the ranges
// before it. Rows with line numbers need the count of the lines before
// first; without them the range is evaluated before the ranges before it are
// all cut (a worker stalled in one would hold up every other), as if a line
// that counts came before, as one nearly always did, and again in the rare
// case that none did (its first line that counts may then be a header).
void EvaluateRange(Batch& batch, std::uint64_t range, RangeNumbering& numbering,
                   const StreamOptions& options, const detail::RowPrefix& prefix) {
  const bool numbersFirst = prefix.lineNumbers || range == 0;
  if (numbersFirst) {
    Follow(batch, numbering.Before(range));
  } else {
    batch.seenBefore = true;
  }
  detail::EvaluateBatch(batch, options, prefix);
  if (numbersFirst) return;
  const RangeSummary before = numbering.Before(range);
  Follow(batch, before);
  if (!before.seenLine) {
    batch.ClearResults();
    detail::EvaluateBatch(batch, options, prefix);
  }
}

}  // namespace

// FileRangeBytes is about 800 lines of a typical file: about a millisecond
// of work, next to which the hand-over of a range costs little, and rows
// that go out in one write of about 200 KB.
FileResult ProcessFile(int descriptor, std::uint64_t size, std::ostream& out, std::ostream& errors,
                       const StreamOptions& options, std::uint64_t rangeBytes) {
  detail::Writer writer(out, errors, options);
  const detail::RowPrefix prefix = detail::MakeRowPrefix(options);
  RangeNumbering numbering;
  std::atomic<int> error{0};
  {
    detail::OrderedBatches batches(writer, options.jobs, RangesPerJob);
    rangeBytes = std::max<std::uint64_t>(rangeBytes, 1);
    const std::uint64_t ranges = (size + rangeBytes - 1) / rangeBytes;
    for (std::uint64_t range = 0; range < ranges && !writer.Failed(); ++range) {
      batches.Submit(batches.Take(), [&, range](Batch& batch) {
        const std::uint64_t begin = range * rangeBytes;
        // The range's text at once, and the records of lines of a typical
        // length: no growth by copying (see EvaluateBatch).
        const std::uint64_t end = std::min(size, begin + rangeBytes);
        batch.text.reserve(end - begin + TypicalLineBytes);
        batch.lines.reserve((end - begin) / TypicalLineBytes);
        numbering.Publish(range, RangeCutter(descriptor, size, batch, error).Cut(begin, end));
        EvaluateRange(batch, range, numbering, options, prefix);
      });
    }
    batches.Drain();
  }
  writer.Finish();
  return {writer.Rejected(), error.load()};
}

}  // namespace vapomatic::table
