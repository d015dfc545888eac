"""props() over the arrays that NumPy's ufuncs treat in their own way.

A NumPy masked array keeps its mask: every output of props() is a masked
array with the inputs' masks combined, as a ufunc's is, and the masked states
are not evaluated (the engine sees NaN there). Dask arrays stay lazy: every
output is a Dask array with the inputs' chunks, and each chunk's states are
made once for all the outputs asked for, when they are computed.

props() hands such inputs to special_inputs(), with a function that makes
the outputs of plain NumPy inputs.
"""

import sys

import numpy as np


def special_inputs(a, b):
    """The evaluation for inputs a and b that need one of their own, or None.

    The result takes evaluate(x, y), which gives props()'s dict for NumPy
    arrays (or masked arrays, for a chunk of a Dask array) x and y, and
    returns props()'s dict for a and b."""
    if _is_dask(a) or _is_dask(b):
        return lambda evaluate: _lazy_props(evaluate, a, b)
    if np.ma.isMaskedArray(a) or np.ma.isMaskedArray(b):
        return lambda evaluate: _masked_props(evaluate, a, b)
    return None


def _is_dask(value):
    # Without dask imported no value is one of its arrays, and props() does
    # not pay for importing it.
    if "dask" not in sys.modules:
        return False
    import dask

    return dask.is_dask_collection(value)


def _masked_props(evaluate, a, b):
    masks = [np.ma.getmaskarray(x) for x in (a, b)]
    data = [np.ma.getdata(x) for x in (a, b)]
    shape = np.broadcast_shapes(*(np.shape(x) for x in data))
    mask = np.broadcast_to(masks[0], shape) | np.broadcast_to(masks[1], shape)
    inputs = []
    for values, own in zip(data, masks):
        values = np.asarray(values)
        if values.dtype.kind in "biuf" and own.any():
            # A masked element holds whatever it held: NaN makes it a state
            # without a value instead of one computed from a stale number.
            values = values.astype(np.float64)
            values[own] = np.nan
        inputs.append(values)
    result = evaluate(inputs[0], inputs[1])
    masked = {}
    for name, values in result.items():
        out = np.ma.masked_array(np.asarray(values), mask=mask.copy())
        masked[name] = out[()] if shape == () else out
    return masked


def _lazy_props(evaluate, a, b):
    import dask.array as da

    first, second = da.broadcast_arrays(da.asarray(a), da.asarray(b))
    # The names and types of the outputs, from no states at all; this also
    # checks the pair, the outputs and the inputs' types at once, not later
    # at compute time.
    meta = evaluate(np.empty(0, dtype=first.dtype), np.empty(0, dtype=second.dtype))
    ndim = first.ndim
    blocks = da.map_blocks(
        _block_outputs,
        first,
        second,
        evaluate=evaluate,
        dtype=object,
        meta=np.empty((0,) * ndim, dtype=object),
    )
    result = {}
    for name, empty in meta.items():
        result[name] = da.map_blocks(
            _one_output,
            blocks,
            output_name=name,
            dtype=empty.dtype,
            meta=np.empty((0,) * ndim, dtype=empty.dtype),
        )
    return result


def _block_outputs(x, y, evaluate):
    # Every output of one chunk, made at once: the chunk's place in the
    # graph holds this dict, which each output takes its array from.
    return evaluate(x, y)


def _one_output(outputs, output_name):
    return outputs[output_name]
