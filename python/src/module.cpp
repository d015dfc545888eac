// The compiled part of the vapomatic package: the ufuncs, and the evaluation
// of whole states that vapomatic.props wraps.
#include <pybind11/pybind11.h>

#include "ufuncs.hpp"

PYBIND11_MODULE(_core, module) {
  module.doc() = "Compiled core of vapomatic; use the vapomatic package itself.";
  module.attr("__version__") = VAPOMATIC_VERSION;
  vapomatic::python::AddUfuncs(module);
}
