/*
 * Holds the history as a table: each row is a whole state, each column a pointer to an output read
 * from it. Columns and units therefore affect only what is shown and written, and can change
 * without touching an entry. Csv writes the table in the units shown, with the unit in the header;
 * AppendCsv reads such text, converts back to the library's units and computes each state anew
 * from a pair of its values. Save and Open wrap these two for files. Changes to rows and columns
 * are bracketed by Qt's begin and end calls, which attached views rely on.
 */
#include "history_model.hpp"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vapomatic/pairs.hpp>

#include "absence.hpp"
#include "app/lines.hpp"
#include "library.hpp"
#include "number_text.hpp"

namespace vapomatic::workbench {
namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "T [K]" as the column's name and unit; "phase" has no unit.
struct ColumnName {
  // Both are views into the header text and last only as long as it does.
  std::string_view name;
  std::string_view unit;
};

ColumnName SplitColumn(std::string_view field) {
  const std::string_view text = app::FieldText(field);
  const auto open = text.rfind(" [");
  // The last " [" is taken, and only if the field ends in "]"; otherwise the whole field is the
  // name.
  if (open == std::string_view::npos || !text.ends_with(']')) return {text, {}};
  // For "T [K]", of length 5, open is 1: the name is the first character, and the unit starts at 3
  // and is 5 - 1 - 3 = 1 character long.
  return {text.substr(0, open), text.substr(open + 2, text.size() - open - 3)};
}

// The batch tool's default columns name T and p in full.
const app::StateOutput* ColumnOutput(std::string_view name) {
  if (name == "temperature") return app::FindStateOutput("T");
  if (name == "pressure") return app::FindStateOutput("p");
  return app::FindStateOutputByAnyName(name);
}

void AppendCsvField(const WaterState& state, const app::StateOutput& output,
                    const UnitSelection& units, std::string& row) {
  switch (library::FormOf(output)) {
    case library::OutputForm::Phase:
      row += library::PhaseWord(state.phase);
      return;
    case library::OutputForm::Region:
      row += std::to_string(state.region);
      return;
    case library::OutputForm::Number:
      break;
  }
  // An absent value leaves the field empty, which AppendCsv reads back as absent.
  if (const auto value = output.read(state)) row += library::Shortest(units.Shown(output, *value));
}

// The inputs a row of a file is rebuilt from, by what its columns hold.
StateResult StateOfRow(const std::map<std::string_view, double>& values) {
  // Gives nothing for a column that the file lacks or the row leaves empty. Values are in the
  // library's units, under the outputs' own names.
  const auto get = [&](std::string_view name) -> std::optional<double> {
    const auto at = values.find(name);
    return at == values.end() ? std::nullopt : std::optional<double>(at->second);
  };
  const auto T = get("T");
  const auto p = get("p");
  const auto x = get("quality");
  const auto h = get("enthalpy");
  const auto s = get("entropy");
  // Quality is tried first: at saturation T and p depend on each other, so the two alone could not
  // tell how much is vapour.
  if (x && T && p) {
    // A saturation state was made from one of T and p; the one that gives
    // back the other to the last bit is the file's.
    const StateResult byTemperature = StateFromTX(*T, *x);
    if (byTemperature && byTemperature->pressure == *p) return byTemperature;
    const StateResult byPressure = StateFromPX(*p, *x);
    if (byPressure && byPressure->temperature == *T) return byPressure;
    // Neither gave an exact match, as can happen with rounded values, so temperature decides, and
    // its error is returned if it has one.
    return byTemperature;
  }
  if (x && T) return StateFromTX(*T, *x);
  if (x && p) return StateFromPX(*p, *x);
  // The first complete pair wins and other values are ignored: a row with T, p, enthalpy and
  // entropy is made from T and p alone.
  if (T && p) return StateFromTP(*T, *p);
  if (p && h) return StateFromPH(*p, *h);
  if (p && s) return StateFromPS(*p, *s);
  if (h && s) return StateFromHS(*h, *s);
  return StateError(StateError::Kind::NoSolution, StateError::Input::Temperature,
                    "the line holds no pair of inputs (T and p, T or p and quality, p and h, "
                    "p and s, h and s)");
}

}  // namespace

HistoryModel::HistoryModel(QObject* parent) : QAbstractTableModel(parent) {
  SetColumns(QStringList{QStringLiteral("T"), QStringLiteral("p"), QStringLiteral("phase"),
                         QStringLiteral("quality"), QStringLiteral("density"),
                         QStringLiteral("enthalpy"), QStringLiteral("entropy")});
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
  // Qt asks for the children of a cell with a valid parent; a table has none, so the answer must
  // be 0.
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const HistoryEntry& entry = entries_[static_cast<std::size_t>(index.row())];
  const app::StateOutput& output = *columns_[static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole:
      return OutputText(entry.state, output, presentation_);
    case Qt::ToolTipRole: {
      // The reason for a missing value goes before the origin of the row. An empty pair marks a
      // row that came from a file.
      const std::string reason = AbsenceReason(entry.state, output);
      if (!reason.empty()) return QString::fromStdString(reason);
      return entry.pair.isEmpty() ? tr("read from a file") : tr("computed from %1").arg(entry.pair);
    }
    case Qt::TextAlignmentRole:
      if (library::FormOf(output) == library::OutputForm::Phase)
        return {Qt::AlignLeft | Qt::AlignVCenter};
      return {Qt::AlignRight | Qt::AlignVCenter};
    default:
      return {};
  }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Rows are numbered from 1 for the reader, while the model counts from 0.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  const app::StateOutput& output = *columns_[static_cast<std::size_t>(section)];
  const QString unit = UnitText(output, presentation_.units);
  return unit.isEmpty() ? OutputLabel(output)
                        : QStringLiteral("%1 [%2]").arg(OutputLabel(output), unit);
}

void HistoryModel::Append(const WaterState& state, const QString& pair) {
  const int row = rowCount();
  // For an insertion Qt wants the first and last new row; for a single one both are the old row
  // count.
  beginInsertRows({}, row, row);
  entries_.push_back({state, pair});
  endInsertRows();
}

void HistoryModel::RemoveRows(QList<int> rows) {
  // Rows go from the highest down, so a removal never shifts one still to come: for 1 and 3,
  // taking 1 first would turn 3 into 2. Repeats are dropped, since a second removal at the same
  // number would take the next entry.
  std::sort(rows.begin(), rows.end(), std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (const int row : rows) {
    if (row < 0 || row >= rowCount()) continue;
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
  }
}

void HistoryModel::Clear() {
  beginResetModel();
  entries_.clear();
  endResetModel();
}

// Unknown names and repeats are skipped, and the order given is kept. Returns false, with the old
// columns left in place, when no known name remains or nothing would change.
bool HistoryModel::SetColumns(const QStringList& names) {
  std::vector<const app::StateOutput*> columns;
  for (const QString& name : names) {
    const app::StateOutput* output = app::FindStateOutput(name.toStdString());
    if (output != nullptr && std::find(columns.begin(), columns.end(), output) == columns.end()) {
      columns.push_back(output);
    }
  }
  if (columns.empty() || columns == columns_) return false;
  // A reset, because the number, order and meaning of the columns may all change at once.
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
  return true;
}

QStringList HistoryModel::Columns() const {
  QStringList names;
  for (const app::StateOutput* output : columns_) names << FromView(output->name);
  return names;
}

void HistoryModel::SetPresentation(const Presentation& presentation) {
  presentation_ = presentation;
  // The guards keep a last index of -1 out of the signals when there are no columns or rows.
  if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QByteArray HistoryModel::Csv() const {
  std::string text;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) text += ',';
    // The output's own name is written rather than its translated label, so that the column can be
    // found again on reading.
    text.append(columns_[i]->name);
    const std::string unit = presentation_.units.SymbolOf(*columns_[i]);
    if (!unit.empty()) text.append(" [").append(unit).append("]");
  }
  text += '\n';
  for (const HistoryEntry& entry : entries_) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) text += ',';
      AppendCsvField(entry.state, *columns_[i], presentation_.units, text);
    }
    text += '\n';
  }
  return QByteArray::fromStdString(text);
}

// A fault in the header stops the reading and adds nothing; a fault in a later line drops that
// line alone and is reported with its number. Good rows are collected first and join the history
// together at the end. Names and units are views into bytes, which must stay unchanged during the
// call.
OpenReport HistoryModel::AppendCsv(const QByteArray& bytes) {
  OpenReport report;
  std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // Left in place, the mark would become part of the first column's name, which would then match
  // no output.
  if (text.starts_with(app::kByteOrderMark)) text.remove_prefix(app::kByteOrderMark.size());

  // Each column the file holds that names an output: which, and its unit.
  struct Column {
    std::size_t field;
    const app::StateOutput* output;
    std::string_view unit;  // a unit of the output's kind; "" where fixed
  };
  std::vector<Column> columns;
  std::size_t fieldCount = 0;
  bool header = false;
  char delimiter = ',';
  bool decimalComma = false;
  std::size_t lineNumber = 0;
  std::vector<HistoryEntry> added;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank and comment lines count too, so the numbers reported match those in a text editor.
    ++lineNumber;
    // Files with Windows line ends would otherwise keep a stray character in the last field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (app::IsBlankOrComment(line)) continue;
    if (!header) {
      // The batch tool writes ";" between the fields of a file with decimal
      // commas (--decimal-comma), whose header then has no comma.
      if (line.find(',') == std::string_view::npos && line.find(';') != std::string_view::npos) {
        delimiter = ';';
        decimalComma = true;
      }
    }
    const std::vector<std::string_view> fields = app::SplitFields(line, delimiter);
    if (!header) {
      header = true;
      // Counts all header fields, including those ignored below, because data lines are checked
      // against the full width.
      fieldCount = fields.size();
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const ColumnName name = SplitColumn(fields[i]);
        const app::StateOutput* output = ColumnOutput(name.name);
        // A derivative is made again from the state, whatever unit the file
        // wrote it in (none before derivatives had units of their own).
        if (output == nullptr || library::FormOf(*output) != library::OutputForm::Number ||
            output->IsDerivative()) {
          // Phase and region are skipped as well: they follow from the rebuilt state.
          continue;
        }
        Column column{i, output, {}};
        if (const auto kind = library::KindOf(*output)) {
          // An output with a choice of units may come in any unit of its kind. An unknown or
          // missing unit refuses the whole file, since guessing would give wrong states.
          const auto unit = library::FindUnit(*kind, name.unit);
          if (!unit) {
            report.problems << tr("line %1: column \u201C%2\u201D has no unit of %3")
                                   .arg(lineNumber)
                                   .arg(FromView(app::FieldText(fields[i])),
                                        FromView(library::UnitKinds()[*kind].name));
            return report;
          }
          column.unit = *unit;
        } else if (name.unit != library::LibraryUnit(*output)) {
          report.problems << tr("line %1: column \u201C%2\u201D is not in %3")
                                 .arg(lineNumber)
                                 .arg(FromView(app::FieldText(fields[i])),
                                      FromView(library::LibraryUnit(*output)));
          return report;
        }
        columns.push_back(column);
      }
      if (columns.empty()) {
        report.problems << tr("line %1: the header names no output of the state").arg(lineNumber);
        return report;
      }
      continue;
    }
    // With a field too many or too few, values could stand under the wrong columns, so the line is
    // not used at all.
    if (fields.size() != fieldCount) {
      report.problems << tr("line %1: %2 fields where the header has %3")
                             .arg(lineNumber)
                             .arg(fields.size())
                             .arg(fieldCount);
      continue;
    }
    // If two columns name the same output, such as "T" and "temperature", the last one filled in
    // wins.
    std::map<std::string_view, double> values;
    QString problem;
    for (const Column& column : columns) {
      if (app::FieldText(fields[column.field]).empty()) continue;  // an absent property
      // With ";" between the fields, a comma inside one is a decimal comma, so the number reader
      // must be told.
      const app::FieldNumber number = app::ReadNumber(fields[column.field], decimalComma);
      if (!number.problem.empty()) {
        problem = tr("line %1: %2 %3")
                      .arg(lineNumber)
                      .arg(FromView(column.output->name), FromView(number.problem));
        break;
      }
      double value = number.value;
      if (const auto kind = library::KindOf(*column.output)) {
        // The functions that compute states take the library's units, so the conversion has to
        // come before StateOfRow.
        value = library::ToLibraryUnit(*kind, column.unit, value);
      }
      values[column.output->name] = value;
    }
    if (!problem.isEmpty()) {
      report.problems << problem;
      continue;
    }
    const StateResult state = StateOfRow(values);
    if (!state) {
      report.problems << tr("line %1: %2").arg(lineNumber).arg(FromView(state.error().message()));
      continue;
    }
    // The empty pair makes the tooltip say that the row was read from a file.
    added.push_back({*state, QString()});
  }
  // Reached without a header only when the text is empty or holds nothing but blank and comment
  // lines.
  if (!header) report.problems << tr("the file holds no header line");
  if (!added.empty()) {
    // With 3 rows present and 2 added, the new ones are 3 to 3 + 2 - 1 = 4. With none added the
    // last would come before the first, which Qt does not allow, hence the test above.
    beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(added.size()) - 1);
    entries_.insert(entries_.end(), added.begin(), added.end());
    endInsertRows();
  }
  report.added = static_cast<int>(added.size());
  return report;
}

bool HistoryModel::Save(const QString& path, QString* error) const {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so after a
  // failure an earlier file at this path is still whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error != nullptr) *error = file.errorString();
    return false;
  }
  const QByteArray bytes = Csv();
  // A short write counts as failure, and commit can still fail after a full one, so both are
  // checked before reporting success.
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    if (error != nullptr) *error = file.errorString();
    return false;
  }
  return true;
}

// Adds to the rows already present rather than replacing them. A file that cannot be opened is
// reported in the same way as a bad line, as a problem in the report.
OpenReport HistoryModel::Open(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    OpenReport report;
    report.problems << tr("%1: %2").arg(path, file.errorString());
    return report;
  }
  return AppendCsv(file.readAll());
}

}  // namespace vapomatic::workbench
