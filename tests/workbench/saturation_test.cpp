// The saturation table against the saturated states of the library, and
// the values its range or list asks for.
#include <QLocale>
#include <vapomatic/state.hpp>

#include "workbench/library.hpp"
#include "workbench/number_text.hpp"
#include "workbench/saturation_model.hpp"
#include "workbench/saturation_tab.hpp"
#include "workbench_fixture.hpp"

namespace vapomatic::workbench::test {
namespace {

// Checks the saturation table at three levels: the request's texts turned into values, the model's
// rows and cells, and the tab that joins the two. SaturationValues gives either a list of numbers
// or a message, and the Values helper unwraps the list for tests that expect one. The numbers come
// out in kelvin or bar whatever unit the request names. This fixed locale keeps the parsing and
// the expected cell texts independent of the machine's settings.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

std::vector<double> Values(const SaturationValuesRequest& request) {
  const auto values = SaturationValues(request, kEnglish);
  // The streamed message is evaluated only when the expectation fails, so std::get<QString> is not
  // reached while the variant holds numbers. After a failure the caller gets an empty vector
  // instead of an exception.
  EXPECT_TRUE(std::holds_alternative<std::vector<double>>(values))
      << std::get<QString>(values).toStdString();
  return std::holds_alternative<std::vector<double>>(values) ? std::get<std::vector<double>>(values)
                                                             : std::vector<double>{};
}

TEST(SaturationValues, ARangeTakesItsLastValueOnAStepAndAListItsOwn) {
  SaturationValuesRequest request;
  request.unit = "°C";
  request.from = QStringLiteral("0");
  request.to = QStringLiteral("100");
  request.step = QStringLiteral("10");
  const std::vector<double> range = Values(request);
  // Both ends count: 0 to 100 by 10 is 11 values. This must be fatal, as front() and back() need a
  // vector that is not empty.
  ASSERT_EQ(range.size(), 11U);
  EXPECT_EQ(range.front(), 273.15);
  EXPECT_NEAR(range.back(), 373.15, 1e-12);

  request.from = QStringLiteral("0.01");
  request.to = QStringLiteral("0.31");
  request.step = QStringLiteral("0.1");  // 0.3 / 0.1 is 2.9999999999999996 in doubles
  // Cutting the quotient down to 2 would lose the last value; the four are 0.01, 0.11, 0.21 and
  // 0.31.
  EXPECT_EQ(Values(request).size(), 4U);

  request.asList = true;
  request.by = SaturationBy::Pressure;
  request.unit = "bar";
  // Spaces and semicolons both part the values, and leading, doubled or mixed ones must not make
  // empty entries. The from, to and step left over from above have no effect on a list.
  request.list = QStringLiteral(" 1; 10  100 ;220.64");
  EXPECT_EQ(Values(request), (std::vector<double>{1.0, 10.0, 100.0, 220.64}));

  request.unit = "kPa";
  request.list = QStringLiteral("100");
  EXPECT_EQ(Values(request), std::vector<double>{1.0});
}

TEST(SaturationValues, ABadRequestIsNamed) {
  struct Bad {
    QString from, to, step;
    const char* message;
  };
  // Each case has one fault, and the message must name its field. The last asks for about 1e11
  // values, far over the row limit.
  const Bad cases[] = {
      {"", "100", "10", "From: the field is empty"},
      {"0", "x", "10", "To: \u201Cx\u201D is not a number"},
      {"0", "100", "0", "Step: the step must be above 0"},
      {"0", "100", "-1", "Step: the step must be above 0"},
      {"100", "0", "10", "To: the last value is below the first"},
      {"0", "100", "1e-9", "more than 100000 rows"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.message);
    SaturationValuesRequest request;
    request.unit = "°C";
    request.from = c.from;
    request.to = c.to;
    request.step = c.step;
    const auto values = SaturationValues(request, kEnglish);
    // Fatal, because std::get<QString> would throw if the request had been accepted.
    ASSERT_TRUE(std::holds_alternative<QString>(values));
    EXPECT_TRUE(std::get<QString>(values).contains(QString::fromUtf8(c.message)))
        << std::get<QString>(values).toStdString();
  }
}

TEST(SaturationModel, EveryCellIsTheLibrarysSaturatedLiquidOrVapour) {
  SaturationModel model;
  Presentation presentation;
  presentation.locale = kEnglish;
  model.SetPresentation(presentation);
  // The first four temperatures lie on the saturation line, from the triple point up to below the
  // critical 647.096 K. 700 K lies above it and has no saturated state, yet it must keep its row.
  model.SetRows(SaturationRows(SaturationBy::Temperature, {273.16, 373.15, 500.0, 640.0, 700.0}));
  ASSERT_EQ(model.columnCount(), 12);
  const QStringList headers = [&] {
    QStringList list;
    for (int c = 0; c < model.columnCount(); ++c) {
      list << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return list;
  }();
  EXPECT_EQ(
      headers.join(QStringLiteral(" | ")),
      QStringLiteral("T [K] | p [bar] | v\u2032 [m^3/kg] | v\u2033 [m^3/kg] | u\u2032 [kJ/kg] | "
                     "u\u2033 [kJ/kg] | h\u2032 [kJ/kg] | h\u2033 \u2212 h\u2032 [kJ/kg] | "
                     "h\u2033 [kJ/kg] | s\u2032 [kJ/(kg K)] | s\u2033 \u2212 s\u2032 [kJ/(kg K)] | "
                     "s\u2033 [kJ/(kg K)]"));
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const double T = model.Rows()[static_cast<std::size_t>(row)].value;
    // Dereferenced without a check, which holds only while the loop stays on the first four rows.
    const WaterState liquid = *SaturatedLiquidAtTemperature(T);
    const WaterState vapour = *SaturatedVapourAtTemperature(T);
    const double expected[] = {T,
                               liquid.pressure,
                               liquid.specificVolume,
                               vapour.specificVolume,
                               liquid.internalEnergy,
                               vapour.internalEnergy,
                               liquid.enthalpy,
                               vapour.enthalpy - liquid.enthalpy,
                               vapour.enthalpy,
                               liquid.entropy,
                               vapour.entropy - liquid.entropy,
                               vapour.entropy};
    for (int column = 0; column < 12; ++column) {
      // Exact equality, also for the difference columns: the model must subtract the same two
      // doubles, vapour minus liquid.
      EXPECT_EQ(model.Value(row, column), expected[column]) << column;
      EXPECT_EQ(model.index(row, column).data().toString(),
                FormatNumber(expected[column], 6, kEnglish))
          << column;
    }
  }
  // Above the critical point: no saturation, said so in the cells' tooltips.
  EXPECT_EQ(model.index(4, 2).data().toString(), QStringLiteral("\u2014"));
  EXPECT_EQ(model.index(4, 0).data().toString(), QStringLiteral("700"));  // the T asked for
  EXPECT_EQ(model.index(4, 1).data().toString(), QStringLiteral("\u2014"));
  EXPECT_TRUE(
      model.index(4, 2).data(Qt::ToolTipRole).toString().contains(QStringLiteral("647.096")));

  // Every other property of both phases: a liquid and a vapour column each.
  model.SetEveryProperty(true);
  // The 12 columns stay, and more than 8 further properties must come in pairs, so more than 28
  // columns in all.
  EXPECT_GT(model.columnCount(), 12 + 2 * 8);
  const QByteArray csv = model.Csv();
  // The file's headers use plain apostrophes where the screen's headers use prime characters.
  EXPECT_TRUE(csv.startsWith("T [K],p [bar],v' [m^3/kg],v'' [m^3/kg],u' [kJ/kg]"))
      << csv.toStdString();
  EXPECT_TRUE(csv.contains("cp' [kJ/(kg K)],cp'' [kJ/(kg K)]"));
  EXPECT_TRUE(csv.contains("\n373.15,1.01"));
}

TEST_F(WorkbenchTest, TheSaturationTabComputesWhatItsFieldsAsk) {
  SaturationTab& tab = window_->Saturation();
  SaturationRequestSettings request;
  request.byPressure = true;
  request.unit = QStringLiteral("MPa");
  request.from = QStringLiteral("0.1");
  request.to = QStringLiteral("1");
  request.step = QStringLiteral("0.1");
  tab.SetRequest(request);
  // Setting the request and computing the table are separate steps; the rows are checked only
  // after this one.
  tab.ComputeTable();
  ASSERT_EQ(tab.Model().rowCount(), 10);
  EXPECT_EQ(tab.Model().Rows()[0].value, 1.0);  // bar
  // The request must come back with the same texts and unit, although the rows are held in bar.
  EXPECT_EQ(tab.Request(), request);
  request.step = QStringLiteral("0");
  tab.SetRequest(request);
  tab.ComputeTable();
  EXPECT_TRUE(tab.StatusText().contains(QStringLiteral("Step")));
  EXPECT_EQ(tab.Model().rowCount(), 10);  // the last table stays
}

}  // namespace
}  // namespace vapomatic::workbench::test
