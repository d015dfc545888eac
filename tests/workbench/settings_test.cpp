// What the workbench keeps between runs, and its reset; and the keyboard:
// Ctrl+1..4, the tab order, Enter.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "workbench/history_tab.hpp"
#include "workbench/saturation_tab.hpp"
#include "workbench/units_panel.hpp"
#include "workbench_fixture.hpp"

namespace vapomatic::workbench::test {
namespace {

// Changes settings and sends keys through the window's own controls, then looks at the settings,
// the focus or the current tab that results. The storage tests work on two levels: one reopens the
// window to see its choices return, the other writes unusable values straight into the store and
// builds a window on them. The keyboard tests show and activate the window first, because focus
// and shortcuts depend on it. The last test gathers the mnemonics in view and looks for doubles.
TEST_F(WorkbenchTest, SettingsAreKeptBetweenRunsAndResetPutsTheDefaultsBack) {
  const WorkbenchSettings defaults = window_->CurrentSettings();
  auto* system = Control<QComboBox>(window_.get(), "unitSystem");
  // The entry is looked up by its data and not by the text shown, so the wording of the list can
  // change without breaking this.
  system->setCurrentIndex(system->findData(QStringLiteral("us")));
  Control<QSpinBox>(window_.get(), "digits")->setValue(9);
  auto* temperature = Control<QComboBox>(window_.get(), "unit_temperature");
  temperature->setCurrentIndex(temperature->findData(QStringLiteral("°R")));
  ChoosePair("ph");
  Type(0, QStringLiteral("12.5"), QStringLiteral("psi"));
  Type(1, QStringLiteral("2900"));
  window_->History().SetColumns({QStringLiteral("enthalpy"), QStringLiteral("T")});
  SaturationRequestSettings saturation;
  saturation.byPressure = true;
  saturation.asList = true;
  saturation.list = QStringLiteral("1 2 3");
  saturation.unit = QStringLiteral("bar");
  window_->Saturation().SetRequest(saturation);
  window_->Tabs().setCurrentIndex(2);
  window_->resize(1111, 777);
  // Taken after the last change and before the reopening, so the inputs of the new window can be
  // compared with those of the old one.
  const WorkbenchSettings chosen = window_->CurrentSettings();

  Reopen();
  const WorkbenchSettings kept = window_->CurrentSettings();
  EXPECT_EQ(kept.units.System(), "us");
  // Quantity 0 is the temperature set above. A missing override turns into an empty string and
  // fails the comparison instead of reading an empty optional.
  EXPECT_EQ(kept.units.OverrideOf(0).value_or(""), "°R");
  EXPECT_EQ(kept.digits, 9);
  EXPECT_EQ(kept.pair, QStringLiteral("ph"));
  EXPECT_EQ(kept.inputs, chosen.inputs);
  EXPECT_EQ(kept.inputs.value(QStringLiteral("ph")).texts[0], QStringLiteral("12.5"));
  EXPECT_EQ(kept.inputs.value(QStringLiteral("ph")).units[0], QStringLiteral("psi"));
  EXPECT_EQ(kept.historyColumns, (QStringList{QStringLiteral("enthalpy"), QStringLiteral("T")}));
  EXPECT_EQ(kept.saturation, saturation);
  EXPECT_EQ(kept.tab, 2);
  EXPECT_EQ(window_->size(), QSize(1111, 777));
  // Looks at the field itself, since the settings could be right while the text was not put back.
  EXPECT_EQ(Control<QLineEdit>(&State(), "field0")->text(), QStringLiteral("12.5"));

  window_->ResetToDefaults();
  const WorkbenchSettings reset = window_->CurrentSettings();
  EXPECT_EQ(reset.units, defaults.units);
  EXPECT_EQ(reset.digits, defaults.digits);
  EXPECT_EQ(reset.pair, defaults.pair);
  EXPECT_EQ(reset.inputs, defaults.inputs);
  EXPECT_EQ(reset.historyColumns, defaults.historyColumns);
  EXPECT_EQ(reset.saturation, defaults.saturation);
  Reopen();
  // The reset must reach the store as well; otherwise the 9 digits chosen earlier would return
  // here.
  EXPECT_EQ(window_->CurrentSettings().digits, library::kDefaultDigits);
}

TEST_F(WorkbenchTest, StoredValuesTheWorkbenchCannotUseGiveTheDefaults) {
  window_->close();
  // The old window has to be gone before the keys are written, so that nothing it stores while
  // closing can replace them.
  window_.reset();
  store_->setValue(QStringLiteral("units/system"), QStringLiteral("imperial"));
  store_->setValue(QStringLiteral("units/override/temperature"), QStringLiteral("furlong"));
  store_->setValue(QStringLiteral("digits"), 40);
  store_->setValue(QStringLiteral("state/pair"), QStringLiteral("zz"));
  store_->setValue(QStringLiteral("state/inputs/tp/unit0"), QStringLiteral("parsec"));
  store_->setValue(QStringLiteral("history/columns"), QStringList{QStringLiteral("nothing")});
  // Bytes that are no geometry at all; the window must still open with them.
  store_->setValue(QStringLiteral("window/geometry"), QByteArray("garbage"));
  store_->sync();
  window_ = std::make_unique<MainWindow>(*store_);
  const WorkbenchSettings settings = window_->CurrentSettings();
  // Each bad key falls back to its own default: an unknown system gives "si", 40 digits give the
  // default count, and the pair "zz" gives (T, p).
  EXPECT_EQ(settings.units.System(), "si");
  EXPECT_FALSE(settings.units.OverrideOf(0).has_value());
  EXPECT_EQ(settings.digits, library::kDefaultDigits);
  EXPECT_EQ(settings.pair, QStringLiteral("tp"));
  EXPECT_EQ(settings.inputs.value(QStringLiteral("tp")).units[0], QStringLiteral("K"));
  EXPECT_EQ(settings.historyColumns, DefaultHistoryColumns());
}

TEST_F(WorkbenchTest, CtrlDigitsSwitchTheTabsAndEnterComputes) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  window_->activateWindow();
  QTabWidget& tabs = window_->Tabs();
  // Index 0 comes last, when tab 2 is showing, so Ctrl+1 has to change something too. Qt numbers
  // the digit keys in sequence, so Key_1 + 2 is Key_3.
  for (int i : {1, 2, 0}) {
    QTest::keyClick(window_.get(), static_cast<Qt::Key>(Qt::Key_1 + i), Qt::ControlModifier);
    EXPECT_EQ(tabs.currentIndex(), i);
  }
  const int rows = window_->History().Model().rowCount();
  auto* field = Control<QLineEdit>(&State(), "field1");
  field->setFocus();
  // Key_Enter is the keypad's key, which Qt keeps apart from Key_Return. The loop above ended on
  // the first tab, so the field is in view.
  QTest::keyClick(field, Qt::Key_Enter);
  EXPECT_EQ(window_->History().Model().rowCount(), rows + 1);
}

TEST_F(WorkbenchTest, TabVisitsTheStateTabsControlsInReadingOrder) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  window_->activateWindow();
  auto* pair = Control<QComboBox>(&State(), "pair");
  // The pair list has the focus at the start, so the expected order begins with the stop after it.
  pair->setFocus();
  const char* order[] = {"field0",  "unit0",     "field1",    "unit1",
                         "compute", "copyState", "stateTable"};
  for (const char* name : order) {
    // Each key goes to whatever has the focus now, so one wrong stop also shifts the stops after
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
  }
}

TEST_F(WorkbenchTest, TabVisitsTheSaturationTabsFieldsInReadingOrder) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  window_->activateWindow();
  // The tab must be showing before its controls are given the focus, as a hidden widget cannot
  // take it.
  window_->Tabs().setCurrentIndex(2);
  SaturationRequestSettings request;
  window_->Saturation().SetRequest(request);  // a range: from, to and step take the focus
  auto* unit = Control<QComboBox>(&window_->Saturation(), "unit");
  unit->setFocus();
  // The radio buttons of one group are one stop; the list field is off.
  const char* order[] = {"from", "to", "step"};
  QWidget* focus = nullptr;
  // Up to three presses may pass between the unit list and the first value, so a stop in between
  // is allowed and its place is not checked.
  for (int step = 0; step < 3 && focus == nullptr; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget()->objectName() == QLatin1String("from")) {
      focus = QApplication::focusWidget();
    }
  }
  ASSERT_NE(focus, nullptr) << "Tab never reached the first value";
  for (const char* name : order) {
    // The name is checked before Tab is pressed, because the search above already stopped on
    // "from". Where the press after "step" leads is not checked.
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
}

// The letters after "&" of the labels, buttons and menus one can see.
QStringList Mnemonics(QWidget& window) {
  QStringList letters;
  const auto take = [&](const QString& text) {
    // Steps over two characters each time, so the second half of "&&" is not taken for a marker:
    // "R&&D &x" gives only "x". An "&" at the very end has no letter and is left out.
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 2)) {
      if (text[at + 1] != QLatin1Char('&')) letters << text.mid(at + 1, 1).toLower();
    }
  };
  for (QLabel* label : window.findChildren<QLabel*>()) {
    // A label's mnemonic moves the focus to its buddy; without one the "&" is plain text and
    // counts for nothing.
    if (label->isVisibleTo(&window) && label->buddy() != nullptr) take(label->text());
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(&window)) take(button->text());
  }
  for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
    // Takes the titles on the menu bar only; entries inside a menu may repeat a letter used
    // elsewhere.
    for (QAction* action : bar->actions()) take(action->text());
  }
  return letters;
}

TEST_F(WorkbenchTest, NoTwoControlsInViewShareAMnemonic) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  const auto check = [&](const std::string& where) {
    SCOPED_TRACE(where);
    QStringList letters = Mnemonics(*window_);
    // Sorting puts equal letters side by side, so comparing neighbours finds each double: s, c, s
    // becomes c, s, s.
    letters.sort();
    for (qsizetype i = 1; i < letters.size(); ++i) {
      EXPECT_NE(letters[i], letters[i - 1]) << "\"" << letters[i].toStdString() << "\" twice";
    }
  };
  // Choosing a pair can change the labels in view, so the State tab is checked once for each pair
  // and the loop below starts at tab 1.
  for (const app::InputPairInfo& pair : library::Pairs()) {
    ChoosePair(std::string(pair.name));
    check("State tab, pair " + std::string(pair.name));
  }
  for (int tab = 1; tab < window_->Tabs().count(); ++tab) {
    window_->Tabs().setCurrentIndex(tab);
    check(window_->Tabs().tabText(tab).toStdString());
  }
}

}  // namespace
}  // namespace vapomatic::workbench::test
