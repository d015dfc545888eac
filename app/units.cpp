#include "app/units.hpp"

#include <algorithm>

namespace vapomatic::units {
namespace {

constexpr std::string_view Blanks = " \t\n\v\f\r";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

constexpr char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Letter case is ignored for the ASCII letters only; "°" and other bytes of
// UTF-8 compare as they are.
bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerCase(x) == LowerCase(y); });
}

template <typename Unit>
bool Names(const Unit& unit, std::string_view text) {
  return SameText(unit.name, text) ||
         std::ranges::any_of(unit.aliases,
                             [text](std::string_view alias) { return SameText(alias, text); });
}

template <typename Unit, std::size_t N>
const Unit* Find(const std::array<Unit, N>& table, std::string_view text) {
  for (const Unit& unit : table) {
    if (Names(unit, text)) return &unit;
  }
  return nullptr;
}

template <std::size_t N>
std::string Joined(const std::array<std::string_view, N>& names) {
  std::string joined;
  for (const std::string_view name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

template <typename Unit, std::size_t N, std::size_t M>
constexpr bool WindowRowsFirst(const std::array<Unit, N>& table,
                               const std::array<std::string_view, M>& names) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].inWindow != (i < M) || (i < M && table[i].name != names[i])) return false;
  }
  return true;
}

static_assert(WindowRowsFirst(TemperatureTable, TemperatureUnits));
static_assert(WindowRowsFirst(PressureTable, PressureUnits));

}  // namespace

double KelvinToKelvin(double value) { return value; }
double CelsiusToKelvin(double value) { return value + 273.15; }
// 5 / 9 is evaluated as a floating-point division, as the window always has.
double FahrenheitToKelvin(double value) { return (value - 32.0) * (5.0 / 9.0) + 273.15; }
// Rankine's factor is this constant, not 5/9, and has no offset.
double RankineToKelvin(double value) { return value * 0.55555555555554; }

// The inverses of the window's rules, with the same constants.
double KelvinToCelsius(double kelvin) { return kelvin - 273.15; }
double KelvinToFahrenheit(double kelvin) { return (kelvin - 273.15) / (5.0 / 9.0) + 32.0; }
double KelvinToRankine(double kelvin) { return kelvin / 0.55555555555554; }

const TemperatureUnit* FindTemperatureUnit(std::string_view text) {
  return Find(TemperatureTable, Trim(text));
}

const PressureUnit* FindPressureUnit(std::string_view text) {
  text = Trim(text);
  // Letter case is ignored, except that "mPa" is the millipascal, 1e-9 of
  // the megapascal: taking it as MPa would be a wrong result shown as right.
  if (text == "mPa") return nullptr;
  return Find(PressureTable, text);
}

std::string WindowTemperatureNames() { return Joined(TemperatureUnits); }
std::string WindowPressureNames() { return Joined(PressureUnits); }

namespace {

template <typename Unit, std::size_t N>
std::string NamesAndAliases(const std::array<Unit, N>& table) {
  std::string list;
  for (const Unit& unit : table) {
    if (!list.empty()) list += ", ";
    list.append("\"").append(unit.name).append("\"");
    std::string aliases;
    for (const std::string_view alias : unit.aliases) {
      aliases.append(aliases.empty() ? " (" : ", ").append("\"").append(alias).append("\"");
    }
    if (!aliases.empty()) list.append(aliases).append(")");
  }
  return list;
}

}  // namespace

std::string AllTemperatureNames() { return NamesAndAliases(TemperatureTable); }
std::string AllPressureNames() { return NamesAndAliases(PressureTable); }

}  // namespace vapomatic::units
