// The State tab against the library: every row of the state table is the
// library's value of the same state, converted and written the same way;
// absent properties say why; units and digits re-show the state held.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <vapomatic/pairs.hpp>

#include "workbench/library.hpp"
#include "workbench/number_text.hpp"
#include "workbench/units_panel.hpp"
#include "workbench_fixture.hpp"

namespace vapomatic::workbench::test {
namespace {

// One set of inputs as a user would type them, with the unit system and digits the table is to be
// shown in. The texts stay strings so that the window and the expected value each parse them on
// their own.
struct StateCase {
  const char* name;
  const char* pair;
  const char* system;
  int digits;
  QString first, firstUnit, second, secondUnit;
};

// Items are found by their data, not by the label shown. An unknown system makes findData return
// -1, which clears the selection instead of failing here. The assertion leaves only this helper,
// so the calling test goes on after it.
void ChooseUnits(MainWindow& window, const char* system, int digits) {
  auto* systemBox = window.findChild<QComboBox*>(QStringLiteral("unitSystem"));
  ASSERT_NE(systemBox, nullptr);
  systemBox->setCurrentIndex(systemBox->findData(QString::fromLatin1(system)));
  window.findChild<QSpinBox*>(QStringLiteral("digits"))->setValue(digits);
}

// The library's state of the same inputs, each row formatted as the
// workbench says it formats: the oracle the table is held against.
double InLibraryUnit(const app::InputPairInfo& pair, int field, const QString& text,
                     const QString& unit) {
  // The C locale reads "0.1" with a decimal point whatever default locale the test run has set.
  const double value = QLocale::c().toDouble(text);
  const app::StateOutput* output = library::OutputOf(pair.fields[static_cast<std::size_t>(field)]);
  // Only an output with a kind has units to convert between; for the others the typed number is
  // already the library's.
  if (const auto kind = library::KindOf(*output)) {
    return library::ToLibraryUnit(*kind, unit.toStdString(), value);
  }
  return value;
}

// The same typed inputs take two ways, through the window's widgets and straight to the library,
// and each cell must agree with the second. The cases cross pairs, regions and unit systems with
// digit counts from 1 to 17.
TEST_F(WorkbenchTest, EveryRowOfTheStateTableIsTheLibrarysValueInTheChosenUnitsAndDigits) {
  const StateCase cases[] = {
      {"liquid, si", "tp", "si", 6, "300", "K", "1", "bar"},
      {"the overview's example", "tp", "si", 6, "100", "°C", "1", "atm"},
      {"region 3, all digits", "tp", "si", 17, "650", "K", "300", "bar"},
      {"region 5 in °C and MPa", "tp", "si-celsius", 4, "1500", "K", "10", "bar"},
      {"us units", "tp", "us", 8, "500", "°F", "100", "psi"},
      {"a throttle's outlet", "ph", "si", 6, "1", "bar", "2800", ""},
      {"an isentrope", "ps", "si-celsius", 3, "0.1", "bar", "6.5", ""},
      {"a Mollier point", "hs", "si", 6, "3000", "", "7", ""},
      {"wet steam by temperature", "tx", "si", 6, "100", "°C", "0.5", ""},
      {"wet steam by pressure", "px", "us", 5, "14.7", "psi", "0.9", ""},
      {"saturated liquid", "px", "si", 6, "10", "bar", "0", ""},
      {"one digit", "tp", "si", 1, "400", "K", "1", "bar"},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChoosePair(c.pair);
    ChooseUnits(*window_, c.system, c.digits);
    Type(0, c.first, c.firstUnit);
    Type(1, c.second, c.secondUnit);
    PressEnter();
    // A message here means the inputs were not accepted. The assertion ends the whole test, not
    // just this case, since the rows would not belong to these inputs.
    ASSERT_TRUE(State().StatusText().isEmpty()) << State().StatusText().toStdString();

    const app::InputPairInfo& pair = *library::FindPair(c.pair);
    // Computed from the typed text and not from the state the window holds, so a wrong unit
    // conversion of the inputs shows up as differing rows.
    const StateResult expected =
        library::StateOf(pair, InLibraryUnit(pair, 0, c.first, c.firstUnit),
                         InLibraryUnit(pair, 1, c.second, c.secondUnit));
    ASSERT_TRUE(expected.has_value());
    // Units, digits and locale are taken from the window itself, so the expected text follows what
    // ChooseUnits really set; the digits are checked first.
    const Presentation& shown = window_->CurrentPresentation();
    EXPECT_EQ(shown.digits, c.digits);
    StateTableModel& model = State().Model();
    int rows = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const app::StateOutput& output = model.OutputAt(row);
      SCOPED_TRACE(std::string(output.name));
      // The result is empty where the state lacks this property, and the cell must then hold a
      // dash and a tooltip instead of a number.
      const auto value = output.read(*expected);
      const QString text = model.index(row, StateTableModel::kValue).data().toString();
      if (value) {
        EXPECT_EQ(text, FormatNumber(shown.units.Shown(output, *value), c.digits, shown.locale));
      } else {
        EXPECT_EQ(text, QStringLiteral("\u2014"));
        EXPECT_FALSE(
            model.index(row, StateTableModel::kValue).data(Qt::ToolTipRole).toString().isEmpty());
      }
      EXPECT_EQ(model.index(row, StateTableModel::kUnit).data().toString().toStdString(),
                std::string(shown.units.SymbolOf(output)));
      ++rows;
    }
    // Every output but the phase and the region, which stand above in words.
    EXPECT_EQ(rows, static_cast<int>(app::kStateOutputs.size()) - 2);
    EXPECT_FALSE(State().PhaseText().isEmpty());
  }
}

// Whatever pairs the table holds, each is offered, its fields take the
// units of their quantities, and its first inputs give a state.
TEST_F(WorkbenchTest, EveryPairOfTheTableIsOfferedAndComputes) {
  auto* box = Control<QComboBox>(&State(), "pair");
  // The equal count rules out extra entries, and ChoosePair below fails for any pair that is not
  // in the box.
  ASSERT_EQ(box->count(), static_cast<int>(library::Pairs().size()));
  for (const app::InputPairInfo& pair : library::Pairs()) {
    SCOPED_TRACE(std::string(pair.name));
    ChoosePair(std::string(pair.name));
    // Nothing is typed first: Enter computes from whatever the fields hold once the pair has been
    // chosen.
    PressEnter();
    EXPECT_TRUE(State().StatusText().isEmpty()) << State().StatusText().toStdString();
    for (int i = 0; i < 2; ++i) {
      const app::StateOutput* output = library::OutputOf(pair.fields[static_cast<std::size_t>(i)]);
      ASSERT_NE(output, nullptr) << "no output for field " << i;
      auto* unit = Control<QComboBox>(&State(), i == 0 ? "unit0" : "unit1");
      // A quantity without a kind offers no choice of unit, so its box must be disabled.
      EXPECT_EQ(unit->isEnabled(), library::KindOf(*output).has_value());
    }
  }
}

// Known values, not only agreement with the library: the overview's example
// and the unit systems' own units.
TEST_F(WorkbenchTest, TheOverviewsExampleReadsAsPrintedInEachSystem) {
  ChoosePair("tp");
  Type(0, QStringLiteral("100"), QStringLiteral("°C"));
  Type(1, QStringLiteral("1"), QStringLiteral("atm"));
  PressEnter();
  EXPECT_EQ(ValueText("enthalpy"), QStringLiteral("2675.58"));
  EXPECT_EQ(ValueText("density"), QStringLiteral("0.597579"));
  EXPECT_EQ(ValueText("viscosity"), QStringLiteral("1.22693e-05"));
  EXPECT_EQ(ValueText("T"), QStringLiteral("373.15"));
  EXPECT_EQ(State().PhaseText(), QStringLiteral("vapour, IAPWS-IF97 region 2"));

  // Enter is not pressed again from here on. The held state is only shown anew: 373.15 K becomes
  // 100 °C, 1 atm becomes 0.101325 MPa, and under "us" the temperature is 100 × 1.8 + 32 = 212 °F.
  ChooseUnits(*window_, "si-celsius", 6);
  EXPECT_EQ(ValueText("T"), QStringLiteral("100"));
  EXPECT_EQ(ValueText("p"), QStringLiteral("0.101325"));
  ChooseUnits(*window_, "us", 6);
  EXPECT_EQ(ValueText("T"), QStringLiteral("212"));
}

TEST_F(WorkbenchTest, AnAbsentPropertyReadsADashWithItsReason) {
  struct Absent {
    const char* pair;
    QString first, firstUnit, second, secondUnit;
    const char* output;
    const char* reason;
  };
  // Each state lies where the property has no value: a quality of 0.5 is a mixture of liquid and
  // vapour, 1500 K is past both temperature limits, and 500 bar is above the critical pressure of
  // about 221 bar.
  const Absent cases[] = {
      {"tx", "100", "°C", "0.5", "", "cp", "inside the dome"},
      {"tx", "100", "°C", "0.5", "", "viscosity", "inside the dome"},
      {"tp", "1500", "K", "10", "bar", "viscosity", "above 1073.15 K"},
      {"tp", "1500", "K", "10", "bar", "saturation_pressure", "above the critical temperature"},
      {"tp", "300", "K", "1", "bar", "quality", "single-phase"},
      {"tp", "300", "K", "1", "bar", "surface_tension", "away from the saturation line"},
      {"tp", "300", "K", "500", "bar", "saturation_temperature", "above the critical pressure"},
  };
  for (const Absent& c : cases) {
    SCOPED_TRACE(std::string(c.pair) + " " + c.output);
    ChoosePair(c.pair);
    Type(0, c.first, c.firstUnit);
    Type(1, c.second, c.secondUnit);
    PressEnter();
    EXPECT_EQ(ValueText(c.output), QStringLiteral("\u2014"));
    // Only a phrase of the reason is compared, so the wording around it may change without
    // breaking the test.
    EXPECT_TRUE(ValueTip(c.output).contains(QString::fromLatin1(c.reason)))
        << ValueTip(c.output).toStdString();
  }
}

TEST_F(WorkbenchTest, UnitsAndDigitsReShowTheSameStateWithoutComputingIt) {
  ChoosePair("tp");
  Type(0, QStringLiteral("500"), QStringLiteral("K"));
  Type(1, QStringLiteral("5"), QStringLiteral("bar"));
  PressEnter();
  // A copy, not a reference: if the model replaced its state in place, a reference would compare
  // the new state with itself.
  const WaterState before = *State().Model().State();
  const int historyRows = window_->History().Model().rowCount();
  // Inputs changed but not computed: the units change shows the old state.
  Type(0, QStringLiteral("600"));
  // The digits tell which state is shown: 500 K is 226.85 °C, which reads 227 with three digits,
  // while the uncomputed 600 K would read 327.
  ChooseUnits(*window_, "si-celsius", 3);
  EXPECT_EQ(ValueText("T"), QStringLiteral("227"));
  const WaterState& after = *State().Model().State();
  // Exact equality is meant: a state converted to other units and back could differ in its last
  // bits.
  EXPECT_EQ(after.temperature, before.temperature);
  EXPECT_EQ(after.enthalpy, before.enthalpy);
  EXPECT_EQ(after.speedOfSound, before.speedOfSound);
  ChooseUnits(*window_, "si", 9);
  EXPECT_EQ(ValueText("T"), QStringLiteral("500"));
  EXPECT_EQ(ValueText("enthalpy"),
            FormatNumber(before.enthalpy, 9, QLocale(QLocale::English, QLocale::UnitedStates)));
  // A recomputation would also show as a new history row, so the count must be the one taken after
  // Enter.
  EXPECT_EQ(window_->History().Model().rowCount(), historyRows);
}

TEST_F(WorkbenchTest, APerQuantityUnitHoldsOverTheSystem) {
  ChoosePair("tp");
  Type(0, QStringLiteral("300"), QStringLiteral("K"));
  Type(1, QStringLiteral("1"), QStringLiteral("bar"));
  PressEnter();
  // This box sets the unit of one quantity for the whole window, so it is searched from the window
  // and not from the State tab.
  auto* pressure = window_->findChild<QComboBox*>(QStringLiteral("unit_pressure"));
  ASSERT_NE(pressure, nullptr);
  pressure->setCurrentIndex(pressure->findData(QStringLiteral("kPa")));
  EXPECT_EQ(ValueText("p"), QStringLiteral("100"));
  // Changing the system must move only quantities without a unit of their own: 1 bar stays 100
  // kPa, while 300 K becomes 26.85 × 1.8 + 32 = 80.33 °F.
  ChooseUnits(*window_, "us", 6);
  EXPECT_EQ(ValueText("p"), QStringLiteral("100"));  // still kPa
  EXPECT_EQ(ValueText("T"), QStringLiteral("80.33"));
}

TEST_F(WorkbenchTest, CopyStateGivesNameValueUnitLines) {
  ChoosePair("tp");
  Type(0, QStringLiteral("300"), QStringLiteral("K"));
  Type(1, QStringLiteral("1"), QStringLiteral("bar"));
  PressEnter();
  const QStringList lines = State().StateText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The copied text has a line for every output, phase and region included, although the table
  // leaves those two out.
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(app::kStateOutputs.size()));
  EXPECT_EQ(lines[0], QStringLiteral("T\t300\tK"));
  // The tab at the end stays even without a unit, so that each line keeps three fields.
  EXPECT_TRUE(lines.contains(QStringLiteral("phase\tliquid\t")));
  EXPECT_TRUE(lines.contains(QStringLiteral("region\t1\t")));
  EXPECT_TRUE(lines.contains(QStringLiteral("enthalpy\t") + ValueText("enthalpy") +
                             QStringLiteral("\tkJ/kg")));
}

}  // namespace
}  // namespace vapomatic::workbench::test
