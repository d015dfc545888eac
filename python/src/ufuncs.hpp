// The NumPy ufuncs of the module: one per function of state of the engine.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace vapomatic::python {

// Imports NumPy's C API and adds every ufunc to the module. Throws
// pybind11::error_already_set when NumPy cannot be imported.
void AddUfuncs(pybind11::module_& module);

// The names of the ufuncs AddUfuncs adds, in its order: the package exports
// these and no others.
std::vector<std::string> UfuncNames();

}  // namespace vapomatic::python
