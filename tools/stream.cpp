// Streaming a whole input: lines are cut from fixed-size chunks, gathered
// into batches, evaluated on a pool of threads and written in input order.
// At most a fixed number of batches exists at a time, so memory depends on
// the number of jobs but not on the length of the input.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <istream>
#include <memory>
#include <mutex>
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
  bool firstDataLine;
  bool tooLong;  // its bytes were dropped, not stored
};

struct Batch {
  std::string text;
  std::vector<LineRecord> lines;
  std::string rows;
  std::string messages;
  std::size_t rejected = 0;

  void Clear() {
    text.clear();
    lines.clear();
    rows.clear();
    messages.clear();
    rejected = 0;
  }
};

// Cuts the input into lines and batches. A line is held only up to one byte
// more than the longest line allowed (room for a final "\r"); beyond that its
// bytes are skipped up to the next "\n".
class BatchReader {
 public:
  explicit BatchReader(std::istream& in) : in_(in), chunk_(ChunkBytes) {}

  // Fills batch with the next lines; false when no line is left.
  bool Next(Batch& batch) {
    batch.Clear();
    while (batch.lines.size() < BatchLines && batch.text.size() < BatchBytes) {
      if (!ReadLineInto(batch)) break;
    }
    return !batch.lines.empty();
  }

 private:
  bool Refill() {
    std::streambuf* source = in_.rdbuf();
    const std::streamsize count =
        source == nullptr ? 0 : source->sgetn(chunk_.data(), std::ssize(chunk_));
    position_ = 0;
    end_ = count > 0 ? static_cast<std::size_t>(count) : 0;
    return end_ > 0;
  }

  bool ReadLineInto(Batch& batch) {
    const std::size_t start = batch.text.size();
    bool tooLong = false;
    bool sawBytes = false;
    for (;;) {
      if (position_ == end_ && !Refill()) {
        if (!sawBytes) return false;
        break;  // a last line without "\n"
      }
      sawBytes = true;
      const char* piece = chunk_.data() + position_;
      const std::size_t available = end_ - position_;
      const void* newline = std::memchr(piece, '\n', available);
      const std::size_t length =
          newline == nullptr ? available : static_cast<const char*>(newline) - piece;
      if (!tooLong) {
        batch.text.append(piece, length);
        if (batch.text.size() - start > MaxLineBytes + 1) {
          batch.text.resize(start);
          tooLong = true;
        }
      }
      position_ += newline == nullptr ? length : length + 1;
      if (newline != nullptr) break;
    }
    Record(batch, start, tooLong);
    return true;
  }

  void Record(Batch& batch, std::size_t start, bool tooLong) {
    LineRecord line{start, batch.text.size() - start, ++lineNumber_, !seenData_, tooLong};
    std::string_view bytes(batch.text.data() + line.offset, line.length);
    if (line.number == 1 && bytes.starts_with(ByteOrderMark)) {
      line.offset += ByteOrderMark.size();
      line.length -= ByteOrderMark.size();
      bytes.remove_prefix(ByteOrderMark.size());
    }
    if (tooLong || !IsBlankOrComment(bytes)) seenData_ = true;
    batch.lines.push_back(line);
  }

  std::istream& in_;
  std::vector<char> chunk_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  std::uint64_t lineNumber_ = 0;
  bool seenData_ = false;
};

void Reject(Batch& batch, const LineRecord& line, std::string_view reason,
            std::string_view sourceName) {
  ++batch.rejected;
  batch.messages.append(sourceName)
      .append(":")
      .append(std::to_string(line.number))
      .append(": ")
      .append(reason)
      .append("\n");
}

void EvaluateBatch(Batch& batch, const StreamOptions& options) {
  for (const LineRecord& line : batch.lines) {
    if (line.tooLong) {
      Reject(batch, line, LongLineReason, options.sourceName);
      continue;
    }
    const std::string_view bytes(batch.text.data() + line.offset, line.length);
    const LineResult result = ReadLine(bytes, options.units, line.firstDataLine);
    if (const auto* state = std::get_if<StateLine>(&result)) {
      AppendRow(*state, batch.rows);
    } else if (const auto* rejection = std::get_if<RejectedLine>(&result)) {
      Reject(batch, line, rejection->reason, options.sourceName);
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

class Writer {
 public:
  Writer(std::ostream& out, std::ostream& errors) : out_(out), errors_(errors) {}

  void Write(const Batch& batch) {
    rejected_ += batch.rejected;
    if (!out_) return;  // nothing more is written once the output failed
    out_.write(batch.rows.data(), std::ssize(batch.rows));
    errors_.write(batch.messages.data(), std::ssize(batch.messages));
  }

  [[nodiscard]] bool Failed() const { return !out_; }
  [[nodiscard]] std::size_t Rejected() const { return rejected_; }

 private:
  std::ostream& out_;
  std::ostream& errors_;
  std::size_t rejected_ = 0;
};

std::size_t ProcessSerially(BatchReader& reader, Writer& writer, const StreamOptions& options) {
  Batch batch;
  while (!writer.Failed() && reader.Next(batch)) {
    EvaluateBatch(batch, options);
    writer.Write(batch);
  }
  return writer.Rejected();
}

struct InFlight {
  std::unique_ptr<Batch> batch;
  std::future<void> done;
};

std::size_t ProcessInParallel(BatchReader& reader, Writer& writer, const StreamOptions& options) {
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
    if (!reader.Next(*batch)) break;
    Batch* work = batch.get();
    std::future<void> done = pool.Submit([work, &options] { EvaluateBatch(*work, options); });
    inFlight.push_back({std::move(batch), std::move(done)});
    if (inFlight.size() >= maxInFlight) writeOldest();
  }
  while (!inFlight.empty()) writeOldest();
  return writer.Rejected();
}

}  // namespace

unsigned DefaultJobs() { return std::max(1U, std::thread::hardware_concurrency()); }

std::size_t ProcessStream(std::istream& in, std::ostream& out, std::ostream& errors,
                          const StreamOptions& options) {
  BatchReader reader(in);
  Writer writer(out, errors);
  if (options.jobs <= 1) return ProcessSerially(reader, writer, options);
  return ProcessInParallel(reader, writer, options);
}

}  // namespace vapomatic::table
