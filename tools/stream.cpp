// Streaming a whole input: lines are cut from fixed-size chunks, gathered
// into batches, evaluated on a pool of threads and written in input order.
// At most a fixed number of batches exists at a time, so memory depends on
// the number of jobs but not on the length of the input. When the input
// stalls (a terminal, a pipe from a slow program), the batch read so far is
// closed and every row read is written and flushed before the next wait.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "table.hpp"

namespace vapomatic::table {
namespace {

constexpr std::size_t ChunkBytes = std::size_t{64} << 10;
// A batch closes at the end of the line that reaches either limit. About a
// millisecond of work per batch keeps the hand-over to and from the workers
// (which the reading thread does alone, once per batch) small next to the
// work; small batches keep the bytes in flight small.
constexpr std::size_t BatchLines = 512;
constexpr std::size_t BatchBytes = std::size_t{32} << 10;
// Batches in flight per job: one being evaluated, one waiting in the queue.
constexpr std::size_t BatchesPerJob = 2;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

struct LineRecord {
  std::size_t offset;  // into Batch::text
  std::size_t length;
  std::uint64_t number;  // counted from 1
  bool firstLine;
  bool tooLong;  // its bytes were dropped, not stored
};

struct Batch {
  std::string text;
  std::vector<LineRecord> lines;
  std::string rows;
  std::string messages;
  std::vector<std::size_t> messageEnds;  // one past each message's "\n"
  std::size_t rejected = 0;

  void Clear() {
    text.clear();
    lines.clear();
    rows.clear();
    messages.clear();
    messageEnds.clear();
    rejected = 0;
  }
};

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
    const std::size_t limit = MaxLineBytes + 1;
    if (lineNumber_ != 0) return limit;
    const std::string_view bytes(batch.text.data() + start, batch.text.size() - start);
    return bytes.starts_with(ByteOrderMark) ? limit + ByteOrderMark.size() : limit;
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
    if (line.number == 1 && bytes.starts_with(ByteOrderMark)) {
      line.offset += ByteOrderMark.size();
      line.length -= ByteOrderMark.size();
      bytes.remove_prefix(ByteOrderMark.size());
    }
    // Any line but a skipped blank or comment, a rejected one included, is
    // the input's first line: no later line can be its header.
    if (tooLong || !IsBlankOrComment(bytes)) seenLine_ = true;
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

// What EvaluateBatch needs beside the options: the file and line columns'
// start, made once per input.
struct RowPrefix {
  std::string fileField;  // "NAME," or empty
  bool lineNumbers = false;

  void Append(const LineRecord& line, std::string& rows) const {
    rows.append(fileField);
    if (lineNumbers) rows.append(std::to_string(line.number)).append(",");
  }
};

RowPrefix MakeRowPrefix(const StreamOptions& options) {
  RowPrefix prefix;
  if (options.output.fileNames) {
    AppendField(options.sourceName, prefix.fileField);
    prefix.fileField += ',';
  }
  prefix.lineNumbers = options.output.lineNumbers;
  return prefix;
}

void Reject(Batch& batch, const LineRecord& line, std::string_view reason,
            const StreamOptions& options, const RowPrefix& prefix) {
  ++batch.rejected;
  batch.messages.append(options.sourceName)
      .append(":")
      .append(std::to_string(line.number))
      .append(": ")
      .append(reason)
      .append("\n");
  batch.messageEnds.push_back(batch.messages.size());
  if (options.output.keepRejected) {
    prefix.Append(line, batch.rows);
    AppendEmptyRow(batch.rows);
  }
}

void EvaluateBatch(Batch& batch, const StreamOptions& options, const RowPrefix& prefix) {
  for (const LineRecord& line : batch.lines) {
    if (line.tooLong) {
      Reject(batch, line, LongLineReason, options, prefix);
      continue;
    }
    const std::string_view bytes(batch.text.data() + line.offset, line.length);
    const LineResult result = ReadLine(bytes, options.input, line.firstLine);
    if (const auto* state = std::get_if<StateLine>(&result)) {
      prefix.Append(line, batch.rows);
      AppendRow(*state, options.input, options.output, batch.rows);
    } else if (const auto* rejection = std::get_if<RejectedLine>(&result)) {
      Reject(batch, line, rejection->reason, options, prefix);
    }
  }
}

// Fixed threads taking tasks from one queue. On destruction the queue is
// run to its end before the threads are joined.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads) {
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
      threads_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
    }
  }

  std::future<void> Submit(std::function<void()> work) {
    std::packaged_task<void()> task(std::move(work));
    std::future<void> done = task.get_future();
    {
      const std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
    return done;
  }

 private:
  void Work(const std::stop_token& stop) {
    for (;;) {
      std::packaged_task<void()> task;
      {
        std::unique_lock lock(mutex_);
        if (!ready_.wait(lock, stop, [this] { return !tasks_.empty(); })) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<std::packaged_task<void()>> tasks_;
  std::vector<std::jthread> threads_;  // last: joined before the queue goes
};

// Writes the batches in input order: every row, and the messages up to the
// options' limit; the rest of the messages are counted for one line at the
// end.
class Writer {
 public:
  Writer(std::ostream& out, std::ostream& errors, const StreamOptions& options)
      : out_(out), errors_(errors), options_(options) {}

  void Write(const Batch& batch) {
    rejected_ += batch.rejected;
    if (!out_) return;  // nothing more is written once the output failed
    out_.write(batch.rows.data(), std::ssize(batch.rows));
    WriteMessages(batch);
  }

  void Flush() {
    out_.flush();
    errors_.flush();
  }

  // The line about the messages not written.
  void Finish() {
    if (unreported_ == 0 || !out_) return;
    errors_ << options_.sourceName << ": " << unreported_
            << (unreported_ == 1 ? " more line" : " more lines") << " rejected (only the first "
            << options_.maxMessages << " are reported)\n";
  }

  [[nodiscard]] bool Failed() const { return !out_; }
  [[nodiscard]] std::size_t Rejected() const { return rejected_; }

 private:
  void WriteMessages(const Batch& batch) {
    const std::size_t room = options_.maxMessages - std::min(options_.maxMessages, reported_);
    const std::size_t shown = std::min(room, batch.messageEnds.size());
    if (shown > 0) {
      errors_.write(batch.messages.data(),
                    static_cast<std::streamsize>(batch.messageEnds[shown - 1]));
    }
    reported_ += shown;
    unreported_ += batch.messageEnds.size() - shown;
  }

  std::ostream& out_;
  std::ostream& errors_;
  const StreamOptions& options_;
  std::size_t rejected_ = 0;
  std::size_t reported_ = 0;
  std::size_t unreported_ = 0;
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

struct InFlight {
  std::unique_ptr<Batch> batch;
  std::future<void> done;
};

std::size_t ProcessInParallel(BatchReader& reader, Writer& writer, const StreamOptions& options) {
  const RowPrefix prefix = MakeRowPrefix(options);
  std::vector<std::unique_ptr<Batch>> spare;
  std::deque<InFlight> inFlight;
  // Declared after the batches, so that its threads are joined before any
  // batch they might still work on is destroyed.
  WorkerPool pool(options.jobs);
  const std::size_t maxInFlight = BatchesPerJob * options.jobs;

  auto writeOldest = [&] {
    InFlight oldest = std::move(inFlight.front());
    inFlight.pop_front();
    oldest.done.get();  // passes on an exception of the evaluation
    writer.Write(*oldest.batch);
    spare.push_back(std::move(oldest.batch));
  };

  while (!writer.Failed()) {
    std::unique_ptr<Batch> batch;
    if (spare.empty()) {
      batch = std::make_unique<Batch>();
    } else {
      batch = std::move(spare.back());
      spare.pop_back();
    }
    const ReadStatus status = reader.Next(*batch);
    if (batch->lines.empty()) {
      spare.push_back(std::move(batch));
    } else {
      Batch* work = batch.get();
      std::future<void> done =
          pool.Submit([work, &options, &prefix] { EvaluateBatch(*work, options, prefix); });
      inFlight.push_back({std::move(batch), std::move(done)});
      if (inFlight.size() >= maxInFlight) writeOldest();
    }
    if (status == ReadStatus::kEnded) break;
    if (status == ReadStatus::kStalled) {
      while (!inFlight.empty()) writeOldest();
      writer.Flush();
      reader.Flushed();
    }
  }
  while (!inFlight.empty()) writeOldest();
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
