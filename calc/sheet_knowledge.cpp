#include "calc/sheet_knowledge.hpp"

#include <algorithm>
#include <cctype>

namespace vapomatic::calc {
namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::variant<OutputChoice, std::string> FindOutput(std::string_view name) {
  if (const app::StateOutput* output = app::FindStateOutput(Trimmed(name))) {
    return OutputChoice{output};
  }
  return "unknown output \"" + std::string(name) + "\"; valid: " + app::StateOutputNames();
}

std::variant<PairChoice, std::string> FindPair(std::string_view name) {
  if (const app::InputPairInfo* info = app::FindInputPair(Lowered(Trimmed(name)))) {
    return PairChoice{info};
  }
  return "unknown input pair \"" + std::string(name) + "\"; valid: " + app::InputPairNames();
}

std::variant<UnitChoice, std::string> FindUnits(std::string_view text) {
  const std::string lowered = Lowered(Trimmed(text));
  if (lowered.empty() || lowered == "si") return UnitChoice{};
  return "unknown units \"" + std::string(text) + "\"; valid: si";
}

double ToLibrary(const UnitChoice& /*units*/, units::Quantity /*quantity*/, double value) {
  return value;
}

double FromLibrary(const UnitChoice& /*units*/, const app::StateOutput& /*output*/, double value) {
  return value;
}

double TemperatureFromLibrary(const UnitChoice& /*units*/, double kelvin) { return kelvin; }

double PressureFromLibrary(const UnitChoice& /*units*/, double bar) { return bar; }

}  // namespace vapomatic::calc
