"""Properties of water and steam (IAPWS-IF97, IAPS 1985 transport) for NumPy.

Every function of state is a NumPy ufunc over arrays of temperature in K and
pressure in bar; a state without a value gives NaN, never an exception.
props() gives every property of whole states from any input pair at once.

>>> import numpy as np, vapomatic
>>> vapomatic.density(np.array([300.0, 500.0]), 30.0)      # kg/m^3
array([997.8529401 , 831.65754105])
>>> vapomatic.props("tx", 373.15, 1.0)["enthalpy"]          # kJ/kg
2675.5720292208343
"""

import numbers

import numpy as _np

from . import _arrays, _core
from ._core import __version__

#: The names of the functions of state: NumPy ufuncs, as the extension has them.
_UFUNCS = tuple(_core.ufunc_names())
globals().update({name: getattr(_core, name) for name in _UFUNCS})

__all__ = sorted(
    ["PAIRS", "OUTPUTS", "UNITS", "UNIT_SYSTEMS", "convert", "output_units", "props", *_UFUNCS]
)

#: The input pairs that props() takes, as the batch tool names them.
PAIRS = tuple(_core.pair_names())

#: Every output of props(), in the batch tool's order.
OUTPUTS = tuple(_core.output_names())

#: The unit of each output: "" for a pure number, the phase and the region.
UNITS = dict(_core.output_units())

#: The unit systems that props() and output_units() take by name.
UNIT_SYSTEMS = tuple(_core.unit_systems())


def output_units(units=None):
    """The unit of each output of props(pair, a, b, units=units).

    >>> vapomatic.output_units("us")["enthalpy"]
    'Btu/lbm'
    """
    return dict(_core.output_units(units))


def convert(value, from_unit, to_unit):
    """value (array_like) from one unit to another of the same quantity.

    Units are those of props() and the batch tool, in any letter case
    ("degF", "psia", "Btu/lbm", "kJ/(kg K)", ...), converted through the
    quantity's base unit with the factors of the units' exact definitions; a
    gauge pressure (barg, kPag, psig) is taken against 1.01325 bar. Returns a
    float64 array of value's shape, or a float for a scalar.

    >>> vapomatic.convert(100.0, "degC", "K")
    373.15
    >>> vapomatic.convert([1.0, 2.0], "Btu/lbm", "kJ/kg")
    array([2.326, 4.652])
    """
    for unit in (from_unit, to_unit):
        if not isinstance(unit, str):
            raise TypeError(f"vapomatic.convert: a unit must be a str, not {unit!r}")
    array = _np.asarray(value)
    if array.dtype.kind not in "biuf":
        raise TypeError(f"vapomatic.convert: value holds {array.dtype} values, not real numbers")
    result = _core.convert(array.astype(_np.float64, copy=False), from_unit, to_unit)
    return float(result[()]) if result.shape == () else result


# The symbols of each pair's two inputs ("T", "p"), for messages.
_PAIR_INPUTS = dict(_core.pair_inputs())


def _pair_name(pair):
    if not isinstance(pair, str):
        raise TypeError(f"vapomatic.props: pair must be a str such as 'tp', not {pair!r}")
    if pair not in PAIRS:
        supported = ", ".join(repr(name) for name in PAIRS)
        raise ValueError(
            f"vapomatic.props: pair {pair!r} is not supported; the pairs are {supported}"
        )
    return pair


def _output_names(outputs):
    if outputs is None:
        return list(OUTPUTS)
    if isinstance(outputs, str):
        outputs = outputs.split(",")
    names = []
    for name in outputs:
        if not isinstance(name, str):
            raise TypeError(f"vapomatic.props: an output name must be a str, not {name!r}")
        name = name.strip()
        if name not in OUTPUTS:
            derivative = _core.derivative_name(name)
            if derivative is None:
                known = ", ".join(OUTPUTS)
                raise ValueError(
                    f"vapomatic.props: unknown output {name!r}; the outputs are {known}, "
                    "or a partial derivative such as 'd(rho)/d(h)@p'"
                )
            name = derivative
        if name not in names:
            names.append(name)
    return names


# More threads than this are a mistake, not a wish: each costs a stack.
_MOST_THREADS = 1024


def _thread_count(threads):
    if threads is None:
        return 0
    if isinstance(threads, bool) or not isinstance(threads, numbers.Integral):
        raise TypeError(f"vapomatic.props: threads must be an int or None, not {threads!r}")
    if threads < 1:
        raise ValueError(f"vapomatic.props: threads must be at least 1, not {threads}")
    return min(int(threads), _MOST_THREADS)


def _real_numbers(pair, position, values):
    array = _np.asarray(values)
    if array.dtype.kind not in "biuf":
        name = _PAIR_INPUTS[pair][position]
        raise TypeError(
            f"vapomatic.props: input {'ab'[position]} ({name} of pair {pair!r}) holds "
            f"{array.dtype} values, not real numbers"
        )
    return array.astype(_np.float64, copy=False)


def props(pair, a, b, outputs=None, threads=None, units=None):
    """Every property of the states given by an input pair, at once.

    Parameters
    ----------
    pair : str
        The inputs, as the batch tool names them: "tp" (T in K, p in bar),
        "ph" (p in bar, h in kJ/kg), "ps" (p in bar, s in kJ/(kg K)),
        "hs" (h in kJ/kg, s in kJ/(kg K)), "tx" (T in K, vapour quality x
        from 0 to 1), "px" (p in bar, x).
        vapomatic.PAIRS lists them.
    a, b : array_like
        The two inputs in the pair's order; they broadcast together.
    outputs : sequence of str, or str, optional
        The outputs to return (a str may list them comma-separated, as the
        batch tool's --outputs); all of vapomatic.OUTPUTS by default. Any
        partial derivative of two of T, p, rho, v, u, h, s, g, f at a third
        held constant is asked for by its written name, "d(rho)/d(T)@p", and
        returned under that name (symbols in any letter case are accepted:
        "d(Rho)/d(t)@P" is returned as "d(rho)/d(T)@p").
    threads : int, optional
        Threads to evaluate on (at most 1024). By default one for small arrays
        and every core for large ones. The results are the same bit for bit
        for every value.
    units : str or dict, optional
        The units of the inputs and the outputs: a unit system ("si", the
        default; "si-celsius"; "us": °F, psia, Btu/lbm, ...; see
        vapomatic.UNIT_SYSTEMS), or a dict from quantities or outputs to
        units over si, such as {"temperature": "degC", "enthalpy": "Btu/lbm"}
        (its key "system" names another system to start from). A pair's
        inputs are read in them too: ("ph", psia, Btu/lbm) with units="us".
        vapomatic.output_units(units) names each output's unit.

    Returns
    -------
    dict
        From each output name to an array of the broadcast shape, or to a
        scalar when a and b are scalars. Numbers are float64 and NaN where
        the state does not have them (cp inside the two-phase dome, transport
        above 1073.15 K, the surface tension away from saturation); "phase"
        holds "liquid", "vapour", "supercritical" or "two-phase", "region" the
        IAPWS-IF97 region 1, 2, 3, 4 (two-phase) or 5. A state that cannot be
        made (an input outside the range, NaN) has NaN in every number, the
        phase "" and the region 0. Units: vapomatic.UNITS (K, bar, kg/m^3,
        m^3/kg, kJ/kg, kJ/(kg K), m/s, Pa s, W/(m K), m^2/s, 1/K, 1/MPa, N/m);
        the derivatives (joule_thomson, ...) in the unit of their numerator
        over that of their denominator: K/bar, or °F/psia with units="us".

    Each state is made once for all the outputs asked for. NumPy masked
    arrays give masked arrays, masked where either input is (the masked
    states are not evaluated); Dask arrays give Dask arrays with their
    chunks, evaluated when they are computed, each chunk once for all the
    outputs computed together.

    Raises
    ------
    TypeError
        For a pair, output name or threads of the wrong type, or inputs that
        are not real numbers (strings, objects, complex numbers).
    ValueError
        For an unknown pair or output name, threads below 1, and (NumPy's own)
        inputs whose shapes do not broadcast.

    Examples
    --------
    >>> s = vapomatic.props("tp", [300.0, 700.0], 10.0, outputs=["phase", "enthalpy"])
    >>> s["phase"], s["enthalpy"]
    (array(['liquid', 'vapour'], dtype='<U13'), array([ 113.49230208, 3321.63421019]))
    >>> vapomatic.props("tx", 373.15, 1.0)["enthalpy"]        # h'' at 100 °C, kJ/kg
    2675.5720292208343
    >>> round(vapomatic.props("tx", 212.0, 1.0, units="us")["enthalpy"], 3)  # Btu/lbm
    1150.289
    """
    special = _arrays.special_inputs(a, b)
    if special is not None:
        return special(lambda x, y: props(pair, x, y, outputs, threads, units))
    pair = _pair_name(pair)
    names = _output_names(outputs)
    count = _thread_count(threads)
    first = _real_numbers(pair, 0, a)
    second = _real_numbers(pair, 1, b)
    shape = _np.broadcast_shapes(first.shape, second.shape)
    flat = [_np.ascontiguousarray(_np.broadcast_to(x, shape)).reshape(-1) for x in (first, second)]
    arrays = _core.evaluate(pair, flat[0], flat[1], names, count, units)
    result = {}
    for name, array in zip(names, arrays):
        array = array.reshape(shape)
        result[name] = array[()] if shape == () else array
    return result
