/*
 * Translates between the plain indexes and symbols the workbench uses and the typed tables of
 * units, pairs and outputs below it. A UnitKind is the number of a units::Quantity, and the
 * functions cast freely between the two. Units travel as symbols and are looked up again at each
 * conversion through UnitNamed; a derivative takes two such lookups, one for its numerator and one
 * for its denominator, with the caller's unitOf naming the symbols. Nothing is remembered between
 * calls but constant tables.
 */
#include "library.hpp"

#include <algorithm>
#include <array>

#include "app/numbers.hpp"
#include "app/units.hpp"

namespace vapomatic::workbench::library {
namespace {

// Every quantity with units: all but the pure numbers.
constexpr std::size_t kKindCount = units::kQuantityCount - 1;
// Leaving out the last entry leaves out the pure numbers only while they stand last. A quantity
// added after them stops the build here.
static_assert(units::kQuantities.back().quantity == units::Quantity::Dimensionless);

// Evaluated at compile time, so the span UnitKinds() hands out is valid for the whole run.
constexpr std::array<UnitKindInfo, kKindCount> MakeKinds() {
  std::array<UnitKindInfo, kKindCount> kinds{};
  for (std::size_t i = 0; i < kKindCount; ++i) {
    kinds[i] = {units::kQuantities[i].name, units::kQuantities[i].key};
  }
  return kinds;
}
constexpr std::array<UnitKindInfo, kKindCount> kUnitKinds = MakeKinds();

// Right only while the enum's values follow the order of kQuantities, since the same number also
// indexes kUnitKinds and a unit system's symbols.
units::Quantity QuantityOf(UnitKind kind) { return static_cast<units::Quantity>(kind); }

// The unit a symbol names; the base unit for one it does not (the callers
// pass only symbols FindUnit gave).
const units::Unit& UnitNamed(UnitKind kind, std::string_view unit) {
  const units::Unit* found = units::FindUnit(QuantityOf(kind), unit);
  return found != nullptr ? *found : units::BaseUnit(QuantityOf(kind));
}

}  // namespace

std::span<const app::InputPairInfo> Pairs() noexcept { return app::kInputPairs; }

const app::InputPairInfo* FindPair(std::string_view name) noexcept {
  return app::FindInputPair(name);
}

std::string_view FieldName(const app::PairField& field) noexcept { return field.name; }

// Three tries, the first match winning: the field's symbol, its name as it stands, and its name
// with blanks turned into underscores.
const app::StateOutput* OutputOf(const app::PairField& field) noexcept {
  if (const app::StateOutput* output = app::FindStateOutputByAnyName(field.symbol)) return output;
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
  if (kind >= kKindCount) return names;
  for (const units::Unit& unit : units::UnitsOf(QuantityOf(kind))) names.push_back(unit.symbol);
  return names;
}

// Gives back the unit's own symbol and not the text passed in, so differently typed names of one
// unit end up as the same string.
std::optional<std::string_view> FindUnit(UnitKind kind, std::string_view text) {
  if (kind >= kKindCount) return std::nullopt;
  if (const units::Unit* unit = units::FindUnit(QuantityOf(kind), text)) return unit->symbol;
  return std::nullopt;
}

// Asks unitOf once for each kind, so no kind is left unset; a symbol that is not known sets the
// base unit.
units::UnitChoice ChoiceOf(const std::function<std::string_view(UnitKind)>& unitOf) {
  units::UnitChoice choice;
  for (UnitKind kind = 0; kind < kKindCount; ++kind) choice.Set(UnitNamed(kind, unitOf(kind)));
  return choice;
}

std::string_view UnitSymbol(UnitKind kind, std::string_view unit) {
  return UnitNamed(kind, unit).symbol;
}

// For example, 300 K asked for in "°C" gives 26.85; ToLibraryUnit is the way back.
double FromLibraryUnit(UnitKind kind, std::string_view unit, double value) {
  return units::FromBase(value, UnitNamed(kind, unit));
}

double ToLibraryUnit(UnitKind kind, std::string_view unit, double value) {
  return units::ToBase(value, UnitNamed(kind, unit));
}

// Turning away the pure numbers also keeps the result below kKindCount, so it can index
// UnitKinds().
std::optional<UnitKind> KindOf(const app::StateOutput& output) noexcept {
  if (output.kind != app::OutputKind::Number || output.quantity == units::Quantity::Dimensionless) {
    return std::nullopt;
  }
  return static_cast<UnitKind>(output.quantity);
}

// There is no default case, so that a compiler can warn when a new output kind is not handled.
OutputForm FormOf(const app::StateOutput& output) noexcept {
  switch (output.kind) {
    case app::OutputKind::Phase:
      return OutputForm::Phase;
    case app::OutputKind::Region:
      return OutputForm::Region;
    case app::OutputKind::Number:
      break;
  }
  return OutputForm::Number;
}

std::string_view PhaseWord(Phase phase) noexcept { return app::PhaseName(phase); }

std::string_view LibraryUnit(const app::StateOutput& output) noexcept { return output.Unit(); }

// The numerator and denominator are read, and unitOf asked, only once the output is known to be a
// derivative.
std::string DerivativeUnit(const app::StateOutput& output,
                           const std::function<std::string_view(UnitKind)>& unitOf) {
  if (!output.IsDerivative()) return std::string(output.Unit());
  const auto of = static_cast<UnitKind>(output.of);
  const auto per = static_cast<UnitKind>(output.per);
  return units::QuotientSymbol(UnitNamed(of, unitOf(of)), UnitNamed(per, unitOf(per)));
}

// A derivative is a ratio of differences, so an offset such as that of °C or °F has no part in it:
// 1 K/bar is 1.8 °F for 14.5038 psi, about 0.1241 °F/psi.
double DerivativeFromLibrary(const app::StateOutput& output,
                             const std::function<std::string_view(UnitKind)>& unitOf,
                             double value) {
  if (!output.IsDerivative()) return value;
  const auto of = static_cast<UnitKind>(output.of);
  const auto per = static_cast<UnitKind>(output.per);
  return units::QuotientFromBase(value, UnitNamed(of, unitOf(of)), UnitNamed(per, unitOf(per)));
}

double DerivativeToLibrary(const app::StateOutput& output,
                           const std::function<std::string_view(UnitKind)>& unitOf, double value) {
  if (!output.IsDerivative()) return value;
  const auto of = static_cast<UnitKind>(output.of);
  const auto per = static_cast<UnitKind>(output.per);
  return units::QuotientToBase(value, UnitNamed(of, unitOf(of)), UnitNamed(per, unitOf(per)));
}

// The array is static because the returned span only points at it; it is filled on the first call.
std::span<const std::string_view> UnitSystems() noexcept {
  static const std::array<std::string_view, units::kUnitSystems.size()> kNames = [] {
    std::array<std::string_view, units::kUnitSystems.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = units::kUnitSystems[i].name;
    return names;
  }();
  return kNames;
}

// An unknown system name falls back to the first system of the table, and a kind out of range
// gives an empty symbol instead of reading past the array.
std::string_view SystemUnit(std::string_view system, UnitKind kind) {
  const units::UnitSystem* found = units::FindUnitSystem(system);
  if (found == nullptr) found = &units::kUnitSystems.front();
  return kind < kKindCount ? found->symbols[kind] : std::string_view();
}

// A count out of range is drawn to the nearest limit: 0 gives 1 digit and 40 gives 17, which is
// enough to tell any two doubles apart.
std::string WithDigits(double value, int digits) {
  std::string text;
  app::AppendSignificant(value, std::clamp(digits, kMinimumDigits, kMaximumDigits), text);
  return text;
}

std::string Shortest(double value) {
  std::string text;
  app::AppendShortest(value, text);
  return text;
}

}  // namespace vapomatic::workbench::library
