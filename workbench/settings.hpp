// What the workbench keeps between runs: the units and digits, the pair and
// the last inputs of every pair, the history's columns, the saturation
// table's request, and the window's geometry. Read from and written to a
// QSettings; whatever a stored file holds that the workbench cannot use
// (an unknown pair or unit, digits out of range) is replaced by the default.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <array>

#include "state_request.hpp"
#include "unit_selection.hpp"

namespace vapomatic::workbench {

struct PairInputs {
  std::array<QString, 2> texts;
  std::array<QString, 2> units;  // empty: the library's unit
  bool operator==(const PairInputs&) const = default;
};

struct SaturationRequestSettings {
  bool byPressure = false;
  bool asList = false;
  QString from = QStringLiteral("0.01");
  QString to = QStringLiteral("370");
  QString step = QStringLiteral("10");
  QString list;
  QString unit = QStringLiteral("°C");
  bool everyProperty = false;
  bool operator==(const SaturationRequestSettings&) const = default;
};

struct WorkbenchSettings {
  UnitSelection units;
  int digits = library::kDefaultDigits;
  QString pair = QStringLiteral("tp");
  QMap<QString, PairInputs> inputs;  // by pair name
  QStringList historyColumns;        // output names; empty: the defaults
  SaturationRequestSettings saturation;
  QByteArray geometry;
  QByteArray splitter;  // the share of the tabs and of the units beside them
  int tab = 0;
  bool operator==(const WorkbenchSettings&) const = default;
};

// The history's columns when none are chosen.
[[nodiscard]] QStringList DefaultHistoryColumns();

// The inputs a pair starts with: one state's values of its two quantities.
// Settings hold input texts in the C locale, so that a run in another
// locale reads them: a number as its shortest text, anything else as typed.
[[nodiscard]] PairInputs DefaultInputs(const app::InputPairInfo& pair);

[[nodiscard]] QString ToStored(const QString& text, const QLocale& locale);
[[nodiscard]] QString FromStored(const QString& text, const QLocale& locale);

[[nodiscard]] WorkbenchSettings LoadSettings(QSettings& store);
void SaveSettings(const WorkbenchSettings& settings, QSettings& store);
// Every key of the workbench removed: the next load gives the defaults.
void ResetSettings(QSettings& store);

}  // namespace vapomatic::workbench
