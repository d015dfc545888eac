"""props(): whole states from every input pair, against the C++ library and
IAPWS values, with the same results whatever the threads, and clear errors."""

import numpy as np
import pytest

import states
import vapomatic
from conftest import assert_same_doubles, longest_pause_beside

NUMBER_OUTPUTS = [name for name in vapomatic.OUTPUTS if name not in ("phase", "region")]


def pair_states(pair):
    """Inputs of a pair over its whole range, its ends and beyond."""
    if pair == "tp":
        return states.reference_states(vapomatic.saturation_pressure)
    if pair in ("ph", "ps", "hs"):
        # The enthalpies and entropies of the (T, p) states, and inputs that
        # no state has.
        T, p = states.reference_states(vapomatic.saturation_pressure)
        s = vapomatic.props("tp", T, p, outputs=["enthalpy", "entropy"])
        first, second = {"ph": (p, s["enthalpy"]), "ps": (p, s["entropy"]),
                         "hs": (s["enthalpy"], s["entropy"])}[pair]
        outside_first = [np.nan, 1.0, -1.0, 1.0, 3000.0]
        outside_second = [1.0, np.nan, 1.0, 1e6, -50.0]
        return np.concatenate([first, outside_first]), np.concatenate([second, outside_second])
    if pair in ("trho", "tv", "prho", "pv", "rhou", "uv", "ts", "th"):
        # The same from the (T, p) states' densities, volumes, energies,
        # entropies and enthalpies, with a mixture and inputs no state has.
        T, p = states.reference_states(vapomatic.saturation_pressure)
        T = np.concatenate([T, [400.0]])
        p = np.concatenate([p, [1.0]])
        s = vapomatic.props("tp", T, p, outputs=["density", "volume", "internal_energy",
                                                 "entropy", "enthalpy"])
        first, second = {"trho": (T, s["density"]), "tv": (T, s["volume"]),
                         "prho": (p, s["density"]), "pv": (p, s["volume"]),
                         "rhou": (s["density"], s["internal_energy"]),
                         "uv": (s["internal_energy"], s["volume"]),
                         "ts": (T, s["entropy"]), "th": (T, s["enthalpy"])}[pair]
        # A mixture: 1 kg/m^3 at 373.15 K, and its u, s, h there.
        wet = vapomatic.props("trho", [373.15], [1.0])
        extra_first = {"trho": 373.15, "tv": 373.15, "prho": wet["p"][0], "pv": wet["p"][0],
                       "rhou": 1.0, "uv": wet["internal_energy"][0], "ts": 373.15,
                       "th": 373.15}[pair]
        extra_second = {"trho": 1.0, "tv": 1.0, "prho": 1.0, "pv": 1.0,
                        "rhou": wet["internal_energy"][0], "uv": 1.0,
                        "ts": wet["entropy"][0], "th": wet["enthalpy"][0]}[pair]
        outside_first = [np.nan, 1.0, 250.0, 300.0]
        outside_second = [1.0, np.nan, 1.0, -5.0]
        return (np.concatenate([first, [extra_first], outside_first]),
                np.concatenate([second, [extra_second], outside_second]))
    quality = np.array([0.0, 5e-324, 1e-9, 0.25, 0.5, 0.999, 1.0, -0.1, 1.1, np.nan])
    if pair == "tx":
        first = np.concatenate(
            [np.linspace(273.15, 647.096, 41), states.neighbours(623.15),
             states.neighbours(647.096), [273.0, 650.0]]
        )
    else:
        first = np.concatenate(
            [np.geomspace(0.00611213, 220.64, 41), states.neighbours(165.292),
             states.neighbours(220.64), [0.006, 221.0]]
        )
    a, b = np.meshgrid(first, quality)
    return a.ravel(), b.ravel()


class TestAgainstTheLibrary:
    """Every output of every pair against the C++ library's full states,
    written by a test program that calls the library directly, and the ten
    outputs of (T, p) against the batch tool."""

    @pytest.mark.parametrize("pair", vapomatic.PAIRS)
    def test_every_output_bit_for_bit(self, state_reference, pair):
        a, b = pair_states(pair)
        names, expected = state_reference.states(pair, a, b)
        result = vapomatic.props(pair, a, b)
        assert list(result) == names == list(vapomatic.OUTPUTS)
        for name in NUMBER_OUTPUTS:
            assert_same_doubles(result[name], expected[name], f"{pair} {name}", (a, b))
        assert result["phase"].tolist() == expected["phase"].tolist()
        assert result["region"].tolist() == expected["region"].tolist()

    def test_the_ten_outputs_of_the_batch_tool(self, table_tool):
        T, p = pair_states("tp")
        inside = T <= 1073.15
        columns = table_tool.default_columns(T[inside], p[inside])
        result = vapomatic.props("tp", T[inside], p[inside])
        made = result["region"] != 0
        for name, values in columns.items():
            expected = np.where(values == -1.0, np.nan, values)
            assert_same_doubles(result[name][made], expected[made], name)

    @pytest.mark.parametrize("pair", vapomatic.PAIRS)
    def test_the_states_cover_every_region_and_states_that_cannot_be_made(self, pair):
        a, b = pair_states(pair)
        regions = set(vapomatic.props(pair, a, b, outputs="region")["region"].tolist())
        wanted = ({0, 1, 2, 3, 5} if pair in ("tp", "ph", "ps", "hs")
                  else {0, 1, 2, 3, 4} if pair in ("tx", "px") else {0, 1, 2, 3, 4, 5})
        assert wanted <= regions


def test_the_shared_outputs_equal_the_ufuncs():
    """Where the single functions have a value; above 1073.15 K only the
    full state has one (region 5)."""
    T, p = states.reference_states(vapomatic.saturation_pressure)
    result = vapomatic.props("tp", T, p)
    shared = (result["region"] != 0) & (T <= 1073.15)
    for name in ["density", "internal_energy", "enthalpy", "entropy", "cp", "cv",
                 "speed_of_sound", "viscosity", "conductivity"]:
        single = getattr(vapomatic, name)(T[shared], p[shared])
        assert_same_doubles(result[name][shared], single, name, (T[shared], p[shared]))
    for name, single in [
        ("saturation_pressure", vapomatic.saturation_pressure(T[shared])),
        ("saturation_temperature", vapomatic.saturation_temperature(p[shared])),
    ]:
        assert_same_doubles(result[name][shared], single, name)
    not_made = (result["region"] == 0) & (T <= 1073.15)
    assert np.isnan(vapomatic.density(T[not_made], p[not_made])).all()


# IAPWS values in the documented units, to half a unit of their last printed
# digit: IF97 Tables 42 (region 5) and 5 (speed of sound), nine significant
# digits, and the surface tension release's values, printed in mN/m to
# three decimals.
CHECK_VALUES = [
    ("tp", 1500.0, 5.0, "volume", 0.138455090e1),
    ("tp", 1500.0, 5.0, "enthalpy", 0.521976855e4),
    ("tp", 1500.0, 5.0, "speed_of_sound", 0.917068690e3),
    ("tp", 2000.0, 300.0, "entropy", 0.853640523e1),
    ("tp", 2000.0, 300.0, "cp", 0.288569882e1),
    ("tp", 300.0, 30.0, "speed_of_sound", 0.150773921e4),
    ("tx", 373.15, 0.0, "surface_tension", 58.912e-3),
    ("tx", 298.15, 1.0, "surface_tension", 71.972e-3),
]


@pytest.mark.parametrize("pair, a, b, name, expected", CHECK_VALUES)
def test_iapws_check_values(pair, a, b, name, expected):
    last_digit = 1e-6 if name == "surface_tension" else abs(expected) * 1e-8
    value = vapomatic.props(pair, a, b, outputs=[name])[name]
    assert value == pytest.approx(expected, abs=last_digit / 2)


class TestSaturationStates:
    def test_quality_zero_and_one_are_the_saturated_liquid_and_vapour(self):
        T = np.linspace(280.0, 640.0, 10)
        liquid = vapomatic.props("tx", T, 0.0)
        vapour = vapomatic.props("tx", T, 1.0)
        assert (liquid["phase"] == "liquid").all() and (vapour["phase"] == "vapour").all()
        assert (vapour["enthalpy"] > liquid["enthalpy"]).all()
        assert_same_doubles(liquid["p"], vapomatic.saturation_pressure(T), "p'")

    def test_a_mixture_is_mixed_by_mass_and_has_no_heat_capacity(self):
        x = 0.25
        ends = [vapomatic.props("px", 10.0, q) for q in (0.0, 1.0)]
        mixture = vapomatic.props("px", 10.0, x)
        assert mixture["phase"] == "two-phase" and mixture["region"] == 4
        assert mixture["quality"] == x
        assert np.isnan(mixture["cp"]) and np.isnan(mixture["viscosity"])
        for name in ["volume", "enthalpy", "entropy"]:
            mixed = (1 - x) * ends[0][name] + x * ends[1][name]
            assert mixture[name] == pytest.approx(mixed, rel=1e-12)


class TestShapes:
    def test_scalars_give_scalars(self):
        result = vapomatic.props("tp", 300.0, 30.0)
        assert isinstance(result["density"], np.float64)
        assert isinstance(result["phase"], str) and result["phase"] == "liquid"
        assert isinstance(result["region"], np.integer) and result["region"] == 1

    def test_inputs_broadcast_together(self):
        T = np.array([[300.0], [500.0], [700.0]])
        p = np.array([1.0, 10.0, 100.0, 300.0])
        result = vapomatic.props("tp", T, p, outputs=["enthalpy", "phase", "region"])
        for name, values in result.items():
            assert values.shape == (3, 4), name
        assert result["region"].dtype == np.int64
        assert_same_doubles(result["enthalpy"][2, 3], vapomatic.enthalpy(700.0, 300.0), "h")
        assert result["phase"][0, 0] == "liquid" and result["phase"][2, 0] == "vapour"

    def test_empty_non_contiguous_and_float32_inputs(self):
        assert vapomatic.props("tp", np.empty((0, 2)), 1.0)["cp"].shape == (0, 2)
        assert vapomatic.props("tp", np.empty(0), 1.0)["phase"].shape == (0,)
        grid = np.linspace(300.0, 900.0, 24).reshape(4, 6)
        strided = vapomatic.props("tp", grid.T[::2], 50.0)["density"]
        assert_same_doubles(strided, vapomatic.density(grid.T[::2].copy(), 50.0), "strided")
        single = vapomatic.props("tp", grid.astype(np.float32), 50.0)["density"]
        assert_same_doubles(single, vapomatic.density(grid.astype(np.float32), 50.0), "float32")

    def test_outputs_as_a_list_or_a_comma_separated_string_keep_their_order(self):
        listed = vapomatic.props("tp", 300.0, 1.0, outputs=["cp", "T", "phase"])
        assert list(listed) == ["cp", "T", "phase"]
        assert list(vapomatic.props("tp", 300.0, 1.0, outputs="region, cp")) == ["region", "cp"]


def test_states_that_cannot_be_made_are_nan_with_no_phase_and_region_zero():
    result = vapomatic.props("tp", [np.nan, 300.0, 3000.0, 300.0], [1.0, np.nan, 1.0, -1.0])
    for name in NUMBER_OUTPUTS:
        assert np.isnan(result[name]).all(), name
    assert result["phase"].tolist() == [""] * 4
    assert result["region"].tolist() == [0] * 4


@pytest.mark.parametrize("pair", vapomatic.PAIRS)
def test_the_results_are_the_same_whatever_the_threads(pair):
    a, b = pair_states(pair)
    a, b = np.resize(a, 60_000), np.resize(b[::-1], 60_000)
    one = vapomatic.props(pair, a, b, threads=1)
    for threads in [2, 3, 8, None, 10**12]:
        other = vapomatic.props(pair, a, b, threads=threads)
        for name in NUMBER_OUTPUTS:
            assert_same_doubles(other[name], one[name], f"{name}, {threads} threads")
        assert (other["phase"] == one["phase"]).all() and (other["region"] == one["region"]).all()


def test_the_evaluation_runs_without_the_gil():
    T, p = states.reference_states(vapomatic.saturation_pressure)
    T, p = np.resize(T, 600_000), np.resize(p, 600_000)
    pause, duration = longest_pause_beside(lambda: vapomatic.props("tp", T, p, threads=1))
    assert pause < 0.5 * duration, (pause, duration)


def test_every_output_has_a_unit():
    assert list(vapomatic.UNITS) == list(vapomatic.OUTPUTS)
    assert vapomatic.UNITS["speed_of_sound"] == "m/s" and vapomatic.UNITS["phase"] == ""


class TestBadInput:
    @pytest.mark.parametrize("pair", ["xy", "TP", "", "pt", "sh"])
    def test_a_pair_that_is_not_supported_is_named(self, pair):
        with pytest.raises(ValueError, match=f"pair '{pair}' is not supported"):
            vapomatic.props(pair, 300.0, 1.0)

    def test_an_unknown_output_is_named(self):
        with pytest.raises(ValueError, match="unknown output 'densty'"):
            vapomatic.props("tp", 300.0, 1.0, outputs=["enthalpy", "densty"])

    @pytest.mark.parametrize(
        "arguments, keywords, message",
        [
            ((1, 300.0, 1.0), {}, "pair must be a str"),
            (("tp", np.array(["300"]), 1.0), {}, r"input a \(T of pair 'tp'\) holds <U3"),
            (("px", 1.0, [0.5, None]), {}, r"input b \(x of pair 'px'\) holds object"),
            (("tp", 300.0, 1j), {}, "input b .* holds complex128"),
            (("tp", 300.0, 1.0), {"outputs": ["cp", 3]}, "output name must be a str"),
            (("tp", 300.0, 1.0), {"threads": 2.0}, "threads must be an int"),
        ],
    )
    def test_a_value_of_the_wrong_type_raises_a_type_error(self, arguments, keywords, message):
        with pytest.raises(TypeError, match=message):
            vapomatic.props(*arguments, **keywords)

    def test_threads_below_one_raise_a_value_error(self):
        with pytest.raises(ValueError, match="threads must be at least 1, not 0"):
            vapomatic.props("tp", 300.0, 1.0, threads=0)

    def test_shapes_that_do_not_broadcast_raise_numpys_error(self):
        with pytest.raises(ValueError, match="broadcast"):
            vapomatic.props("tp", np.ones(3), np.ones(4))
