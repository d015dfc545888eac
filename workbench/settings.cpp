/*
 * Loads the workbench's settings from a QSettings store, saves them there, and supplies the
 * defaults. LoadSettings checks units, digits, the pair and the history columns against what the
 * library knows, and keeps a default where a stored value does not fit. SaveSettings writes under
 * the same keys, and ResetSettings empties the store so that the next load starts from the
 * defaults. ToStored and FromStored translate a number's text between the user's locale and the C
 * locale; loading and saving do not call them and pass texts through unchanged.
 */
#include "settings.hpp"

#include <algorithm>

#include "library.hpp"
#include "number_text.hpp"

namespace vapomatic::workbench {
namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Loading and saving share these keys, so renaming one cuts off the values already stored under
// it. Overrides, inputs and saturation are groups with further keys below them.
const QString kUnitSystem = QStringLiteral("units/system");
const QString kOverrides = QStringLiteral("units/override");
const QString kDigits = QStringLiteral("digits");
const QString kPair = QStringLiteral("state/pair");
const QString kInputs = QStringLiteral("state/inputs");
const QString kHistoryColumns = QStringLiteral("history/columns");
const QString kSaturation = QStringLiteral("saturation");
const QString kGeometry = QStringLiteral("window/geometry");
const QString kTab = QStringLiteral("window/tab");
const QString kSplitter = QStringLiteral("window/splitter");

}  // namespace

// "1,5" in a German locale becomes "1.5". A text that is not a number is kept as typed, so
// unfinished input is not lost.
QString ToStored(const QString& text, const QLocale& locale) {
  const NumberReading reading = ReadNumber(text, locale);
  if (reading.problem != NumberProblem::None) return text;
  return QString::fromStdString(library::Shortest(reading.value));
}

// The digits stay as written and only the separator and the sign change: "1.50" becomes "1,50" in
// a German locale, not "1,5". A text that is no C-locale number comes back unchanged.
QString FromStored(const QString& text, const QLocale& locale) {
  const NumberReading reading = ReadNumber(text, QLocale::c());
  if (reading.problem != NumberProblem::None) return text;
  return Localised(text.trimmed().toStdString(), locale);
}

QStringList DefaultHistoryColumns() {
  return {QStringLiteral("T"),       QStringLiteral("p"),       QStringLiteral("phase"),
          QStringLiteral("quality"), QStringLiteral("density"), QStringLiteral("enthalpy"),
          QStringLiteral("entropy")};
}

PairInputs DefaultInputs(const app::InputPairInfo& pair) {
  // Steam at 10 bar and 300 °C, or wet steam at 100 °C: one state whose
  // values every pair can start from.
  const bool quality = std::ranges::any_of(pair.fields, [](const app::PairField& field) {
    return field.name == app::kQualityField.name;
  });
  // A pair with quality needs a state where liquid and vapour coexist, here 373.15 K with half of
  // it vapour. The other pairs start from steam at 573.15 K, which is 300 °C.
  const StateResult state = quality ? StateFromTX(373.15, 0.5) : StateFromTP(573.15, 10.0);
  PairInputs inputs;
  for (std::size_t i = 0; i < 2; ++i) {
    const app::StateOutput* output = library::OutputOf(pair.fields[i]);
    // A field without an output, or a state that failed, keeps the empty defaults of PairInputs.
    if (output == nullptr || !state) continue;
    if (const auto value = output->read(*state)) {
      inputs.texts[i] = QString::fromStdString(library::WithDigits(*value, 6));
    }
    // The text above is in the library's unit, so the unit named here has to be that same one.
    if (const auto kind = library::KindOf(*output)) {
      inputs.units[i] = FromView(library::SystemUnit("si", *kind));
    }
  }
  return inputs;
}

WorkbenchSettings LoadSettings(QSettings& store) {
  WorkbenchSettings settings;
  settings.units.SetSystem(store.value(kUnitSystem).toString().toStdString());
  const auto kinds = library::UnitKinds();
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    // The key uses the kind's name while the settings use its index, so a new order of the kinds
    // does not mix up stored overrides.
    const QString key = kOverrides + QLatin1Char('/') + FromView(kinds[kind].key);
    if (store.contains(key))
      settings.units.SetOverride(kind, store.value(key).toString().toStdString());
  }
  bool ok = false;
  const int digits = store.value(kDigits).toInt(&ok);
  // A missing or unreadable entry clears ok, and like a number out of range it leaves the default
  // digits.
  if (ok && digits >= library::kMinimumDigits && digits <= library::kMaximumDigits) {
    settings.digits = digits;
  }
  const QString pair = store.value(kPair).toString();
  if (library::FindPair(pair.toStdString()) != nullptr) settings.pair = pair;
  // Goes through the library's pairs and not the stored ones, so every pair gets an entry and
  // stored names that are unknown are ignored.
  for (const app::InputPairInfo& info : library::Pairs()) {
    const QString name = FromView(info.name);
    const QString base = kInputs + QLatin1Char('/') + name + QLatin1Char('/');
    PairInputs inputs = DefaultInputs(info);
    for (std::size_t i = 0; i < 2; ++i) {
      const QString text = base + QStringLiteral("text%1").arg(i);
      const QString unit = base + QStringLiteral("unit%1").arg(i);
      // The test is for the key, not its content, so a field the user left empty stays empty
      // instead of getting its default back.
      if (store.contains(text)) inputs.texts[i] = store.value(text).toString();
      const app::StateOutput* output = library::OutputOf(info.fields[i]);
      const auto kind = output != nullptr ? library::KindOf(*output) : std::nullopt;
      if (kind && store.contains(unit)) {
        // The stored unit must belong to this field's kind; otherwise the default unit stays.
        if (const auto found =
                library::FindUnit(*kind, store.value(unit).toString().toStdString())) {
          inputs.units[i] = FromView(*found);
        }
      }
    }
    settings.inputs.insert(name, inputs);
  }
  QStringList columns;
  // Unknown and repeated names are dropped and the order is kept. If nothing remains, the default
  // columns are used, so the list never ends up empty.
  for (const QString& name : store.value(kHistoryColumns).toStringList()) {
    if (app::FindStateOutput(name.toStdString()) != nullptr && !columns.contains(name)) {
      columns.push_back(name);
    }
  }
  settings.historyColumns = columns.isEmpty() ? DefaultHistoryColumns() : columns;

  SaturationRequestSettings& saturation = settings.saturation;
  store.beginGroup(kSaturation);
  saturation.byPressure = store.value(QStringLiteral("byPressure"), saturation.byPressure).toBool();
  saturation.asList = store.value(QStringLiteral("asList"), saturation.asList).toBool();
  saturation.from = store.value(QStringLiteral("from"), saturation.from).toString();
  saturation.to = store.value(QStringLiteral("to"), saturation.to).toString();
  saturation.step = store.value(QStringLiteral("step"), saturation.step).toString();
  saturation.list = store.value(QStringLiteral("list"), saturation.list).toString();
  saturation.everyProperty =
      store.value(QStringLiteral("everyProperty"), saturation.everyProperty).toBool();
  const QString unit = store.value(QStringLiteral("unit"), saturation.unit).toString();
  // The kind follows from byPressure, which therefore has to be read first. A unit that does not
  // fit it, such as one of temperature in a table by pressure, gives way to the default system's
  // unit.
  const library::UnitKind kind =
      *library::KindOf(*app::FindStateOutput(saturation.byPressure ? "p" : "T"));
  if (const auto found = library::FindUnit(kind, unit.toStdString())) {
    saturation.unit = FromView(*found);
  } else {
    saturation.unit = FromView(library::SystemUnit(library::kDefaultUnitSystem, kind));
  }
  // Without this the window keys below would be looked up inside the saturation group.
  store.endGroup();

  settings.geometry = store.value(kGeometry).toByteArray();
  settings.splitter = store.value(kSplitter).toByteArray();
  // A missing, unreadable or negative number leaves the default tab.
  const int tab = store.value(kTab).toInt(&ok);
  if (ok && tab >= 0) settings.tab = tab;
  return settings;
}

void SaveSettings(const WorkbenchSettings& settings, QSettings& store) {
  store.setValue(kUnitSystem, QString::fromStdString(settings.units.System()));
  // Only the overrides in force are written below. Without the removal, one that the user has
  // cleared would return at the next load.
  store.remove(kOverrides);
  const auto kinds = library::UnitKinds();
  for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
    if (const auto unit = settings.units.OverrideOf(kind)) {
      store.setValue(kOverrides + QLatin1Char('/') + FromView(kinds[kind].key), FromView(*unit));
    }
  }
  store.setValue(kDigits, settings.digits);
  store.setValue(kPair, settings.pair);
  for (auto at = settings.inputs.cbegin(); at != settings.inputs.cend(); ++at) {
    const QString base = kInputs + QLatin1Char('/') + at.key() + QLatin1Char('/');
    for (std::size_t i = 0; i < 2; ++i) {
      store.setValue(base + QStringLiteral("text%1").arg(i), at.value().texts[i]);
      store.setValue(base + QStringLiteral("unit%1").arg(i), at.value().units[i]);
    }
  }
  store.setValue(kHistoryColumns, settings.historyColumns);
  const SaturationRequestSettings& saturation = settings.saturation;
  store.beginGroup(kSaturation);
  store.setValue(QStringLiteral("byPressure"), saturation.byPressure);
  store.setValue(QStringLiteral("asList"), saturation.asList);
  store.setValue(QStringLiteral("from"), saturation.from);
  store.setValue(QStringLiteral("to"), saturation.to);
  store.setValue(QStringLiteral("step"), saturation.step);
  store.setValue(QStringLiteral("list"), saturation.list);
  store.setValue(QStringLiteral("unit"), saturation.unit);
  store.setValue(QStringLiteral("everyProperty"), saturation.everyProperty);
  store.endGroup();
  store.setValue(kGeometry, settings.geometry);
  store.setValue(kSplitter, settings.splitter);
  store.setValue(kTab, settings.tab);
  // Writes the changes out now instead of leaving it to QSettings to do so later.
  store.sync();
}

// Removes every key, the window's geometry and the typed inputs included. Settings already loaded
// are not touched.
void ResetSettings(QSettings& store) {
  store.clear();
  store.sync();
}

}  // namespace vapomatic::workbench
