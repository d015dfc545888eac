"""Fixtures shared by the Python tests.

Two C++ references, each run as a program over text: the batch tool
vapomatic-table (the path in VAPOMATIC_TABLE, else build/tools/ of this
checkout) for the functions of state, and the test helper
python_state_reference (VAPOMATIC_STATE_REFERENCE, else build/python/) for
the full states. ctest sets both; tests that need one are skipped when it
is missing.
"""

import os
import subprocess
import threading
import time
from pathlib import Path

import numpy as np
import pytest

REPOSITORY = Path(__file__).resolve().parents[2]

# The tool's columns without --outputs: T and p, then the window's ten.
DEFAULT_COLUMNS = [
    "T",
    "p",
    "cp",
    "cv",
    "density",
    "internal_energy",
    "enthalpy",
    "entropy",
    "saturation_pressure",
    "conductivity",
    "saturation_temperature",
    "viscosity",
]


def pytest_configure(config):
    config.addinivalue_line(
        "markers", "cluster: starts a dask.distributed cluster of worker processes"
    )


def program_path(variable, default):
    named = os.environ.get(variable)
    return Path(named) if named else REPOSITORY / "build" / default


def run_program(command, lines):
    """Runs a program over lines of input and returns its CSV rows after the
    header, as lists of fields."""
    result = subprocess.run(
        [str(part) for part in command], input=lines, capture_output=True, text=True, check=False
    )
    assert result.returncode == 0, result.stderr
    header, *body = result.stdout.splitlines()
    return header.split(","), [line.split(",") for line in body]


class TableTool:
    """Runs vapomatic-table over arrays of inputs and reads its CSV back."""

    def __init__(self, path):
        self.path = path

    def default_columns(self, T, p):
        """The tool's ten outputs of (T, p), -1 as it writes it."""
        rows = self._run([], np.asarray(T, float), np.asarray(p, float))
        return {name: rows[:, i] for i, name in enumerate(DEFAULT_COLUMNS)}

    def _run(self, options, a, b):
        lines = "".join(f"{x!r},{y!r}\n" for x, y in zip(a.tolist(), b.tolist()))
        _, rows = run_program([self.path, "--jobs", "2", *options], lines)
        assert len(rows) == len(a), "the tool wrote a row for every input"
        return np.array([[float(field) for field in row] for row in rows])


class StateReference:
    """Runs python_state_reference: the library's full states, as text."""

    def __init__(self, path):
        self.path = path

    def states(self, pair, a, b):
        """Every output of the states of a pair, as props gives them: NaN for
        an empty number, "" and 0 for the phase and region of no state."""
        a, b = np.broadcast_arrays(np.asarray(a, float), np.asarray(b, float))
        lines = "".join(f"{pair},{x!r},{y!r}\n" for x, y in zip(a.ravel(), b.ravel()))
        names, rows = run_program([self.path], lines)
        assert len(rows) == a.size, "a row for every state"
        columns = dict(zip(names, zip(*rows))) if rows else {name: () for name in names}
        result = {}
        for name, fields in columns.items():
            if name == "phase":
                result[name] = np.array(fields, dtype=str)
            elif name == "region":
                result[name] = np.array([int(field or 0) for field in fields], dtype=np.int64)
            else:
                result[name] = np.array([float(field or "nan") for field in fields])
        return names, result


def program_fixture(variable, default, kind):
    path = program_path(variable, default)
    if not path.is_file():
        pytest.skip(f"no {path} to compare with (build it, or set {variable})")
    return kind(path)


@pytest.fixture(scope="session")
def table_tool():
    return program_fixture("VAPOMATIC_TABLE", "tools/vapomatic-table", TableTool)


@pytest.fixture(scope="session")
def state_reference():
    return program_fixture(
        "VAPOMATIC_STATE_REFERENCE", "python/python_state_reference", StateReference
    )


def assert_same_doubles(actual, expected, label, inputs=()):
    """Bit for bit equal, NaN where expected is NaN; names the first difference."""
    actual = np.asarray(actual, dtype=float)
    expected = np.asarray(expected, dtype=float)
    assert actual.shape == expected.shape, label
    both_nan = np.isnan(actual) & np.isnan(expected)
    same = (actual.view(np.uint64) == expected.view(np.uint64)) | both_nan
    if not same.all():
        i = np.flatnonzero(~same.ravel())[0]
        at = ", ".join(f"{np.ravel(x)[i]!r}" for x in inputs)
        raise AssertionError(
            f"{label}: {int((~same).sum())} values differ; first at ({at}): "
            f"{actual.ravel()[i]!r} instead of {expected.ravel()[i]!r}"
        )


def longest_pause_beside(work):
    """Runs work on a second thread and returns the longest pause that this
    thread saw meanwhile, and how long work took. A call that holds the GIL
    pauses this thread for all of its time; one that releases it, hardly."""
    finished = threading.Event()
    duration = []

    def run():
        start = time.perf_counter()
        work()
        duration.append(time.perf_counter() - start)
        finished.set()

    worker = threading.Thread(target=run)
    last = time.perf_counter()
    longest = 0.0
    worker.start()
    while not finished.is_set():
        now = time.perf_counter()
        longest = max(longest, now - last)
        last = now
    worker.join()
    return longest, duration[0]
