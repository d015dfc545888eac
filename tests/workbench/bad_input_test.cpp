// Wrong inputs: the field is marked, the status line names the field and
// the reason, the last good state stays shown and is marked as not matching
// the inputs, and nothing typed is cleared.
#include <QLineEdit>
#include <QTest>

#include "workbench/history_tab.hpp"
#include "workbench_fixture.hpp"

namespace vapomatic::workbench::test {
namespace {

struct BadInput {
  const char* name;
  const char* pair;
  QString first, second;
  int field;           // the field marked
  const char* status;  // a part of the status line
  QLocale locale = QLocale(QLocale::English, QLocale::UnitedStates);
};

TEST_F(WorkbenchTest, AWrongInputIsNamedAndTheLastStateStays) {
  const BadInput cases[] = {
      {"empty", "tp", "", "1", 0, "Temperature: the field is empty"},
      {"blanks", "tp", "300", "   ", 1, "Pressure: the field is empty"},
      {"NaN", "tp", "nan", "1", 0, "Temperature: \u201Cnan\u201D is not a finite number"},
      {"infinity", "ph", "1", "inf", 1, "Enthalpy: \u201Cinf\u201D is not a finite number"},
      {"beyond a double", "tp", "300", "1e999", 1, "beyond the range of a double"},
      {"text", "tx", "100", "half", 1, "Quality: \u201Chalf\u201D is not a number"},
      {"decimal comma in a dot locale", "tp", "300,5", "1", 0,
       "\u201C300,5\u201D is not a number here: the decimal separator is \u201C.\u201D"},
      {"decimal point in a comma locale", "tp", "300", "1.5", 1,
       "\u201C1.5\u201D is not a number here: the decimal separator is \u201C,\u201D",
       QLocale(QLocale::German, QLocale::Germany)},
      {"grouped digits", "tp", "1,000", "1", 0, "Temperature"},
      {"the state error's own message", "tp", "300", "1200", 1,
       "Pressure: pressure 1200 bar is above 1000 bar"},
      {"quality above 1", "px", "1", "1.5", 1, "Quality: "},
      {"temperature below the range", "tp", "200", "1", 0, "Temperature: temperature 200 K"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    DefaultLocale locale(c.locale);
    Reopen();  // the window reads its locale when it opens
    ChoosePair(c.pair);
    PressEnter();  // the pair's defaults: a good state first
    ASSERT_TRUE(State().Model().State().has_value());
    const WaterState good = *State().Model().State();
    const int history = window_->History().Model().rowCount();

    Type(0, c.first);
    Type(1, c.second);
    PressEnter();
    EXPECT_TRUE(State().StatusText().contains(QString(c.status)))
        << State().StatusText().toStdString();
    auto* marked = Control<QLineEdit>(&State(), c.field == 0 ? "field0" : "field1");
    auto* other = Control<QLineEdit>(&State(), c.field == 0 ? "field1" : "field0");
    EXPECT_TRUE(marked->property("problem").toBool());
    EXPECT_FALSE(other->property("problem").toBool());
    EXPECT_FALSE(marked->toolTip().isEmpty());
    // Nothing lost: the texts as typed, the last state still shown, marked.
    EXPECT_EQ(Control<QLineEdit>(&State(), "field0")->text(), c.first);
    EXPECT_EQ(Control<QLineEdit>(&State(), "field1")->text(), c.second);
    ASSERT_TRUE(State().Model().State().has_value());
    EXPECT_EQ(State().Model().State()->enthalpy, good.enthalpy);
    EXPECT_TRUE(State().Model().Stale());
    EXPECT_EQ(window_->History().Model().rowCount(), history);

    // Put right, the mark goes.
    ChoosePair(c.pair);
    Type(0, QString());
    State().SetInputs(QString::fromLatin1(c.pair),
                      {{QString::fromLatin1(c.pair), DefaultInputs(*library::FindPair(c.pair))}});
    PressEnter();
    EXPECT_FALSE(marked->property("problem").toBool());
    EXPECT_FALSE(State().Model().Stale());
    EXPECT_TRUE(State().StatusText().isEmpty()) << State().StatusText().toStdString();
  }
}

TEST_F(WorkbenchTest, EditedInputsMarkTheStateAsNotTheirsUntilComputed) {
  ChoosePair("tp");
  PressEnter();
  EXPECT_FALSE(State().Model().Stale());
  QTest::keyClicks(Control<QLineEdit>(&State(), "field0"), QStringLiteral("1"));
  EXPECT_TRUE(State().Model().Stale());
  PressEnter();
  EXPECT_FALSE(State().Model().Stale());
}

// In a comma locale the fields read a comma and the table shows one, as the
// calculator does; the CSV keeps the batch tool's point.
TEST_F(WorkbenchTest, ACommaLocaleReadsAndShowsDecimalCommas) {
  DefaultLocale locale(QLocale(QLocale::German, QLocale::Germany));
  Reopen();
  ChoosePair("tp");
  Type(0, QStringLiteral("373,15"), QStringLiteral("K"));
  Type(1, QStringLiteral("1,01325"), QStringLiteral("bar"));
  PressEnter();
  ASSERT_TRUE(State().StatusText().isEmpty()) << State().StatusText().toStdString();
  EXPECT_EQ(ValueText("T"), QStringLiteral("373,15"));
  EXPECT_TRUE(ValueText("enthalpy").contains(QLatin1Char(',')));
  const QByteArray csv = window_->History().Model().Csv();
  EXPECT_TRUE(csv.contains("373.15,1.01325")) << csv.toStdString();
}

}  // namespace
}  // namespace vapomatic::workbench::test
