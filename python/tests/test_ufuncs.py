"""The ufuncs: the C++ library's values bit for bit, IAPWS check values in the
documented units, and NumPy's ufunc behaviour with every kind of input."""

import ast
import doctest
import pydoc
from pathlib import Path

import numpy as np
import pytest

import states
import vapomatic
from conftest import assert_same_doubles, longest_pause_beside

STATE_UFUNCS = [
    "density",
    "internal_energy",
    "enthalpy",
    "entropy",
    "cp",
    "cv",
    "speed_of_sound",
    "viscosity",
    "conductivity",
]
ALL_UFUNCS = STATE_UFUNCS + ["saturation_pressure", "saturation_temperature"]


def test_the_package_exports_the_extensions_ufuncs_and_these_tests_cover_them():
    names = vapomatic._core.ufunc_names()
    assert sorted(names) == sorted(ALL_UFUNCS)
    assert {name for name in vapomatic.__all__ if isinstance(getattr(vapomatic, name), np.ufunc)} == set(names)

# The unit each docstring must name for its result.
RESULT_UNITS = {
    "density": "kg/m^3",
    "internal_energy": "kJ/kg",
    "enthalpy": "kJ/kg",
    "entropy": "kJ/(kg K)",
    "cp": "kJ/(kg K)",
    "cv": "kJ/(kg K)",
    "speed_of_sound": "m/s",
    "viscosity": "Pa s",
    "conductivity": "W/(m K)",
    "saturation_pressure": "in bar",
    "saturation_temperature": "in K",
}


def call(name, T, p, **kwargs):
    """The ufunc on (T, p), or on the one input that it takes."""
    ufunc = getattr(vapomatic, name)
    if name == "saturation_pressure":
        return ufunc(T, **kwargs)
    if name == "saturation_temperature":
        return ufunc(p, **kwargs)
    return ufunc(T, p, **kwargs)


@pytest.mark.parametrize("name", ALL_UFUNCS)
def test_each_function_is_a_float64_numpy_ufunc(name):
    ufunc = getattr(vapomatic, name)
    assert isinstance(ufunc, np.ufunc)
    assert ufunc.__name__ == name
    assert ufunc.nout == 1
    assert ufunc.types == (["dd->d"] if name in STATE_UFUNCS else ["d->d"])


class TestAgainstTheLibrary:
    """Every ufunc against the C++ library over states of every kind: the
    batch tool's ten outputs (EvaluateState, which equals the single
    functions bit for bit), and the full state's speed of sound."""

    @pytest.fixture(scope="class")
    def reference(self, table_tool):
        T, p = states.reference_states(vapomatic.saturation_pressure)
        columns = table_tool.default_columns(T, p)
        return T, p, columns

    def test_the_table_echoes_the_inputs(self, reference):
        T, p, columns = reference
        assert_same_doubles(columns["T"], T, "T")
        assert_same_doubles(columns["p"], p, "p")

    @pytest.mark.parametrize("name", [name for name in ALL_UFUNCS if name != "speed_of_sound"])
    def test_bit_for_bit_with_nan_where_the_library_has_no_value(self, reference, name):
        T, p, columns = reference
        expected = np.where(columns[name] == -1.0, np.nan, columns[name])
        assert_same_doubles(call(name, T, p), expected, name, (T, p))

    def test_the_speed_of_sound_of_the_full_state(self, state_reference):
        T, p = states.reference_states(vapomatic.saturation_pressure)
        T, p = np.concatenate([T, T + 1000.0]), np.concatenate([p, p / 2])
        _, expected = state_reference.states("tp", T, p)
        speed = vapomatic.speed_of_sound(T, p)
        assert_same_doubles(speed, expected["speed_of_sound"], "speed of sound", (T, p))
        assert np.isfinite(speed[T > 1073.15]).sum() > 1000

    def test_the_states_hold_values_and_states_without(self, reference):
        T, p, _ = reference
        has_value = ~np.isnan(vapomatic.density(T, p))
        assert has_value.sum() > 1000 and (~has_value).sum() > 100


# IAPWS-IF97 Tables 5, 15 (region 1 and 2 at T in K and p in MPa x 10 = bar),
# 35 and 36 (saturation line): printed to nine significant digits.
CHECK_VALUES = [
    ("density", (300.0, 30.0), 1.0 / 0.100215168e-2),
    ("enthalpy", (300.0, 30.0), 0.115331273e3),
    ("internal_energy", (300.0, 30.0), 0.112324818e3),
    ("entropy", (300.0, 30.0), 0.392294792),
    ("cp", (300.0, 30.0), 0.417301218e1),
    ("density", (700.0, 300.0), 1.0 / 0.542946619e-2),
    ("enthalpy", (700.0, 300.0), 0.263149474e4),
    ("internal_energy", (700.0, 300.0), 0.246861076e4),
    ("entropy", (700.0, 300.0), 0.517540298e1),
    ("cp", (700.0, 300.0), 0.103505092e2),
    ("enthalpy", (300.0, 0.035), 0.254991145e4),
    ("saturation_pressure", (300.0, None), 0.353658941e-1),
    ("saturation_pressure", (600.0, None), 0.123443146e3),
    ("saturation_temperature", (None, 1.0), 0.372755919e3),
    ("saturation_temperature", (None, 100.0), 0.584149488e3),
]


@pytest.mark.parametrize("name, state, expected", CHECK_VALUES)
def test_iapws_check_values_in_the_documented_units(name, state, expected):
    assert call(name, *state) == pytest.approx(expected, rel=1e-8)


class TestStatesWithoutValue:
    @pytest.mark.parametrize("name", ALL_UFUNCS)
    def test_nan_in_gives_nan_out_silently(self, name):
        T = np.array([np.nan, 300.0, np.nan, 300.0])
        p = np.array([1.0, np.nan, np.nan, 1.0])
        with np.errstate(all="raise"):
            result = call(name, T, p)
        expected_nan = [True, name != "saturation_pressure", True, False]
        if name == "saturation_temperature":
            expected_nan = [False, True, True, False]
        assert np.isnan(result).tolist() == expected_nan

    @pytest.mark.parametrize("name", STATE_UFUNCS)
    def test_outside_the_range_is_nan_without_a_warning(self, name):
        T, p = np.array(states.OUTSIDE_STATES).T
        if name == "speed_of_sound":  # the full state serves region 5
            outside = (T < 1073.15) | (T > 2273.15)
            T, p = T[outside], p[outside]
        with np.errstate(all="raise"):
            assert np.isnan(call(name, T, p)).all()


class TestNumpyBehaviour:
    """What a ufunc gives for free, checked once on density and on a
    one-input ufunc, against the values of plain contiguous calls."""

    T = np.linspace(280.0, 1000.0, 12)
    p = np.geomspace(0.01, 900.0, 12)

    def test_broadcasting_equals_element_by_element(self):
        result = vapomatic.density(self.T[:, None], self.p[None, :])
        assert result.shape == (12, 12)
        for i, T in enumerate(self.T):
            for j, p in enumerate(self.p):
                assert_same_doubles(result[i, j], vapomatic.density(T, p), f"({T}, {p})")

    def test_scalars_and_0d_arrays_give_scalars(self):
        for T, p in [(300.0, 30.0), (300, 30), (np.array(300.0), np.array(30.0))]:
            result = vapomatic.density(T, p)
            assert isinstance(result, np.float64) and np.ndim(result) == 0
            assert_same_doubles(result, vapomatic.density([300.0], [30.0])[0], "scalar")
        assert isinstance(vapomatic.saturation_pressure(373.15), np.float64)

    def test_empty_arrays(self):
        assert vapomatic.density(np.empty(0), 1.0).shape == (0,)
        assert vapomatic.density(np.empty((0, 1)), np.ones(4)).shape == (0, 4)
        assert vapomatic.saturation_temperature(np.empty((2, 0))).shape == (2, 0)

    def test_non_contiguous_inputs(self):
        grid_T, grid_p = np.meshgrid(self.T, self.p)
        expected = vapomatic.density(grid_T, grid_p)
        views = [
            (grid_T[::2, ::3], grid_p[::2, ::3], expected[::2, ::3]),
            (grid_T.T, grid_p.T, expected.T),
            (grid_T[::-1], grid_p[::-1], expected[::-1]),
            (np.asfortranarray(grid_T), grid_p, expected),
        ]
        for T, p, want in views:
            assert_same_doubles(vapomatic.density(T, p), want, "view")
        column = grid_T[:, 1]
        assert_same_doubles(
            vapomatic.saturation_pressure(column),
            vapomatic.saturation_pressure(column.copy()),
            "column",
        )

    def test_float32_and_integer_inputs_are_computed_in_float64(self):
        T32 = self.T.astype(np.float32)
        result = vapomatic.density(T32, np.float32(30.0))
        assert result.dtype == np.float64
        assert_same_doubles(result, vapomatic.density(T32.astype(np.float64), 30.0), "float32")
        integers = vapomatic.enthalpy(np.array([300, 400]), np.array([1, 10]))
        assert_same_doubles(integers, vapomatic.enthalpy([300.0, 400.0], [1.0, 10.0]), "int")

    def test_out_and_where(self):
        out = np.full(12, -7.0)
        mask = np.arange(12) % 3 == 0
        returned = vapomatic.cp(self.T, self.p, out=out, where=mask)
        assert returned is out
        assert_same_doubles(out[mask], vapomatic.cp(self.T[mask], self.p[mask]), "where")
        assert (out[~mask] == -7.0).all()
        vapomatic.saturation_temperature(self.p, out=out)
        assert_same_doubles(out, vapomatic.saturation_temperature(self.p), "out")

    def test_shapes_that_do_not_broadcast_raise_numpys_error(self):
        with pytest.raises(ValueError, match="could not be broadcast"):
            vapomatic.density(np.ones(3), np.ones(4))

    @pytest.mark.parametrize(
        "bad", [np.array(["300"]), np.array([300.0, None], dtype=object), np.array([1j])]
    )
    def test_inputs_that_are_not_real_numbers_raise_a_type_error(self, bad):
        with pytest.raises(TypeError, match="density"):
            vapomatic.density(bad, 1.0)


class TestDocumentation:
    @pytest.mark.parametrize("name", ALL_UFUNCS)
    def test_the_docstring_gives_every_unit_and_the_range(self, name):
        doc = getattr(vapomatic, name).__doc__
        assert RESULT_UNITS[name] in doc.splitlines()[2]
        inputs = ["Temperature in K", "Pressure in bar"]
        if name == "saturation_pressure":
            inputs = inputs[:1]
        if name == "saturation_temperature":
            inputs = inputs[1:]
        for text in inputs + ["NaN", "Range"]:
            assert text in doc

    def test_the_examples_of_the_docstrings_run(self):
        examples = [vapomatic, vapomatic.props, vapomatic.convert, vapomatic.output_units] + [
            getattr(vapomatic, n) for n in ALL_UFUNCS
        ]
        for item in examples:
            runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
            for test in doctest.DocTestFinder(recurse=False).find(
                item, "vapomatic", globs={"vapomatic": vapomatic, "np": np}
            ):
                runner.run(test)
            assert runner.failures == 0, item

    def test_help_shows_the_docstring(self):
        text = pydoc.render_doc(vapomatic.density, renderer=pydoc.plaintext)
        assert "Density of water and steam at (T, p), in kg/m^3." in text

    def test_the_stub_declares_what_the_package_exports(self):
        folder = Path(vapomatic.__file__).parent
        assert (folder / "py.typed").is_file()
        stub = ast.parse((folder / "__init__.pyi").read_text(encoding="utf-8"))
        declared = {
            node.target.id for node in stub.body if isinstance(node, ast.AnnAssign)
        } | {node.name for node in stub.body if isinstance(node, ast.FunctionDef)}
        assert {name for name in declared if not name.startswith("__")} == set(vapomatic.__all__)
        assert "__version__" in declared and vapomatic.__version__
        ufuncs = {
            node.target.id
            for node in stub.body
            if isinstance(node, ast.AnnAssign) and ast.unparse(node.annotation) == "np.ufunc"
        }
        assert ufuncs == set(vapomatic._core.ufunc_names())


@pytest.mark.parametrize(
    "layout",
    ["contiguous float64", "float32, cast in buffers", "strided"],
)
def test_the_loops_run_without_the_gil(layout):
    """While one thread evaluates a large array, another keeps running."""
    n = 6_000_000
    T = np.full(2 * n if layout == "strided" else n, 300.0)
    T = {"contiguous float64": T, "float32, cast in buffers": T.astype(np.float32)}.get(
        layout, T[::2]
    )
    pause, duration = longest_pause_beside(lambda: vapomatic.density(T, 30.0))
    assert pause < 0.5 * duration, (pause, duration)
