"""Fixtures shared by the Python tests.

The C++ reference is the batch tool vapomatic-table: the path in
VAPOMATIC_TABLE (ctest sets it), else build/tools/vapomatic-table of this
checkout. Tests that need it are skipped when neither exists.
"""

import os
import subprocess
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


def table_tool_path():
    named = os.environ.get("VAPOMATIC_TABLE")
    if named:
        return Path(named)
    return REPOSITORY / "build" / "tools" / "vapomatic-table"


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
        result = subprocess.run(
            [str(self.path), "--jobs", "2", *options],
            input=lines,
            capture_output=True,
            text=True,
            check=False,
        )
        assert result.returncode == 0, result.stderr
        body = result.stdout.splitlines()[1:]
        assert len(body) == len(a), "the tool wrote a row for every input"
        return np.array([[float(field) for field in line.split(",")] for line in body])


@pytest.fixture(scope="session")
def table_tool():
    path = table_tool_path()
    if not path.is_file():
        pytest.skip(f"no batch tool at {path} to compare with (build it, or set VAPOMATIC_TABLE)")
    return TableTool(path)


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
