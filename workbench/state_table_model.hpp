// The current state as a table: every output of the full state, one row
// each, with its value in the chosen units and digits and its unit; a
// property the state does not have reads "—", its reason as the tooltip.
// Units, digits and locale re-show the state held; nothing is recomputed.
#pragma once

#include <QAbstractTableModel>
#include <QLocale>
#include <QString>
#include <optional>
#include <vapomatic/state.hpp>
#include <vector>

#include "app/state_outputs.hpp"
#include "unit_selection.hpp"

namespace vapomatic::workbench {

// What every table shows: the units, the digits and the locale.
struct Presentation {
  UnitSelection units;
  int digits = library::kDefaultDigits;
  QLocale locale;
};

inline constexpr QStringView kAbsent = u"\u2014";

// The text of one output of a state as the tables show it: the phase and
// the region in words and digits, a number to the digits in its unit, "—"
// for an absent property.
[[nodiscard]] QString OutputText(const WaterState& state, const app::StateOutput& output,
                                 const Presentation& presentation);

// "density" for density, "speed of sound" for speed_of_sound.
[[nodiscard]] QString OutputLabel(const app::StateOutput& output);

// The unit's text for a column header or a unit cell ("" where none).
[[nodiscard]] QString UnitText(const app::StateOutput& output, const UnitSelection& units);

// Every output as "name<TAB>value<TAB>unit" lines, phase and region included.
[[nodiscard]] QString StateAsText(const WaterState& state, const Presentation& presentation);

class StateTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kProperty, kValue, kUnit, kColumnCount };

  explicit StateTableModel(QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;

  void SetState(const WaterState& state);
  // The state shown no longer matches the inputs (they hold an error).
  void SetStale(bool stale);
  void SetPresentation(const Presentation& presentation);

  [[nodiscard]] const std::optional<WaterState>& State() const { return state_; }
  [[nodiscard]] bool Stale() const { return stale_; }
  [[nodiscard]] const app::StateOutput& OutputAt(int row) const { return *rows_.at(row); }
  // The row of the output of that name, or -1.
  [[nodiscard]] int RowOf(std::string_view name) const;

 private:
  std::vector<const app::StateOutput*> rows_;
  std::optional<WaterState> state_;
  bool stale_ = false;
  Presentation presentation_;
};

}  // namespace vapomatic::workbench
