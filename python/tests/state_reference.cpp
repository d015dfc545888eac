// The C++ library's full states, written as text for the Python tests to
// compare vapomatic.props with: the library called directly, with none of
// the package's code in between.
//
// Reads lines "PAIR,A,B" (PAIR a name of app/input_pairs.hpp) from standard input and writes
// CSV: a header of the output names, then one row per line. Numbers are
// written in the shortest form that reads back to the same double; a
// property that the state lacks, and every field of a state that cannot be
// made, is empty.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/input_pairs.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"

namespace {

using vapomatic::StateResult;
using vapomatic::WaterState;

// The pair's state function from the front ends' one table; an unknown
// pair makes no state.
StateResult Make(std::string_view pair, double a, double b) {
  const vapomatic::app::InputPairInfo* info = vapomatic::app::FindInputPair(pair);
  if (info == nullptr) return vapomatic::StateFromTP(-1.0, -1.0);
  return info->state(a, b);
}

std::string_view PhaseName(vapomatic::Phase phase) {
  switch (phase) {
    case vapomatic::Phase::Liquid:
      return "liquid";
    case vapomatic::Phase::Vapour:
      return "vapour";
    case vapomatic::Phase::Supercritical:
      return "supercritical";
    case vapomatic::Phase::TwoPhase:
      return "two-phase";
  }
  return "?";
}

class Row {
 public:
  void Add(double value) {
    Separate();
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    text_.append(text, result.ptr);
  }
  void Add(const std::optional<double>& value) {
    if (value) {
      Add(*value);
    } else {
      Separate();
    }
  }
  void Add(std::string_view value) {
    Separate();
    text_ += value;
  }
  [[nodiscard]] const std::string& Text() const { return text_; }

 private:
  void Separate() {
    if (!first_) text_ += ',';
    first_ = false;
  }
  std::string text_;
  bool first_ = true;
};

constexpr std::string_view kHeader =
    "T,p,density,volume,internal_energy,enthalpy,entropy,cp,cv,speed_of_sound,quality,phase,"
    "region,viscosity,conductivity,kinematic_viscosity,thermal_diffusivity,prandtl,expansion,"
    "compressibility,isentropic_exponent,surface_tension,saturation_pressure,"
    "saturation_temperature,joule_thomson,isothermal_throttling,density_by_pressure,"
    "density_by_enthalpy";

std::string RowOf(const WaterState& s) {
  Row row;
  row.Add(s.temperature);
  row.Add(s.pressure);
  row.Add(s.density);
  row.Add(s.specificVolume);
  row.Add(s.internalEnergy);
  row.Add(s.enthalpy);
  row.Add(s.entropy);
  row.Add(s.isobaricHeatCapacity);
  row.Add(s.isochoricHeatCapacity);
  row.Add(s.speedOfSound);
  row.Add(s.quality);
  row.Add(PhaseName(s.phase));
  row.Add(std::to_string(s.region));
  row.Add(s.dynamicViscosity);
  row.Add(s.thermalConductivity);
  row.Add(s.kinematicViscosity);
  row.Add(s.thermalDiffusivity);
  row.Add(s.prandtlNumber);
  row.Add(s.expansion);
  row.Add(s.compressibility);
  row.Add(s.isentropicExponent);
  row.Add(s.surfaceTension);
  row.Add(s.saturationPressure);
  row.Add(s.saturationTemperature);
  row.Add(s.jouleThomson);
  row.Add(s.isothermalThrottling);
  row.Add(s.densityByPressure);
  row.Add(s.densityByEnthalpy);
  return row.Text();
}

double Number(std::string_view text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

int main() {
  const std::string emptyRow(27, ',');
  std::cout << kHeader << '\n';
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string_view text(line);
    const auto first = text.find(',');
    const auto second = text.find(',', first + 1);
    const StateResult state =
        Make(text.substr(0, first), Number(text.substr(first + 1, second - first - 1)),
             Number(text.substr(second + 1)));
    std::cout << (state ? RowOf(*state) : emptyRow) << '\n';
  }
  return 0;
}
