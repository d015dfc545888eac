/*
 * Resolves the texts of a spreadsheet call to entries of the tables in app/ and converts numbers
 * between the call's units and the library's. The three Find functions return either a choice or a
 * message that quotes the text and lists what is valid, so a wrong name is reported by value.
 * FindUnits splits its text into items and hands those with an equals sign to UnitOf. The
 * UnitChoice it builds is what the conversion functions at the end take.
 */
#include "calc/sheet_knowledge.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace vapomatic::calc {
namespace {

std::string Lowered(std::string_view text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Text of blanks alone gives an empty view. Past this line a character to keep exists, so
  // find_last_not_of finds one too. The result views the caller's text and must not outlive it.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One "KEY=UNIT" of a units text: the unit, or the message.
std::variant<const units::Unit*, std::string> UnitOf(std::string_view item, std::size_t equals) {
  // For "energy = Btu/lbm" equals is 7, which gives the key "energy" and the name "Btu/lbm" once
  // the blanks are trimmed.
  const std::string_view key = Trimmed(item.substr(0, equals));
  const std::string_view name = Trimmed(item.substr(equals + 1));
  // The rule the other front ends' --unit follows: a quantity's key or
  // name, or an output of it.
  const std::optional<units::Quantity> quantity = app::QuantityNamed(key);
  if (!quantity) {
    return "unknown quantity \"" + std::string(key) + "\" in \"" + std::string(item) +
           "\"; valid: " + units::QuantityKeys() + ", or an output's name such as enthalpy";
  }
  if (const units::Unit* unit = units::FindUnit(*quantity, name)) return unit;
  const std::string quantityName(units::InfoOf(*quantity).name);
  return "unknown " + quantityName + " unit \"" + std::string(name) +
         "\"; valid: " + units::UnitList(*quantity);
}

}  // namespace

std::variant<OutputChoice, std::string> FindOutput(std::string_view name) {
  // The name is looked up with its case as written, unlike the pair in FindPair, which is lowered
  // first.
  if (const app::StateOutput* output = app::FindStateOutputByAnyName(Trimmed(name))) {
    return OutputChoice{output};
  }
  return "unknown output \"" + std::string(name) + "\"; valid: " + OutputNames();
}

std::string OutputNames() {
  std::string names;
  for (const app::StateOutput& output : app::kStateOutputs) {
    if (!names.empty()) names += ", ";
    names += output.name;
    if (output.symbol != output.name) names += " (" + std::string(output.symbol) + ")";
  }
  return names;
}

std::variant<PairChoice, std::string> FindPair(std::string_view name) {
  if (const app::InputPairInfo* info = app::FindInputPair(Lowered(Trimmed(name)))) {
    return PairChoice{info};
  }
  return "unknown input pair \"" + std::string(name) + "\"; valid: " + app::InputPairNames();
}

std::variant<UnitChoice, std::string> FindUnits(std::string_view text) {
  // A system and overrides of single quantities, in any order, apart by
  // semicolons or commas: "us", "si-celsius; energy=Btu/lbm".
  const units::UnitSystem* system = nullptr;
  // Overrides wait here until the whole text is read, because ChoiceOf starts a whole choice from
  // the system. That makes "energy=kJ/kg; us" mean the same as "us; energy=kJ/kg".
  std::vector<const units::Unit*> overrides;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Past the last separator find_first_of gives npos, and min turns that into the text's length.
    // Then end + 1 lies beyond the length and ends the loop instead of wrapping to 0; for "us" end
    // is 2 and start becomes 3.
    const std::size_t end = std::min(text.find_first_of(";,", start), text.size());
    const std::string_view item = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (item.empty()) continue;
    if (const std::size_t equals = item.find('='); equals != std::string_view::npos) {
      auto unit = UnitOf(item, equals);
      if (auto* message = std::get_if<std::string>(&unit)) return std::move(*message);
      overrides.push_back(std::get<const units::Unit*>(unit));
      continue;
    }
    const units::UnitSystem* named = units::FindUnitSystem(item);
    // Naming the same system twice is accepted, while a second, different one is refused with the
    // same message as an unknown name.
    if (named == nullptr || (system != nullptr && system != named)) {
      return "unknown units \"" + std::string(item) + "\"; valid: a unit system (" +
             units::UnitSystemNames() + ") and QUANTITY=UNIT items such as energy=Btu/lbm";
    }
    system = named;
  }
  UnitChoice choice = system != nullptr ? units::ChoiceOf(*system) : UnitChoice();
  for (const units::Unit* unit : overrides) choice.Set(*unit);
  return choice;
}

double ToLibrary(const UnitChoice& units, units::Quantity quantity, double value) {
  return units.ToBase(value, quantity);
}

// The conversion goes through the output itself; the two functions below go by quantity, as a
// saturation value comes without a StateOutput.
double FromLibrary(const UnitChoice& units, const app::StateOutput& output, double value) {
  return output.FromBase(value, units);
}

double TemperatureFromLibrary(const UnitChoice& units, double kelvin) {
  return units.FromBase(kelvin, units::Quantity::Temperature);
}

double PressureFromLibrary(const UnitChoice& units, double bar) {
  return units.FromBase(bar, units::Quantity::Pressure);
}

}  // namespace vapomatic::calc
