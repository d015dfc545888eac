"""Properties of water and steam (IAPWS-IF97, IAPS 1985 transport) for NumPy.

Every function of state is a NumPy ufunc over arrays of temperature in K and
pressure in bar; a state without a value gives NaN, never an exception.

>>> import numpy as np, vapomatic
>>> vapomatic.density(np.array([300.0, 500.0]), 30.0)      # kg/m^3
"""

from ._core import (
    __version__,
    conductivity,
    cp,
    cv,
    density,
    enthalpy,
    entropy,
    internal_energy,
    saturation_pressure,
    saturation_temperature,
    viscosity,
)

__all__ = [
    "conductivity",
    "cp",
    "cv",
    "density",
    "enthalpy",
    "entropy",
    "internal_energy",
    "saturation_pressure",
    "saturation_temperature",
    "viscosity",
]
