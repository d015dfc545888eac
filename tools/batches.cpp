// Batches of lines to rows and messages, and their writing in input order.
#include "batches.hpp"

#include <algorithm>
#include <span>
#include <variant>

#include "app/outputs.hpp"
#include "npy.hpp"
#include "vapomatic/batch.hpp"

namespace vapomatic::table::detail {
namespace {

// The temperature, the pressure and the window's ten.
constexpr std::size_t TenOutputColumns = 2 + app::kOutputCount;

void Reject(Batch& batch, const LineRecord& line, std::string_view reason,
            const StreamOptions& options, const RowPrefix& prefix) {
  ++batch.rejected;
  batch.messages.append(reason).append("\n");
  batch.messageEnds.push_back(batch.messages.size());
  batch.messageLines.push_back(line.number);
  if (options.output.keepRejected) {
    prefix.Append(batch.linesBefore + line.number, batch.rows);
    if (prefix.records) {
      npy::AppendRejectedRecord(prefix.outputs, batch.rows);
      return;
    }
    // Empty kept fields too, so that every row has the header's columns.
    batch.rows.append(options.output.keptNames.size(), options.output.delimiter);
    AppendEmptyRow(prefix.columns, batch.rows, options.output.delimiter);
  }
}

// The line's fields other than its two inputs, for --keep-columns: their
// text, quoted again where the output's delimiter needs it.
void AppendKept(const Batch& batch, const LineRecord& line, const StreamOptions& options,
                std::string& rows) {
  if (!options.output.keepColumns || options.output.encoding != Encoding::Csv) return;
  const std::string_view bytes(batch.text.data() + line.offset, line.length);
  const std::vector<std::string_view> fields = app::SplitFields(bytes, options.input.delimiter);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k == options.input.columns[0] || k == options.input.columns[1]) continue;
    AppendField(app::FieldText(fields[k]), rows, options.output.delimiter);
    rows += options.output.delimiter;
  }
}

// The first of the ten that is -1 (outside the range it serves), or
// nullptr.
const app::Output* FirstMinusOne(const StateProperties& properties) {
  for (const app::Output& column : app::kOutputs) {
    if (properties.*column.field == -1.0) return &column;
  }
  return nullptr;
}

// Why a row of the ten is refused under --strict: the state's own reason
// where the state cannot be made, else the property without a value.
std::string MinusOneReason(const app::InputLine& input, const app::Output& column) {
  const StateResult state = StateFromTP(input.values[0], input.values[1]);
  if (!state) return std::string(state.error().message());
  return std::string(column.name) + " is outside the range it serves at this state (-1)";
}

// Lines are read and evaluated a slice at a time: the slice's room
// (batch.read, the inputs, the properties or states) stays small and hot in
// the cache, and a batch's memory is little more than its text and rows.
constexpr std::size_t SliceLines = 256;

// Reads the lines [first, last) of the batch into batch.read, and the two
// inputs of those lines into batch.temperatures and batch.pressures (the
// first and the second input, whatever the pair) where the pair has a
// function for many states at once.
void ReadLines(Batch& batch, const StreamOptions& options, std::size_t first, std::size_t last) {
  batch.read.clear();
  batch.temperatures.clear();
  batch.pressures.clear();
  const bool manyAtOnce = app::InfoOf(options.input.pair).states != nullptr;
  for (std::size_t i = first; i < last; ++i) {
    const LineRecord& line = batch.lines[i];
    if (line.tooLong) {
      batch.read.emplace_back(app::RejectedLine{std::string(app::kLongLineReason)});
      continue;
    }
    const std::string_view bytes(batch.text.data() + line.offset, line.length);
    const app::LineResult& read = batch.read.emplace_back(
        app::ReadLine(bytes, options.input, line.firstLine && !batch.seenBefore));
    const auto* input = std::get_if<app::InputLine>(&read);
    if (input != nullptr && manyAtOnce) {
      batch.temperatures.push_back(input->values[0]);
      batch.pressures.push_back(input->values[1]);
    }
  }
}

// The window's ten of the (T, p) lines among [first, last) in one call of
// the batch function, which gives EvaluateState's doubles bit for bit.
void EvaluateTenOutputs(Batch& batch, const StreamOptions& options, const RowPrefix& prefix,
                        std::size_t first, std::size_t last) {
  ReadLines(batch, options, first, last);
  batch.properties.resize(batch.temperatures.size());
  EvaluateStates(batch.temperatures, batch.pressures, batch.properties);
  std::size_t state = 0;
  for (std::size_t i = first; i < last; ++i) {
    const LineRecord& line = batch.lines[i];
    const app::LineResult& read = batch.read[i - first];
    if (const auto* input = std::get_if<app::InputLine>(&read)) {
      const StateProperties& properties = batch.properties[state++];
      if (const app::Output* missing = FirstMinusOne(properties)) {
        if (options.output.strict) {
          Reject(batch, line, MinusOneReason(*input, *missing), options, prefix);
          continue;
        }
        if (batch.minusOneRows++ == 0) batch.firstMinusOne = line.number;
      }
      prefix.Append(batch.linesBefore + line.number, batch.rows);
      AppendKept(batch, line, options, batch.rows);
      if (prefix.records) {
        npy::AppendTenRecord(*input, properties, options.input, options.output, batch.rows);
      } else {
        AppendRow(*input, properties, options.input, options.output, batch.rows);
      }
    } else if (const auto* rejection = std::get_if<app::RejectedLine>(&read)) {
      Reject(batch, line, rejection->reason, options, prefix);
    }
  }
}

// The full state's outputs of the lines [first, last); a line whose state
// cannot be made is rejected with the state's reason. The states come from
// the pair's function for many states where it has one (StatesFromTP), else
// one at a time.
void EvaluateStateOutputs(Batch& batch, const StreamOptions& options, const RowPrefix& prefix,
                          std::size_t first, std::size_t last) {
  ReadLines(batch, options, first, last);
  // Any value will do before the call, which overwrites every element.
  static const StateResult unset = StateFromTP(0, 0);
  const app::InputPairInfo& pair = app::InfoOf(options.input.pair);
  batch.states.assign(batch.temperatures.size(), unset);
  if (pair.states != nullptr) pair.states(batch.temperatures, batch.pressures, batch.states);
  std::size_t next = 0;
  for (std::size_t i = first; i < last; ++i) {
    const LineRecord& line = batch.lines[i];
    const app::LineResult& read = batch.read[i - first];
    if (const auto* input = std::get_if<app::InputLine>(&read)) {
      const StateResult state = pair.states != nullptr
                                    ? batch.states[next++]
                                    : pair.state(input->values[0], input->values[1]);
      if (!state) {
        Reject(batch, line, state.error().message(), options, prefix);
        continue;
      }
      prefix.Append(batch.linesBefore + line.number, batch.rows);
      AppendKept(batch, line, options, batch.rows);
      if (prefix.records) {
        npy::AppendStateRecord(*state, *input, options.input, options.output, prefix.outputs,
                               batch.rows);
      } else {
        AppendStateRow(*state, *input, options.input, options.output, prefix.outputs, batch.rows);
      }
    } else if (const auto* rejection = std::get_if<app::RejectedLine>(&read)) {
      Reject(batch, line, rejection->reason, options, prefix);
    }
  }
}

}  // namespace

void Batch::Clear() {
  text.clear();
  lines.clear();
  linesBefore = 0;
  seenBefore = false;
  ClearResults();
}

void Batch::ClearResults() {
  rows.clear();
  messages.clear();
  messageEnds.clear();
  messageLines.clear();
  rejected = 0;
  minusOneRows = 0;
  firstMinusOne = 0;
}

void RowPrefix::Append(std::uint64_t line, std::string& rows) const {
  if (records) {
    npy::AppendPrefix(fileNumbers ? &sourceNumber : nullptr, lineNumbers, line, rows);
    return;
  }
  rows.append(fileField);
  if (lineNumbers) rows.append(std::to_string(line)).append(1, delimiter);
}

RowPrefix MakeRowPrefix(const StreamOptions& options) {
  RowPrefix prefix;
  if (options.output.fileNames) {
    AppendField(options.sourceName, prefix.fileField, options.output.delimiter);
    prefix.fileField += options.output.delimiter;
  }
  prefix.lineNumbers = options.output.lineNumbers;
  prefix.records = options.output.encoding == Encoding::Npy;
  prefix.fileNumbers = prefix.records && options.output.fileNames;
  prefix.sourceNumber = options.sourceNumber;
  prefix.delimiter = options.output.delimiter;
  prefix.outputs = StateOutputsOf(options.input.pair, options.output);
  prefix.columns = prefix.outputs.empty() ? TenOutputColumns : prefix.outputs.size();
  prefix.rowBytes =
      prefix.records
          ? npy::RecordBytes(npy::Fields(options.output, options.input.pair))
          : prefix.fileField.size() + (prefix.lineNumbers ? 21 : 0) + prefix.columns * 25;
  return prefix;
}

void EvaluateBatch(Batch& batch, const StreamOptions& options, const RowPrefix& prefix) {
  // Rows that grow line by line would be copied to ever larger memory, and
  // memory given back to the system costs every thread of the process.
  batch.rows.reserve(batch.rows.size() + batch.lines.size() * prefix.rowBytes);
  for (std::size_t first = 0; first < batch.lines.size(); first += SliceLines) {
    const std::size_t last = std::min(batch.lines.size(), first + SliceLines);
    if (prefix.outputs.empty()) {
      EvaluateTenOutputs(batch, options, prefix, first, last);
    } else {
      EvaluateStateOutputs(batch, options, prefix, first, last);
    }
  }
}

WorkerPool::WorkerPool(unsigned threads) {
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) {
    threads_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
  }
}

std::future<void> WorkerPool::Submit(std::function<void()> work) {
  std::packaged_task<void()> task(std::move(work));
  std::future<void> done = task.get_future();
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  ready_.notify_one();
  return done;
}

void WorkerPool::Work(const std::stop_token& stop) {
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

void Writer::Write(const Batch& batch) {
  rejected_ += batch.rejected;
  if (minusOneRows_ == 0 && batch.minusOneRows != 0) {
    firstMinusOne_ = batch.linesBefore + batch.firstMinusOne;
  }
  minusOneRows_ += batch.minusOneRows;
  if (!out_) return;  // nothing more is written once the output failed
  out_.write(batch.rows.data(), std::ssize(batch.rows));
  WriteMessages(batch);
}

void Writer::Flush() {
  out_.flush();
  errors_.flush();
}

void Writer::Finish() {
  if (!out_) return;
  if (unreported_ != 0) {
    errors_ << app::UnreportedLines(options_.sourceName, unreported_, options_.maxMessages) << '\n';
  }
  if (minusOneRows_ != 0) {
    errors_ << options_.sourceName << ": " << minusOneRows_
            << (minusOneRows_ == 1 ? " row holds" : " rows hold")
            << " -1 (outside the range of a property), "
            << (minusOneRows_ == 1 ? "at line " : "the first at line ") << firstMinusOne_ << '\n';
  }
}

void Writer::WriteMessages(const Batch& batch) {
  const std::size_t room = options_.maxMessages - std::min(options_.maxMessages, reported_);
  const std::size_t shown = std::min(room, batch.messageEnds.size());
  // "NAME:LINE: reason", in one write (the standard error is unbuffered).
  std::string text;
  std::size_t start = 0;
  for (std::size_t k = 0; k < shown; ++k) {
    text.append(options_.sourceName)
        .append(":")
        .append(std::to_string(batch.linesBefore + batch.messageLines[k]))
        .append(": ")
        .append(batch.messages, start, batch.messageEnds[k] - start);
    start = batch.messageEnds[k];
  }
  if (!text.empty()) errors_.write(text.data(), std::ssize(text));
  reported_ += shown;
  unreported_ += batch.messageEnds.size() - shown;
}

OrderedBatches::OrderedBatches(Writer& writer, unsigned jobs, std::size_t batchesPerJob)
    : writer_(writer), maxInFlight_(batchesPerJob * jobs), pool_(jobs) {}

std::unique_ptr<Batch> OrderedBatches::Take() {
  if (spare_.empty()) return std::make_unique<Batch>();
  std::unique_ptr<Batch> batch = std::move(spare_.back());
  spare_.pop_back();
  batch->Clear();
  return batch;
}

void OrderedBatches::Return(std::unique_ptr<Batch> batch) { spare_.push_back(std::move(batch)); }

void OrderedBatches::Submit(std::unique_ptr<Batch> batch, std::function<void(Batch&)> work) {
  Batch* target = batch.get();
  std::future<void> done = pool_.Submit([target, work = std::move(work)] { work(*target); });
  inFlight_.push_back({std::move(batch), std::move(done)});
  if (inFlight_.size() >= maxInFlight_) WriteOldest();
}

void OrderedBatches::Drain() {
  while (!inFlight_.empty()) WriteOldest();
}

void OrderedBatches::WriteOldest() {
  InFlight oldest = std::move(inFlight_.front());
  inFlight_.pop_front();
  oldest.done.get();  // passes on an exception of the evaluation
  writer_.Write(*oldest.batch);
  spare_.push_back(std::move(oldest.batch));
}

}  // namespace vapomatic::table::detail
