// The C++ functions of state timed on their own, over the same arrays that
// bench_python.py hands the ufuncs, so that the ufuncs' cost per element
// can be set against the functions' own. Not part of the package.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace {

namespace py = pybind11;

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

double SpeedOfSound(double T, double p) {
  const vapomatic::StateResult state = vapomatic::StateFromTP(T, p);
  return state ? state->speedOfSound.value_or(std::numeric_limits<double>::quiet_NaN())
               : std::numeric_limits<double>::quiet_NaN();
}

double SaturationPressureOfFirst(double T, double /*p*/) {
  return vapomatic::SaturationPressure(T);
}
double SaturationTemperatureOfSecond(double /*T*/, double p) {
  return vapomatic::SaturationTemperature(p);
}

struct Function {
  std::string_view name;
  double (*of)(double, double);
};

// The functions behind the ufuncs of the same names.
constexpr Function kFunctions[] = {
    {"density", vapomatic::Density},
    {"internal_energy", vapomatic::InternalEnergy},
    {"enthalpy", vapomatic::Enthalpy},
    {"entropy", vapomatic::Entropy},
    {"cp", vapomatic::IsobaricHeatCapacity},
    {"cv", vapomatic::IsochoricHeatCapacity},
    {"speed_of_sound", SpeedOfSound},
    {"viscosity", vapomatic::DynamicViscosity},
    {"conductivity", vapomatic::ThermalConductivity},
    {"saturation_pressure", SaturationPressureOfFirst},
    {"saturation_temperature", SaturationTemperatureOfSecond},
};

double (*Find(std::string_view name))(double, double) {
  for (const Function& function : kFunctions) {
    if (function.name == name) return function.of;
  }
  throw std::invalid_argument("no function " + std::string(name));
}

// Seconds of one pass of the function over (T[i], p[i]) into a result array.
double Seconds(const std::string& name, const Doubles& T, const Doubles& p) {
  const auto of = Find(name);
  const std::size_t n = static_cast<std::size_t>(std::min(T.size(), p.size()));
  const double* t = T.data();
  const double* q = p.data();
  std::vector<double> out(n);
  const py::gil_scoped_release released;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < n; ++i) out[i] = of(t[i], q[i]);
  const auto stop = std::chrono::steady_clock::now();
  // Reading the results keeps the loop from being dropped.
  volatile double sink = out.empty() ? 0.0 : out[n / 2];
  static_cast<void>(sink);
  return std::chrono::duration<double>(stop - start).count();
}

}  // namespace

PYBIND11_MODULE(vapomatic_bench_direct, module) {
  module.doc() = "The C++ functions of state, timed over arrays (benchmark helper).";
  module.def("seconds", &Seconds, py::arg("name"), py::arg("T"), py::arg("p"));
}
