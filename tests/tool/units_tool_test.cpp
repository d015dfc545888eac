// The batch tool's units, numbers and spreadsheet options, through its
// executable: one table of invocations (options and input bytes) and what
// they give (rows, messages, exit status), a spreadsheet's export as a
// fixture, and states in US units against the SI states converted by the
// units' exact definitions.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tool_runner.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::tooltest {
namespace {

struct Invocation {
  const char* name;
  std::vector<std::string> options;
  std::string input;
  std::string out;                       // standard output, whole
  std::vector<std::string> errors = {};  // parts of standard error; none: it is empty
  int status = 0;
};

void PrintTo(const Invocation& c, std::ostream* out) { *out << c.name; }

// The header of the default mode, byte for byte as stored scripts read it.
const std::string kDefaultHeader =
    "temperature [K],pressure [bar],isobaric heat capacity [kJ/(kg K)],isochoric heat capacity "
    "[kJ/(kg K)],density [kg/m^3],internal energy [kJ/kg],enthalpy [kJ/kg],entropy [kJ/(kg K)],"
    "saturation pressure [bar],thermal conductivity [W/(m K)],saturation temperature [K],"
    "dynamic viscosity [Pa s]\n";

std::vector<Invocation> Invocations() {
  return {
      // Unit systems: the header names each column's unit; the inputs of a
      // pair are read in the system's units.
      {"UsSystem",
       {"--units", "us", "--input", "tx", "--outputs", "T,p,quality", "--digits", "6"},
       "212,1\n",
       "T [°F],p [psia],quality\n212,14.7094,1\n"},
      {"SiCelsiusSystem",
       {"--units=SI-Celsius", "--input", "tx", "--outputs", "T,p", "--digits", "6"},
       "100,0\n",
       "T [°C],p [MPa]\n100,0.101418\n"},
      {"UsHeaderOfEveryQuantity",
       {"--units", "us", "--outputs", "rho,v,u,cp,w,mu,k,nu,alpha,sigma,beta,kappa_T,x,Pr"},
       "",
       "density [lbm/ft^3],volume [ft^3/lbm],internal_energy [Btu/lbm],cp [Btu/(lbm °R)],"
       "speed_of_sound [ft/s],viscosity [lbm/(ft h)],conductivity [Btu/(h ft °F)],"
       "kinematic_viscosity [ft^2/h],thermal_diffusivity [ft^2/h],surface_tension [lbf/ft],"
       "expansion [1/°R],compressibility [1/psi],quality,prandtl\n"},
      {"PairReadInTheChosenUnits",
       {"--input", "ph", "--unit", "enthalpy=Btu/lbm", "--outputs", "h,p", "--digits", "6"},
       "10,1000\n",
       "enthalpy [Btu/lbm],p [bar]\n1000,10\n"},
      {"OverrideByQuantityKeyOverASystem",
       {"--units", "us", "--unit", "energy=kJ/kg", "--input", "tx", "--outputs", "T,h", "--digits",
        "6"},
       "212,0\n",
       "T [°F],enthalpy [kJ/kg]\n212,419.099\n"},
      {"DefaultHeaderByteForByte", {}, "", kDefaultHeader},
      {"DefaultHeaderInUsUnits",
       {"--units", "us"},
       "",
       "temperature [°F],pressure [psia],isobaric heat capacity [Btu/(lbm °R)],isochoric heat "
       "capacity [Btu/(lbm °R)],density [lbm/ft^3],internal energy [Btu/lbm],enthalpy [Btu/lbm],"
       "entropy [Btu/(lbm °R)],saturation pressure [psia],thermal conductivity [Btu/(h ft °F)],"
       "saturation temperature [°F],dynamic viscosity [lbm/(ft h)]\n"},

      // Gauge pressures, against 1.01325 bar or --atmosphere.
      {"GaugeHeaderAndGivenValue",
       {"--unit", "pressure=psig", "--outputs", "T,p"},
       "300,5\n",
       "T [K],p [psig]\n300,5\n"},
      {"BarGaugeIsAboveTheStandardAtmosphere",
       {"--pressure-unit", "barg", "--outputs", "p"},
       "300,0\n300,1\n",
       "p [bar]\n1.01325\n2.01325\n"},
      {"AtmosphereInThePressureUnit",
       {"--unit", "pressure=psig", "--atmosphere", "14", "--output-pressure-unit", "psia",
        "--outputs", "p", "--digits", "6"},
       "300,0\n300,1.5\n",
       "p [psia]\n14\n15.5\n"},
      {"AtmosphereAboveZero", {"--atmosphere", "0"}, "", "", {"--atmosphere takes"}, 2},

      // Unknown units, and units of another quantity.
      {"UnitOfAnotherQuantity",
       {"--unit", "enthalpy=psi"},
       "300,1\n",
       "",
       {"\"psi\" is a unit of pressure, not of specific energy", "\"Btu/lbm\""},
       2},
      {"UnknownUnitListsTheQuantitysUnits",
       {"--unit", "h=BTU/LBS"},
       "300,1\n",
       "",
       {"unknown specific energy unit \"BTU/LBS\"", "\"kJ/kg\", \"J/kg\""},
       2},
      {"UnknownQuantity", {"--unit", "heat=kJ"}, "", "", {"unknown quantity \"heat\""}, 2},
      {"UnitWithoutQuantity", {"--unit", "Btu/lbm"}, "", "", {"--unit takes QUANTITY=UNIT"}, 2},
      {"UnknownSystem", {"--units", "imperial"}, "", "", {"si, si-celsius, us"}, 2},
      {"TemperatureUnitForPressure",
       {"--pressure-unit", "degC"},
       "",
       "",
       {"\"degC\" is a unit of temperature, not of pressure"},
       2},

      // Digits: correctly rounded, the shortest round trip without.
      {"DigitsRoundTheGivenNumbersToo",
       {"--temperature-unit", "C", "--outputs", "T", "--digits", "6"},
       "0.01,1\n",
       "T [K]\n273.16\n"},
      {"ShortestRoundTripWithoutDigits",
       {"--temperature-unit", "C", "--outputs", "T"},
       "0.01,1\n",
       "T [K]\n273.15999999999997\n"},
      {"OneDigit",
       {"--outputs", "T,p,density", "--digits", "1"},
       "300,1\n",
       "T [K],p [bar],density [kg/m^3]\n3e+02,1,1e+03\n"},
      {"DigitsOutOfRange", {"--digits", "18"}, "", "", {"--digits takes a whole number"}, 2},
      {"NoDigits", {"--digits", "0"}, "", "", {"--digits takes a whole number"}, 2},

      // A decimal comma, and the output's delimiter.
      {"DecimalCommaReadsAndWritesCommas",
       {"--decimal-comma", "--temperature-unit", "C", "--output-temperature-unit", "K", "--outputs",
        "T,p", "--digits", "6"},
       "100,5;1,5\n",
       "T [K];p [bar]\n373,65;1,5\n"},
      {"DecimalCommaRefusesAPoint",
       {"--decimal-comma", "--outputs", "T"},
       "300.5;1\n",
       "T [K]\n",
       {"<stdin>:1: temperature is not a number"},
       1},
      {"DecimalCommaWithACommaDelimiter",
       {"--decimal-comma", "--delimiter", ","},
       "",
       "",
       {"--decimal-comma takes another --delimiter"},
       2},
      {"DecimalCommaWithACommaOutputDelimiter",
       {"--decimal-comma", "--output-delimiter", ","},
       "",
       "",
       {"--decimal-comma takes another --output-delimiter"},
       2},
      {"OutputDelimiter",
       {"--output-delimiter", "tab", "--outputs", "T,p,phase", "--line-numbers"},
       "300,1\n",
       "line\tT [K]\tp [bar]\tphase\n1\t300\t1\tliquid\n"},

      // Wider lines: two columns by position or by name, the others kept.
      {"ColumnsByPositionKeepingTheOthers",
       {"--columns", "2,3", "--keep-columns", "--outputs", "T,p"},
       "tag,T,p,note\nA,300,1,\"x, y\"\n",
       "tag,note,T [K],p [bar]\nA,\"x, y\",300,1\n"},
      {"ColumnsByHeaderNameInAnyCaseWithUnits",
       {"--columns", "t,P", "--outputs", "T,p"},
       "id,P [bar],T [K]\n7,1,300\n",
       "T [K],p [bar]\n300,1\n"},
      {"ColumnsWithoutAHeaderName",
       {"--columns", "T,p"},
       "300,1,2\n",
       "",
       {"<stdin>: --columns: no field of the first line is named \"T\""},
       2},
      {"ColumnsOfAnEmptyInput", {"--columns", "T,p", "--outputs", "T"}, "\n# none\n", "T [K]\n"},
      {"KeptColumnsWithoutHeaderAreNumbered",
       {"--columns", "1,3", "--keep-columns", "--outputs", "T"},
       "300,tag,1\n",
       "column 2,T [K]\ntag,300\n"},
      {"AWiderLineNamesColumns",
       {"--outputs", "T"},
       "300,1,2\n",
       "T [K]\n",
       {"<stdin>:1: expected 2 fields (temperature,pressure), found 3; --columns takes two "
        "fields"},
       1},
      {"KeepColumnsNeedsColumns",
       {"--keep-columns"},
       "",
       "",
       {"--keep-columns needs --columns"},
       2},
      {"ColumnsTwiceOneField", {"--columns", "2,2"}, "", "", {"names one field twice"}, 2},
      {"ColumnsOfMixedKinds", {"--columns", "2,p"}, "", "", {"two positions or two names"}, 2},
      {"ColumnsFromZero", {"--columns", "0,1"}, "", "", {"counts from 1"}, 2},

      // Output names in any letter case, with their symbols.
      {"OutputNamesInAnyCaseAndSymbols",
       {"--outputs", "Enthalpy,RHO,Phase,x", "--digits", "4"},
       "300,1\n",
       "enthalpy [kJ/kg],density [kg/m^3],phase,quality\n112.7,996.6,liquid,\n"},

      // The default mode's -1: counted on standard error at the end of the
      // input, exit status 0; --strict rejects such lines.
      {"MinusOneRowsAreCounted",
       {"--digits", "3"},
       "300,1\n300,1200\n2000,1\n",
       kDefaultHeader + "300,1,4.18,4.13,997,113,113,0.393,0.0354,0.61,373,0.000854\n" +
           "300,1.2e+03,-1,-1,-1,-1,-1,-1,0.0354,-1,-1,-1\n" +
           "2e+03,1,-1,-1,-1,-1,-1,-1,-1,-1,373,-1\n",
       {"<stdin>: 2 rows hold -1 (outside the range of a property), the first at line 2\n"}},
      {"StrictRejectsThem",
       {"--strict", "--digits", "3"},
       "300,1200\n700,1\n",
       kDefaultHeader,
       {"<stdin>:1: pressure 1200 bar is above 1000 bar\n",
        "<stdin>:2: saturation pressure is outside the range it serves at this state (-1)\n"},
       1},
  };
}

class InvocationTest : public testing::TestWithParam<Invocation> {};

TEST_P(InvocationTest, GivesItsRowsMessagesAndStatus) {
  const Invocation& c = GetParam();
  const ToolRun run = RunTool(c.options, c.input);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.out, c.out);
  if (c.errors.empty()) {
    EXPECT_EQ(run.err, "");
  }
  for (const std::string& part : c.errors) {
    EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Units, InvocationTest, testing::ValuesIn(Invocations()),
                         [](const auto& info) { return std::string(info.param.name); });

std::string Fixture(const char* name) {
  std::ifstream file(std::string(VAPOMATIC_TOOL_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// "%.6g" with a decimal comma: what --digits 6 --decimal-comma writes.
std::string SixDigitsWithComma(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  std::string written(text);
  for (char& c : written) {
    if (c == '.') c = ',';
  }
  return written;
}

// A spreadsheet's export: semicolons, a decimal comma, a quoted header, a
// tag column (one tag holding the delimiter), CRLF line endings.
TEST(SpreadsheetExport, ReadsWithItsTagsBesideTheStates) {
  const std::string content = Fixture("spreadsheet_export.csv");
  ASSERT_FALSE(content.empty());
  const ToolRun run = RunTool(
      ToolCall{{"--decimal-comma", "--columns", "temperature,pressure", "--keep-columns", "--unit",
                "temperature=C", "--outputs", "T,p,h,s", "--digits", "6", "export.csv"},
               "",
               {{"export.csv", content}}});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  struct Expected {
    const char* tag;
    double celsius;
    double bar;
  };
  const Expected rows[] = {{"Boiler out", 540.5, 160},
                           {"\"Turbine in; stage 1\"", 535, 155.2},
                           {"Condenser", 32.9, 0.05}};
  std::string expected = "Tag;T [°C];p [bar];enthalpy [kJ/kg];entropy [kJ/(kg K)]\n";
  for (const Expected& row : rows) {
    const StateResult state = StateFromTP(row.celsius + 273.15, row.bar);
    ASSERT_TRUE(state);
    expected += std::string(row.tag) + ";" + SixDigitsWithComma(row.celsius) + ";" +
                SixDigitsWithComma(row.bar) + ";" + SixDigitsWithComma(state->enthalpy) + ";" +
                SixDigitsWithComma(state->entropy) + "\n";
  }
  EXPECT_EQ(run.out, expected);
}

std::vector<double> Numbers(const std::string& row) {
  std::vector<double> numbers;
  std::istringstream fields(row);
  for (std::string field; std::getline(fields, field, ',');) {
    double value = std::nan("");
    std::from_chars(field.data(), field.data() + field.size(), value);
    numbers.push_back(value);
  }
  return numbers;
}

// A handful of states in us units against the SI states, converted here by
// the exact definitions (1 lbm = 0.45359237 kg, 1 ft = 0.3048 m,
// 1 Btu = 1055.05585262 J, 1 psi = 0.45359237 × 9.80665 N / 0.0254² m²).
TEST(UsUnits, StatesAreTheSiStatesConvertedByTheExactFactors) {
  using Long = long double;
  constexpr Long kLb = 0.45359237L;
  constexpr Long kFt = 0.3048L;
  constexpr Long kBtu = 1055.05585262L;
  constexpr Long kPsi = kLb * 9.80665L / (0.0254L * 0.0254L);
  const char* outputs =
      "T,p,density,volume,enthalpy,entropy,cp,speed_of_sound,viscosity,conductivity";
  const Long perSi[] = {0,                          // T: affine, below
                        1e5L / kPsi,                // bar to psia
                        kFt * kFt * kFt / kLb,      // kg/m^3 to lbm/ft^3
                        kLb / (kFt * kFt * kFt),    // m^3/kg to ft^3/lbm
                        1000 * kLb / kBtu,          // kJ/kg to Btu/lbm
                        1000 * kLb * 5 / 9 / kBtu,  // kJ/(kg K) to Btu/(lbm °R)
                        1000 * kLb * 5 / 9 / kBtu,
                        1 / kFt,                     // m/s to ft/s
                        kFt * 3600 / kLb,            // Pa s to lbm/(ft h)
                        3600 * kFt * 5 / 9 / kBtu};  // W/(m K) to Btu/(h ft °F)
  const std::pair<double, double> states[] = {
      {300, 1}, {500, 50}, {650, 300}, {900, 10}, {373.15, 1.01325}};
  std::string input;
  for (const auto& [T, p] : states) {
    char line[64];
    std::snprintf(line, sizeof line, "%.17g,%.17g\n", T, p);
    input += line;
  }
  const ToolRun si = RunTool({"--outputs", outputs}, input);
  const ToolRun us = RunTool({"--outputs", outputs, "--output-temperature-unit", "°F", "--units",
                              "us", "--temperature-unit", "K", "--pressure-unit", "bar"},
                             input);
  ASSERT_EQ(si.status, 0) << si.err;
  ASSERT_EQ(us.status, 0) << us.err;
  const std::vector<std::string> siRows = SplitLines(si.out);
  const std::vector<std::string> usRows = SplitLines(us.out);
  ASSERT_EQ(siRows.size(), std::size(states) + 1);
  ASSERT_EQ(usRows.size(), siRows.size());
  for (std::size_t r = 1; r < siRows.size(); ++r) {
    SCOPED_TRACE(siRows[r]);
    const std::vector<double> a = Numbers(siRows[r]);
    const std::vector<double> b = Numbers(usRows[r]);
    ASSERT_EQ(a.size(), std::size(perSi));
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      const Long expected = k == 0 ? a[k] * 9.0L / 5.0L - 459.67L : a[k] * perSi[k];
      // The same state (the inputs are in K and bar), one conversion: a
      // few units in the last place.
      EXPECT_LE(std::abs(b[k] - expected), 4e-16L * std::abs(expected) + 1e-13L) << k;
    }
  }
}

// Partial derivatives in the units chosen: the unit of the numerator over
// that of the denominator in the header, and the SI value times the slopes
// of the two units' scales (an offset and a gauge's atmosphere drop out of
// a derivative); with none chosen, the library's value and its units.
TEST(Derivatives, AreInTheChosenUnitOfTheNumeratorOverThatOfTheDenominator) {
  using Long = long double;
  constexpr Long kPsiPerBar = 1e5L / (0.45359237L * 9.80665L / (0.0254L * 0.0254L));
  constexpr Long kLbFt3PerKgM3 = 0.3048L * 0.3048L * 0.3048L / 0.45359237L;
  constexpr Long kBtuLbPerKJKg = 1000.0L * 0.45359237L / 1055.05585262L;
  constexpr Long kFPerK = 9.0L / 5.0L;
  const char* outputs = "joule_thomson,density_by_enthalpy,d(p)/d(T)@v,d(h)/d(p)@s";
  struct Case {
    std::vector<std::string> units;
    std::string header;
    Long factors[4];
  };
  const Case cases[] = {
      {{},
       "joule_thomson [K/bar],density_by_enthalpy [(kg/m^3)/(kJ/kg)],d(p)/d(T)@v [bar/K],"
       "d(h)/d(p)@s [(kJ/kg)/bar]",
       {1, 1, 1, 1}},
      {{"--units", "us"},
       "joule_thomson [°F/psia],density_by_enthalpy [(lbm/ft^3)/(Btu/lbm)],d(p)/d(T)@v "
       "[psia/°F],d(h)/d(p)@s [(Btu/lbm)/psia]",
       {kFPerK / kPsiPerBar, kLbFt3PerKgM3 / kBtuLbPerKJKg, kPsiPerBar / kFPerK,
        kBtuLbPerKJKg / kPsiPerBar}},
      {{"--units", "si-celsius"},
       "joule_thomson [°C/MPa],density_by_enthalpy [(kg/m^3)/(kJ/kg)],d(p)/d(T)@v [MPa/°C],"
       "d(h)/d(p)@s [(kJ/kg)/MPa]",
       {10, 1, 0.1L, 10}},
      {{"--unit", "pressure=psig", "--unit", "temperature=°F"},
       "joule_thomson [°F/psig],density_by_enthalpy [(kg/m^3)/(kJ/kg)],d(p)/d(T)@v [psig/°F],"
       "d(h)/d(p)@s [(kJ/kg)/psig]",
       {kFPerK / kPsiPerBar, 1, kPsiPerBar / kFPerK, 1 / kPsiPerBar}},
  };
  // Liquid, vapour, supercritical, near saturation; read in K and bar.
  const std::string input = "300,1\n773.15,100\n700,300\n453.15,10.5\n";
  const std::vector<std::string> inputUnits = {
      "--temperature-unit", "K", "--pressure-unit", "bar", "--outputs", outputs};
  const ToolRun si = RunTool(inputUnits, input);
  ASSERT_EQ(si.status, 0) << si.err;
  const std::vector<std::string> siRows = SplitLines(si.out);
  ASSERT_EQ(siRows.size(), 5U);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    std::vector<std::string> options = c.units;
    options.insert(options.end(), inputUnits.begin(), inputUnits.end());
    const ToolRun run = RunTool(options, input);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = SplitLines(run.out);
    ASSERT_EQ(rows.size(), siRows.size());
    EXPECT_EQ(rows[0], c.header);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      SCOPED_TRACE(siRows[r]);
      const std::vector<double> a = Numbers(siRows[r]);
      const std::vector<double> b = Numbers(rows[r]);
      ASSERT_EQ(a.size(), 4U);
      ASSERT_EQ(b.size(), 4U);
      for (std::size_t k = 0; k < a.size(); ++k) {
        if (c.factors[k] == 1) {
          EXPECT_EQ(b[k], a[k]) << k;  // written as the library gives it
          continue;
        }
        const Long expected = a[k] * c.factors[k];
        EXPECT_LE(std::abs(b[k] - expected), 1e-15L * std::abs(expected)) << k;
      }
    }
  }
}

}  // namespace
}  // namespace vapomatic::tooltest
