// The compiled part of the vapomatic package: the ufuncs, and the evaluation
// of whole states that vapomatic.props wraps.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "states.hpp"
#include "ufuncs.hpp"
#include "vapomatic/version.hpp"

namespace vapomatic::python {
namespace {

namespace py = pybind11;

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

template <typename Row>
std::string QuotedNames(std::span<const Row> rows) {
  std::string names;
  for (const Row& row : rows) {
    if (!names.empty()) names += ", ";
    names += "'" + std::string(row.name) + "'";
  }
  return names;
}

const InputPair& FindPair(std::string_view name) {
  if (const InputPair* pair = app::FindInputPair(name)) return *pair;
  throw py::value_error("vapomatic.props: pair '" + std::string(name) +
                        "' is not supported; the pairs are " + QuotedNames(InputPairs()));
}

const Output& FindOutput(std::string_view name) {
  if (const Output* output = app::FindStateOutput(name)) return *output;
  throw py::value_error("vapomatic.props: unknown output '" + std::string(name) +
                        "'; the outputs are " + QuotedNames(Outputs()));
}

py::array NewBuffer(app::Quantity quantity, py::ssize_t size) {
  switch (quantity) {
    case app::Quantity::Phase:
      return {py::dtype("U" + std::to_string(kPhaseWidth)), size};
    case app::Quantity::Region:
      return py::array_t<std::int64_t>(size);
    case app::Quantity::Temperature:
    case app::Quantity::Pressure:
    case app::Quantity::Other:
      break;
  }
  return py::array_t<double>(size);
}

// a and b: one-dimensional, of one length (vapomatic.props broadcasts them).
// Returns one array per output, in the order asked: float64, the phase as
// str, the region as int64.
py::list Evaluate(std::string_view pairName, const Doubles& a, const Doubles& b,
                  const std::vector<std::string>& outputNames, unsigned threads) {
  const InputPair& pair = FindPair(pairName);
  if (a.ndim() != 1 || b.ndim() != 1 || a.size() != b.size()) {
    throw py::value_error("evaluate: a and b must be one-dimensional and of one length");
  }
  OutputBuffers out;
  py::list arrays;
  for (const std::string& name : outputNames) {
    const Output& output = FindOutput(name);
    py::array buffer = NewBuffer(output.quantity, a.size());
    out.outputs.push_back(&output);
    out.buffers.push_back(buffer.mutable_data());
    arrays.append(buffer);
  }
  const std::span<const double> first(a.data(), static_cast<std::size_t>(a.size()));
  const std::span<const double> second(b.data(), static_cast<std::size_t>(b.size()));
  {
    const py::gil_scoped_release released;
    EvaluateStates(pair, first, second, out, threads);
  }
  return arrays;
}

template <typename Row>
std::vector<std::string> Names(std::span<const Row> rows) {
  std::vector<std::string> names;
  for (const Row& row : rows) names.emplace_back(row.name);
  return names;
}

}  // namespace
}  // namespace vapomatic::python

PYBIND11_MODULE(_core, module) {
  namespace python = vapomatic::python;
  module.doc() = "Compiled core of vapomatic; use the vapomatic package itself.";
  module.attr("__version__") = VAPOMATIC_VERSION;  // from vapomatic/version.hpp
  python::AddUfuncs(module);
  module.def("evaluate", &python::Evaluate, pybind11::arg("pair"), pybind11::arg("a"),
             pybind11::arg("b"), pybind11::arg("outputs"), pybind11::arg("threads"),
             "States of (a[i], b[i]) for vapomatic.props; threads 0 chooses by size.");
  module.def("ufunc_names", &python::UfuncNames);
  module.def("pair_names", [] { return python::Names(python::InputPairs()); });
  module.def("pair_inputs", [] {
    std::vector<std::pair<std::string, std::vector<std::string>>> inputs;
    for (const python::InputPair& pair : python::InputPairs()) {
      inputs.emplace_back(pair.name, std::vector<std::string>{std::string(pair.fields[0].symbol),
                                                              std::string(pair.fields[1].symbol)});
    }
    return inputs;
  });
  module.def("output_names", [] { return python::Names(python::Outputs()); });
  module.def("output_units", [] {
    std::vector<std::pair<std::string, std::string>> units;
    for (const python::Output& output : python::Outputs()) {
      units.emplace_back(output.name, output.unit);
    }
    return units;
  });
}
