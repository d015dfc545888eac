#!/usr/bin/python3
"""Exact values of the IAPWS-IF97 derivative sums and the IAPS-85 transport terms.

Every value is computed once, in exact rational arithmetic (fractions), from
the decimal digits of the published coefficient tables, which this script
holds in its own transcription below. A point is given as doubles and taken
at the exact value of each double, so the value is that of the formula at
exactly the arguments the engine receives. The logarithm, the exponential,
square roots and fractional powers are taken in decimal arithmetic with 50
digits.

Beside each value the script bounds, to first order, how far an evaluation in
double precision may lie from it: every constant rounded to a double, every
operation rounded once (library functions to within one ulp), the sums added
in table order. That bound is the row's tolerance where it exceeds 14
significant digits (TOLERANCE): where the terms of a sum cancel, as they do in
region 3 at liquid densities, no double evaluation is closer. Rows whose bound
exceeds LOOSEST are left out.

The script then changes each coefficient in its 10th significant digit, one
at a time, and checks that some row moves by more than twice its tolerance
and its bound together, so that such a change cannot pass the tests.

Run:  /usr/bin/python3 scripts/exact_sums.py
It rewrites tests/support/exact_sums.hpp and prints, for every table, the
least margin by which a changed coefficient is caught.
"""

import math
import pathlib
import sys
from decimal import Decimal, localcontext
from fractions import Fraction

TOLERANCE = 1e-14  # relative: 14 significant digits, or the rounding bound if larger
LOOSEST = 1e-12  # relative: rows with a larger rounding bound are left out
U = 2.0**-53  # unit roundoff of a double
LIBRARY = 2 * U  # exp, log and pow lie within one ulp of the exact value
DIGITS = 50  # of the decimal arithmetic for exp, log and sqrt

HEADER = pathlib.Path(__file__).resolve().parent.parent / "tests" / "support" / "exact_sums.hpp"

# --------------------------------------------------------------------------
# The coefficient tables, transcribed from the IAPWS "Revised Release on the
# IAPWS Industrial Formulation 1997 for the Thermodynamic Properties of Water
# and Steam" (Lucerne, 2007), with the release's numbering, and from the IAPS
# Formulations 1985 for the viscosity and the thermal conductivity of
# ordinary water substance in their industrial form.

# Table 2, region 1: i, I, J, n.
TABLE_2 = """
| 1 | 0 | -2 | 0.14632971213167 |
| 2 | 0 | -1 | -0.84548187169114 |
| 3 | 0 | 0 | -0.37563603672040e1 |
| 4 | 0 | 1 | 0.33855169168385e1 |
| 5 | 0 | 2 | -0.95791963387872 |
| 6 | 0 | 3 | 0.15772038513228 |
| 7 | 0 | 4 | -0.16616417199501e-1 |
| 8 | 0 | 5 | 0.81214629983568e-3 |
| 9 | 1 | -9 | 0.28319080123804e-3 |
| 10 | 1 | -7 | -0.60706301565874e-3 |
| 11 | 1 | -1 | -0.18990068218419e-1 |
| 12 | 1 | 0 | -0.32529748770505e-1 |
| 13 | 1 | 1 | -0.21841717175414e-1 |
| 14 | 1 | 3 | -0.52838357969930e-4 |
| 15 | 2 | -3 | -0.47184321073267e-3 |
| 16 | 2 | 0 | -0.30001780793026e-3 |
| 17 | 2 | 1 | 0.47661393906987e-4 |
| 18 | 2 | 3 | -0.44141845330846e-5 |
| 19 | 2 | 17 | -0.72694996297594e-15 |
| 20 | 3 | -4 | -0.31679644845054e-4 |
| 21 | 3 | 0 | -0.28270797985312e-5 |
| 22 | 3 | 6 | -0.85205128120103e-9 |
| 23 | 4 | -5 | -0.22425281908000e-5 |
| 24 | 4 | -2 | -0.65171222895601e-6 |
| 25 | 4 | 10 | -0.14341729937924e-12 |
| 26 | 5 | -8 | -0.40516996860117e-6 |
| 27 | 8 | -11 | -0.12734301741641e-8 |
| 28 | 8 | -6 | -0.17424871230634e-9 |
| 29 | 21 | -29 | -0.68762131295531e-18 |
| 30 | 23 | -31 | 0.14478307828521e-19 |
| 31 | 29 | -38 | 0.26335781662795e-22 |
| 32 | 30 | -39 | -0.11947622640071e-22 |
| 33 | 31 | -40 | 0.18228094581404e-23 |
| 34 | 32 | -41 | -0.93537087292458e-25 |
"""

# Table 10, region 2 ideal-gas part: i, J0, n0.
TABLE_10 = """
| 1 | 0 | -0.96927686500217e1 |
| 2 | 1 | 0.10086655968018e2 |
| 3 | -5 | -0.56087911283020e-2 |
| 4 | -4 | 0.71452738081455e-1 |
| 5 | -3 | -0.40710498223928 |
| 6 | -2 | 0.14240819171444e1 |
| 7 | -1 | -0.43839511319450e1 |
| 8 | 2 | -0.28408632460772 |
| 9 | 3 | 0.21268463753307e-1 |
"""

# Table 11, region 2 residual part: i, I, J, n.
TABLE_11 = """
| 1 | 1 | 0 | -0.17731742473213e-2 |
| 2 | 1 | 1 | -0.17834862292358e-1 |
| 3 | 1 | 2 | -0.45996013696365e-1 |
| 4 | 1 | 3 | -0.57581259083432e-1 |
| 5 | 1 | 6 | -0.50325278727930e-1 |
| 6 | 2 | 1 | -0.33032641670203e-4 |
| 7 | 2 | 2 | -0.18948987516315e-3 |
| 8 | 2 | 4 | -0.39392777243355e-2 |
| 9 | 2 | 7 | -0.43797295650573e-1 |
| 10 | 2 | 36 | -0.26674547914087e-4 |
| 11 | 3 | 0 | 0.20481737692309e-7 |
| 12 | 3 | 1 | 0.43870667284435e-6 |
| 13 | 3 | 3 | -0.32277677238570e-4 |
| 14 | 3 | 6 | -0.15033924542148e-2 |
| 15 | 3 | 35 | -0.40668253562649e-1 |
| 16 | 4 | 1 | -0.78847309559367e-9 |
| 17 | 4 | 2 | 0.12790717852285e-7 |
| 18 | 4 | 3 | 0.48225372718507e-6 |
| 19 | 5 | 7 | 0.22922076337661e-5 |
| 20 | 6 | 3 | -0.16714766451061e-10 |
| 21 | 6 | 16 | -0.21171472321355e-2 |
| 22 | 6 | 35 | -0.23895741934104e2 |
| 23 | 7 | 0 | -0.59059564324270e-17 |
| 24 | 7 | 11 | -0.12621808899101e-5 |
| 25 | 7 | 25 | -0.38946842435739e-1 |
| 26 | 8 | 8 | 0.11256211360459e-10 |
| 27 | 8 | 36 | -0.82311340897998e1 |
| 28 | 9 | 13 | 0.19809712802088e-7 |
| 29 | 10 | 4 | 0.10406965210174e-18 |
| 30 | 10 | 10 | -0.10234747095929e-12 |
| 31 | 10 | 14 | -0.10018179379511e-8 |
| 32 | 16 | 29 | -0.80882908646985e-10 |
| 33 | 16 | 50 | 0.10693031879409 |
| 34 | 18 | 57 | -0.33662250574171 |
| 35 | 20 | 20 | 0.89185845355421e-24 |
| 36 | 20 | 35 | 0.30629316876232e-12 |
| 37 | 20 | 48 | -0.42002467698208e-5 |
| 38 | 21 | 21 | -0.59056029685639e-25 |
| 39 | 22 | 53 | 0.37826947613457e-5 |
| 40 | 23 | 39 | -0.12768608934681e-14 |
| 41 | 24 | 26 | 0.73087610595061e-28 |
| 42 | 24 | 40 | 0.55414715350778e-16 |
| 43 | 24 | 58 | -0.94369707241210e-6 |
"""

# Table 30, region 3: i, I, J, n; row 1 is the coefficient of n1 ln(delta).
TABLE_30 = """
| 1 | – | – | 0.10658070028513e1 |
| 2 | 0 | 0 | -0.15732845290239e2 |
| 3 | 0 | 1 | 0.20944396974307e2 |
| 4 | 0 | 2 | -0.76867707878716e1 |
| 5 | 0 | 7 | 0.26185947787954e1 |
| 6 | 0 | 10 | -0.28080781148620e1 |
| 7 | 0 | 12 | 0.12053369696517e1 |
| 8 | 0 | 23 | -0.84566812812502e-2 |
| 9 | 1 | 2 | -0.12654315477714e1 |
| 10 | 1 | 6 | -0.11524407806681e1 |
| 11 | 1 | 15 | 0.88521043984318 |
| 12 | 1 | 17 | -0.64207765181607 |
| 13 | 2 | 0 | 0.38493460186671 |
| 14 | 2 | 2 | -0.85214708824206 |
| 15 | 2 | 6 | 0.48972281541877e1 |
| 16 | 2 | 7 | -0.30502617256965e1 |
| 17 | 2 | 22 | 0.39420536879154e-1 |
| 18 | 2 | 26 | 0.12558408424308 |
| 19 | 3 | 0 | -0.27999329698710 |
| 20 | 3 | 2 | 0.13899799569460e1 |
| 21 | 3 | 4 | -0.20189915023570e1 |
| 22 | 3 | 16 | -0.82147637173963e-2 |
| 23 | 3 | 26 | -0.47596035734923 |
| 24 | 4 | 0 | 0.43984074473500e-1 |
| 25 | 4 | 2 | -0.44476435428739 |
| 26 | 4 | 4 | 0.90572070719733 |
| 27 | 4 | 26 | 0.70522450087967 |
| 28 | 5 | 1 | 0.10770512626332 |
| 29 | 5 | 3 | -0.32913623258954 |
| 30 | 5 | 26 | -0.50871062041158 |
| 31 | 6 | 0 | -0.22175400873096e-1 |
| 32 | 6 | 2 | 0.94260751665092e-1 |
| 33 | 6 | 26 | 0.16436278447961 |
| 34 | 7 | 2 | -0.13503372241348e-1 |
| 35 | 8 | 26 | -0.14834345352472e-1 |
| 36 | 9 | 2 | 0.57922953628084e-3 |
| 37 | 9 | 26 | 0.32308904703711e-2 |
| 38 | 10 | 0 | 0.80964802996215e-4 |
| 39 | 10 | 1 | -0.16557679795037e-3 |
| 40 | 11 | 26 | -0.44923899061815e-4 |
"""

# Table 37, region 5 ideal-gas part: i, J0, n0.
TABLE_37 = """
| 1 | 0 | -0.13179983674201e2 |
| 2 | 1 | 0.68540841634434e1 |
| 3 | -3 | -0.24805148933466e-1 |
| 4 | -2 | 0.36901534980333 |
| 5 | -1 | -0.31161318213925e1 |
| 6 | 2 | -0.32961626538917 |
"""

# Table 38, region 5 residual part: i, I, J, n.
TABLE_38 = """
| 1 | 1 | 1 | 0.15736404855259e-2 |
| 2 | 1 | 2 | 0.90153761673944e-3 |
| 3 | 1 | 3 | -0.50270077677648e-2 |
| 4 | 2 | 3 | 0.22440037409485e-5 |
| 5 | 2 | 9 | -0.41163275453471e-5 |
| 6 | 3 | 7 | 0.37919454822955e-7 |
"""

# Viscosity, dilute-gas term: i, H_i.
VISCOSITY_DILUTE = """
| 0 | 1.0 |
| 1 | 0.978197 |
| 2 | 0.579829 |
| 3 | −0.202354 |
"""

# Viscosity, residual term: row, i (exponent of tau - 1), j (of delta - 1), H_ij.
VISCOSITY_RESIDUAL = """
| 1 | 0 | 0 | 0.5132047 |
| 2 | 1 | 0 | 0.3205656 |
| 3 | 4 | 0 | −0.7782567 |
| 4 | 5 | 0 | 0.1885447 |
| 5 | 0 | 1 | 0.2151778 |
| 6 | 1 | 1 | 0.7317883 |
| 7 | 2 | 1 | 1.241044 |
| 8 | 3 | 1 | 1.476783 |
| 9 | 0 | 2 | −0.2818107 |
| 10 | 1 | 2 | −1.070786 |
| 11 | 2 | 2 | −1.263184 |
| 12 | 0 | 3 | 0.1778064 |
| 13 | 1 | 3 | 0.460504 |
| 14 | 2 | 3 | 0.2340379 |
| 15 | 3 | 3 | −0.4924179 |
| 16 | 0 | 4 | −0.0417661 |
| 17 | 3 | 4 | 0.1600435 |
| 18 | 1 | 5 | −0.01578386 |
| 19 | 3 | 6 | −0.003629481 |
"""

# Thermal conductivity, dilute-gas term: i, L_i.
CONDUCTIVITY_DILUTE = """
| 0 | 1.0 |
| 1 | 6.978267 |
| 2 | 2.599096 |
| 3 | −0.998254 |
"""

# Thermal conductivity, residual term: i (exponent of tau - 1), then b_ij for
# j = 0 ... 5 (exponent of delta - 1).
CONDUCTIVITY_RESIDUAL = """
| 0 | 1.3293046 | −0.40452437 | 0.2440949 | 0.018660751 | −0.12961068 | 0.044809953 |
| 1 | 1.7018363 | −2.2156845 | 1.6511057 | −0.76736002 | 0.37283344 | −0.1120316 |
| 2 | 5.2246158 | −10.124111 | 4.9874687 | −0.27297694 | −0.43083393 | 0.13333849 |
| 3 | 8.7127675 | −9.5000611 | 4.3786606 | −0.91783782 | 0 | 0 |
| 4 | −1.8525999 | 0.9340469 | 0 | 0 | 0 | 0 |
"""


def cells(text):
    """The cells of each row of a Markdown table, minus signs made ASCII."""
    rows = []
    for line in text.strip().splitlines():
        fields = [f.strip().replace("\u2212", "-") for f in line.strip().strip("|").split("|")]
        rows.append(fields)
    return rows


def gibbs_rows(text):
    """(I, J, n) from rows of i, I, J, n."""
    return [(int(I), int(J), n) for _, I, J, n in cells(text)]


def ideal_rows(text):
    """(0, J, n) from rows of i, J, n: one variable, the other to the power 0."""
    return [(0, int(J), n) for _, J, n in cells(text)]


def dilute_rows(text):
    return [n for _, n in cells(text)]


def viscosity_residual_rows(text):
    return [(int(i), int(j), n) for _, i, j, n in cells(text)]


def conductivity_residual_rows(text):
    rows = []
    for fields in cells(text):
        i = int(fields[0])
        for j, n in enumerate(fields[1:]):
            rows.append((i, j, n))
    return rows


def region3_rows(text):
    table = cells(text)
    logarithmic = table[0][3]
    return logarithmic, [(int(I), int(J), n) for _, I, J, n in table[1:]]


TABLES = {
    "Table 2 (region 1)": gibbs_rows(TABLE_2),
    "Table 10 (region 2, ideal gas)": ideal_rows(TABLE_10),
    "Table 11 (region 2, residual)": gibbs_rows(TABLE_11),
    "Table 30 (region 3)": region3_rows(TABLE_30),
    "Table 37 (region 5, ideal gas)": ideal_rows(TABLE_37),
    "Table 38 (region 5, residual)": gibbs_rows(TABLE_38),
    "viscosity, dilute gas": dilute_rows(VISCOSITY_DILUTE),
    "viscosity, residual": viscosity_residual_rows(VISCOSITY_RESIDUAL),
    "conductivity, dilute gas": dilute_rows(CONDUCTIVITY_DILUTE),
    "conductivity, residual": conductivity_residual_rows(CONDUCTIVITY_RESIDUAL),
}

# --------------------------------------------------------------------------
# Exact values with a first-order bound of the rounding of a double evaluation.


class Value:
    """An exact value and a bound on the error of its double evaluation."""

    __slots__ = ("exact", "error")

    def __init__(self, exact, error=0.0):
        self.exact = Fraction(exact)
        self.error = error

    def magnitude(self):
        return abs(float(self.exact))

    def relative(self):
        return self.error / self.magnitude()


def argument(x):
    """A double argument, exact as given."""
    return Value(Fraction(x))


def as_value(x):
    """A double argument, or a value already computed from one."""
    return x if isinstance(x, Value) else argument(x)


def constant(number):
    """A decimal constant (text or Fraction) as the double nearest to it."""
    exact = Fraction(number)
    error = 0.0 if Fraction(float(exact)) == exact else U * abs(float(exact))
    return Value(exact, error)


def rounded(exact, error):
    return Value(exact, error + U * abs(float(exact)))


def add(a, b):
    # The nearest double to a + b is no farther from it than a or b, both doubles.
    exact = a.exact + b.exact
    rounding = min(U * abs(float(exact)), a.magnitude(), b.magnitude())
    return Value(exact, a.error + b.error + rounding)


def sub(a, b):
    return add(a, neg(b))


def mul(a, b):
    return rounded(a.exact * b.exact, a.magnitude() * b.error + b.magnitude() * a.error)


def div(a, b):
    exact = a.exact / b.exact
    return rounded(exact, (a.error + abs(float(exact)) * b.error) / b.magnitude())


def neg(a):
    return Value(-a.exact, a.error)


def power(x, k):
    """x^k by a product of |k| factors (of 1/x where k < 0), 0^0 = 1."""
    if k == 0:
        return Value(1)
    exact = x.exact**k
    if k > 0:
        propagated = k * abs(float(x.exact)) ** (k - 1) * x.error
    else:
        propagated = abs(float(exact)) * -k * (x.relative() + U)
    return Value(exact, propagated + (abs(k) - 1) * U * abs(float(exact)))


def to_decimal(f):
    return Decimal(f.numerator) / Decimal(f.denominator)


def library(function, x, derivative_times_error):
    """A library function of x: exact to DIGITS digits, within one ulp in double."""
    with localcontext() as context:
        context.prec = DIGITS
        exact = Fraction(function(to_decimal(x.exact)))
    return Value(exact, derivative_times_error(exact) + LIBRARY * abs(float(exact)))


def exp(x):
    return library(Decimal.exp, x, lambda e: abs(float(e)) * x.error)


def log(x):
    return library(Decimal.ln, x, lambda e: x.relative())


def sqrt(x):
    # Square roots are correctly rounded; one ulp is a looser bound.
    return library(Decimal.sqrt, x, lambda e: x.error / (2 * abs(float(e))))


def fractional_power(x, y):
    """x^y for a decimal exponent y, which the double also rounds."""
    exponent = Fraction(y)
    with localcontext() as context:
        context.prec = DIGITS
        logarithm = to_decimal(x.exact).ln()
        exact = Fraction((logarithm * to_decimal(exponent)).exp())
    y_error = 0.0 if Fraction(float(exponent)) == exponent else U * abs(float(exponent))
    size = abs(float(exact))
    error = size * (abs(float(exponent)) * x.relative() + abs(float(logarithm)) * y_error)
    return Value(exact, error + LIBRARY * size)


ZERO = Value(0)
ONE = Value(1)

# --------------------------------------------------------------------------
# The sums of the fundamental equations.


def factor(exponent, order, sign=1):
    """What differentiating x^exponent `order` times brings down."""
    if order == 0:
        return 1
    if order == 1:
        return sign * exponent
    return exponent * (exponent - 1)


def power_sum(rows, x, y, dx, dy, x_sign=1, start=ZERO):
    """start + sum of n f x^(I - dx) y^(J - dy) over the rows, in table order."""
    total = start
    for I, J, n in rows:
        f = factor(I, dx, x_sign) * factor(J, dy)
        if f == 0:
            continue
        coefficient = mul(constant(n), Value(f))
        total = add(total, mul(mul(coefficient, power(x, I - dx)), power(y, J - dy)))
    return total


DERIVATIVES = {"": (0, 0), "_pi": (1, 0), "_pipi": (2, 0), "_tau": (0, 1), "_tautau": (0, 2),
               "_pitau": (1, 1)}
REGION3_DERIVATIVES = {"": (0, 0), "_delta": (1, 0), "_deltadelta": (2, 0), "_tau": (0, 1),
                       "_tautau": (0, 2), "_deltatau": (1, 1)}


def region1(tables, name, tau, pi):
    """gamma of IF97 region 1 and its derivatives: bases 7.1 - pi and tau - 1.222."""
    dx, dy = DERIVATIVES[name]
    a = sub(constant("7.1"), as_value(pi))
    b = sub(as_value(tau), constant("1.222"))
    return power_sum(tables["Table 2 (region 1)"], a, b, dx, dy, x_sign=-1)


def ideal_gas(rows, name, tau, pi):
    """gamma0 = ln(pi) + sum n0 tau^J0 and its tau derivatives."""
    dx, dy = DERIVATIVES[name]
    start = log(as_value(pi)) if name == "" else ZERO
    return power_sum(rows, ONE, as_value(tau), dx, dy, start=start)


def region2_ideal(tables, name, tau, pi):
    return ideal_gas(tables["Table 10 (region 2, ideal gas)"], name, tau, pi)


def region2_residual(tables, name, tau, pi):
    """gammaR of IF97 region 2: bases pi and tau - 0.5."""
    dx, dy = DERIVATIVES[name]
    c = sub(as_value(tau), constant("0.5"))
    return power_sum(tables["Table 11 (region 2, residual)"], as_value(pi), c, dx, dy)


def region3(tables, name, tau, delta):
    """phi of IF97 region 3, n1 ln(delta) + sum n delta^I tau^J."""
    dx, dy = REGION3_DERIVATIVES[name]
    logarithmic, rows = tables["Table 30 (region 3)"]
    d = as_value(delta)
    n1 = constant(logarithmic)
    if dy != 0:
        start = ZERO
    elif dx == 0:
        start = mul(n1, log(d))
    elif dx == 1:
        start = div(n1, d)
    else:
        start = div(neg(n1), mul(d, d))
    return power_sum(rows, d, as_value(tau), dx, dy, start=start)


def region5_ideal(tables, name, tau, pi):
    return ideal_gas(tables["Table 37 (region 5, ideal gas)"], name, tau, pi)


def region5_residual(tables, name, tau, pi):
    """gammaR of IF97 region 5: bases pi and tau."""
    dx, dy = DERIVATIVES[name]
    return power_sum(tables["Table 38 (region 5, residual)"], as_value(pi), as_value(tau), dx, dy)


# --------------------------------------------------------------------------
# The transport correlations, tau = 647.226 / T and delta = rho / 317.763.


def dilute_term(coefficients, tau):
    """1 / (sqrt(tau) (c0 + c1 tau + c2 tau^2 + c3 tau^3))."""
    total = constant(coefficients[0])
    for i, c in enumerate(coefficients[1:], start=1):
        total = add(total, mul(constant(c), power(tau, i)))
    return div(ONE, mul(total, sqrt(tau)))


def residual_factor(rows, tau, delta):
    """exp(delta sum n_ij (tau - 1)^i (delta - 1)^j), zero entries left out."""
    rows = [row for row in rows if Fraction(row[2]) != 0]
    total = power_sum(rows, sub(tau, ONE), sub(delta, ONE), 0, 0)
    return exp(mul(delta, total))


def viscosity_ratio(tables, tau, delta):
    tau, delta = as_value(tau), as_value(delta)
    return mul(dilute_term(tables["viscosity, dilute gas"], tau),
               residual_factor(tables["viscosity, residual"], tau, delta))


def conductivity_base(tables, tau, delta):
    """lambda0 lambda1, the conductivity ratio without its critical enhancement."""
    tau, delta = as_value(tau), as_value(delta)
    return mul(dilute_term(tables["conductivity, dilute gas"], tau),
               residual_factor(tables["conductivity, residual"], tau, delta))


def gibbs_enhancement(pressure_times_t, reducing_t, T, g_pi, g_pipi, g_pitau):
    """D_T and D_rho from gamma_pi, gamma_pipi, gamma_pitau of region 1 or 2."""
    d_t = div(mul(constant(pressure_times_t),
                  sub(mul(constant(reducing_t), g_pitau), mul(T, g_pi))),
              mul(mul(constant("221.15"), mul(T, T)), g_pipi))
    d_rho = neg(div(mul(constant("22115000"), g_pipi),
                    mul(mul(constant(Fraction("317.763") * Fraction("461.526")), T),
                        mul(g_pi, g_pi))))
    return d_t, d_rho


def enhancement_derivatives(tables, region, T, p, delta):
    if region == 1:
        tau1 = div(constant(1386), T)
        pi1 = div(p, constant("165.3"))
        g_pi, g_pipi, g_pitau = (region1(tables, name, tau1, pi1)
                                 for name in ("_pi", "_pipi", "_pitau"))
        return gibbs_enhancement(Fraction("165.3") * Fraction("647.226"), 1386, T, g_pi, g_pipi,
                                 g_pitau)
    if region == 2:
        tau2 = div(constant(540), T)
        pi2 = div(p, constant(10))
        r_pi, r_pipi, r_pitau = (region2_residual(tables, name, tau2, pi2)
                                 for name in ("_pi", "_pipi", "_pitau"))
        g_pi = add(div(ONE, pi2), r_pi)
        g_pipi = add(neg(div(ONE, mul(pi2, pi2))), r_pipi)
        return gibbs_enhancement(Fraction(10) * Fraction("647.226"), 540, T, g_pi, g_pipi,
                                 r_pitau)
    rho = mul(constant("317.763"), delta)
    tau3 = div(constant("647.096"), T)
    delta3 = div(rho, constant(322))
    f_d, f_dd, f_dt = (region3(tables, name, tau3, delta3)
                       for name in ("_delta", "_deltadelta", "_deltatau"))
    pressure_times_density = constant(Fraction(22115000) * 322)
    d_t = div(mul(mul(constant(Fraction("461.526") * Fraction("647.226")), mul(rho, rho)),
                  sub(f_d, mul(tau3, f_dt))),
              pressure_times_density)
    slope = add(mul(Value(2), f_d), mul(delta3, f_dd))
    d_rho = div(pressure_times_density,
                mul(mul(mul(rho, constant(Fraction("317.763") * Fraction("461.526"))), T), slope))
    return d_t, d_rho


def conductivity_ratio(tables, region, T, p, tau, delta):
    """lambda / lambda*: lambda0 lambda1 plus the critical enhancement lambda2."""
    T, p, tau, delta = (argument(x) for x in (T, p, tau, delta))
    d_t, d_rho = enhancement_derivatives(tables, region, T, p, delta)
    mu = viscosity_ratio(tables, tau, delta)
    reduced_slope = div(d_t, mul(tau, delta))
    inverse_t = sub(div(ONE, tau), ONE)
    excess = sub(delta, ONE)
    decay = exp(sub(mul(neg(constant("18.66")), mul(inverse_t, inverse_t)),
                    mul(mul(excess, excess), mul(excess, excess))))
    enhancement = mul(mul(mul(mul(div(constant("0.0013848"), mu),
                                  mul(reduced_slope, reduced_slope)),
                              fractional_power(mul(delta, d_rho), "0.4678")),
                          sqrt(delta)),
                      decay)
    return add(conductivity_base(tables, tau, delta), enhancement)


# --------------------------------------------------------------------------
# The points.

# Points given as states, each converted to its two arguments in double
# arithmetic. Beside states of the kind the check tables use, they include
# the corners of each region where the high-order terms weigh most: cold
# liquid at low pressure and the 623.15 K isotherm at 100 MPa for region 1,
# the B23 line up to 100 MPa for region 2, liquid-like densities for region 3.

# Region 1 at (T in K, p in MPa): tau = 1386 / T, pi = p / 16.53.
REGION1_STATES = [(273.15, 0.01), (300, 3), (400, 100), (550, 30), (623.15, 100)]
# Region 2 at (T, p): tau = 540 / T, pi = p / 1 MPa.
REGION2_STATES = [(273.15, 0.0001), (300, 0.0035), (400, 0.245), (650, 16.5), (700, 30.4),
                  (863.15, 100), (900, 80)]
# Region 3 at (T, rho in kg/m^3): tau = 647.096 / T, delta = rho / 322.
REGION3_STATES = [(650, 200), (680, 400), (700, 500), (750, 150), (863.15, 300)]
# Region 5 at (T, p): tau = 1000 / T, pi = p / 1 MPa; the first three are the
# states of IF97 Table 42.
REGION5_STATES = [(1500, 0.5), (1500, 30), (2000, 30), (2273.15, 50), (1073.15, 0.1)]
# Transport at (T, rho): tau = 647.226 / T, delta = rho / 317.763.
TRANSPORT_STATES = [(298.15, 997.047435), (673.15, 3.26163273), (650, 500), (647.226, 317.763),
                    (373.15, 958.0), (1073.15, 100.0)]
# The whole conductivity ratio at states (region, T in K, p in bar, rho):
# 298.15 K and 1 bar, 673.15 K and 10 bar, and IF97 Table 33 at 750 K. The
# region 3 state of Table 33 at 650 K cancels too much in 2 phi_delta +
# delta phi_deltadelta to be compared closely.
CONDUCTIVITY_STATES = [(1, 298.15, 1, 997.047435), (2, 673.15, 10, 3.26163273),
                       (3, 750, 783.095639, 500)]

# --------------------------------------------------------------------------
# The rows of the header.


class Row:
    """One expected value: a function of two arguments, or of four."""

    def __init__(self, array, function, arguments, compute, tables_used):
        self.array = array
        self.function = function
        self.arguments = arguments
        self.compute = compute
        self.tables_used = tables_used
        self.value = None

    def tolerance(self):
        """Absolute: 14 significant digits, or the bound of the rounding if larger."""
        return max(TOLERANCE * self.value.magnitude(), self.value.error)

    def relative_tolerance(self):
        """The tolerance relative to the value, rounded up to two digits."""
        relative = self.tolerance() / self.value.magnitude()
        scale = 10.0 ** (math.floor(math.log10(relative)) - 1)
        return math.ceil(relative / scale * (1 - 1e-12)) * scale


def gibbs_points(states, reduce):
    return [reduce(T, p) for T, p in states]


def derivative_rows(array, prefix, names, points, function, tables_used):
    rows = []
    for x, y in points:
        for name in names:
            rows.append(Row(array, prefix + name, (x, y),
                            lambda tables, name=name, x=x, y=y: function(tables, name, x, y),
                            tables_used))
    return rows


def all_rows():
    region1_points = gibbs_points(REGION1_STATES, lambda T, p: (1386 / T, p / 16.53))
    region2_points = gibbs_points(REGION2_STATES, lambda T, p: (540 / T, p / 1.0))
    region3_points = gibbs_points(REGION3_STATES, lambda T, rho: (647.096 / T, rho / 322))
    region5_points = gibbs_points(REGION5_STATES, lambda T, p: (1000 / T, p / 1.0))
    transport_points = gibbs_points(TRANSPORT_STATES, lambda T, rho: (647.226 / T, rho / 317.763))
    gibbs = list(DERIVATIVES)
    ideal = ["", "_tau", "_tautau"]
    r1 = {"Table 2 (region 1)"}
    r2 = {"Table 10 (region 2, ideal gas)", "Table 11 (region 2, residual)"}
    r3 = {"Table 30 (region 3)"}
    r5 = {"Table 37 (region 5, ideal gas)", "Table 38 (region 5, residual)"}
    viscosity = {"viscosity, dilute gas", "viscosity, residual"}
    conductivity = {"conductivity, dilute gas", "conductivity, residual"}
    rows = []
    rows += derivative_rows("kRegion1ExactSums", "gamma", gibbs, region1_points, region1, r1)
    rows += derivative_rows("kRegion2ExactSums", "gamma0", ideal, region2_points, region2_ideal,
                            r2)
    rows += derivative_rows("kRegion2ExactSums", "gammaR", gibbs, region2_points,
                            region2_residual, r2)
    rows += derivative_rows("kRegion3ExactSums", "phi", list(REGION3_DERIVATIVES), region3_points,
                            region3, r3)
    rows += derivative_rows("kRegion5ExactSums", "gamma0", ideal, region5_points, region5_ideal,
                            r5)
    rows += derivative_rows("kRegion5ExactSums", "gammaR", gibbs, region5_points,
                            region5_residual, r5)
    for tau, delta in transport_points:
        rows.append(Row("kViscosityRatioExactValues", "viscosity_ratio", (tau, delta),
                        lambda tables, x=tau, y=delta: viscosity_ratio(tables, x, y), viscosity))
        rows.append(Row("kConductivityBaseExactValues", "conductivity_base", (tau, delta),
                        lambda tables, x=tau, y=delta: conductivity_base(tables, x, y),
                        conductivity))
    everything = set(TABLES) - r5
    for region, T, p, rho in CONDUCTIVITY_STATES:
        state = (T, p, 647.226 / T, rho / 317.763)
        rows.append(Row("kConductivityRatioExactValues", "conductivity_ratio", state,
                        lambda tables, r=region, s=state: conductivity_ratio(tables, r, *s),
                        everything))
    return rows


# --------------------------------------------------------------------------
# Changes in the 10th significant digit.


def tenth_digit_changed(number):
    """number plus one unit in its 10th significant digit; None for 0."""
    d = Decimal(number)
    if d == 0:
        return None
    return Fraction(d) + Fraction(Decimal(1).scaleb(d.adjusted() - 9))


def changed_tables(tables):
    """Every table with one coefficient changed: (table, label, tables)."""
    for name, table in tables.items():
        if name == "Table 30 (region 3)":
            logarithmic, rows = table
            entries = [("n1", logarithmic)] + [(f"n{i}", n) for i, (_, _, n) in
                                               enumerate(rows, start=2)]
        elif isinstance(table[0], str):
            entries = [(f"c{i}", n) for i, n in enumerate(table)]
        elif name == "conductivity, residual":
            entries = [(f"b{i}{j}", n) for i, j, n in table]
        else:
            entries = [(f"n{i}", row[2]) for i, row in enumerate(table, start=1)]
        for k, (label, number) in enumerate(entries):
            new = tenth_digit_changed(number)
            if new is None:
                continue
            if name == "Table 30 (region 3)":
                if k == 0:
                    changed = (new, rows)
                else:
                    I, J, _ = rows[k - 1]
                    changed = (logarithmic, rows[:k - 1] + [(I, J, new)] + rows[k:])
            elif isinstance(table[0], str):
                changed = table[:k] + [new] + table[k + 1:]
            else:
                I, J, _ = table[k]
                changed = table[:k] + [(I, J, new)] + table[k + 1:]
            yield name, label, {**tables, name: changed}


def least_margins(rows):
    """For every table, the coefficient whose change is caught by the least margin.

    The margin of a change is the largest, over the rows, of the move it
    causes divided by the tolerance plus the rounding bound of that row.
    """
    least = {}
    for name, label, tables in changed_tables(TABLES):
        best = 0.0
        for row in rows:
            if name not in row.tables_used:
                continue
            move = abs(float(row.compute(tables).exact - row.value.exact))
            best = max(best, move / (row.tolerance() + row.value.error))
        if name not in least or best < least[name][0]:
            least[name] = (best, label)
    return least


# --------------------------------------------------------------------------
# The header.


def cxx_number(x):
    """A double as the shortest literal that reads back as the same double."""
    return repr(float(x))


def cxx_value(value):
    with localcontext() as context:
        context.prec = DIGITS
        return format(to_decimal(value.exact), ".16e")


ARRAYS = [
    ("kRegion1ExactSums", "IF97 region 1, gamma: (tau, pi)"),
    ("kRegion2ExactSums", "IF97 region 2, gamma0 and gammaR: (tau, pi)"),
    ("kRegion3ExactSums", "IF97 region 3, phi: (tau, delta)"),
    ("kRegion5ExactSums", "IF97 region 5, gamma0 and gammaR: (tau = 1000 K / T, pi = p / 1 MPa)"),
    ("kViscosityRatioExactValues", "mu / mu*: (tau, delta) of the transport correlations"),
    ("kConductivityBaseExactValues", "lambda0 lambda1, the conductivity ratio without its "
                                     "enhancement: (tau, delta)"),
]


def header(rows):
    lines = [
        "// Exact values of the IF97 derivative sums and of the IAPS-85 transport terms.",
        "//",
        "// Generated by scripts/exact_sums.py from its own transcription of the published",
        "// coefficient tables; do not edit. To regenerate, run",
        "//   /usr/bin/python3 scripts/exact_sums.py",
        "//",
        "// Each value is the formula's, computed in exact rational arithmetic at exactly",
        "// the double arguments of its row and rounded to 17 significant digits. Any",
        "// double evaluation in table order lies within the row's relative tolerance of",
        "// it: 1e-14, or the script's bound of the rounding where the terms cancel more.",
        "// Changing any coefficient in its 10th significant digit moves some row by more",
        "// than twice its tolerance.",
        "#pragma once",
        "",
        "namespace vapomatic::test {",
        "",
        "// A function of two arguments, the temperature variable first.",
        "struct ExactValue {",
        "  const char* function;",
        "  double x, y;",
        "  double value;",
        "  double tolerance;  // relative",
        "};",
        "",
        "// ConductivityRatio(T, p, tau, delta) at a state: T in K, p in bar.",
        "struct ExactConductivityRatio {",
        "  double T, p, tau, delta;",
        "  double value;",
        "  double tolerance;  // relative",
        "};",
        "",
        "// clang-format off",
    ]
    for array, comment in ARRAYS:
        lines += ["", f"// {comment}.", f"inline constexpr ExactValue {array}[] = {{"]
        for row in rows:
            if row.array == array:
                x, y = row.arguments
                lines.append(f'    {{"{row.function}", {cxx_number(x)}, {cxx_number(y)}, '
                             f"{cxx_value(row.value)}, {row.relative_tolerance():.2g}}},")
        lines.append("};")
    lines += ["", "// lambda / lambda* at states of regions 1, 2 and 3, the enhancement included.",
              "inline constexpr ExactConductivityRatio kConductivityRatioExactValues[] = {"]
    for row in rows:
        if row.array == "kConductivityRatioExactValues":
            numbers = ", ".join(cxx_number(x) for x in row.arguments)
            lines.append(f"    {{{numbers}, {cxx_value(row.value)}, "
                         f"{row.relative_tolerance():.2g}}},")
    lines += ["};", "// clang-format on", "", "}  // namespace vapomatic::test", ""]
    return "\n".join(lines)


def main():
    rows = []
    skipped = []
    for row in all_rows():
        row.value = row.compute(TABLES)
        if row.value.exact != 0 and row.value.relative() <= LOOSEST:
            rows.append(row)
        else:
            skipped.append(row)
    for row in skipped:
        print(f"left out: {row.function} at {row.arguments}, rounding bound "
              f"{row.value.relative():.2g} relative")
    worst = max(rows, key=lambda r: r.value.relative())
    print(f"{len(rows)} rows; largest rounding bound {worst.value.relative():.2g} relative "
          f"({worst.function} at {worst.arguments})")
    failed = False
    for name, (margin, label) in least_margins(rows).items():
        print(f"{name}: a 10th-digit change is caught by a margin of at least {margin:.3g} "
              f"({label})")
        failed |= margin < 2.0
    if failed:
        print("some change would not be caught: choose other points")
        return 1
    HEADER.write_text(header(rows))
    print(f"wrote {HEADER}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
