// The history: every state computed is a row; rows removed; copied with the
// headers; saved in the batch tool's format and opened back.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QItemSelectionModel>
#include <QTest>
#include <cmath>
#include <vapomatic/pairs.hpp>

#include "workbench/history_tab.hpp"
#include "workbench/table_text.hpp"
#include "workbench/table_view.hpp"
#include "workbench_fixture.hpp"

namespace vapomatic::workbench::test {
namespace {

// Drives the history through the window and through separate HistoryModel objects. ComputeThree
// gives the window tests known rows, in the order computed, and the tests then look them up by
// index. The file tests make a round trip: text from Save or Csv goes into a second model through
// Open or AppendCsv, and the states of the two are compared. Entries hold kelvin and bar whatever
// units are shown or written, which is why the expected numbers stay the same across unit systems.
HistoryModel& History(MainWindow& window) { return window.History().Model(); }

class HistoryTest : public WorkbenchTest {
 protected:
  // Three states: liquid, superheated vapour, wet steam.
  void ComputeThree() {
    ChoosePair("tp");
    Type(0, QStringLiteral("300"), QStringLiteral("K"));
    Type(1, QStringLiteral("1"), QStringLiteral("bar"));
    PressEnter();
    // The pair is still (T, p), so only the texts change. 500 °C is the 773.15 K that the tests
    // look for in row 1.
    Type(0, QStringLiteral("500"), QStringLiteral("°C"));
    Type(1, QStringLiteral("100"), QStringLiteral("bar"));
    PressEnter();
    ChoosePair("px");
    Type(0, QStringLiteral("1"), QStringLiteral("bar"));
    Type(1, QStringLiteral("0.25"));
    PressEnter();
  }
};

TEST_F(HistoryTest, EveryComputedStateIsARowAndWrongInputsAddNone) {
  EXPECT_EQ(History(*window_).rowCount(), 0);  // the state shown at start is not added
  ComputeThree();
  ASSERT_EQ(History(*window_).rowCount(), 3);
  // ComputeThree leaves the pair at (p, x), so this types a quality of 2. That is outside 0 to 1,
  // and Enter must add no row.
  Type(1, QStringLiteral("2"));
  PressEnter();
  EXPECT_EQ(History(*window_).rowCount(), 3);
  // 0.25 is exact in binary and needs no conversion, so it is compared exactly; the temperature
  // went through °C and gets a tolerance.
  EXPECT_EQ(History(*window_).Entries()[2].state.quality, 0.25);
  EXPECT_NEAR(History(*window_).Entries()[1].state.temperature, 773.15, 1e-9);
}

TEST_F(HistoryTest, SelectedRowsAreRemoved) {
  ComputeThree();
  TableView& table = window_->History().Table();
  table.selectRow(0);
  // Select without Clear adds row 2 to the selection and keeps row 0; Rows widens the one index to
  // its whole row.
  table.selectionModel()->select(History(*window_).index(2, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  window_->History().RemoveSelected();
  ASSERT_EQ(History(*window_).rowCount(), 1);
  // Taking out row 0 moves the old row 2 to index 1, so finding the middle state here shows that
  // the right two rows went.
  EXPECT_NEAR(History(*window_).Entries()[0].state.temperature, 773.15, 1e-9);
}

TEST_F(HistoryTest, CtrlCCopiesTheSelectionWithItsHeaders) {
  ComputeThree();
  ASSERT_TRUE(History(*window_).SetColumns(
      {QStringLiteral("T"), QStringLiteral("phase"), QStringLiteral("quality")}));
  TableView& table = window_->History().Table();
  table.selectRow(2);
  QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
  // Cells are parted by tabs, the last row ends in a newline too, and columns without a unit have
  // no brackets. The temperature is the boiling point at 1 bar to six digits.
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("T [K]\tphase\tquality\n372.756\ttwo-phase\t0.25\n"));
  // The whole table, as Copy all gives it, has a line per row.
  EXPECT_EQ(TableText(History(*window_)).count(QLatin1Char('\n')), 4);
}

TEST_F(HistoryTest, SavedCsvIsTheBatchToolsFormatAndOpensBackToTheSameStates) {
  ComputeThree();
  // T and p alone cannot fix the wet steam of the third row, because on the saturation line one
  // follows from the other. The quality column carries what is missing.
  ASSERT_TRUE(History(*window_).SetColumns({QStringLiteral("T"), QStringLiteral("p"),
                                            QStringLiteral("phase"), QStringLiteral("quality"),
                                            QStringLiteral("enthalpy"), QStringLiteral("cp")}));
  const QString path = directory_->filePath(QStringLiteral("history.csv"));
  QString error;
  ASSERT_TRUE(History(*window_).Save(path, &error)) << error.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], QByteArray("T [K],p [bar],phase,quality,enthalpy [kJ/kg],cp [kJ/(kg K)]"));
  // A liquid has no quality, so that field is empty and two commas meet.
  EXPECT_TRUE(lines[1].startsWith("300,1,liquid,,")) << lines[1].toStdString();
  EXPECT_TRUE(lines[3].contains(",two-phase,0.25,")) << lines[3].toStdString();
  EXPECT_TRUE(lines[3].endsWith(",")) << "a mixture has no cp: " << lines[3].toStdString();

  HistoryModel opened;
  const OpenReport report = opened.Open(path);
  EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
  ASSERT_EQ(opened.rowCount(), 3);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const WaterState& saved = History(*window_).Entries()[i].state;
    const WaterState& read = opened.Entries()[i].state;
    // Exact comparison: the numbers in the file need enough digits to give back the very same
    // doubles. Only the enthalpy below is allowed a small relative difference.
    EXPECT_EQ(read.temperature, saved.temperature);
    EXPECT_EQ(read.pressure, saved.pressure);
    EXPECT_EQ(read.phase, saved.phase);
    EXPECT_EQ(read.quality, saved.quality);
    EXPECT_NEAR(read.enthalpy, saved.enthalpy, 1e-9 * std::abs(saved.enthalpy));
  }
}

TEST_F(HistoryTest, OtherUnitsAreWrittenInTheHeaderAndReadBack) {
  ComputeThree();
  Presentation presentation = window_->CurrentPresentation();
  ASSERT_TRUE(presentation.units.SetSystem("si-celsius"));
  // The presentation edited above is a copy, so the model sees the new units only through this
  // call.
  History(*window_).SetPresentation(presentation);
  const QByteArray csv = History(*window_).Csv();
  EXPECT_TRUE(csv.startsWith("T [°C],p [MPa],phase")) << csv.toStdString();
  HistoryModel opened;
  EXPECT_TRUE(opened.AppendCsv(csv).problems.isEmpty());
  ASSERT_EQ(opened.rowCount(), 3);
  // The file says 500 °C and 10 MPa; read back they must be 773.15 K and 100 bar again.
  EXPECT_NEAR(opened.Entries()[1].state.temperature, 773.15, 1e-9);
  EXPECT_NEAR(opened.Entries()[1].state.pressure, 100.0, 1e-9);
}

// A derivative column is written in the unit of its numerator over that of
// its denominator, and a file opens whatever unit its derivatives are in
// (older files wrote them with none): they are made again from the state.
TEST(HistoryDerivatives, AreWrittenInTheChosenUnitsAndOpenFromAnyFile) {
  HistoryModel model;
  ASSERT_TRUE(model.SetColumns(
      {QStringLiteral("T"), QStringLiteral("p"), QStringLiteral("joule_thomson")}));
  const OpenReport old = model.AppendCsv("T [K],p [bar],joule_thomson\n773.15,100,0.478\n");
  EXPECT_TRUE(old.problems.isEmpty()) << old.problems.join('\n').toStdString();
  ASSERT_EQ(model.rowCount(), 1);
  const WaterState state = model.Entries()[0].state;
  EXPECT_TRUE(model.Csv().startsWith("T [K],p [bar],joule_thomson [K/bar]\n"));

  Presentation presentation;
  ASSERT_TRUE(presentation.units.SetSystem("us"));
  model.SetPresentation(presentation);
  const QByteArray csv = model.Csv();
  const QList<QByteArray> lines = csv.split('\n');
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0].toStdString(), "T [°F],p [psia],joule_thomson [°F/psia]");
  // 1.8 °F per K over 14.5 psi per bar.
  const long double psiPerBar = 1e5L / (0.45359237L * 9.80665L / (0.0254L * 0.0254L));
  // Only temperature differences count in a derivative, so the factor is 1.8 with no offset of 32:
  // 1 K/bar becomes about 0.1241 °F/psi.
  const long double expected = *state.jouleThomson * 1.8L / psiPerBar;
  const double written = lines[1].split(',')[2].toDouble();
  // The bound is a few rounding steps of a double, so the CSV must carry nearly full precision,
  // not the digits shown on screen.
  EXPECT_LE(std::abs((written - expected) / expected), 1e-15L) << written;

  HistoryModel reopened;
  ASSERT_TRUE(reopened.SetColumns(model.Columns()));
  const OpenReport report = reopened.AppendCsv(csv);
  EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
  EXPECT_EQ(report.added, 1);
}

TEST_F(HistoryTest, ABatchToolFileOfAnyLayoutOpensAndItsBadLinesAreNamed) {
  HistoryModel model;
  // The batch tool's default columns: the window's ten after T and p.
  const QByteArray window =
      "temperature [K],pressure [bar],isobaric heat capacity [kJ/(kg K)]\n"
      "300,1,4.18\n"
      "\n"
      "# a comment\n"
      "500,abc,1\n"
      "600,1\n"
      "200,1,1\n";
  const OpenReport report = model.AppendCsv(window);
  EXPECT_EQ(report.added, 1);
  ASSERT_EQ(report.problems.size(), 3) << report.problems.join('\n').toStdString();
  EXPECT_TRUE(report.problems[0].startsWith(QStringLiteral("line 5: p ")))
      << report.problems[0].toStdString();
  EXPECT_TRUE(report.problems[1].startsWith(QStringLiteral("line 6: 2 fields")));
  EXPECT_TRUE(report.problems[2].contains(QStringLiteral("line 7: temperature 200 K")))
      << report.problems[2].toStdString();
  EXPECT_EQ(model.Entries()[0].state.temperature, 300.0);

  // (p, h) and (h, s) columns alone give their states; a unit it cannot
  // read, or no pair at all, is said so.
  EXPECT_EQ(model.AppendCsv("p [bar],enthalpy [kJ/kg]\n10,3000\n").added, 1);
  // The byte order mark and the carriage returns must not become part of a column's name or value.
  // The literal is split because a hex escape takes in every hex digit after it, and "enthalpy"
  // begins with one.
  EXPECT_EQ(model
                .AppendCsv("\xEF\xBB\xBF"
                           "enthalpy [kJ/kg],entropy [kJ/(kg K)]\r\n3000,7\r\n")
                .added,
            1);
  EXPECT_NEAR(model.Entries()[2].state.entropy, 7.0, 1e-9);
  // The batch tool's other units and its decimal-comma files.
  EXPECT_EQ(model.AppendCsv("T [°F];p [psia];h [Btu/lbm]\n212;14,7;1150,5\n").added, 1);
  EXPECT_NEAR(model.Entries()[3].state.temperature, 373.15, 1e-9);
  EXPECT_NEAR(model.Entries()[3].state.pressure, 14.7 * 0.068947572931683613, 1e-12);
  const OpenReport units = model.AppendCsv("T [furlong],p [bar]\n1,1\n");
  ASSERT_EQ(units.problems.size(), 1);
  EXPECT_TRUE(units.problems[0].contains(QStringLiteral("no unit of temperature")));
  const OpenReport none = model.AppendCsv("density [kg/m^3]\n1000\n");
  ASSERT_EQ(none.problems.size(), 1);
  EXPECT_TRUE(none.problems[0].contains(QStringLiteral("no pair of inputs")));
  // One row came from each of the four readable files; the two refused headers added none.
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_FALSE(model.Open(directory_->filePath(QStringLiteral("missing.csv"))).problems.isEmpty());
}

TEST_F(HistoryTest, ADoubleClickedRowGoesBackToTheInputs) {
  ComputeThree();
  // ComputeThree ends on (p, x), so the pair is set back to (T, p) before the state is handed
  // over. UseState is called directly, with no mouse event.
  ChoosePair("tp");
  const WaterState chosen = History(*window_).Entries()[1].state;
  State().UseState(chosen);
  EXPECT_NEAR(State().Model().State()->temperature, chosen.temperature, 1e-9);
  EXPECT_NEAR(State().Model().State()->pressure, chosen.pressure, 1e-12);
}

}  // namespace
}  // namespace vapomatic::workbench::test
