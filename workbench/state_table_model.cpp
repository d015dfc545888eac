/*
 * Presents one water state as a table of property, value and unit, and as plain text for copying.
 * Both take their values from OutputText, so a cell and a copied line agree in unit, digits and
 * locale. The rows are fixed at construction; later changes of state, staleness or presentation
 * replace a member and then emit dataChanged, on which the views ask data() again.
 */
#include "state_table_model.hpp"

#include <QBrush>
#include <QPalette>
#include <QStringList>

#include "absence.hpp"
#include "number_text.hpp"

namespace vapomatic::workbench {
namespace {

QString FromView(std::string_view text) {
  // Read as UTF-8, so that a unit symbol such as °C comes through whole.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The phase and the region stand above the table in words; every other
// output has its row.
bool InTable(const app::StateOutput& output) {
  return library::FormOf(output) == library::OutputForm::Number;
}

}  // namespace

QString OutputText(const WaterState& state, const app::StateOutput& output,
                   const Presentation& presentation) {
  // Phase and region are returned here as a word and a whole number, untouched by the units and
  // digits chosen.
  switch (library::FormOf(output)) {
    case library::OutputForm::Phase:
      return FromView(library::PhaseWord(state.phase));
    case library::OutputForm::Region:
      return QString::number(state.region);
    case library::OutputForm::Number:
      break;
  }
  const std::optional<double> value = output.read(state);
  // A value the state lacks shows a placeholder; the tooltip in data() can give the reason.
  if (!value) return kAbsent.toString();
  // Converted to the chosen unit first and rounded after, so the digits count in the unit shown.
  return FormatNumber(presentation.units.Shown(output, *value), presentation.digits,
                      presentation.locale);
}

QString OutputLabel(const app::StateOutput& output) {
  QString label = FromView(output.name);
  label.replace(QLatin1Char('_'), QLatin1Char(' '));
  return label;
}

QString UnitText(const app::StateOutput& output, const UnitSelection& units) {
  return FromView(units.SymbolOf(output));
}

QString StateAsText(const WaterState& state, const Presentation& presentation) {
  QString text;
  // Goes over all outputs rather than the table's rows, so phase and region are included. Names
  // keep their underscores here, unlike in OutputLabel.
  for (const app::StateOutput& output : app::kStateOutputs) {
    text += FromView(output.name) + QLatin1Char('\t') + OutputText(state, output, presentation) +
            QLatin1Char('\t') + UnitText(output, presentation.units) + QLatin1Char('\n');
  }
  return text;
}

StateTableModel::StateTableModel(QObject* parent) : QAbstractTableModel(parent) {
  for (const app::StateOutput& output : app::kStateOutputs) {
    // Stores the address of the entry itself, so the loop must bind by reference; a copy would
    // leave the pointer dangling.
    if (InTable(output)) rows_.push_back(&output);
  }
}

int StateTableModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent gives 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StateTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant StateTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const app::StateOutput& output = *rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case kProperty:
          return OutputLabel(output);
        case kValue:
          // Before the first state the values are blank, while properties and units already show.
          return state_ ? OutputText(*state_, output, presentation_) : QString();
        case kUnit:
          return UnitText(output, presentation_.units);
        default:
          return {};
      }
    case Qt::ToolTipRole:
      // The reason for an absence comes first; a value present is given with its full digits.
      if (index.column() == kValue && state_) {
        const std::string reason = AbsenceReason(*state_, output);
        if (!reason.empty()) return QString::fromStdString(reason);
        if (const auto value = output.read(*state_)) {
          // Every digit the double holds, for a user who needs more.
          return Localised(library::Shortest(presentation_.units.Shown(output, *value)),
                           presentation_.locale) +
                 QLatin1Char(' ') + UnitText(output, presentation_.units);
        }
      }
      return {};
    case Qt::TextAlignmentRole:
      if (index.column() == kValue) return {Qt::AlignRight | Qt::AlignVCenter};
      return {Qt::AlignLeft | Qt::AlignVCenter};
    case Qt::ForegroundRole:
      // Only the values are greyed, which is why SetStale announces that column alone.
      if (stale_ && index.column() == kValue)
        return QBrush(QPalette().color(QPalette::PlaceholderText));
      return {};
    default:
      return {};
  }
}

QVariant StateTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  switch (section) {
    case kProperty:
      return tr("Property");
    case kValue:
      return tr("Value");
    case kUnit:
      return tr("Unit");
    default:
      return {};
  }
}

void StateTableModel::SetState(const WaterState& state) {
  state_ = state;
  // A new state belongs to the inputs just computed, so an earlier stale mark ends with it.
  stale_ = false;
  emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

void StateTableModel::SetStale(bool stale) {
  // The State tab calls this on each edit; an unchanged flag causes no repaint.
  if (stale_ == stale) return;
  stale_ = stale;
  emit dataChanged(index(0, kValue), index(rowCount() - 1, kValue));
}

void StateTableModel::SetPresentation(const Presentation& presentation) {
  presentation_ = presentation;
  // Units and values both depend on the presentation, so the whole table is announced.
  emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

// Matches the output's own name, not its label; an output without a row, such as the phase, gives
// -1.
int StateTableModel::RowOf(std::string_view name) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i]->name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace vapomatic::workbench
