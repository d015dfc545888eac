"""Units in Python: vapomatic.convert and props(..., units=...) read the C++
table through the extension; here they are held against the units' exact
definitions (1 lbm = 0.45359237 kg, 1 ft = 0.3048 m, 1 Btu = 1055.05585262 J,
1 lbf = 0.45359237 kg x 9.80665 m/s^2, °R = K x 9/5, °F = °R - 459.67)."""

import numpy as np
import pytest

import vapomatic

LB = 0.45359237
FT = 0.3048
BTU = 1055.05585262
LBF = LB * 9.80665
PSI = LBF / 0.0254**2  # Pa

# From each output's SI value to its us value, by the definitions.
US_FROM_SI = {
    "T": lambda k: k * 9 / 5 - 459.67,
    "p": lambda bar: bar * 1e5 / PSI,
    "density": lambda rho: rho * FT**3 / LB,
    "volume": lambda v: v * LB / FT**3,
    "enthalpy": lambda h: h * 1000 * LB / BTU,
    "internal_energy": lambda u: u * 1000 * LB / BTU,
    "entropy": lambda s: s * 1000 * LB * 5 / 9 / BTU,
    "cp": lambda c: c * 1000 * LB * 5 / 9 / BTU,
    "speed_of_sound": lambda w: w / FT,
    "viscosity": lambda mu: mu * FT * 3600 / LB,
    "conductivity": lambda k: k * 3600 * FT * 5 / 9 / BTU,
    "kinematic_viscosity": lambda nu: nu * 3600 / FT**2,
    "surface_tension": lambda sigma: sigma * FT / LBF,
    "expansion": lambda beta: beta * 5 / 9,
    "compressibility": lambda kappa: kappa * PSI / 1e6,
    "quality": lambda x: x,
}


@pytest.mark.parametrize(
    "pair, a, b",
    [("tp", 300.0, 10.0), ("tp", 700.0, 100.0), ("tx", 373.15, 0.3), ("tp", 650.0, 300.0)],
)
def test_us_states_are_the_si_states_converted_by_the_exact_factors(pair, a, b):
    si = vapomatic.props(pair, a, b, outputs=list(US_FROM_SI))
    # The same state given in us units: T in °F, p in psia.
    a_us = US_FROM_SI["T"](a)
    b_us = US_FROM_SI["p"](b) if pair == "tp" else b
    us = vapomatic.props(pair, a_us, b_us, outputs=list(US_FROM_SI), units="us")
    for name, to_us in US_FROM_SI.items():
        if np.isnan(si[name]):
            assert np.isnan(us[name]), name
            continue
        # Two conversions (in and out) and the state's own sensitivity to
        # an input a few ulps off.
        assert us[name] == pytest.approx(to_us(si[name]), rel=1e-12, abs=1e-13), name


def test_a_pair_reads_its_inputs_in_the_chosen_units():
    h = vapomatic.props("tp", 500.0, 10.0, outputs="enthalpy", units="us")["enthalpy"]
    back = vapomatic.props("ph", 10.0, h, outputs="T", units="us")["T"]
    assert back == pytest.approx(500.0, rel=1e-12)


def test_a_mapping_sets_single_quantities_and_keeps_the_rest_si():
    result = vapomatic.props(
        "tp",
        100.0,
        0.1,
        outputs="T,p,enthalpy,density",
        units={"temperature": "degC", "pressure": "MPa", "h": "Btu/lbm"},
    )
    si = vapomatic.props("tp", 373.15, 1.0, outputs="enthalpy,density")
    assert result["T"] == 100.0 and result["p"] == 0.1
    assert result["density"] == si["density"]
    assert result["enthalpy"] == pytest.approx(si["enthalpy"] / 2.326, rel=1e-15)
    assert vapomatic.output_units({"system": "us", "pressure": "psig"})["p"] == "psig"
    assert vapomatic.output_units()["enthalpy"] == "kJ/kg" == vapomatic.UNITS["enthalpy"]


# A derivative's unit is its numerator's over its denominator's; only the
# slopes of the scales count (a degree Celsius is a kelvin, psig is psi).
PSI_PER_BAR = 1e5 / PSI
BTU_LB_PER_KJ_KG = 1000 * LB / BTU
DERIVATIVES = ["joule_thomson", "isothermal_throttling", "density_by_pressure",
               "density_by_enthalpy"]


@pytest.mark.parametrize(
    "units, pair, a, b, si_a, si_b, labels, factors",
    [
        # Inputs that are the SI state's to the last bit: the same state.
        ({"temperature": "degC", "pressure": "MPa"}, "tp", 100.0, 0.1, 373.15, 1.0,
         ["°C/MPa", "(kJ/kg)/MPa", "(kg/m^3)/MPa", "(kg/m^3)/(kJ/kg)"], [10, 10, 10, 1]),
        ({"pressure": "psig", "temperature": "degF"}, "ph", 0.0, 3000.0, 1.01325, 3000.0,
         ["°F/psig", "(kJ/kg)/psig", "(kg/m^3)/psig", "(kg/m^3)/(kJ/kg)"],
         [1.8 / PSI_PER_BAR, 1 / PSI_PER_BAR, 1 / PSI_PER_BAR, 1]),
        (None, "tp", 773.15, 100.0, 773.15, 100.0,
         ["K/bar", "(kJ/kg)/bar", "(kg/m^3)/bar", "(kg/m^3)/(kJ/kg)"], [1, 1, 1, 1]),
    ],
)
def test_derivatives_are_in_the_numerators_unit_over_the_denominators(
        units, pair, a, b, si_a, si_b, labels, factors):
    si = vapomatic.props(pair, si_a, si_b, outputs=DERIVATIVES)
    chosen = vapomatic.props(pair, a, b, outputs=DERIVATIVES, units=units)
    written = vapomatic.output_units(units)
    for name, label, factor in zip(DERIVATIVES, labels, factors):
        assert written[name] == label
        assert np.isfinite(si[name]), name
        if factor == 1:
            assert chosen[name] == si[name], name  # the library's double
        else:
            assert chosen[name] == pytest.approx(si[name] * factor, rel=1e-15), name


def test_derivatives_in_us_units_are_the_si_ones_converted():
    si = vapomatic.props("tp", [300.0, 773.15, 700.0], [1.0, 100.0, 300.0], outputs=DERIVATIVES)
    T = vapomatic.convert([300.0, 773.15, 700.0], "K", "degF")
    p = vapomatic.convert([1.0, 100.0, 300.0], "bar", "psia")
    us = vapomatic.props("tp", T, p, outputs=DERIVATIVES, units="us")
    rho_per_h = FT**3 / LB / BTU_LB_PER_KJ_KG
    expected = {"joule_thomson": 1.8 / PSI_PER_BAR,
                "isothermal_throttling": BTU_LB_PER_KJ_KG / PSI_PER_BAR,
                "density_by_pressure": FT**3 / LB / PSI_PER_BAR,
                "density_by_enthalpy": rho_per_h}
    for name, factor in expected.items():
        # The inputs given in °F and psia are the SI ones to a few ulps.
        np.testing.assert_allclose(us[name], si[name] * factor, rtol=1e-12, err_msg=name)
    assert vapomatic.output_units("us")["joule_thomson"] == "°F/psia"


def test_si_by_name_is_bit_for_bit_the_default():
    T = np.linspace(300.0, 900.0, 7)
    default = vapomatic.props("tp", T, 50.0)
    si = vapomatic.props("tp", T, 50.0, units="SI")
    for name in vapomatic.OUTPUTS:
        assert np.array_equal(default[name], si[name], equal_nan=name not in ("phase", "region"))


@pytest.mark.parametrize(
    "value, source, target, expected",
    [
        (100.0, "degC", "K", 373.15),
        (1.0, "Btu/lbm", "kJ/kg", 2.326),
        (1.0, "Btu/(lbm R)", "kJ/(kg K)", 4.1868),
        (1.0, "psi", "Pa", PSI),
        (0.0, "psig", "bar", 1.01325),
        (1.0, "cP", "Pa s", 1e-3),
        (1.0, "ft^3/lbm", "m^3/kg", FT**3 / LB),
        (491.67, "°R", "K", 273.15),
    ],
)
def test_convert_by_the_definitions(value, source, target, expected):
    assert vapomatic.convert(value, source, target) == pytest.approx(expected, rel=2e-16)
    assert vapomatic.convert(vapomatic.convert(value, source, target), target, source) == (
        pytest.approx(value, rel=1e-15)
    )


def test_convert_takes_arrays_of_any_shape():
    values = np.arange(6.0).reshape(2, 3)
    result = vapomatic.convert(values, "kJ/kg", "J/kg")
    assert result.shape == (2, 3) and result.dtype == np.float64
    assert np.array_equal(result, values * 1000)
    assert isinstance(vapomatic.convert(1, "bar", "kPa"), float)


@pytest.mark.parametrize(
    "call, error, text",
    [
        (lambda: vapomatic.convert(1.0, "psi", "kJ/kg"), ValueError, "unit of pressure"),
        (lambda: vapomatic.convert(1.0, "furlong", "m"), ValueError, "no unit"),
        (lambda: vapomatic.convert(1.0, 3, "m"), TypeError, "must be a str"),
        (lambda: vapomatic.convert("a", "bar", "Pa"), TypeError, "not real numbers"),
        (lambda: vapomatic.props("tp", 1, 1, units="imperial"), ValueError, "si, si-celsius, us"),
        (lambda: vapomatic.props("tp", 1, 1, units={"h": "psi"}), ValueError, "not of specific"),
        (lambda: vapomatic.props("tp", 1, 1, units={"wobble": "K"}), ValueError, "unknown quantity"),
        (lambda: vapomatic.props("tp", 1, 1, units=5), TypeError, "units must be"),
    ],
)
def test_wrong_units_are_refused_with_the_reason(call, error, text):
    with pytest.raises(error, match=text):
        call()


# The four named derivatives by their written names, and others that have no
# name: (dT/drho)_u is -(du/drho)_T / (du/dT)_rho by the triple product.
WRITTEN = {"joule_thomson": "d(T)/d(p)@h", "isothermal_throttling": "d(h)/d(p)@T",
           "density_by_pressure": "d(rho)/d(p)@h", "density_by_enthalpy": "d(rho)/d(h)@p"}


@pytest.mark.parametrize("units", [None, "us"])
def test_any_derivative_is_asked_for_by_its_written_name(units):
    # Liquid, steam, region 3, region 5 and dilute steam (300 K at 0.02 bar).
    T = vapomatic.convert([300.0, 773.15, 650.0, 1500.0, 300.0], "K", "degF" if units else "K")
    p = vapomatic.convert([1.0, 100.0, 250.0, 200.0, 0.02], "bar", "psia" if units else "bar")
    named = vapomatic.props("tp", T, p, outputs=DERIVATIVES, units=units)
    asked = [" D(Rho) / d(H) @P ", *WRITTEN.values(), "d(T)/d(rho)@u", "d(u)/d(rho)@T",
             "d(u)/d(T)@rho"]
    written = vapomatic.props("tp", T, p, outputs=asked, units=units)
    assert list(written) == ["d(rho)/d(h)@p", "d(T)/d(p)@h", "d(h)/d(p)@T", "d(rho)/d(p)@h",
                             "d(T)/d(rho)@u", "d(u)/d(rho)@T", "d(u)/d(T)@rho"]
    for name, symbol in WRITTEN.items():
        finite = np.isfinite(named[name])
        np.testing.assert_array_equal(np.isfinite(written[symbol]), finite, err_msg=symbol)
        np.testing.assert_allclose(written[symbol][finite], named[name][finite], rtol=1e-12,
                                   err_msg=symbol)
    np.testing.assert_allclose(written["d(T)/d(rho)@u"],
                               -written["d(u)/d(rho)@T"] / written["d(u)/d(T)@rho"], rtol=1e-10)


@pytest.mark.parametrize("name", ["d(rho)/d(rho)@p", "d(x)/d(h)@p", "d(rho)/d(h)", "d(rho)/dh@p"])
def test_a_derivative_that_is_not_one_is_an_unknown_output(name):
    with pytest.raises(ValueError, match=r"unknown output .*partial derivative such as"):
        vapomatic.props("tp", 300.0, 1.0, outputs=[name])
