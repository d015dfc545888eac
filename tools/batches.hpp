// What the stream path and the file path of the batch tool share: a batch
// of lines and its evaluation to rows and messages, a pool of threads, and
// the writing of batches in input order with a bounded number in flight.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "app/lines.hpp"
#include "app/state_outputs.hpp"
#include "table.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::table::detail {

// Batches in flight per job: one being evaluated, one waiting in the queue.
inline constexpr std::size_t BatchesPerJob = 2;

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
  // The lines of the input before the batch's, which its lines' numbers do
  // not count (the rows' line numbers do, and the messages get them when
  // they are written), and whether one of them was neither blank nor a
  // comment: then none of the batch's lines is the input's first.
  std::uint64_t linesBefore = 0;
  bool seenBefore = false;
  std::string rows;
  // The reason of each rejected line, each ending in "\n", and the line's
  // number.
  std::string messages;
  std::vector<std::size_t> messageEnds;  // one past each message's "\n"
  std::vector<std::uint64_t> messageLines;
  std::size_t rejected = 0;
  // Rows of the window's ten that hold a -1, and the first one's line.
  std::size_t minusOneRows = 0;
  std::uint64_t firstMinusOne = 0;

  // Room for the evaluation, kept from batch to batch.
  std::vector<app::LineResult> read;
  std::vector<double> temperatures;
  std::vector<double> pressures;
  std::vector<StateProperties> properties;
  std::vector<StateResult> states;
  // A file's bytes as read, for the file path.
  std::vector<char> block;

  void Clear();
  // Forgets what the evaluation gave, for evaluating the lines again.
  void ClearResults();
};

// What EvaluateBatch needs beside the options, made once per input: the
// file and line columns' start, and the full state's outputs when the rows
// are of those.
struct RowPrefix {
  std::string fileField;  // "NAME," or empty
  bool lineNumbers = false;
  char delimiter = ',';
  std::vector<const app::StateOutput*> outputs;  // empty for the window's ten
  std::size_t columns = 0;                       // without the file and line columns
  // Binary records instead of text (Encoding::Npy): the file's number and
  // the line's.
  bool records = false;
  bool fileNumbers = false;
  std::uint32_t sourceNumber = 1;
  // The room a row takes, reserved for a batch's rows before they are
  // written: a record's bytes exactly, a CSV row's at most without kept
  // columns (the shortest form of a double has at most 24 characters).
  std::size_t rowBytes = 0;

  // The file and line fields of the row of the line of that number.
  void Append(std::uint64_t line, std::string& rows) const;
};

RowPrefix MakeRowPrefix(const StreamOptions& options);

// Reads the batch's lines and appends their rows and messages. A pure
// function of the batch: safe on any thread, for distinct batches.
void EvaluateBatch(Batch& batch, const StreamOptions& options, const RowPrefix& prefix);

// Fixed threads taking tasks from one queue, first in, first out. On
// destruction the queue is run to its end before the threads are joined.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads);
  std::future<void> Submit(std::function<void()> work);

 private:
  void Work(const std::stop_token& stop);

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

  void Write(const Batch& batch);
  void Flush();
  // The lines about the messages not written and the rows that hold -1.
  void Finish();

  [[nodiscard]] bool Failed() const { return !out_; }
  [[nodiscard]] std::size_t Rejected() const { return rejected_; }

 private:
  void WriteMessages(const Batch& batch);

  std::ostream& out_;
  std::ostream& errors_;
  const StreamOptions& options_;
  std::size_t rejected_ = 0;
  std::size_t reported_ = 0;
  std::size_t unreported_ = 0;
  std::size_t minusOneRows_ = 0;
  std::uint64_t firstMinusOne_ = 0;
};

// Batches handed to a pool of threads and written in the order they were
// handed over; once batchesPerJob per thread are in flight, the oldest is
// waited for and written before the next is taken.
class OrderedBatches {
 public:
  OrderedBatches(Writer& writer, unsigned jobs, std::size_t batchesPerJob = BatchesPerJob);
  OrderedBatches(const OrderedBatches&) = delete;
  OrderedBatches& operator=(const OrderedBatches&) = delete;
  ~OrderedBatches() = default;

  // An empty batch to fill, a written one where there is one.
  std::unique_ptr<Batch> Take();
  // Gives back a batch that got no lines.
  void Return(std::unique_ptr<Batch> batch);
  // Runs work on the batch on a thread of the pool; writes the oldest batch
  // when the limit is reached.
  void Submit(std::unique_ptr<Batch> batch, std::function<void(Batch&)> work);
  // Writes every batch in flight.
  void Drain();

 private:
  struct InFlight {
    std::unique_ptr<Batch> batch;
    std::future<void> done;
  };

  void WriteOldest();

  Writer& writer_;
  std::size_t maxInFlight_;
  std::vector<std::unique_ptr<Batch>> spare_;
  std::deque<InFlight> inFlight_;
  // Declared after the batches, so that its threads are joined before any
  // batch they might still work on is destroyed.
  WorkerPool pool_;
};

}  // namespace vapomatic::table::detail
