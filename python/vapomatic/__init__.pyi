# Type stubs of vapomatic. Every function of state is a NumPy ufunc: it takes
# array_likes (T in K, p in bar), broadcasts them and returns a float64 array,
# or a numpy.float64 for scalar inputs.
import numpy as np

__version__: str

density: np.ufunc
internal_energy: np.ufunc
enthalpy: np.ufunc
entropy: np.ufunc
cp: np.ufunc
cv: np.ufunc
viscosity: np.ufunc
conductivity: np.ufunc
saturation_pressure: np.ufunc
saturation_temperature: np.ufunc
