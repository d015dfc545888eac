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


def test_the_readme_lists_every_unit_of_the_table():
    """The README's table of units per quantity is the C++ table's, unit for unit."""
    import re

    import vapomatic

    text = README.read_text(encoding="utf-8")
    start = text.index("| Quantity (`--unit` key) |")
    rows = text[start:].split("\n\n", 1)[0].splitlines()[2:]
    listed = {}
    for row in rows:
        _, quantity, units, _ = row.split("|")
        key = quantity.split()[0]
        # Aliases follow a unit in parentheses after a blank: "mbar (hPa)".
        symbols = re.sub(r" \([^)]*\)", "", units.replace("gauge:", "").replace(";", ","))
        listed[key] = {symbol.strip() for symbol in symbols.split(",") if symbol.strip()}
    table = {key: set(symbols) for key, symbols in vapomatic._core.unit_names()}
    assert listed == table
