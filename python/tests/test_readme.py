"""The Python examples of the repository's README.md run, and print what it shows."""

import doctest
from pathlib import Path

import pytest

README = Path(__file__).resolve().parents[2] / "README.md"


def test_the_readme_examples():
    pytest.importorskip("pandas")
    pytest.importorskip("dask.array")
    failures, tried = doctest.testfile(
        str(README),
        module_relative=False,
        optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE,
    )
    assert tried > 20 and failures == 0
