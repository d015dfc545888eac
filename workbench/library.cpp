#include "library.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "app/numbers.hpp"
#include "app/units.hpp"

namespace vapomatic::workbench::library {
namespace {

constexpr UnitKind kTemperature = 0;
constexpr UnitKind kPressure = 1;

constexpr std::array<UnitKindInfo, 2> kUnitKinds = {{{"temperature"}, {"pressure"}}};

constexpr std::array<std::string_view, 3> kSystems = {"si", "si-celsius", "us"};

// The units each system gives temperature and pressure, the only kinds
// app/units serves: the state in K and bar, in °C and MPa, in °F and psi.
struct SystemUnits {
  std::string_view system;
  std::string_view temperature;
  std::string_view pressure;
};
constexpr std::array<SystemUnits, 3> kSystemUnits = {{
    {"si", "Kelvin", "Bar"},
    {"si-celsius", "Celsius", "MPa"},
    {"us", "Fahrenheit", "psi"},
}};

const units::TemperatureUnit& Temperature(std::string_view unit) {
  const units::TemperatureUnit* found = units::FindTemperatureUnit(unit);
  return found != nullptr ? *found : units::Kelvin;
}

const units::PressureUnit& Pressure(std::string_view unit) {
  const units::PressureUnit* found = units::FindPressureUnit(unit);
  return found != nullptr ? *found : units::Bar;
}

}  // namespace

std::span<const app::InputPairInfo> Pairs() noexcept { return app::kInputPairs; }

const app::InputPairInfo* FindPair(std::string_view name) noexcept {
  return app::FindInputPair(name);
}

std::string_view FieldName(const app::PairField& field) noexcept { return field.name; }

const app::StateOutput* OutputOf(const app::PairField& field) noexcept {
  if (const app::StateOutput* output = app::FindStateOutput(field.symbol)) return output;
  if (const app::StateOutput* output = app::FindStateOutput(field.name)) return output;
  // "internal energy" is the output internal_energy.
  std::string name(field.name);
  std::replace(name.begin(), name.end(), ' ', '_');
  return app::FindStateOutput(name);
}

StateResult StateOf(const app::InputPairInfo& pair, double first, double second) noexcept {
  return pair.state(first, second);
}

std::span<const UnitKindInfo> UnitKinds() noexcept { return kUnitKinds; }

std::vector<std::string_view> UnitNames(UnitKind kind) {
  std::vector<std::string_view> names;
  if (kind == kTemperature) {
    for (const auto& unit : units::TemperatureTable) names.push_back(unit.name);
  } else if (kind == kPressure) {
    for (const auto& unit : units::PressureTable) names.push_back(unit.name);
  }
  return names;
}

std::optional<std::string_view> FindUnit(UnitKind kind, std::string_view text) {
  if (kind == kTemperature) {
    if (const auto* unit = units::FindTemperatureUnit(text)) return unit->name;
  } else if (kind == kPressure) {
    if (const auto* unit = units::FindPressureUnit(text)) return unit->name;
  }
  return std::nullopt;
}

std::string_view UnitSymbol(UnitKind kind, std::string_view unit) {
  return kind == kTemperature ? Temperature(unit).symbol : Pressure(unit).symbol;
}

double FromLibraryUnit(UnitKind kind, std::string_view unit, double value) {
  return kind == kTemperature ? units::FromKelvin(value, Temperature(unit))
                              : units::FromBar(value, Pressure(unit));
}

double ToLibraryUnit(UnitKind kind, std::string_view unit, double value) {
  return kind == kTemperature ? units::ToKelvin(value, Temperature(unit))
                              : units::ToBar(value, Pressure(unit));
}

std::optional<UnitKind> KindOf(const app::StateOutput& output) noexcept {
  switch (output.quantity) {
    case app::Quantity::Temperature:
      return kTemperature;
    case app::Quantity::Pressure:
      return kPressure;
    case app::Quantity::Phase:
    case app::Quantity::Region:
    case app::Quantity::Other:
      break;
  }
  return std::nullopt;
}

OutputForm FormOf(const app::StateOutput& output) noexcept {
  switch (output.quantity) {
    case app::Quantity::Phase:
      return OutputForm::Phase;
    case app::Quantity::Region:
      return OutputForm::Region;
    case app::Quantity::Temperature:
    case app::Quantity::Pressure:
    case app::Quantity::Other:
      break;
  }
  return OutputForm::Number;
}

std::string_view PhaseWord(Phase phase) noexcept { return app::PhaseName(phase); }

std::string_view LibraryUnit(const app::StateOutput& output) noexcept { return output.unit; }

std::span<const std::string_view> UnitSystems() noexcept { return kSystems; }

std::string_view SystemUnit(std::string_view system, UnitKind kind) {
  const auto* at = std::find_if(kSystemUnits.begin(), kSystemUnits.end(),
                                [&](const SystemUnits& row) { return row.system == system; });
  if (at == kSystemUnits.end()) at = kSystemUnits.begin();
  return kind == kTemperature ? at->temperature : at->pressure;
}

std::string WithDigits(double value, int digits) {
  // app/numbers writes only the shortest form yet; std::to_chars with a
  // precision rounds correctly, as %g would, without trailing zeros.
  digits = std::clamp(digits, kMinimumDigits, kMaximumDigits);
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  return {text, result.ptr};
}

std::string Shortest(double value) {
  std::string text;
  app::AppendShortest(value, text);
  return text;
}

}  // namespace vapomatic::workbench::library
