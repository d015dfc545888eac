"""States of water at which the package is compared with the C++ library.

Every region, the lines between them approached from both sides, the corners
of the range and states outside it, and a seeded scatter over the whole range.
"""

import numpy as np

# IAPWS-IF97 Tables 5 and 15 (T in K, p in bar) and states of region 3.
CHECK_STATES = [
    (300.0, 30.0),
    (300.0, 800.0),
    (500.0, 30.0),
    (300.0, 0.035),
    (700.0, 0.035),
    (700.0, 300.0),
    (650.0, 255.837018),
    (650.0, 222.930643),
    (750.0, 783.095639),
    (647.096, 220.64),
]

# Temperatures where the regions meet, and the ends of the range.
BOUNDARY_TEMPERATURES = [273.15, 623.15, 647.096, 863.15, 1073.15]
BOUNDARY_PRESSURES = [0.00611213, 1.0, 100.0, 165.292, 220.64, 500.0, 1000.0]

OUTSIDE_STATES = [
    (273.0, 1.0),
    (1100.0, 1.0),
    (2000.0, 100.0),
    (300.0, 0.0),
    (300.0, -1.0),
    (300.0, 1000.5),
    (0.0, 1.0),
    (-5.0, 1.0),
    (1e300, 1.0),
    (300.0, 1e300),
]


def neighbours(x):
    """x and the doubles just below and above it."""
    return [np.nextafter(x, -np.inf), x, np.nextafter(x, np.inf)]


def b23_pressure(T):
    """The region 2-3 boundary in bar (IAPWS-IF97, equation 5 and Table 1)."""
    n1, n2, n3 = 0.34805185628969e3, -0.11671859879975e1, 0.10192970039326e-2
    return 10.0 * (n1 + n2 * T + n3 * T * T)


def boundary_states(saturation_pressure):
    """States on and beside every line between regions; the saturation
    pressure comes from the package under test, as the line it must match."""
    states = []
    for T in BOUNDARY_TEMPERATURES:
        for p in BOUNDARY_PRESSURES:
            states += [(t, p) for t in neighbours(T)]
    for p in [1e-300, 1e-10] + BOUNDARY_PRESSURES:
        states += [(t, q) for t in (300.0, 900.0) for q in neighbours(p)]
    for T in np.linspace(273.15, 647.096, 23):
        p = float(saturation_pressure(T))
        states += [(T, q) for q in neighbours(p)]
    for T in np.linspace(623.15, 863.15, 13):
        states += [(T, q) for q in neighbours(b23_pressure(T))]
    states += [(T, p) for T in neighbours(647.096) for p in neighbours(220.64)]
    return states


def scattered_states(count, seed=14):
    """T from 260 K to 1100 K, p log-uniform from 1e-4 bar to 1100 bar."""
    rng = np.random.default_rng(seed)
    T = rng.uniform(260.0, 1100.0, count)
    p = 10.0 ** rng.uniform(-4.0, np.log10(1100.0), count)
    return list(zip(T.tolist(), p.tolist()))


def reference_states(saturation_pressure):
    """(T, p) arrays of every kind of state above."""
    states = (
        CHECK_STATES
        + boundary_states(saturation_pressure)
        + OUTSIDE_STATES
        + scattered_states(3000)
    )
    T, p = np.array(states, dtype=float).T
    return T, p
