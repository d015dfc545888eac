"""props() on masked arrays keeps their masks, and on Dask arrays stays lazy,
as the ufuncs do; the values are NumPy's own props() to the last bit."""

import numpy as np
import pytest

import vapomatic
from conftest import assert_same_doubles


def assert_same_outputs(actual, expected, label):
    assert list(actual) == list(expected), label
    for name, values in expected.items():
        if values.dtype.kind == "U":
            assert np.array_equal(np.asarray(actual[name]), values), f"{label}: {name}"
        else:
            assert_same_doubles(actual[name], values, f"{label}: {name}")


# States of several regions, the dome and the range's edges; 2e3 bar has none.
T = np.array([300.0, 373.15, 650.0, 700.0, 1500.0, 250.0, 500.0, 900.0])
P = np.array([1.0, 1.01325, 250.0, 100.0, 300.0, 1.0, 2e3, 50.0])


class TestMaskedArrays:
    def test_every_output_is_masked_where_either_input_is(self):
        a = np.ma.masked_array(T, mask=[0, 1, 0, 0, 0, 0, 0, 1])
        b = np.ma.masked_array(P, mask=[0, 0, 1, 0, 0, 0, 0, 0])
        result = vapomatic.props("tp", a, b)
        expected_mask = a.mask | b.mask
        plain = vapomatic.props("tp", T, P)
        assert list(result) == list(vapomatic.OUTPUTS)
        for name, values in result.items():
            assert isinstance(values, np.ma.MaskedArray), name
            assert np.array_equal(np.ma.getmaskarray(values), expected_mask), name
            kept = ~expected_mask
            if plain[name].dtype.kind == "U":
                assert np.array_equal(values.data[kept], plain[name][kept]), name
            else:
                assert_same_doubles(values.data[kept], plain[name][kept], name)

    def test_masks_broadcast_with_plain_inputs_and_masked_scalars(self):
        grid = np.ma.masked_array(
            np.array([[300.0, 400.0], [500.0, 600.0]]), mask=[[False, True], [False, False]]
        )
        result = vapomatic.props("tp", grid, [1.0, 10.0], outputs=["density", "phase"])
        for values in result.values():
            assert values.shape == (2, 2)
            assert np.array_equal(values.mask, [[False, True], [False, False]])
        single = vapomatic.props("tp", np.ma.masked, 1.0, outputs="density,phase,region")
        assert all(value is np.ma.masked for value in single.values())
        unmasked = vapomatic.props("tp", np.ma.masked_array(300.0, mask=False), 1.0)
        assert unmasked["density"] == vapomatic.props("tp", 300.0, 1.0)["density"]

    def test_a_masked_element_is_not_evaluated_whatever_it_holds(self, monkeypatch):
        seen = []
        evaluate = vapomatic._core.evaluate

        def recording(pair, a, b, names, threads, *rest):
            seen.append((a.copy(), b.copy()))
            return evaluate(pair, a, b, names, threads, *rest)

        monkeypatch.setattr(vapomatic._core, "evaluate", recording)
        a = np.ma.masked_array([300, 12345], mask=[False, True])  # integers, like a column
        result = vapomatic.props("tp", a, 1.0, outputs=["density"])
        assert np.isnan(seen[0][0][1]) and seen[0][0][0] == 300.0
        assert result["density"][0] == vapomatic.density(300.0, 1.0)
        assert result["density"].mask.tolist() == [False, True]

    def test_masked_inputs_that_are_not_numbers_are_refused(self):
        with pytest.raises(TypeError, match="not real numbers"):
            vapomatic.props("tp", np.ma.masked_array(["a", "b"], mask=[0, 1]), 1.0)


@pytest.fixture(name="dask")
def fixture_dask():
    return pytest.importorskip("dask")


@pytest.fixture(name="da")
def fixture_da():
    return pytest.importorskip("dask.array")


class TestDaskArrays:

    def test_outputs_are_lazy_dask_arrays_with_the_inputs_chunks(self, dask, da):

        def no_computing(*args, **kwargs):
            raise AssertionError("props computed a dask array before it was asked to")

        a = da.from_array(np.tile(T, 50), chunks=120)
        with dask.config.set(scheduler=no_computing):
            result = vapomatic.props("tp", a, 10.0, outputs=["density", "phase", "region"])
        for name, values in result.items():
            assert isinstance(values, da.Array), name
            assert values.chunks == a.chunks, name
        assert result["phase"].dtype == np.dtype("<U13")
        assert result["region"].dtype == np.int64

    def test_the_computed_outputs_are_numpys_to_the_last_bit(self, dask, da):
        grid_T = np.add.outer(np.linspace(280.0, 1800.0, 40), np.zeros(30))
        grid_p = np.add.outer(np.zeros(40), np.geomspace(1e-3, 900.0, 30))
        a = da.from_array(grid_T, chunks=(16, 12))
        b = da.from_array(grid_p, chunks=(10, 30))  # other chunks: they are unified
        for pair, first, second in [("tp", a, b), ("tp", a, 10.0), ("px", b, 0.25)]:
            lazy = vapomatic.props(pair, first, second)
            (computed,) = dask.compute(lazy)
            expected = vapomatic.props(
                pair, np.asarray(first), second if np.isscalar(second) else np.asarray(second)
            )
            assert_same_outputs(computed, expected, pair)

    def test_units_reach_every_chunk_and_every_masked_element(self, dask, da):
        # US customary inputs (deg F, psia) and outputs (Btu/lbm) through both wrappers.
        T_f = np.array([80.0, 212.0, 700.0, 1000.0])
        p_psia = np.array([14.696, 14.696, 3000.0, 500.0])
        expected = vapomatic.props("tp", T_f, p_psia, units="us")
        (lazy,) = dask.compute(vapomatic.props("tp", da.from_array(T_f, chunks=2), p_psia, units="us"))
        assert_same_outputs(lazy, expected, "dask, us")
        masked = vapomatic.props("tp", np.ma.masked_array(T_f, mask=[0, 0, 1, 0]), p_psia, units="us")
        assert_same_doubles(np.ma.getdata(masked["enthalpy"])[[0, 1, 3]],
                            expected["enthalpy"][[0, 1, 3]], "masked, us")

    def test_each_chunk_is_evaluated_once_for_every_output(self, dask, da, monkeypatch):
        calls = []
        evaluate = vapomatic._core.evaluate

        def counting(pair, a, b, names, threads, *rest):
            calls.append(a.size)
            return evaluate(pair, a, b, names, threads, *rest)

        monkeypatch.setattr(vapomatic._core, "evaluate", counting)
        a = da.from_array(np.tile(T, 100), chunks=200)  # 4 chunks
        result = vapomatic.props("tp", a, 10.0)
        dask.compute(*result.values(), scheduler="sync")
        # The outputs' names and types come from an evaluation of no states.
        assert sorted(calls) == [0, 200, 200, 200, 200]

    def test_masked_chunks_keep_their_masks(self, dask, da):
        masked = np.ma.masked_array(T, mask=[0, 1, 0, 0, 1, 0, 0, 0])
        a = da.from_array(masked, chunks=3, asarray=False)
        density = vapomatic.props("tp", a, P, outputs=["density"])["density"].compute()
        assert np.array_equal(np.ma.getmaskarray(density), masked.mask)
        assert_same_doubles(density[~masked.mask], vapomatic.density(T, P)[~masked.mask], "rho")

    def test_mistakes_are_reported_at_once_not_when_computed(self, da):
        a = da.from_array(T, chunks=4)
        with pytest.raises(ValueError, match="pair 'zz' is not supported"):
            vapomatic.props("zz", a, 1.0)
        with pytest.raises(ValueError, match="unknown output 'dens'"):
            vapomatic.props("tp", a, 1.0, outputs=["dens"])
        with pytest.raises(ValueError):
            vapomatic.props("tp", a, da.from_array(P[:3], chunks=3))
