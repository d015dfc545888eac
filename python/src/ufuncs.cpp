// The engine's functions of state as NumPy ufuncs. Each ufunc has one inner
// loop over float64; NumPy casts float32 and integer inputs to it, and
// broadcasting, out=, where= and the ufunc protocol of dask come from NumPy.
//
// The loops touch no Python object, and they are registered with float64
// only, so NumPy's ufunc machinery runs them with the GIL released (it keeps
// the GIL only for calls too small to be worth the switch).
#include "ufuncs.hpp"

#include <cfenv>
#include <cstring>
#include <limits>

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>

#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::python {
namespace {

namespace py = pybind11;

// The functions of state mark a state without a value by -1 (the -2 of a
// region 3 density that cannot be found is Region3Density's own, which they
// turn into -1). No property has that value inside the range served:
// densities, heat capacities, transport and saturation values are positive,
// and the lowest internal energy, enthalpy and entropy (at 273.15 K and high
// pressure) lie above -0.3.
double ValueOrNaN(double value) {
  return value == -1.0 ? std::numeric_limits<double>::quiet_NaN() : value;
}

double Load(const char* at) {
  double value = 0.0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void Store(char* at, double value) { std::memcpy(at, &value, sizeof value); }

// The engine's range tests compare NaN inputs, which raises the invalid
// flag, and a state outside the range is a NaN result here, not an error.
// NumPy turns flags raised in a loop into warnings, so each loop leaves the
// flags as it found them, as NumPy's own math does for NaN inputs.
class KeepFloatingPointFlags {
 public:
  KeepFloatingPointFlags() { std::fegetexceptflag(&flags_, FE_ALL_EXCEPT); }
  ~KeepFloatingPointFlags() { std::fesetexceptflag(&flags_, FE_ALL_EXCEPT); }
  KeepFloatingPointFlags(const KeepFloatingPointFlags&) = delete;
  KeepFloatingPointFlags& operator=(const KeepFloatingPointFlags&) = delete;

 private:
  std::fexcept_t flags_{};
};

// NumPy hands most calls over contiguous arrays; indexing them lets the
// compiler drop the stride arithmetic from the loop.
bool Contiguous(const npy_intp* steps, int operands) {
  for (int i = 0; i < operands; ++i) {
    if (steps[i] != static_cast<npy_intp>(sizeof(double))) return false;
  }
  return true;
}

template <double (*Function)(double)>
void OneInputLoop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* /*data*/) {
  const KeepFloatingPointFlags flags;
  const npy_intp n = dimensions[0];
  if (Contiguous(steps, 2)) {
    const auto* x = reinterpret_cast<const double*>(args[0]);
    auto* out = reinterpret_cast<double*>(args[1]);
    for (npy_intp i = 0; i < n; ++i) out[i] = ValueOrNaN(Function(x[i]));
    return;
  }
  const char* x = args[0];
  char* out = args[1];
  for (npy_intp i = 0; i < n; ++i, x += steps[0], out += steps[1]) {
    Store(out, ValueOrNaN(Function(Load(x))));
  }
}

template <double (*Function)(double, double)>
void TwoInputLoop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* /*data*/) {
  const KeepFloatingPointFlags flags;
  const npy_intp n = dimensions[0];
  if (Contiguous(steps, 3)) {
    const auto* T = reinterpret_cast<const double*>(args[0]);
    const auto* p = reinterpret_cast<const double*>(args[1]);
    auto* out = reinterpret_cast<double*>(args[2]);
    for (npy_intp i = 0; i < n; ++i) out[i] = ValueOrNaN(Function(T[i], p[i]));
    return;
  }
  const char* T = args[0];
  const char* p = args[1];
  char* out = args[2];
  for (npy_intp i = 0; i < n; ++i, T += steps[0], p += steps[1], out += steps[2]) {
    Store(out, ValueOrNaN(Function(Load(T), Load(p))));
  }
}

// The speed of sound has no function of its own: it is read from the full
// state, which serves region 5 too.
double SpeedOfSound(double T, double p) {
  const StateResult state = StateFromTP(T, p);
  return state ? state->speedOfSound.value_or(std::numeric_limits<double>::quiet_NaN())
               : std::numeric_limits<double>::quiet_NaN();
}

// What every ufunc of (T, p) does beyond its own property.
#define VAPOMATIC_STATE_TAIL                                                     \
  "\n"                                                                           \
  "Parameters\n"                                                                 \
  "----------\n"                                                                 \
  "T : array_like\n"                                                             \
  "    Temperature in K (NumPy's signature line calls it x1).\n"                 \
  "p : array_like\n"                                                             \
  "    Pressure in bar, 1 bar = 0.1 MPa (x2 in the signature line).\n"           \
  "out, where, ... : as for every NumPy ufunc.\n"                                \
  "\n"                                                                           \
  "Range\n"                                                                      \
  "-----\n"                                                                      \
  "IAPWS-IF97 regions 1, 2 and 3: 273.15 K to 1073.15 K, above 0 up to\n"        \
  "1000 bar. The result is NaN outside that range, where the equations give\n"   \
  "no value, and where T or p is NaN. Nothing is raised for such states.\n"      \
  "vapomatic.props(\"tp\", T, p) serves region 5 (up to 2273.15 K) too.\n"       \
  "\n"                                                                           \
  "Notes\n"                                                                      \
  "-----\n"                                                                      \
  "A NumPy ufunc: T and p broadcast together (scalars, lists, arrays of any\n"   \
  "shape, non-contiguous views), float32 and integer inputs are computed in\n"   \
  "float64, and dask arrays stay lazy. The result is the very double that the\n" \
  "C++ library's function of the same property returns. The loop runs without\n" \
  "the GIL.\n"

constexpr const char kDensityDoc[] =
    "Density of water and steam at (T, p), in kg/m^3.\n" VAPOMATIC_STATE_TAIL
    "\n"
    "Examples\n"
    "--------\n"
    ">>> vapomatic.density(300.0, 30.0)      # liquid at 300 K, 30 bar\n"
    "997.852940098482\n"
    ">>> vapomatic.density([373.15, 500.0], 1.0)\n"
    "array([0.58963675, 0.4351309 ])\n";

constexpr const char kInternalEnergyDoc[] =
    "Specific internal energy of water and steam at (T, p), in kJ/kg.\n"
    "\n"
    "Zero for the liquid at the triple point (IAPWS-IF97's reference).\n" VAPOMATIC_STATE_TAIL;

constexpr const char kEnthalpyDoc[] =
    "Specific enthalpy of water and steam at (T, p), in kJ/kg.\n" VAPOMATIC_STATE_TAIL;

constexpr const char kEntropyDoc[] =
    "Specific entropy of water and steam at (T, p), in kJ/(kg K).\n"
    "\n"
    "Zero for the liquid at the triple point (IAPWS-IF97's reference).\n" VAPOMATIC_STATE_TAIL;

constexpr const char kCpDoc[] =
    "Specific isobaric heat capacity cp of water and steam at (T, p), in kJ/(kg "
    "K).\n" VAPOMATIC_STATE_TAIL;

constexpr const char kCvDoc[] =
    "Specific isochoric heat capacity cv of water and steam at (T, p), in kJ/(kg "
    "K).\n" VAPOMATIC_STATE_TAIL;

constexpr const char kSpeedOfSoundDoc[] =
    "Speed of sound in water and steam at (T, p), in m/s.\n"
    "\n"
    "Parameters\n"
    "----------\n"
    "T : array_like\n"
    "    Temperature in K (NumPy's signature line calls it x1).\n"
    "p : array_like\n"
    "    Pressure in bar, 1 bar = 0.1 MPa (x2 in the signature line).\n"
    "out, where, ... : as for every NumPy ufunc.\n"
    "\n"
    "Range\n"
    "-----\n"
    "IAPWS-IF97 regions 1, 2 and 3 (273.15 K to 1073.15 K, above 0 up to\n"
    "1000 bar) and region 5 (1073.15 K to 2273.15 K, above 0 up to 500 bar).\n"
    "The result is NaN outside that range, where the equations give no value,\n"
    "and where T or p is NaN. Nothing is raised for such states.\n"
    "\n"
    "Notes\n"
    "-----\n"
    "A NumPy ufunc, as vapomatic.density. The value is the full state's, the\n"
    "one that vapomatic.props('tp', T, p) gives; the loop runs without the GIL.\n";

constexpr const char kViscosityDoc[] =
    "Dynamic viscosity of water and steam at (T, p), in Pa s.\n"
    "\n"
    "IAPS 1985 correlation in its industrial form, on the IAPWS-IF97 "
    "density.\n" VAPOMATIC_STATE_TAIL;

constexpr const char kConductivityDoc[] =
    "Thermal conductivity of water and steam at (T, p), in W/(m K).\n"
    "\n"
    "IAPS 1985 correlation in its industrial form, with its critical\n"
    "enhancement, on the IAPWS-IF97 density.\n" VAPOMATIC_STATE_TAIL;

constexpr const char kSaturationPressureDoc[] =
    "Saturation pressure of water at a temperature, in bar (1 bar = 0.1 MPa).\n"
    "\n"
    "Parameters\n"
    "----------\n"
    "T : array_like\n"
    "    Temperature in K (NumPy's signature line calls it x).\n"
    "out, where, ... : as for every NumPy ufunc.\n"
    "\n"
    "Range\n"
    "-----\n"
    "The IAPWS-IF97 saturation line: 273.15 K to 647.096 K (the critical\n"
    "point). NaN outside it and where T is NaN.\n"
    "\n"
    "Examples\n"
    "--------\n"
    ">>> vapomatic.saturation_pressure(373.15)\n"
    "1.0141797792130998\n";

constexpr const char kSaturationTemperatureDoc[] =
    "Saturation temperature of water at a pressure, in K.\n"
    "\n"
    "Parameters\n"
    "----------\n"
    "p : array_like\n"
    "    Pressure in bar, 1 bar = 0.1 MPa (NumPy's signature line calls it x).\n"
    "out, where, ... : as for every NumPy ufunc.\n"
    "\n"
    "Range\n"
    "-----\n"
    "The IAPWS-IF97 saturation line: 0.00611213 bar to 220.64 bar (the\n"
    "critical point). NaN outside it and where p is NaN.\n"
    "\n"
    "Examples\n"
    "--------\n"
    ">>> vapomatic.saturation_temperature(1.01325)\n"
    "373.12430000048056\n";

#undef VAPOMATIC_STATE_TAIL

// NumPy keeps the pointers it is given for the ufunc's lifetime, which is the
// interpreter's: every array here is static.
struct Ufunc {
  const char* name;
  const char* doc;
  PyUFuncGenericFunction loops[1];
  void* data[1];
  int inputs;
  char types[3];
};

constexpr Ufunc OfState(const char* name, const char* doc, PyUFuncGenericFunction loop) {
  return {name, doc, {loop}, {nullptr}, 2, {NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE}};
}

constexpr Ufunc OfOneInput(const char* name, const char* doc, PyUFuncGenericFunction loop) {
  return {name, doc, {loop}, {nullptr}, 1, {NPY_DOUBLE, NPY_DOUBLE}};
}

Ufunc ufuncs[] = {
    OfState("density", kDensityDoc, TwoInputLoop<Density>),
    OfState("internal_energy", kInternalEnergyDoc, TwoInputLoop<InternalEnergy>),
    OfState("enthalpy", kEnthalpyDoc, TwoInputLoop<Enthalpy>),
    OfState("entropy", kEntropyDoc, TwoInputLoop<Entropy>),
    OfState("cp", kCpDoc, TwoInputLoop<IsobaricHeatCapacity>),
    OfState("cv", kCvDoc, TwoInputLoop<IsochoricHeatCapacity>),
    OfState("speed_of_sound", kSpeedOfSoundDoc, TwoInputLoop<SpeedOfSound>),
    OfState("viscosity", kViscosityDoc, TwoInputLoop<DynamicViscosity>),
    OfState("conductivity", kConductivityDoc, TwoInputLoop<ThermalConductivity>),
    OfOneInput("saturation_pressure", kSaturationPressureDoc, OneInputLoop<SaturationPressure>),
    OfOneInput("saturation_temperature", kSaturationTemperatureDoc,
               OneInputLoop<SaturationTemperature>),
};

void ImportNumpy() {
  if (_import_array() < 0 || _import_umath() < 0) throw py::error_already_set();
}

}  // namespace

void AddUfuncs(py::module_& module) {
  ImportNumpy();
  for (Ufunc& ufunc : ufuncs) {
    PyObject* object =
        PyUFunc_FromFuncAndData(ufunc.loops, ufunc.data, ufunc.types, 1, ufunc.inputs, 1,
                                PyUFunc_None, ufunc.name, ufunc.doc, 0);
    if (object == nullptr) throw py::error_already_set();
    module.add_object(ufunc.name, py::reinterpret_steal<py::object>(object));
  }
}

std::vector<std::string> UfuncNames() {
  std::vector<std::string> names;
  for (const Ufunc& ufunc : ufuncs) names.emplace_back(ufunc.name);
  return names;
}

}  // namespace vapomatic::python
