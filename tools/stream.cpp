// Streaming a whole input: lines are cut from fixed-size chunks, gathered
// into batches, evaluated on a pool of threads and written in input order.
// At most a fixed number of batches exists at a time, so memory depends on
// the number of jobs but not on the length of the input. When the input
// stalls (a terminal, a pipe from a slow program), the batch read so far is
// closed and every row read is written and flushed before the next wait.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/lines.hpp"
#include "batches.hpp"
#include "table.hpp"

namespace vapomatic::table {
namespace {

using detail::Batch;
using detail::EvaluateBatch;
using detail::LineRecord;
using detail::MakeRowPrefix;
using detail::OrderedBatches;
using detail::RowPrefix;
using detail::Writer;

constexpr std::size_t ChunkBytes = std::size_t{64} << 10;
// A batch closes at the end of the line that reaches either limit. About a
// millisecond of work per batch keeps the hand-over to and from the workers
// (which the reading thread does alone, once per batch) small next to the
// work; small batches keep the bytes in flight small.
constexpr std::size_t BatchLines = 512;
constexpr std::size_t BatchBytes = std::size_t{32} << 10;
using Clock = std::chrono::steady_clock;

// Why BatchReader::Next returned.
enum class ReadStatus {
  kMore,     // a line (or a full batch) was read; more may follow
  kStalled,  // the input has kept what was read waiting too long: flush it
  kEnded,    // the input is over
};

// Cuts the input into lines and batches. A line is held only up to one byte
// more than the longest line allowed (room for a final "\r"); beyond that its
// bytes are skipped up to the next "\n".
class BatchReader {
 public:
  BatchReader(InputSource& source, std::chrono::milliseconds stallDelay)
      : source_(source), stallDelay_(stallDelay), chunk_(ChunkBytes) {}

  // Fills batch with the next lines.
  ReadStatus Next(Batch& batch) {
    batch.Clear();
    while (batch.lines.size() < BatchLines && batch.text.size() < BatchBytes) {
      const ReadStatus status = ReadLineInto(batch);
      if (status != ReadStatus::kMore) return status;
    }
    return ReadStatus::kMore;
  }

  // Every line returned so far is written and flushed: the next wait for
  // input may last as long as the input takes.
  void Flushed() { unflushedSince_.reset(); }

 private:
  // A line cut off by a stall, taken up again by the next batch.
  struct OpenLine {
    std::string bytes;
    bool tooLong = false;
  };

  enum class Fill { kBytes, kStalled, kEnded };

  Fill Refill() {
    if (ended_) return Fill::kEnded;
    if (unflushedSince_ && !source_.WaitUntilReadable(TimeLeft())) return Fill::kStalled;
    const std::size_t count = source_.Read(chunk_.data(), chunk_.size());
    position_ = 0;
    end_ = count;
    if (count == 0) {
      ended_ = true;  // a terminal's one end of input is not read past
      return Fill::kEnded;
    }
    if (!unflushedSince_) unflushedSince_ = Clock::now();
    return Fill::kBytes;
  }

  [[nodiscard]] std::chrono::milliseconds TimeLeft() const {
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *unflushedSince_);
    return std::max(stallDelay_ - waited, std::chrono::milliseconds(0));
  }

  // The longest a line may grow in the batch before its bytes are dropped:
  // one more than allowed for a final "\r", and the input's byte order mark
  // is no part of its first line.
  [[nodiscard]] std::size_t LineLimit(const Batch& batch, std::size_t start) const {
    const std::size_t limit = app::kMaxLineBytes + 1;
    if (lineNumber_ != 0) return limit;
    const std::string_view bytes(batch.text.data() + start, batch.text.size() - start);
    return bytes.starts_with(app::kByteOrderMark) ? limit + app::kByteOrderMark.size() : limit;
  }

  ReadStatus ReadLineInto(Batch& batch) {
    const std::size_t start = batch.text.size();
    bool tooLong = false;
    bool sawBytes = false;
    if (open_) {
      batch.text.append(open_->bytes);
      tooLong = open_->tooLong;
      sawBytes = true;
      open_.reset();
    }
    for (;;) {
      if (position_ == end_) {
        const Fill fill = Refill();
        if (fill == Fill::kStalled) {
          if (sawBytes) open_ = OpenLine{batch.text.substr(start), tooLong};
          batch.text.resize(start);
          return ReadStatus::kStalled;
        }
        if (fill == Fill::kEnded) {
          if (!sawBytes) return ReadStatus::kEnded;
          break;  // a last line without "\n"
        }
      }
      sawBytes = true;
      const char* piece = chunk_.data() + position_;
      const std::size_t available = end_ - position_;
      const void* newline = std::memchr(piece, '\n', available);
      const std::size_t length =
          newline == nullptr ? available : static_cast<const char*>(newline) - piece;
      if (!tooLong) {
        batch.text.append(piece, length);
        if (batch.text.size() - start > LineLimit(batch, start)) {
          batch.text.resize(start);
          tooLong = true;
        }
      }
      position_ += newline == nullptr ? length : length + 1;
      if (newline != nullptr) break;
    }
    Record(batch, start, tooLong);
    return ReadStatus::kMore;
  }

  void Record(Batch& batch, std::size_t start, bool tooLong) {
    LineRecord line{start, batch.text.size() - start, ++lineNumber_, !seenLine_, tooLong};
    std::string_view bytes(batch.text.data() + line.offset, line.length);
    if (line.number == 1 && bytes.starts_with(app::kByteOrderMark)) {
      line.offset += app::kByteOrderMark.size();
      line.length -= app::kByteOrderMark.size();
      bytes.remove_prefix(app::kByteOrderMark.size());
    }
    // Any line but a skipped blank or comment, a rejected one included, is
    // the input's first line: no later line can be its header.
    if (tooLong || !app::IsBlankOrComment(bytes)) seenLine_ = true;
    batch.lines.push_back(line);
  }

  InputSource& source_;
  std::chrono::milliseconds stallDelay_;
  std::vector<char> chunk_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  std::uint64_t lineNumber_ = 0;
  bool seenLine_ = false;
  bool ended_ = false;
  std::optional<OpenLine> open_;
  // When the oldest line that is not yet written and flushed arrived.
  std::optional<Clock::time_point> unflushedSince_;
};

std::size_t ProcessSerially(BatchReader& reader, Writer& writer, const StreamOptions& options) {
  const RowPrefix prefix = MakeRowPrefix(options);
  Batch batch;
  for (;;) {
    const ReadStatus status = reader.Next(batch);
    EvaluateBatch(batch, options, prefix);
    writer.Write(batch);
    if (writer.Failed() || status == ReadStatus::kEnded) break;
    if (status == ReadStatus::kStalled) {
      writer.Flush();
      reader.Flushed();
    }
  }
  return writer.Rejected();
}

std::size_t ProcessInParallel(BatchReader& reader, Writer& writer, const StreamOptions& options) {
  const RowPrefix prefix = MakeRowPrefix(options);
  OrderedBatches batches(writer, options.jobs);
  while (!writer.Failed()) {
    std::unique_ptr<Batch> batch = batches.Take();
    const ReadStatus status = reader.Next(*batch);
    if (batch->lines.empty()) {
      batches.Return(std::move(batch));
    } else {
      batches.Submit(std::move(batch),
                     [&options, &prefix](Batch& work) { EvaluateBatch(work, options, prefix); });
    }
    if (status == ReadStatus::kEnded) break;
    if (status == ReadStatus::kStalled) {
      batches.Drain();
      writer.Flush();
      reader.Flushed();
    }
  }
  batches.Drain();
  return writer.Rejected();
}

// A stream's bytes, as the stream buffer has them: what it holds already,
// or what one refill brings (a single read of a terminal or a pipe).
class StreamInput : public InputSource {
 public:
  explicit StreamInput(std::istream& in) : source_(in.rdbuf()) {}

  std::size_t Read(char* buffer, std::size_t size) override {
    if (source_ == nullptr) return 0;
    using Traits = std::streambuf::traits_type;
    if (Traits::eq_int_type(source_->sgetc(), Traits::eof())) return 0;
    const auto held = static_cast<std::size_t>(std::max<std::streamsize>(source_->in_avail(), 1));
    const std::streamsize count =
        source_->sgetn(buffer, static_cast<std::streamsize>(std::min(held, size)));
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }

  bool WaitUntilReadable(std::chrono::milliseconds /*timeout*/) override { return true; }

 private:
  std::streambuf* source_;
};

}  // namespace

unsigned DefaultJobs() { return std::max(1U, std::thread::hardware_concurrency()); }

std::size_t ProcessStream(InputSource& in, std::ostream& out, std::ostream& errors,
                          const StreamOptions& options) {
  BatchReader reader(in, options.stallDelay);
  Writer writer(out, errors, options);
  const std::size_t rejected = options.jobs <= 1 ? ProcessSerially(reader, writer, options)
                                                 : ProcessInParallel(reader, writer, options);
  writer.Finish();
  return rejected;
}

std::size_t ProcessStream(std::istream& in, std::ostream& out, std::ostream& errors,
                          const StreamOptions& options) {
  StreamInput source(in);
  return ProcessStream(source, out, errors, options);
}

}  // namespace vapomatic::table
