/*
 * Resolves the names that users give for outputs, quantities and units, and writes one output of a
 * WaterState as text. QuantityNamed and ChooseUnit rest on FindStateOutputByAnyName, which ends
 * with the derivative outputs. Numbers are read in base units; StateOutput's methods convert them
 * by a single quantity or, for a derivative, by the quotient of two, and pass a phase or region
 * through unconverted. AppendStateOutput joins these steps: read, convert, format.
 */
#include "app/state_outputs.hpp"

#include <algorithm>

#include "app/derivative_outputs.hpp"
#include "app/numbers.hpp"

namespace vapomatic::app {
namespace {

// Folds A to Z alone, by the fixed distance of 32 ('A' is 65, 'a' is 97), so the result does not
// depend on the locale and can be computed at compile time.
constexpr char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerCase(x) == LowerCase(y); });
}

// No two outputs may share a name or a symbol in any letter case, except an
// output whose symbol is its own name.
constexpr bool NamesAreDistinct() {
  // Repeats the comparison of SameText, which is not constexpr and so cannot be called from the
  // static_assert below.
  auto same = [](std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return LowerCase(x) == LowerCase(y); });
  };
  for (std::size_t i = 0; i < kStateOutputs.size(); ++i) {
    for (std::size_t j = 0; j < kStateOutputs.size(); ++j) {
      if (i == j) continue;
      const StateOutput& a = kStateOutputs[i];
      const StateOutput& b = kStateOutputs[j];
      // A symbol of a that equals the name of b is caught when the loops reach the pair the other
      // way round, so j has to start at 0 and not at i + 1.
      if (same(a.name, b.name) || same(a.name, b.symbol) || same(a.symbol, b.symbol)) {
        return false;
      }
    }
  }
  return true;
}

static_assert(NamesAreDistinct(), "each output's name and symbol name it alone");

}  // namespace

std::string_view StateOutput::Unit() const noexcept {
  if (kind != OutputKind::Number) return {};
  return IsDerivative() ? units::BaseQuotientSymbol(of, per) : units::BaseUnit(quantity).symbol;
}

std::string StateOutput::UnitIn(const units::UnitChoice& units) const {
  if (kind != OutputKind::Number) return {};
  return IsDerivative() ? units.QuotientSymbol(of, per) : std::string(units[quantity].symbol);
}

double StateOutput::FromBase(double base, const units::UnitChoice& units) const noexcept {
  if (kind != OutputKind::Number) return base;
  return IsDerivative() ? units.QuotientFromBase(base, of, per) : units.FromBase(base, quantity);
}

double StateOutput::ToBase(double value, const units::UnitChoice& units) const noexcept {
  if (kind != OutputKind::Number) return value;
  return IsDerivative() ? units.QuotientToBase(value, of, per) : units.ToBase(value, quantity);
}

// Matches the exact name only; symbols and other letter cases are left to
// FindStateOutputByAnyName.
const StateOutput* FindStateOutput(std::string_view name) noexcept {
  const auto* const at = std::ranges::find(kStateOutputs, name, &StateOutput::name);
  return at == kStateOutputs.end() ? nullptr : &*at;
}

const StateOutput* FindStateOutputByAnyName(std::string_view name) noexcept {
  for (const StateOutput& output : kStateOutputs) {
    if (output.name == name || output.symbol == name) return &output;
  }
  for (const StateOutput& output : kStateOutputs) {
    if (SameText(output.name, name) || SameText(output.symbol, name)) return &output;
  }
  // Asked last, so a derivative's name can never hide an entry of the table.
  return FindDerivativeOutput(name);
}

std::optional<units::Quantity> QuantityNamed(std::string_view key) noexcept {
  // A quantity's own key comes first, so a word that is also the name of an output means the
  // quantity.
  if (const std::optional<units::Quantity> quantity = units::FindQuantity(key)) return quantity;
  const StateOutput* output = FindStateOutputByAnyName(key);
  // A phase, a region or a pure number has no unit that could be chosen.
  if (output == nullptr || output->kind != OutputKind::Number ||
      output->quantity == units::Quantity::Dimensionless) {
    return std::nullopt;
  }
  return output->quantity;
}

std::string ChooseUnit(std::string_view key, std::string_view unit, units::UnitChoice& choice) {
  const std::optional<units::Quantity> quantity = QuantityNamed(key);
  if (!quantity) {
    std::string message = "unknown quantity \"";
    message.append(key).append("\"; the quantities: ").append(units::QuantityKeys());
    return message.append(", or the name of an output of one, such as enthalpy");
  }
  const units::Unit* found = units::FindUnit(*quantity, unit);
  if (found == nullptr) return units::NoUnitMessage(*quantity, unit);
  // Reached only when both names are known, so a failed call leaves choice untouched. The empty
  // string returned next is the sign of success.
  choice.Set(*found);
  return {};
}

std::string_view PhaseName(Phase phase) noexcept {
  switch (phase) {
    case Phase::Liquid:
      return "liquid";
    case Phase::Vapour:
      return "vapour";
    case Phase::Supercritical:
      return "supercritical";
    case Phase::TwoPhase:
      return "two-phase";
  }
  // Reached only by a value outside the enumerators. With no default label, compilers can warn
  // when Phase gains a value that the switch lacks.
  return "";
}

std::string StateOutputNames() {
  std::string names;
  for (const StateOutput& output : kStateOutputs) {
    if (!names.empty()) names += ", ";
    names += output.name;
  }
  return names;
}

void AppendStateOutput(const WaterState& state, const StateOutput& output, std::string& text) {
  AppendStateOutput(state, output, units::UnitChoice(), NumberFormat(), text);
}

void AppendStateOutput(const WaterState& state, const StateOutput& output,
                       const units::UnitChoice& units, const NumberFormat& format,
                       std::string& text) {
  switch (output.kind) {
    case OutputKind::Phase:
      text += PhaseName(state.phase);
      return;
    case OutputKind::Region:
      // Holds for a region of one digit: 3 gives '3', but 10 would give ':'.
      text += static_cast<char>('0' + state.region);
      return;
    case OutputKind::Number:
      break;
  }
  // When the state has no such value, nothing is appended and the caller's text stays as it was.
  if (const std::optional<double> value = output.read(state)) {
    AppendNumber(output.FromBase(*value, units), format, text);
  }
}

}  // namespace vapomatic::app
