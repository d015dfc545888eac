/*
 * Turns a typed range or list into temperatures or pressures in the library's units, computes a
 * saturated liquid and a saturated vapour state for each, and presents them as a table.
 * SaturationValues reads and checks the request, SaturationRows evaluates the states, and SetRows
 * hands them to the model. Cell values are not stored: ValueOf derives them from the row's two
 * states and the column's part, for the view and for Csv alike. A change of columns, units or
 * digits therefore needs no new computation.
 */
#include "saturation_model.hpp"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <string>

#include "library.hpp"
#include "number_text.hpp"

namespace vapomatic::workbench {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The letters a steam table heads its columns with.
QString Symbol(const app::StateOutput& output) {
  if (output.name == "volume") return QStringLiteral("v");
  if (output.name == "internal_energy") return QStringLiteral("u");
  if (output.name == "enthalpy") return QStringLiteral("h");
  if (output.name == "entropy") return QStringLiteral("s");
  return OutputLabel(output);
}

// The name must be one the library knows, since the pointer is used without a check. The label
// carries prime characters and the CSV name plain apostrophes: volume of the vapour gives v″ on
// screen and v'' in the file.
SaturationModel::Column Phase(const char* name, SaturationModel::Part part) {
  const app::StateOutput* output = app::FindStateOutput(name);
  const QString symbol = Symbol(*output);
  const bool liquid = part == SaturationModel::Part::Liquid;
  return {output, part, symbol + (liquid ? QStringLiteral("\u2032") : QStringLiteral("\u2033")),
          symbol + (liquid ? QStringLiteral("'") : QStringLiteral("''"))};
}

// Vapour minus liquid, as ValueOf computes it. A single arg() call fills both places of %1, so
// enthalpy gives h″ − h′.
SaturationModel::Column Difference(const char* name) {
  const app::StateOutput* output = app::FindStateOutput(name);
  const QString s = Symbol(*output);
  return {output, SaturationModel::Part::Difference,
          QStringLiteral("%1\u2033 \u2212 %1\u2032").arg(s), QStringLiteral("%1''-%1'").arg(s)};
}

// A quantity that both phases share on the saturation line, so it needs one column and no prime.
SaturationModel::Column Line(const char* name) {
  const app::StateOutput* output = app::FindStateOutput(name);
  return {output, SaturationModel::Part::Line, FromView(output->name), FromView(output->name)};
}

// The columns of the printed table's own, and whether an output is one.
bool InPrintedTable(const app::StateOutput& output) {
  // SetEveryProperty leaves these names out of the extra columns. T and p already stand there as
  // line columns, and the four below them as phase columns.
  static constexpr std::string_view kPrinted[] = {"T",
                                                  "p",
                                                  "volume",
                                                  "internal_energy",
                                                  "enthalpy",
                                                  "entropy",
                                                  "quality",
                                                  "phase",
                                                  "region",
                                                  "saturation_pressure",
                                                  "saturation_temperature"};
  return std::ranges::any_of(kPrinted, [&](std::string_view name) { return output.name == name; });
}

// The value is in the library's unit; callers convert it for display. It is empty where a state is
// missing or the output has no value there.
std::optional<double> ValueOf(const SaturationRow& row, const SaturationModel::Column& column) {
  using Part = SaturationModel::Part;
  if (!row.liquid || !row.vapour) {
    // The value asked for stands in its column also where it has no states.
    const char* asked = row.by == SaturationBy::Temperature ? "T" : "p";
    // A row by temperature without states still shows its T, while its p and all the other cells
    // stay empty.
    if (column.part == Part::Line && column.output->name == asked) return row.value;
    return std::nullopt;
  }
  switch (column.part) {
    case Part::Line:
    // Both phases have the same T and p at saturation, so a line column can read either state; the
    // liquid serves.
    case Part::Liquid:
      return column.output->read(*row.liquid);
    case Part::Vapour:
      return column.output->read(*row.vapour);
    case Part::Difference: {
      const auto liquid = column.output->read(*row.liquid);
      const auto vapour = column.output->read(*row.vapour);
      // A difference needs both operands; one missing value leaves the cell empty rather than
      // counting as zero.
      if (!liquid || !vapour) return std::nullopt;
      return *vapour - *liquid;
    }
  }
  return std::nullopt;
}

// Writes to problem only on failure, so a caller can return it as soon as the result is empty. An
// overflow or the wrong decimal separator gets the same message as any other text that is not a
// number.
std::optional<double> ReadIn(const QString& text, const QLocale& locale, QString* problem,
                             const QString& what) {
  const NumberReading reading = ReadNumber(text, locale);
  if (reading.problem == NumberProblem::None) return reading.value;
  *problem = reading.problem == NumberProblem::Empty
                 ? QStringLiteral("%1: the field is empty").arg(what)
                 : QStringLiteral("%1: \u201C%2\u201D is not a number").arg(what, text.trimmed());
  return std::nullopt;
}

}  // namespace

std::variant<std::vector<double>, QString> SaturationValues(const SaturationValuesRequest& request,
                                                            const QLocale& locale) {
  const app::StateOutput& output =
      *app::FindStateOutput(request.by == SaturationBy::Temperature ? "T" : "p");
  const library::UnitKind kind = *library::KindOf(output);
  const auto unit = library::FindUnit(kind, request.unit);
  // The unit is checked first, so a wrong unit is reported even when the fields are faulty too.
  if (!unit)
    return QStringLiteral("\u201C%1\u201D is no unit").arg(QString::fromStdString(request.unit));
  std::vector<double> given;
  QString problem;
  if (request.asList) {
    // A comma does not separate values, as it may be the locale's decimal separator. A run of
    // blanks and semicolons counts as one separator: "100; 150 200" holds three values.
    static const QRegularExpression kSeparators(QStringLiteral("[\\s;]+"));
    const QStringList items = request.list.split(kSeparators, Qt::SkipEmptyParts);
    if (items.isEmpty()) return QStringLiteral("List: the field is empty");
    // Checked before the items are read, so an oversized list is refused without parsing it.
    if (static_cast<std::size_t>(items.size()) > kMaximumSaturationRows) {
      return QStringLiteral("List: more than %1 values").arg(kMaximumSaturationRows);
    }
    // The first unreadable item ends the reading; no partial list is returned.
    for (const QString& item : items) {
      const auto value = ReadIn(item, locale, &problem, QStringLiteral("List"));
      if (!value) return problem;
      given.push_back(*value);
    }
  } else {
    const auto from = ReadIn(request.from, locale, &problem, QStringLiteral("From"));
    if (!from) return problem;
    const auto to = ReadIn(request.to, locale, &problem, QStringLiteral("To"));
    if (!to) return problem;
    const auto step = ReadIn(request.step, locale, &problem, QStringLiteral("Step"));
    if (!step) return problem;
    // The division below relies on a positive step. Equal first and last values are allowed and
    // give one row.
    if (!(*step > 0.0)) return QStringLiteral("Step: the step must be above 0");
    if (*to < *from) return QStringLiteral("To: the last value is below the first");
    // A step count rounded from the quotient, so that the last value is
    // taken when it lies on a step up to rounding ((370 - 0.01) / 10).
    const double steps = std::floor((*to - *from) / *step * (1.0 + 1e-12) + 1e-9);
    // There is one row more than there are steps, so 99999 steps fill the table exactly and 100000
    // are refused. A quotient that overflowed to infinity fails this test too, which has to come
    // before the cast to an integer.
    if (!(steps < static_cast<double>(kMaximumSaturationRows))) {
      return QStringLiteral("Step: the range holds more than %1 rows").arg(kMaximumSaturationRows);
    }
    // From 0 to 100 by 10 makes 10 steps and 11 values. From 0 to 95 by 10 the quotient 9.5 is
    // floored to 9, so 10 values end at 90.
    const auto count = static_cast<std::size_t>(steps) + 1;
    // Each value is computed from the start instead of from its predecessor, so rounding errors do
    // not add up over a long range.
    for (std::size_t i = 0; i < count; ++i) given.push_back(*from + static_cast<double>(i) * *step);
  }
  std::vector<double> values;
  values.reserve(given.size());
  // The steps are laid out in the unit asked for and the finished values converted one by one.
  // Converting the step itself would go wrong for a temperature unit with an offset from K.
  for (const double value : given) values.push_back(library::ToLibraryUnit(kind, *unit, value));
  return values;
}

// Gives one row per value, in the same order and with duplicates kept. A value off the saturation
// line still gets its row; its states then hold the error that the tooltip shows.
std::vector<SaturationRow> SaturationRows(SaturationBy by, const std::vector<double>& values) {
  std::vector<SaturationRow> rows;
  rows.reserve(values.size());
  for (const double value : values) {
    if (by == SaturationBy::Temperature) {
      rows.push_back(
          {by, value, SaturatedLiquidAtTemperature(value), SaturatedVapourAtTemperature(value)});
    } else {
      rows.push_back(
          {by, value, SaturatedLiquidAtPressure(value), SaturatedVapourAtPressure(value)});
    }
  }
  return rows;
}

// Sets up the printed columns at once, so the header is complete before the first rows arrive.
SaturationModel::SaturationModel(QObject* parent) : QAbstractTableModel(parent) {
  SetEveryProperty(false);
}

// Rebuilds the whole column list inside a model reset, because the number of columns changes. The
// rows stay, since their states can supply the added properties.
void SaturationModel::SetEveryProperty(bool every) {
  beginResetModel();
  every_ = every;
  columns_ = {Line("T"),
              Line("p"),
              Phase("volume", Part::Liquid),
              Phase("volume", Part::Vapour),
              Phase("internal_energy", Part::Liquid),
              Phase("internal_energy", Part::Vapour),
              Phase("enthalpy", Part::Liquid),
              Difference("enthalpy"),
              Phase("enthalpy", Part::Vapour),
              Phase("entropy", Part::Liquid),
              Difference("entropy"),
              Phase("entropy", Part::Vapour)};
  if (every_) {
    // The extra columns follow the twelve printed ones, whose indexes thus stay the same, and come
    // in pairs of liquid and vapour.
    for (const app::StateOutput& output : app::kStateOutputs) {
      if (InPrintedTable(output)) continue;
      const QString label = OutputLabel(output);
      const QString name = FromView(output.name);
      columns_.push_back(
          {&output, Part::Liquid, label + QStringLiteral("\u2032"), name + QStringLiteral("'")});
      columns_.push_back(
          {&output, Part::Vapour, label + QStringLiteral("\u2033"), name + QStringLiteral("''")});
    }
  }
  endResetModel();
}

// A table has no child rows, so a valid parent must report zero; columnCount keeps the same rule.
int SaturationModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SaturationModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

std::optional<double> SaturationModel::Value(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return std::nullopt;
  return ValueOf(rows_[static_cast<std::size_t>(row)], columns_[static_cast<std::size_t>(column)]);
}

QVariant SaturationModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const SaturationRow& row = rows_[static_cast<std::size_t>(index.row())];
  const Column& column = columns_[static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole: {
      const auto value = ValueOf(row, column);
      if (!value) return kAbsent.toString();
      return FormatNumber(presentation_.units.Shown(*column.output, *value), presentation_.digits,
                          presentation_.locale);
    }
    // The liquid's error comes before the vapour's. In a row without states every cell gives the
    // reason, including the one that still shows the value asked for.
    case Qt::ToolTipRole:
      if (!row.liquid) return FromView(row.liquid.error().message());
      if (!row.vapour) return FromView(row.vapour.error().message());
      if (!ValueOf(row, column)) return tr("no value at this state");
      return {};
    case Qt::TextAlignmentRole:
      return {Qt::AlignRight | Qt::AlignVCenter};
    default:
      return {};
  }
}

QVariant SaturationModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  const Column& column = columns_[static_cast<std::size_t>(section)];
  const QString unit = UnitText(*column.output, presentation_.units);
  return unit.isEmpty() ? column.label : QStringLiteral("%1 [%2]").arg(column.label, unit);
}

void SaturationModel::SetRows(std::vector<SaturationRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// The shape of the table does not change, so signals suffice and the view keeps its selection,
// which a reset would drop. The guards avoid a last index of -1 in an empty table.
void SaturationModel::SetPresentation(const Presentation& presentation) {
  presentation_ = presentation;
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Uses the chosen units, but neither the chosen digits nor the locale, so a decimal comma cannot
// clash with the separator. A missing value leaves an empty field between its commas.
QByteArray SaturationModel::Csv() const {
  std::string text;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) text += ',';
    text += columns_[i].csvName.toStdString();
    const std::string unit = presentation_.units.SymbolOf(*columns_[i].output);
    if (!unit.empty()) text.append(" [").append(unit).append("]");
  }
  text += '\n';
  for (const SaturationRow& row : rows_) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) text += ',';
      if (const auto value = ValueOf(row, columns_[i])) {
        text += library::Shortest(presentation_.units.Shown(*columns_[i].output, *value));
      }
    }
    text += '\n';
  }
  return QByteArray::fromStdString(text);
}

}  // namespace vapomatic::workbench
