// The sheet functions without Calc: arrays against single cells, the error
// of each kind of cell, and the messages for names that name nothing.
#include "calc/sheet_functions.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vapomatic/vapomatic.hpp>
#include <vector>

namespace vapomatic::calc {
namespace {

// Make returns either a query or a message. A message is recorded as a failure first, because
// std::get then throws and ends the test without saying why the names were refused.
WaterQuery Query(std::string_view output, std::string_view pair, std::string_view units = "") {
  auto made = WaterQuery::Make(output, pair, units);
  if (const auto* message = std::get_if<std::string>(&made)) ADD_FAILURE() << *message;
  return std::get<WaterQuery>(made);
}

// The flag says that the cell holds a number; a default Input{} stands for a cell that does not.
Input Number(double value) { return Input{value, true}; }

// Builds a grid of one column, with as many rows as there are values.
InputGrid Column(std::initializer_list<double> values) {
  InputGrid grid{values.size(), 1, {}};
  for (const double value : values) grid.cells.push_back(Number(value));
  return grid;
}

void ExpectSameCell(const Cell& got, const Cell& want, const std::string& where) {
  EXPECT_EQ(got.error, want.error) << where;
  EXPECT_EQ(got.text, want.text) << where;
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got.value), std::bit_cast<std::uint64_t>(want.value))
      << where << ": " << got.value << " vs " << want.value;
}

// Inputs of each pair, some of them outside every state.
struct PairInputs {
  // Row i takes a[i] with b[i], so both lists of a pair must have the same length.
  std::string_view pair;
  std::initializer_list<double> a;
  std::initializer_list<double> b;
};

// Inputs are in K, bar and kJ/kg. Among those without a state are 200 K, a quality of 1.5, and wet
// steam at 700 K or 300 bar, beyond the critical 647.096 K and 220.64 bar.
const PairInputs kPairInputs[] = {
    {"tp", {300.0, 700.0, 1500.0, 200.0, 647.096}, {1.0, 300.0, 50.0, 1.0, 220.64}},
    {"ph", {1.0, 100.0, 10.0, 2000.0, 0.5}, {500.0, 2800.0, 1500.0, 100.0, 2675.0}},
    {"ps", {1.0, 100.0, 0.1, 2000.0, 10.0}, {1.0, 6.0, 7.0, 5.0, 6.5}},
    {"hs", {2800.0, 1000.0, 3000.0, -100.0, 2000.0}, {6.5, 2.5, 5.5, 1.0, 5.0}},
    {"tx", {373.15, 400.0, 500.0, 700.0, 300.0}, {0.5, 0.0, 1.0, 0.5, 1.5}},
    {"px", {1.0, 50.0, 220.64, 300.0, 0.01}, {0.3, 1.0, 0.0, 0.5, 0.5}},
};

TEST(SheetFunctions, ArraysGiveEachCellTheStateOfItsOwnInputs) {
  for (const PairInputs& inputs : kPairInputs) {
    // The outputs are chosen to fill cells in different ways: a number, a word, and properties
    // that some states lack (cp in wet steam, quality in a single phase). Errors and texts are
    // thus compared as well as values.
    for (const std::string_view output : {"enthalpy", "cp", "quality", "phase", "T"}) {
      const WaterQuery query = Query(output, inputs.pair);
      const InputGrid a = Column(inputs.a);
      const InputGrid b = Column(inputs.b);
      const auto cells = std::get<CellGrid>(query.Evaluate(a, b));
      ASSERT_EQ(cells.rows, a.rows);
      // A range of one cell is paired with every row of the other range, so each expected cell
      // below uses b.cells[0].
      const auto withSingleB = std::get<CellGrid>(query.Evaluate(a, Column({*inputs.b.begin()})));
      for (std::size_t i = 0; i < a.cells.size(); ++i) {
        const std::string where =
            std::string(inputs.pair) + " " + std::string(output) + " row " + std::to_string(i);
        ExpectSameCell(cells.cells[i], query.Evaluate(a.cells[i], b.cells[i]), where);
        ExpectSameCell(withSingleB.cells[i], query.Evaluate(a.cells[i], b.cells[0]),
                       where + " with a single b");
      }
    }
  }
}

TEST(SheetFunctions, CellsHoldTheLibrarysValueOrSayWhyNot) {
  const Cell h = Query("enthalpy", "tp").Evaluate(Number(373.15), Number(1.0));
  ASSERT_EQ(h.error, CellError::None);
  EXPECT_EQ(h.value, StateFromTP(373.15, 1.0)->enthalpy);
  EXPECT_EQ(Query("enthalpy", "tp").Evaluate(Number(200.0), Number(1.0)).error, CellError::NoState);
  // At 1 bar, 1500 kJ/kg lies between saturated liquid (about 417) and saturated vapour (about
  // 2675). The state exists but is wet steam without a cp, hence NoProperty and not NoState.
  EXPECT_EQ(Query("cp", "ph").Evaluate(Number(1.0), Number(1500.0)).error, CellError::NoProperty);
  EXPECT_EQ(Query("enthalpy", "tp").Evaluate(Input{}, Number(1.0)).error, CellError::NotANumber);
  EXPECT_EQ(Query("phase", "tx").Evaluate(Number(373.15), Number(0.5)).text, "two-phase");
  // Names are read as the other front ends read them; "si" is the default.
  EXPECT_EQ(Query("enthalpy", " TP ", "SI").Evaluate(Number(373.15), Number(1.0)).value, h.value);
}

TEST(SheetFunctions, UnitsReadTheInputsAndWriteTheResult) {
  // Steam at 212 °F and one standard atmosphere, as the ASME tables give it:
  // just above saturation, h = 1150.3 Btu/lbm, saturation at 211.95 °F.
  const Cell h = Query("h", "tp", "us").Evaluate(Number(212.0), Number(14.696));
  EXPECT_NEAR(h.value, 1150.3, 0.1);
  const auto tsat =
      std::get<SaturationQuery>(SaturationQuery::Make(Saturation::TemperatureAtPressure, "us"));
  EXPECT_NEAR(tsat.Evaluate(Number(14.696)).value, 211.95, 0.01);
  // A gauge pressure of 0 is the standard atmosphere, to the last bit.
  EXPECT_EQ(Query("h", "tp", "pressure=barg").Evaluate(Number(300.0), Number(0.0)).value,
            StateFromTP(300.0, 1.01325)->enthalpy);
  // An override over a system, in either order, and the system alone.
  const Cell mixed = Query("h", "ph", "energy=kJ/kg; us").Evaluate(Number(14.5), Number(1000.0));
  EXPECT_EQ(mixed.value,
            Query("h", "ph", "us, h=kJ/kg").Evaluate(Number(14.5), Number(1000.0)).value);
  EXPECT_NEAR(mixed.value, 1000.0, 1e-9);
  // 100 °C and 0.1 MPa, which is 1 bar. The tolerance is for the rounding when 273.15 is added and
  // taken off again.
  EXPECT_NEAR(Query("T", "tp", "si-celsius").Evaluate(Number(100.0), Number(0.1)).value, 100.0,
              1e-12);
}

// A derivative is in the call's unit of its numerator over that of its
// denominator: K/bar by default, °C/MPa (10 K/bar) with si-celsius, °F/psig
// (1.8 K per 14.5 psi) with those two.
TEST(SheetFunctions, DerivativesAreInTheCallsUnitsOverEachOther) {
  // One psi is 0.45359237 kg x 9.80665 m/s² over (0.0254 m)², about 6894.757 Pa, so a bar is about
  // 14.5038 psi. Long double keeps the factor's own rounding well below the 1e-15 allowed further
  // down.
  const long double psiPerBar = 1e5L / (0.45359237L * 9.80665L / (0.0254L * 0.0254L));
  struct Case {
    std::string_view output, units;
    double a, b;
    long double factor;
  };
  // The factor turns the library's unit into the call's. 1 K/bar is 10 °C/MPa, and the inverse
  // derivative takes 0.1; 1 K/bar is 1.8 / 14.5038, about 0.1241 °F/psi. Only the size of a degree
  // or a psi counts: the zero points of °F and of gauge pressure drop out of a derivative, though
  // they do shift the inputs a and b.
  const Case cases[] = {
      {"joule_thomson", "", 773.15, 100.0, 1},
      {"d(rho)/d(h)@p", "si", 500.0, 50.0, 1},
      {"joule_thomson", "si-celsius", 500.0, 10.0, 10},
      {"d(p)/d(T)@v", "si-celsius", 200.0, 5.0, 0.1L},
      {"d(T)/d(p)@h", "temperature=degF; pressure=psig", 900.0, 1000.0, 1.8L / psiPerBar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.output) + " " + std::string(c.units));
    const UnitChoice units = std::get<UnitChoice>(FindUnits(c.units));
    // The inputs are converted as for the query, so base is the derivative of the same state,
    // still in the library's units.
    const StateResult state = StateFromTP(ToLibrary(units, units::Quantity::Temperature, c.a),
                                          ToLibrary(units, units::Quantity::Pressure, c.b));
    ASSERT_TRUE(state);
    const double base = *app::FindStateOutputByAnyName(c.output)->read(*state);
    const Cell cell = Query(c.output, "tp", c.units).Evaluate(Number(c.a), Number(c.b));
    ASSERT_EQ(cell.error, CellError::None);
    // Without a conversion nothing may be rounded, so the value must be equal; otherwise 1e-15
    // allows a few units in the last place.
    if (c.factor == 1) {
      EXPECT_EQ(cell.value, base);
    } else {
      const long double expected = base * c.factor;
      EXPECT_LE(std::abs((cell.value - expected) / expected), 1e-15L) << cell.value;
    }
  }
}

TEST(SheetFunctions, SaturationValuesAreTheSingleFunctions) {
  const auto psat =
      std::get<SaturationQuery>(SaturationQuery::Make(Saturation::PressureAtTemperature, ""));
  const auto tsat =
      std::get<SaturationQuery>(SaturationQuery::Make(Saturation::TemperatureAtPressure, "si"));
  EXPECT_EQ(psat.Evaluate(Number(373.15)).value, SaturationPressure(373.15));
  EXPECT_EQ(tsat.Evaluate(Number(1.01325)).value, SaturationTemperature(1.01325));
  // 700 K is above the critical temperature, and 0.001 bar below is under the low end of the
  // saturation line, about 0.0061 bar at 273.15 K.
  EXPECT_EQ(psat.Evaluate(Number(700.0)).error, CellError::NoState);
  EXPECT_EQ(tsat.Evaluate(Number(0.001)).error, CellError::NoState);
  // A cell without a state gets its own error and leaves the other rows as they are.
  const CellGrid column = psat.Evaluate(Column({300.0, 273.0}));
  EXPECT_EQ(column.cells[0].value, SaturationPressure(300.0));
  EXPECT_EQ(column.cells[1].error, CellError::NoState);
}

TEST(SheetFunctions, NamesThatNameNothingListTheValidOnes) {
  struct Case {
    std::string_view output, pair, units, start;
    std::vector<std::string_view> listed;
  };
  // The order of a pair's letters counts, so "pt" is unknown. Overrides may join a system but a
  // second system may not: "si; us" is refused with the second one quoted.
  const Case cases[] = {
      {"enthalpie",
       "tp",
       "",
       "unknown output \"enthalpie\"; valid: ",
       {"T", "p", "density", "enthalpy", "speed_of_sound", "saturation_temperature"}},
      {"enthalpy",
       "pt",
       "",
       "unknown input pair \"pt\"; valid: ",
       {"tp", "ph", "ps", "hs", "tx", "px"}},
      {"enthalpy",
       "tp",
       "imperial",
       "unknown units \"imperial\"; valid: ",
       {"si", "si-celsius", "us", "QUANTITY=UNIT"}},
      {"enthalpy", "tp", "si; us", "unknown units \"us\"", {"si-celsius"}},
      {"enthalpy",
       "tp",
       "energy=psi",
       "unknown specific energy unit \"psi\"; valid: ",
       {"kJ/kg", "Btu/lbm"}},
      {"enthalpy", "tp", "colour=red", "unknown quantity \"colour\"", {"energy", "pressure"}},
  };
  for (const Case& c : cases) {
    auto made = WaterQuery::Make(c.output, c.pair, c.units);
    ASSERT_TRUE(std::holds_alternative<std::string>(made)) << c.start;
    const std::string& message = std::get<std::string>(made);
    // rfind from position 0 can match only there, so this tests how the message starts.
    EXPECT_EQ(message.rfind(c.start, 0), 0u) << message;
    for (const std::string_view name : c.listed) {
      EXPECT_NE(message.find(name), std::string::npos) << message << " lacks " << name;
    }
  }
  auto saturation = SaturationQuery::Make(Saturation::PressureAtTemperature, "imperial");
  EXPECT_TRUE(std::holds_alternative<std::string>(saturation));
}

// Calc may evaluate cells on several threads; one query shared by all of
// them gives each the cells that one thread alone gets.
TEST(SheetFunctions, ThreadsSharingAQueryGetWhatOneThreadGets) {
  const WaterQuery query = Query("h", "ph", "us");
  InputGrid a{400, 1, {}};
  InputGrid b{400, 1, {}};
  for (int i = 0; i < 400; ++i) {
    // Row i has its own pair of inputs, from 1 psi and 100 Btu/lbm up to 3991 psi and 1297
    // Btu/lbm, so a result that lands in the wrong row shows.
    a.cells.push_back(Number(1.0 + 10.0 * i));
    b.cells.push_back(Number(100.0 + 3.0 * i));
  }
  const CellGrid alone = std::get<CellGrid>(query.Evaluate(a, b));
  // Sized before any thread starts, because each thread keeps a reference to its element and
  // growing the vector would move them.
  std::vector<CellGrid> results(8);
  {
    // The destructor of jthread joins, so the end of this block waits for every thread before the
    // results are read.
    std::vector<std::jthread> threads;
    threads.reserve(results.size());
    for (CellGrid& result : results) {
      threads.emplace_back([&] { result = std::get<CellGrid>(query.Evaluate(a, b)); });
    }
  }
  for (const CellGrid& result : results) {
    ASSERT_EQ(result.cells.size(), alone.cells.size());
    for (std::size_t i = 0; i < alone.cells.size(); ++i) {
      ExpectSameCell(result.cells[i], alone.cells[i], "row " + std::to_string(i));
    }
  }
}

TEST(SheetFunctions, RangesOfTwoShapesGiveAMessage) {
  // Three rows against two cannot be paired, and neither range is a single cell to repeat, so the
  // whole call returns a message instead of a grid with errors in it.
  const auto result =
      Query("enthalpy", "tp").Evaluate(Column({300.0, 301.0, 302.0}), Column({1.0, 2.0}));
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result).rfind("the ranges of a (3x1) and b (2x1) differ", 0), 0u);
}

}  // namespace
}  // namespace vapomatic::calc
