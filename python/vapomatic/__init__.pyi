# Type stubs of vapomatic. Every function of state is a NumPy ufunc: it takes
# array_likes (T in K, p in bar), broadcasts them and returns a float64 array,
# or a numpy.float64 for scalar inputs.
from typing import Any, Final, Iterable, Mapping

import numpy as np
from numpy.typing import ArrayLike

__version__: str

density: np.ufunc
internal_energy: np.ufunc
enthalpy: np.ufunc
entropy: np.ufunc
cp: np.ufunc
cv: np.ufunc
speed_of_sound: np.ufunc
viscosity: np.ufunc
conductivity: np.ufunc
saturation_pressure: np.ufunc
saturation_temperature: np.ufunc

PAIRS: Final[tuple[str, ...]]
OUTPUTS: Final[tuple[str, ...]]
UNITS: Final[Mapping[str, str]]
UNIT_SYSTEMS: Final[tuple[str, ...]]

def output_units(units: str | Mapping[str, str] | None = ...) -> dict[str, str]:
    """The unit of each output of props with these units."""

def convert(value: ArrayLike, from_unit: str, to_unit: str) -> Any:
    """value from one unit to another of the same quantity; see vapomatic.convert.__doc__."""

def props(
    pair: str,
    a: ArrayLike,
    b: ArrayLike,
    outputs: str | Iterable[str] | None = ...,
    threads: int | None = ...,
    units: str | Mapping[str, str] | None = ...,
) -> dict[str, Any]:
    """Every property of the states of an input pair; see vapomatic.props.__doc__.

    Values are numpy arrays of the broadcast shape of a and b (float64; str
    for "phase", int64 for "region"), or numpy scalars for scalar inputs.
    """
