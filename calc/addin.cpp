// The Calc add-in: the UNO component that Calc calls for WATER, WATER_PSAT
// and WATER_TSAT. It converts Calc's arguments (a number, a text, a cell
// range as rows of values) to the sheet functions' types and their results
// back: a number, a word, a range of either, or Calc's own error values.
//
// The component holds no state but its locale, so Calc may call it from any
// thread.
#include <array>
#include <bit>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/lang/XServiceName.hpp>
#include <com/sun/star/sheet/XAddIn.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/factory.hxx>
#include <cppuhelper/implbase4.hxx>
#include <cppuhelper/implementationentry.hxx>
#include <cppuhelper/supportsservice.hxx>
#include <cstdint>
#include <mutex>
#include <org/vapomatic/calc/XWater.hpp>
#include <string>
#include <string_view>

#include "calc/sheet_functions.hpp"

namespace {

namespace uno = com::sun::star::uno;
namespace lang = com::sun::star::lang;
namespace sheet = com::sun::star::sheet;
using rtl::OUString;
using vapomatic::calc::Cell;
using vapomatic::calc::CellError;
using vapomatic::calc::Input;
using vapomatic::calc::InputGrid;

// The name under which kEntries offers the class. component_getFactory compares the requested name
// with it, so it has to match the component's registration or the loader gets no factory.
constexpr std::string_view kImplementationName = "org.vapomatic.calc.WaterAddIn";
// Calc stores a call in a document as this name, a dot and the method.
constexpr std::string_view kServiceName = "org.vapomatic.calc.Water";
constexpr std::string_view kAddInService = "com.sun.star.sheet.AddIn";

// The length is passed along with the pointer, so the view need not end in a null character.
OUString ToOUString(std::string_view text) {
  return rtl::OStringToOUString(rtl::OString(text.data(), static_cast<sal_Int32>(text.size())),
                                RTL_TEXTENCODING_UTF8);
}

std::string ToUtf8(const OUString& text) {
  const rtl::OString bytes = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
  return {bytes.getStr(), static_cast<std::size_t>(bytes.getLength())};
}

// Calc's error values are NaNs that carry the error's number in their low
// bits; a cell that receives one shows that error, as its own functions'.
double CalcError(CellError error) {
  std::uint64_t code = 0;
  switch (error) {
    case CellError::NoState:
      code = 503;  // #NUM!
      break;
    case CellError::NoProperty:
      code = 0x7fff;  // #N/A
      break;
    // Both callers test for None before they call, so None is here only to complete the switch.
    case CellError::NotANumber:
    case CellError::None:
      code = 519;  // #VALUE!
      break;
  }
  // The constant is a quiet NaN with its low bits clear, and each code fits in the low 15 bits, so
  // the OR leaves the NaN pattern intact. For example, 503 is 0x1f7 and gives 0x7ff80000000001f7.
  return std::bit_cast<double>(std::uint64_t{0x7ff8000000000000} | code);
}

// One function's texts for the function wizard.
struct Argument {
  std::string_view name;
  std::string_view description;
};

// One row of kFunctions. The method is the key for FunctionByMethod, and the name is the key for
// the way back in getProgrammaticFuntionName. The views point at string literals, so they stay
// valid for the life of the program.
struct FunctionText {
  std::string_view method;  // the method of XWater
  std::string_view name;    // as the user types it
  std::string_view description;
  std::array<Argument, 5> arguments;
  // How many of the five slots are filled. The slots after them hold empty texts, so an index is
  // checked against this count and not against the array's size.
  int argumentCount;
};

// The text stops inside an open parenthesis. ArgumentDescription appends the unit systems' names
// and then the words that close it.
constexpr std::string_view kUnitsDescription =
    "Optional: the units of the inputs and the result: a unit system (";

// The arguments stand in the order of the method's parameters, because Calc asks for their texts
// by index: for water, 0 is output and 4 is units. The names "output", "pair" and "units" are also
// keys in ArgumentDescription, so renaming one here alone would drop its list of choices from the
// wizard.
const std::array<FunctionText, 3> kFunctions = {{
    {"water",
     "WATER",
     "A property of water or steam (IAPWS-IF97) at the state given by an input pair. With "
     "ranges for a and b, an array of the same shape.",
     {{{"output", "The property: "},
       {"pair", "The two inputs that give the state: "},
       {"a", "The first input of the pair (a number or a range)"},
       {"b", "The second input of the pair (a number or a range)"},
       {"units", kUnitsDescription}}},
     5},
    {"waterPsat",
     "WATER_PSAT",
     "The saturation pressure of water at a temperature (273.15 K to 647.096 K).",
     {{{"T", "The temperature (a number or a range)"}, {"units", kUnitsDescription}}},
     2},
    {"waterTsat",
     "WATER_TSAT",
     "The saturation temperature of water at a pressure (0.00611213 bar to 220.64 bar).",
     {{{"p", "The pressure (a number or a range)"}, {"units", kUnitsDescription}}},
     2},
}};

// The comparison is exact, case included. The pointer leads into the static table, so nobody frees
// it; an unknown method gives null, which the callers turn into an empty text.
const FunctionText* FunctionByMethod(const OUString& method) {
  for (const FunctionText& function : kFunctions) {
    if (ToOUString(function.method) == method) return &function;
  }
  return nullptr;
}

// The wizard's text for an argument; output, pair and units name their
// choices, from the tables the functions read.
std::string ArgumentDescription(const FunctionText& function, int index) {
  // The index is not checked here: getArgumentDescription has already held it between 0 and
  // argumentCount - 1.
  const Argument& argument = function.arguments[static_cast<std::size_t>(index)];
  std::string text(argument.description);
  if (argument.name == "output") {
    text += vapomatic::calc::OutputNames();
  } else if (argument.name == "pair") {
    text += vapomatic::app::InputPairNames();
    text += "; in the units of the fifth argument (x from 0 to 1)";
  } else if (argument.name == "units") {
    text += vapomatic::units::UnitSystemNames();
    text +=
        "; si by default: K, bar, kJ/kg, kJ/(kg K), ...) and QUANTITY=UNIT items, apart by "
        "semicolons, or one item a cell of a range: \"us\", \"si; energy=Btu/lbm; "
        "pressure=psig\"";
  }
  return text;
}

// A text argument; an omitted one reads as empty. Another value is no text.
// The units argument may also be a range of such texts, one item a cell
// ("us" in one, "energy=kJ/kg" in the next); its empty cells are skipped.
bool ReadText(const uno::Any& value, std::string& text) {
  text.clear();
  if (!value.hasValue()) return true;
  OUString read;
  // A failed extraction returns false and leaves the target as it was, so a value that is no text
  // falls through to the attempt to read it as a range.
  if (value >>= read) {
    text = ToUtf8(read);
    return true;
  }
  uno::Sequence<uno::Sequence<uno::Any>> rows;
  // A number ends up here, being neither a text nor rows of values.
  if (!(value >>= rows)) return false;
  for (const uno::Sequence<uno::Any>& row : rows) {
    for (const uno::Any& cell : row) {
      if (!cell.hasValue()) continue;
      // One cell that holds a number rejects the whole range. The text may then hold the items
      // joined so far, so a caller must not use it after false.
      if (!(cell >>= read)) return false;
      if (read.isEmpty()) continue;
      // The separator goes in only between items, so skipped cells leave no empty item: "us", an
      // empty cell and "energy=kJ/kg" become "us;energy=kJ/kg".
      if (!text.empty()) text += ';';
      text += ToUtf8(read);
    }
  }
  return true;
}

Input InputOf(const uno::Any& value) {
  // The type is tested first because extraction into a double would also accept smaller numeric
  // types. A text, an empty cell or anything else that is no double becomes a default Input.
  if (value.getValueTypeClass() == uno::TypeClass_DOUBLE) {
    double number = 0.0;
    value >>= number;
    return Input{number, true};
  }
  return Input{};
}

// A number, a text or a range as Calc passes an argument of type any: a
// single value, or rows of values. A single value is a 1x1 grid with
// single set.
struct ArgumentValue {
  InputGrid grid;
  bool single = false;
  // False only for an omitted argument, whose grid is then left at its defaults.
  bool present = false;
};

ArgumentValue ReadGrid(const uno::Any& value) {
  ArgumentValue argument;
  if (!value.hasValue()) return argument;
  argument.present = true;
  uno::Sequence<uno::Sequence<uno::Any>> rows;
  // The range is tried first, and single stays false for it even when it has one cell, so its
  // result goes back as an array.
  if (value >>= rows) {
    argument.grid.rows = static_cast<std::size_t>(rows.getLength());
    for (const uno::Sequence<uno::Any>& row : rows) {
      // The grid is as wide as its longest row. Rows of 3 and 2 values give a 2x3 grid whose last
      // cell keeps the default Input.
      argument.grid.columns =
          std::max(argument.grid.columns, static_cast<std::size_t>(row.getLength()));
    }
    // The cells can be allocated only once the width is final, because the index r * columns + c
    // depends on it: in a grid 3 wide, row 1, column 2 is cell 5.
    argument.grid.cells.assign(argument.grid.rows * argument.grid.columns, Input{});
    for (std::size_t r = 0; r < argument.grid.rows; ++r) {
      const uno::Sequence<uno::Any>& row = rows[static_cast<sal_Int32>(r)];
      for (sal_Int32 c = 0; c < row.getLength(); ++c) {
        argument.grid.cells[r * argument.grid.columns + static_cast<std::size_t>(c)] =
            InputOf(row[c]);
      }
    }
    return argument;
  }
  argument.single = true;
  argument.grid = InputGrid{1, 1, {InputOf(value)}};
  return argument;
}

// The order decides what a cell shows: a text wins over an error, and the value is used only when
// there is neither.
uno::Any AnyOf(const Cell& cell) {
  if (!cell.text.empty()) return uno::Any(ToOUString(cell.text));
  if (cell.error != CellError::None) return uno::Any(CalcError(cell.error));
  return uno::Any(cell.value);
}

uno::Any AnyOf(const vapomatic::calc::CellGrid& grid) {
  // One word anywhere makes the whole result rows of Any, since a row of doubles cannot carry
  // text. Without words, the plain double rows below avoid wrapping each cell.
  const bool words = std::ranges::any_of(grid.cells, [](const Cell& c) { return !c.text.empty(); });
  const auto rows = static_cast<sal_Int32>(grid.rows);
  const auto columns = static_cast<sal_Int32>(grid.columns);
  if (words) {
    uno::Sequence<uno::Sequence<uno::Any>> result(rows);
    for (sal_Int32 r = 0; r < rows; ++r) {
      uno::Sequence<uno::Any> row(columns);
      for (sal_Int32 c = 0; c < columns; ++c) {
        row.getArray()[c] = AnyOf(
            grid.cells[static_cast<std::size_t>(r) * grid.columns + static_cast<std::size_t>(c)]);
      }
      result.getArray()[r] = row;
    }
    return uno::Any(result);
  }
  uno::Sequence<uno::Sequence<double>> result(rows);
  for (sal_Int32 r = 0; r < rows; ++r) {
    uno::Sequence<double> row(columns);
    // A sequence shares its buffer on copying, and getArray first makes that buffer this row's
    // own. Taking the pointer once, before the row is stored in the result, avoids repeating that
    // check for each cell.
    double* values = row.getArray();
    for (sal_Int32 c = 0; c < columns; ++c) {
      const Cell& cell =
          grid.cells[static_cast<std::size_t>(r) * grid.columns + static_cast<std::size_t>(c)];
      // Errors fit in a row of doubles because CalcError encodes them as NaNs.
      values[c] = cell.error == CellError::None ? cell.value : CalcError(cell.error);
    }
    result.getArray()[r] = row;
  }
  return uno::Any(result);
}

// Problems with a whole call are returned as a readable text in the cell, not thrown as an
// exception.
uno::Any Message(std::string_view text) { return uno::Any(ToOUString(text)); }

// The helper base supplies reference counting and interface queries for the four interfaces, so an
// instance lives as long as references to it do. Calculations use only local variables; the locale
// is the one member that calls share, and it has its own lock.
class WaterAddIn : public cppu::WeakImplHelper4<org::vapomatic::calc::XWater, sheet::XAddIn,
                                                lang::XServiceName, lang::XServiceInfo> {
 public:
  // XWater
  uno::Any SAL_CALL water(const OUString& output, const OUString& pair, const uno::Any& a,
                          const uno::Any& b, const uno::Any& units) override {
    std::string unitText;
    if (!ReadText(units, unitText)) {
      return Message("units: give the units as a text, or a range of texts");
    }
    // Make yields either a query or a message that explains what was wrong with the texts. The
    // query below is a reference into this variant, so the variant has to outlive its use.
    auto made = vapomatic::calc::WaterQuery::Make(ToUtf8(output), ToUtf8(pair), unitText);
    if (const auto* message = std::get_if<std::string>(&made)) return Message(*message);
    const auto& query = std::get<vapomatic::calc::WaterQuery>(made);
    const ArgumentValue first = ReadGrid(a);
    const ArgumentValue second = ReadGrid(b);
    if (!first.present || !second.present) return Message("WATER needs both inputs, a and b");
    // Only two single values take the scalar path, where each grid is known to have exactly one
    // cell. A single value beside a range goes on to the grid overload as a 1x1 grid.
    if (first.single && second.single) {
      return AnyOf(query.Evaluate(first.grid.cells[0], second.grid.cells[0]));
    }
    // Unlike the scalar overload, this one can also answer with a message in place of cells.
    auto cells = query.Evaluate(first.grid, second.grid);
    if (const auto* message = std::get_if<std::string>(&cells)) return Message(*message);
    return AnyOf(std::get<vapomatic::calc::CellGrid>(cells));
  }

  uno::Any SAL_CALL waterPsat(const uno::Any& T, const uno::Any& units) override {
    return Saturation(vapomatic::calc::Saturation::PressureAtTemperature, T, units);
  }

  uno::Any SAL_CALL waterTsat(const uno::Any& p, const uno::Any& units) override {
    return Saturation(vapomatic::calc::Saturation::TemperatureAtPressure, p, units);
  }

  // XAddIn
  OUString SAL_CALL getProgrammaticFuntionName(const OUString& displayName) override {
    // ASCII case is ignored, so "water_psat" also finds waterPsat. An unknown name gives an empty
    // text.
    for (const FunctionText& function : kFunctions) {
      if (displayName.equalsIgnoreAsciiCase(ToOUString(function.name))) {
        return ToOUString(function.method);
      }
    }
    return {};
  }

  OUString SAL_CALL getDisplayFunctionName(const OUString& method) override {
    const FunctionText* function = FunctionByMethod(method);
    return function != nullptr ? ToOUString(function->name) : OUString();
  }

  OUString SAL_CALL getFunctionDescription(const OUString& method) override {
    const FunctionText* function = FunctionByMethod(method);
    return function != nullptr ? ToOUString(function->description) : OUString();
  }

  OUString SAL_CALL getDisplayArgumentName(const OUString& method, sal_Int32 index) override {
    const FunctionText* function = FunctionByMethod(method);
    // The bound is the function's own count: index 2 of waterPsat exists in the array but is no
    // argument, so it gives an empty text.
    if (function == nullptr || index < 0 || index >= function->argumentCount) return {};
    return ToOUString(function->arguments[static_cast<std::size_t>(index)].name);
  }

  OUString SAL_CALL getArgumentDescription(const OUString& method, sal_Int32 index) override {
    const FunctionText* function = FunctionByMethod(method);
    if (function == nullptr || index < 0 || index >= function->argumentCount) return {};
    return ToOUString(ArgumentDescription(*function, static_cast<int>(index)));
  }

  OUString SAL_CALL getProgrammaticCategoryName(const OUString& /*method*/) override {
    return "Add-In";
  }

  OUString SAL_CALL getDisplayCategoryName(const OUString& /*method*/) override { return "Add-In"; }

  // XLocalizable: the texts are English whatever the locale.
  void SAL_CALL setLocale(const lang::Locale& locale) override {
    // A locale is made of several strings, so a reader without the lock could see a half-written
    // one.
    const std::lock_guard lock(mutex_);
    locale_ = locale;
  }

  lang::Locale SAL_CALL getLocale() override {
    const std::lock_guard lock(mutex_);
    // The returned copy is made before the lock is released.
    return locale_;
  }

  // XServiceName
  OUString SAL_CALL getServiceName() override { return ToOUString(kServiceName); }

  // XServiceInfo
  OUString SAL_CALL getImplementationName() override { return ToOUString(kImplementationName); }

  sal_Bool SAL_CALL supportsService(const OUString& name) override {
    // The helper searches getSupportedServiceNames, so the answer follows the list in Services.
    return cppu::supportsService(this, name);
  }

  uno::Sequence<OUString> SAL_CALL getSupportedServiceNames() override { return Services(); }

  // Static, so that ServiceNames can answer for the factory before any instance exists.
  static uno::Sequence<OUString> Services() {
    uno::Sequence<OUString> names(2);
    names.getArray()[0] = ToOUString(kAddInService);
    names.getArray()[1] = ToOUString(kServiceName);
    return names;
  }

 private:
  // The shared body of waterPsat and waterTsat, which differ only in the direction they pass. It
  // follows the steps of water: units, query, input, then a single value or a grid.
  static uno::Any Saturation(vapomatic::calc::Saturation which, const uno::Any& x,
                             const uno::Any& units) {
    std::string unitText;
    if (!ReadText(units, unitText)) {
      return Message("units: give the units as a text, or a range of texts");
    }
    auto made = vapomatic::calc::SaturationQuery::Make(which, unitText);
    if (const auto* message = std::get_if<std::string>(&made)) return Message(*message);
    const auto& query = std::get<vapomatic::calc::SaturationQuery>(made);
    const ArgumentValue input = ReadGrid(x);
    if (!input.present) return Message("give the temperature or the pressure");
    if (input.single) return AnyOf(query.Evaluate(input.grid.cells[0]));
    // With one input there are no two shapes to reconcile, so this overload's result goes straight
    // to AnyOf.
    return AnyOf(query.Evaluate(input.grid));
  }

  std::mutex mutex_;
  lang::Locale locale_;
};

uno::Reference<uno::XInterface> SAL_CALL
Create(const uno::Reference<uno::XComponentContext>& /*context*/) {
  // The class inherits XInterface along several paths, so the cast picks one of them; a direct
  // conversion would be ambiguous. The new object starts without references, and the returned
  // Reference takes the first.
  return static_cast<cppu::OWeakObject*>(new WaterAddIn);
}

OUString SAL_CALL ImplementationName() { return ToOUString(kImplementationName); }

uno::Sequence<OUString> SAL_CALL ServiceNames() { return WaterAddIn::Services(); }

// The helper walks this table until the row of nulls, which therefore has to stay last. The
// factory function used here makes a new instance for each request, not one shared object.
const cppu::ImplementationEntry kEntries[] = {
    {&Create, &ImplementationName, &ServiceNames, &cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

}  // namespace

// C linkage keeps the exported name unmangled, which is how the UNO loader finds it in the
// library. The result is null when no entry has the requested implementation name.
extern "C" SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const char* implementation,
                                                                    void* serviceManager,
                                                                    void* registryKey) {
  return cppu::component_getFactoryHelper(implementation, serviceManager, registryKey, kEntries);
}
