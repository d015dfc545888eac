// The compiled part of the vapomatic package: the ufuncs, and the evaluation
// of whole states that vapomatic.props wraps.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/derivative_outputs.hpp"
#include "app/state_outputs.hpp"
#include "app/units.hpp"
#include "states.hpp"
#include "ufuncs.hpp"
#include "vapomatic/version.hpp"

namespace vapomatic::python {
namespace {

namespace py = pybind11;
namespace units = vapomatic::units;

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Joins the name field of each row, in single quotes and parted by ", ", for the error texts
// below: rows named a and b give 'a', 'b', and an empty span gives an empty string. Any row type
// with a name that std::string can be built from will do, so pairs and outputs share it.
template <typename Row>
std::string QuotedNames(std::span<const Row> rows) {
  std::string names;
  for (const Row& row : rows) {
    if (!names.empty()) names += ", ";
    names += "'" + std::string(row.name) + "'";
  }
  return names;
}

// Turns a failed lookup, a null pointer, into a Python ValueError that lists what is accepted. As
// it builds a Python exception, it belongs before the interpreter lock is released.
const InputPair& FindPair(std::string_view name) {
  if (const InputPair* pair = app::FindInputPair(name)) return *pair;
  throw py::value_error("vapomatic.props: pair '" + std::string(name) +
                        "' is not supported; the pairs are " + QuotedNames(InputPairs()));
}

// State outputs are tried first, so a name that both lookups knew would be the state output.
// Evaluate keeps a pointer to the result, so the Output must live at least as long as that call.
const Output& FindOutput(std::string_view name) {
  if (const Output* output = app::FindStateOutput(name)) return *output;
  if (const Output* output = app::FindDerivativeOutput(name)) return *output;
  throw py::value_error("vapomatic.props: unknown output '" + std::string(name) +
                        "'; the outputs are " + QuotedNames(Outputs()) +
                        ", or a partial derivative such as 'd(rho)/d(h)@p'");
}

// The element type chosen here is a contract with the writer: Evaluate passes on only the untyped
// data pointer, so each kind must be written as exactly this type. Number must stay double,
// because Evaluate casts such a buffer back to double to change its units.
py::array NewBuffer(app::OutputKind kind, py::ssize_t size) {
  switch (kind) {
    case app::OutputKind::Phase:
      return {py::dtype("U" + std::to_string(kPhaseWidth)), size};
    case app::OutputKind::Region:
      return py::array_t<std::int64_t>(size);
    case app::OutputKind::Number:
      break;
  }
  return py::array_t<double>(size);
}

// The units of a props call: None for the library's own, a system's name
// ("us"), or a mapping from quantities (or outputs of them: "enthalpy") to
// units, over si unless its key "system" names another system.
units::UnitChoice ChoiceOf(const py::object& request) {
  if (request.is_none()) return {};
  auto system = [](const std::string& name) {
    const units::UnitSystem* found = units::FindUnitSystem(name);
    if (found == nullptr) {
      throw py::value_error("vapomatic.props: unknown unit system '" + name +
                            "'; the systems are " + units::UnitSystemNames());
    }
    return units::ChoiceOf(*found);
  };
  if (py::isinstance<py::str>(request)) return system(request.cast<std::string>());
  if (!py::isinstance<py::dict>(request)) {
    throw py::type_error("vapomatic.props: units must be None, a unit system's name or a dict");
  }
  const auto mapping = request.cast<py::dict>();
  units::UnitChoice choice;
  // The system goes in before the loop, wherever its key stands in the dict, because it replaces
  // the whole choice. So {'enthalpy': 'Btu/lbm', 'system': 'us'} still gives enthalpy in Btu/lbm;
  // applied in dict order, the system would overwrite that entry.
  if (mapping.contains("system")) choice = system(py::str(mapping["system"]).cast<std::string>());
  for (const auto& [key, value] : mapping) {
    // Checked for every entry, "system" included, before the casts below rely on it.
    if (!py::isinstance<py::str>(key) || !py::isinstance<py::str>(value)) {
      throw py::type_error(
          "vapomatic.props: units maps str to str, such as {'enthalpy': 'Btu/lbm'}");
    }
    const auto name = key.cast<std::string>();
    if (name == "system") continue;
    // ChooseUnit changes choice in place and reports failure as text; an empty text means that the
    // unit was taken.
    const std::string problem = app::ChooseUnit(name, value.cast<std::string>(), choice);
    if (!problem.empty()) throw py::value_error("vapomatic.props: " + problem);
  }
  return choice;
}

// Returns a copy, which the evaluation can read without touching a Python object. The units are
// compared by address, so choice must refer to the same Unit objects that BaseUnit returns. When
// they match, no arithmetic is done and the caller's doubles pass through unchanged.
std::vector<double> InBaseUnits(const Doubles& values, units::Quantity quantity,
                                const units::UnitChoice& choice) {
  std::vector<double> base(values.data(), values.data() + values.size());
  if (&choice[quantity] == &units::BaseUnit(quantity)) return base;
  for (double& value : base) value = choice.ToBase(value, quantity);
  return base;
}

// a and b: one-dimensional, of one length (vapomatic.props broadcasts them),
// in the units chosen. Returns one array per output, in the order asked:
// float64 in the units chosen, the phase as str, the region as int64.
py::list Evaluate(std::string_view pairName, const Doubles& a, const Doubles& b,
                  const std::vector<std::string>& outputNames, unsigned threads,
                  const py::object& unitSpec) {
  // The pair, the shapes, the units and the output names are all checked before any state is
  // computed, so a bad argument costs no evaluation, and each error is raised while the
  // interpreter lock is still held.
  const InputPair& pair = FindPair(pairName);
  if (a.ndim() != 1 || b.ndim() != 1 || a.size() != b.size()) {
    throw py::value_error("evaluate: a and b must be one-dimensional and of one length");
  }
  const units::UnitChoice choice = ChoiceOf(unitSpec);
  OutputBuffers out;
  py::list arrays;
  for (const std::string& name : outputNames) {
    const Output& output = FindOutput(name);
    py::array buffer = NewBuffer(output.kind, a.size());
    // The three lists grow in step: outputs[k] describes what buffers[k] points to, and arrays[k]
    // owns that memory. The reference held by arrays keeps the raw pointer valid once the local
    // buffer goes out of scope.
    out.outputs.push_back(&output);
    out.buffers.push_back(buffer.mutable_data());
    arrays.append(buffer);
  }
  const std::vector<double> first = InBaseUnits(a, pair.fields[0].quantity, choice);
  const std::vector<double> second = InBaseUnits(b, pair.fields[1].quantity, choice);
  {
    // Until this block ends no Python object may be touched; the code inside uses only the C++
    // vectors, the raw buffer pointers and the Output rows. The block closes before the return so
    // that the lock is held again when the list is handed back.
    const py::gil_scoped_release released;
    EvaluateStates(pair, first, second, out, threads);
    // EvaluateStates leaves numbers in base units, and this pass converts them in place. Phase and
    // region buffers must be skipped, since they do not hold doubles.
    for (std::size_t k = 0; k < out.outputs.size(); ++k) {
      const Output& output = *out.outputs[k];
      // Nothing to do in the base units: a value stays the library's double.
      if (output.kind != app::OutputKind::Number || output.UnitIn(choice) == output.Unit()) {
        continue;
      }
      auto* values = static_cast<double*>(out.buffers[k]);
      for (std::size_t i = 0; i < first.size(); ++i) values[i] = output.FromBase(values[i], choice);
    }
  }
  return arrays;
}

// The one quantity both units are of (the first where they share two, as
// m^2/s does), or why there is none.
units::Quantity CommonQuantity(const std::string& from, const std::string& to) {
  const std::vector<const units::Unit*> froms = units::UnitsNamed(from);
  const std::vector<const units::Unit*> tos = units::UnitsNamed(to);
  // The order of the from unit's list decides which shared quantity wins.
  for (const units::Unit* a : froms) {
    for (const units::Unit* b : tos) {
      if (a->quantity == b->quantity) return a->quantity;
    }
  }
  // Reached only when no quantity is shared. If both names are unknown, from is the one reported.
  // Past this test both lists have an entry, which the front() calls below need.
  if (froms.empty() || tos.empty()) {
    throw py::value_error("vapomatic.convert: '" + (froms.empty() ? from : to) +
                          "' is no unit of any quantity");
  }
  throw py::value_error("vapomatic.convert: '" + from + "' is a unit of " +
                        std::string(units::InfoOf(froms.front()->quantity).name) + ", '" + to +
                        "' of " + std::string(units::InfoOf(tos.front()->quantity).name));
}

// values from one unit to another of the same quantity; gauge pressures
// against the standard atmosphere.
py::array_t<double> Convert(const Doubles& values, const std::string& from, const std::string& to) {
  const units::Quantity quantity = CommonQuantity(from, to);
  // Both dereferences rely on FindUnit finding every name that UnitsNamed lists under that
  // quantity.
  const units::Unit& source = *units::FindUnit(quantity, from);
  const units::Unit& target = *units::FindUnit(quantity, to);
  // The result takes the input's shape, whatever its number of dimensions. One flat loop is enough
  // because Doubles forces the input into contiguous C order, which is also the layout of a new
  // array.
  py::array_t<double> result(values.request().shape);
  const double* in = values.data();
  double* out = result.mutable_data();
  for (py::ssize_t i = 0; i < values.size(); ++i) out[i] = units::Convert(in[i], source, target);
  return result;
}

// Every quantity's units, by quantity key: the symbols, the first the base.
std::vector<std::pair<std::string, std::vector<std::string>>> UnitNames() {
  std::vector<std::pair<std::string, std::vector<std::string>>> names;
  for (const units::QuantityInfo& info : units::kQuantities) {
    if (info.quantity == units::Quantity::Dimensionless) continue;
    std::vector<std::string> symbols;
    for (const units::Unit& unit : units::UnitsOf(info.quantity)) {
      symbols.emplace_back(unit.symbol);
    }
    names.emplace_back(info.key, std::move(symbols));
  }
  return names;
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
             pybind11::arg("units") = pybind11::none(),
             "States of (a[i], b[i]) for vapomatic.props; threads 0 chooses by size.");
  module.def("convert", &python::Convert, pybind11::arg("values"), pybind11::arg("from_unit"),
             pybind11::arg("to_unit"), "values in from_unit, in to_unit, for vapomatic.convert.");
  module.def("unit_names", &python::UnitNames);
  module.def("unit_systems", [] {
    std::vector<std::string> names;
    names.reserve(vapomatic::units::kUnitSystems.size());
    for (const vapomatic::units::UnitSystem& system : vapomatic::units::kUnitSystems) {
      names.emplace_back(system.name);
    }
    return names;
  });
  // Reads units through the same ChoiceOf as evaluate, so it accepts the same forms and raises the
  // same errors.
  module.def(
      "output_units",
      [](const pybind11::object& request) {
        const vapomatic::units::UnitChoice choice = python::ChoiceOf(request);
        std::vector<std::pair<std::string, std::string>> units;
        for (const python::Output& output : python::Outputs()) {
          units.emplace_back(output.name, output.UnitIn(choice));
        }
        return units;
      },
      pybind11::arg("units") = pybind11::none());
  module.def("ufunc_names", &python::UfuncNames);
  module.def("pair_names", [] { return python::Names(python::InputPairs()); });
  // The two symbols stand in the order in which evaluate takes a and b.
  module.def("pair_inputs", [] {
    std::vector<std::pair<std::string, std::vector<std::string>>> inputs;
    for (const python::InputPair& pair : python::InputPairs()) {
      inputs.emplace_back(pair.name, std::vector<std::string>{std::string(pair.fields[0].symbol),
                                                              std::string(pair.fields[1].symbol)});
    }
    return inputs;
  });
  module.def("output_names", [] { return python::Names(python::Outputs()); });
  // The written name of the partial derivative a text names ("d(Rho)/d(H)@P"
  // is "d(rho)/d(h)@p"), or None.
  module.def("derivative_name", [](std::string_view text) -> std::optional<std::string> {
    // The name returned is that of the Output found, not the text passed in, which is what brings
    // different spellings to one form.
    const python::Output* output = vapomatic::app::FindDerivativeOutput(text);
    if (output == nullptr) return std::nullopt;
    return std::string(output->name);
  });
}
