"""Writes the Calc test's fixture: a flat ODF spreadsheet (.fods) of WATER,
WATER_PSAT and WATER_TSAT formulas, and the list of what each result cell
must hold.

Each line of the list is tab-separated: the cell ("B7"), then either
  water OUTPUT PAIR A B UNITS   a number the library gives for that state
                                 (A or B "@H7": the double that cell holds),
  psat T UNITS / tsat P UNITS    a saturation value,
which the reference program turns into the library's value or error, or
  error TEXT                     that error value (#VALUE!),
  message PREFIX NAME...         a text starting with PREFIX and naming every
                                 NAME (the valid names of an unknown one).
The cells of an array formula are listed one by one, each with the scalar
inputs of its own cell, so that the array path is checked against the
library's state made one at a time.

Usage: make_fixture.py FIXTURE.fods EXPECTED.tsv [SAMPLES.tsv]

SAMPLES.tsv (the reference program's --samples) holds the two inputs of
every pair of app's table at a few states: each becomes a row of formulas.
"""
import pathlib
import sys
from xml.sax.saxutils import escape

# Calc stores an add-in call by the add-in's service name and its method.
FUNCTIONS = {
    "water": "org.vapomatic.calc.Water.water",
    "psat": "org.vapomatic.calc.Water.waterPsat",
    "tsat": "org.vapomatic.calc.Water.waterTsat",
}

# One scalar formula per row: output, pair, a, b, units ("" leaves it out).
SCALARS = [
    ("enthalpy", "tp", 373.15, 1.0, ""),
    ("T", "tp", 300.0, 30.0, ""),
    ("p", "tp", 300.0, 30.0, ""),
    ("density", "tp", 650.0, 250.0, ""),
    ("entropy", "tp", 1500.0, 100.0, ""),
    ("cp", "tp", 800.0, 0.035, ""),
    ("speed_of_sound", "tp", 500.0, 200.0, ""),
    ("viscosity", "tp", 373.15, 1.0, ""),
    ("conductivity", "tp", 600.0, 100.0, ""),
    ("region", "tp", 1500.0, 100.0, ""),
    ("phase", "tp", 700.0, 300.0, ""),
    ("saturation_pressure", "tp", 373.15, 5.0, ""),
    ("quality", "tp", 373.15, 1.0, ""),          # #N/A: not a saturation state
    ("surface_tension", "tp", 300.0, 1.0, ""),   # #N/A
    ("viscosity", "tp", 1500.0, 100.0, ""),      # #N/A: beyond the correlation
    ("T", "tp", 200.0, 1.0, ""),                 # #NUM!: below the range
    ("enthalpy", "tp", 300.0, 2000.0, ""),              # #NUM!
    ("T", "ph", 10.0, 2800.0, ""),
    ("quality", "ph", 1.0, 1500.0, ""),
    ("cp", "ph", 1.0, 1500.0, ""),               # #N/A: a mixture has no cp
    ("enthalpy", "ph", 1.0, 1.0e6, ""),                 # #NUM!
    ("T", "ps", 100.0, 6.0, ""),
    ("quality", "ps", 0.1, 7.0, ""),
    ("p", "hs", 2800.0, 6.5, ""),
    ("T", "hs", 3000.0, 7.0, ""),
    ("p", "tx", 373.15, 0.5, ""),
    ("enthalpy", "tx", 373.15, 0.5, ""),
    ("density", "tx", 400.0, 1.0, ""),
    ("quality", "tx", 373.15, 1.5, ""),          # #NUM!
    ("T", "px", 1.0, 0.0, ""),
    ("entropy", "px", 50.0, 0.3, ""),
    ("enthalpy", "TP", 373.15, 1.0, "si"),
    ("enthalpy", "tp", 373.15, 1.0, " SI "),
    # Short names and names in any letter case.
    ("h", "tp", 373.15, 1.0, ""),
    ("rho", "tp", 300.0, 1.0, ""),
    ("w", "ph", 100.0, 3000.0, ""),
    ("x", "ps", 1.0, 5.0, ""),
    ("Pr", "tp", 350.0, 5.0, ""),
    ("Enthalpy", "tp", 500.0, 10.0, ""),
    # Unit systems and single quantities' units, read and written.
    ("h", "tp", 212.0, 14.696, "us"),
    ("T", "ph", 145.0, 1200.0, "us"),
    ("rho", "tp", 100.0, 0.101325, "si-celsius"),
    ("T", "ps", 10.0, 6.5, "si-celsius"),
    ("s", "hs", 1200.0, 1.6, "us"),
    ("h", "tp", 373.15, 1.0, "energy=Btu/lbm"),
    ("T", "tp", 26.85, 1.0, "temperature=degC"),
    ("h", "ph", 1.0, 1000.0, "us; energy=kJ/kg; pressure=bar"),
    ("h", "tp", 300.0, 0.0, "pressure=barg"),
    ("viscosity", "tp", 300.0, 1.0, "viscosity=cP"),
]

SATURATION = [("psat", 373.15, ""), ("psat", 647.096, ""), ("psat", 700.0, ""),
              ("tsat", 1.01325, ""), ("tsat", 220.64, "si"), ("tsat", 0.001, ""),
              ("psat", 212.0, "us"), ("tsat", 14.696, "us"), ("tsat", 0.101325, "si-celsius")]

OUTPUT_NAMES = ["T", "p", "density", "rho", "enthalpy", "speed_of_sound", "w",
                "saturation_temperature"]
PAIR_NAMES = ["tp", "ph", "ps", "hs", "tx", "px"]
# A bad name: its call and the message's start and the names it must list.
BAD_NAMES = [
    (("enthalpie", "tp", 373.15, 1.0, ""), "unknown output \"enthalpie\"", OUTPUT_NAMES),
    (("enthalpy", "pt", 373.15, 1.0, ""), "unknown input pair \"pt\"", PAIR_NAMES),
    (("enthalpy", "tp", 373.15, 1.0, "imperial"), "unknown units \"imperial\"",
     ["si", "si-celsius", "us"]),
    (("enthalpy", "tp", 373.15, 1.0, "energy=psi"), "unknown specific energy unit \"psi\"",
     ["kJ/kg", "Btu/lbm"]),
    (("enthalpy", "tp", 373.15, 1.0, "colour=red"), "unknown quantity \"colour\"",
     ["temperature", "pressure", "energy"]),
]


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def text(value):
    return "&quot;" + escape(value) + "&quot;"


def number(value):
    return repr(float(value))


class Sheet:
    """Rows of cells, each a (formula or value, array span) or None."""

    def __init__(self):
        self.rows = []
        self.expected = []

    def cell(self, row, column, content):
        while len(self.rows) <= row:
            self.rows.append({})
        self.rows[row][column] = content

    def address(self, row, column):
        return f"{column_name(column)}{row + 1}"

    def ref(self, row, column, rows=1, columns=1):
        first = f".{self.address(row, column)}"
        if rows == 1 and columns == 1:
            return f"[{first}]"
        return f"[{first}:.{self.address(row + rows - 1, column + columns - 1)}]"

    def to_xml(self):
        lines = []
        width = max((max(row) + 1 for row in self.rows if row), default=1)
        for row in self.rows:
            cells = []
            for column in range(width):
                content = row.get(column)
                if content is None:
                    cells.append("<table:table-cell/>")
                    continue
                kind, value, span = content
                if kind == "formula":
                    attributes = f'table:formula="of:={value}"'
                    if span:
                        attributes += (f' table:number-matrix-rows-spanned="{span[0]}"'
                                       f' table:number-matrix-columns-spanned="{span[1]}"')
                    cells.append(f'<table:table-cell table:style-name="ce1" {attributes}/>')
                elif kind == "number":
                    cells.append(f'<table:table-cell office:value-type="float" '
                                 f'office:value="{number(value)}"/>')
                else:
                    cells.append(f'<table:table-cell office:value-type="string">'
                                 f"<text:p>{escape(value)}</text:p></table:table-cell>")
            lines.append("<table:table-row>" + "".join(cells) + "</table:table-row>")
        return "\n".join(lines)


def water_call(output, pair, a, b, units):
    arguments = [text(output), text(pair), a, b]
    if units:
        arguments.append(text(units))
    return f"{FUNCTIONS['water']}({';'.join(arguments)})"


def saturation_call(which, x, units):
    arguments = [x] + ([text(units)] if units else [])
    return f"{FUNCTIONS[which]}({';'.join(arguments)})"


def build(samples=()):
    sheet = Sheet()
    row = 0
    expect = sheet.expected

    def label(name):
        sheet.cell(row, 0, ("text", name, None))

    # Every pair of the table, at states of each phase: T, p, h, s and x.
    # The inputs stand in cells, and the library's values are made from the
    # doubles Calc holds there ("@H1"): Calc's reading of a 17-digit number
    # may differ from the nearest double in its last bit, which is no fault
    # of the extension.
    for pair, a, b in samples:
        label(f"every pair: {pair}")
        sheet.cell(row, 7, ("number", float(a), None))
        sheet.cell(row, 8, ("number", float(b), None))
        inputs = [f"@{sheet.address(row, 7)}", f"@{sheet.address(row, 8)}"]
        for column, output in enumerate(["T", "p", "h", "s", "x"], start=1):
            call = water_call(output, pair, sheet.ref(row, 7), sheet.ref(row, 8), "")
            sheet.cell(row, column, ("formula", call, None))
            expect.append([sheet.address(row, column), "water", output, pair, *inputs, ""])
        row += 1

    for output, pair, a, b, units in SCALARS:
        label(f"{output} {pair}")
        sheet.cell(row, 1, ("formula", water_call(output, pair, number(a), number(b), units), None))
        expect.append([sheet.address(row, 1), "water", output, pair, number(a), number(b), units])
        row += 1
    for which, x, units in SATURATION:
        label(which)
        sheet.cell(row, 1, ("formula", saturation_call(which, number(x), units), None))
        expect.append([sheet.address(row, 1), which, number(x), units])
        row += 1
    for (output, pair, a, b, units), prefix, names in BAD_NAMES:
        label(f"bad {output} {pair} {units}")
        sheet.cell(row, 1, ("formula", water_call(output, pair, number(a), number(b), units), None))
        expect.append([sheet.address(row, 1), "message", prefix, *names])
        row += 1

    # A text where a number belongs.
    label("text input")
    sheet.cell(row, 7, ("text", "hot", None))
    sheet.cell(row, 1, ("formula", water_call("enthalpy", "tp", sheet.ref(row, 7), "1", ""), None))
    expect.append([sheet.address(row, 1), "error", "#VALUE!"])
    row += 1

    # b left out: the argument is optional to Calc, not to the function.
    label("b left out")
    sheet.cell(row, 1, ("formula", f"{FUNCTIONS['water']}({text('h')};{text('tp')};300)", None))
    expect.append([sheet.address(row, 1), "message", "WATER needs both inputs, a and b"])
    row += 1

    # The units from a range of cells, one item a cell; a number there is no unit.
    label("units from cells")
    sheet.cell(row, 7, ("text", "us", None))
    sheet.cell(row, 8, ("text", "energy=kJ/kg", None))
    units_cells = sheet.ref(row, 7, 1, 3)
    sheet.cell(row, 1, ("formula", f"{FUNCTIONS['water']}({text('h')};{text('ph')};14.5;1000;"
                                   f"{units_cells})", None))
    expect.append([sheet.address(row, 1), "water", "h", "ph", "14.5", "1000.0",
                   "us; energy=kJ/kg"])
    row += 1
    label("a number for units")
    sheet.cell(row, 7, ("number", 3.0, None))
    sheet.cell(row, 1, ("formula", f"{FUNCTIONS['water']}({text('h')};{text('ph')};14.5;1000;"
                                   f"{sheet.ref(row, 7, 1, 1)})", None))
    expect.append([sheet.address(row, 1), "message", "units: give the units as a text"])
    row += 1

    # An empty cell where a number belongs: Calc passes a single one as 0,
    # while in a range it is no number.
    label("empty input")
    sheet.cell(row, 1, ("formula", water_call("enthalpy", "tp", sheet.ref(row, 7), "1", ""), None))
    expect.append([sheet.address(row, 1), "water", "enthalpy", "tp", "0.0", "1.0", ""])
    row += 1
    label("empty in a range")
    sheet.cell(row, 7, ("number", 300.0, None))
    sheet.cell(row, 1, ("formula", water_call("enthalpy", "tp", sheet.ref(row, 7, 2, 1), "1", ""),
                        (2, 1)))
    expect.append([sheet.address(row, 1), "water", "enthalpy", "tp", "300.0", "1.0", ""])
    expect.append([sheet.address(row + 1, 1), "error", "#VALUE!"])
    row += 3

    # Arrays: the inputs in columns H and I, the results from column B.
    def array_case(name, output, pair, a_values, b_values, units=""):
        nonlocal row
        label(name)
        a_rows, a_columns = len(a_values), len(a_values[0])
        b_rows, b_columns = len(b_values), len(b_values[0])
        a_single = a_rows == 1 and a_columns == 1
        b_single = b_rows == 1 and b_columns == 1
        for i, values in enumerate(a_values):
            for j, value in enumerate(values):
                sheet.cell(row + i, 7 + j, ("number", value, None))
        b_column = 7 + a_columns
        for i, values in enumerate(b_values):
            for j, value in enumerate(values):
                sheet.cell(row + i, b_column + j, ("number", value, None))
        a_ref = number(a_values[0][0]) if a_single else sheet.ref(row, 7, a_rows, a_columns)
        b_ref = number(b_values[0][0]) if b_single else sheet.ref(row, b_column, b_rows, b_columns)
        rows, columns = (b_rows, b_columns) if a_single else (a_rows, a_columns)
        sheet.cell(row, 1, ("formula", water_call(output, pair, a_ref, b_ref, units),
                            (rows, columns)))
        for i in range(rows):
            for j in range(columns):
                a = a_values[0][0] if a_single else a_values[i][j]
                b = b_values[0][0] if b_single else b_values[i][j]
                expect.append([sheet.address(row + i, 1 + j), "water", output, pair, number(a),
                               number(b), units])
        row += max(rows, a_rows, b_rows) + 1

    array_case("h tp column", "enthalpy", "tp",
               [[273.15], [300.0], [373.15], [650.0], [1073.15], [1500.0], [100.0]], [[1.0]])
    array_case("cp tp grid", "cp", "tp", [[300.0, 640.0], [700.0, 2000.0], [647.096, 500.0]],
               [[1.0, 200.0], [300.0, 50.0], [220.64, 1000.0]])
    array_case("T ph grid", "T", "ph", [[1.0, 10.0], [100.0, 300.0]],
               [[500.0, 2800.0], [1500.0, 3500.0]])
    array_case("h tx row", "enthalpy", "tx", [[373.15]], [[0.0, 0.25, 1.0, 2.0]])
    array_case("phase hs", "phase", "hs", [[2800.0], [1000.0], [3000.0], [-100.0]],
               [[6.5], [2.5], [5.5], [1.0]])
    array_case("quality px", "quality", "px", [[1.0], [300.0]], [[0.5], [0.5]])
    array_case("h tp us", "h", "tp", [[32.02], [212.0], [1000.0]], [[14.696]], "us")

    # WATER_PSAT over a range.
    label("psat column")
    temperatures = [273.15, 300.0, 647.096, 273.0]
    for i, T in enumerate(temperatures):
        sheet.cell(row + i, 7, ("number", T, None))
    sheet.cell(row, 1, ("formula", saturation_call("psat", sheet.ref(row, 7, 4, 1), ""), (4, 1)))
    for i, T in enumerate(temperatures):
        expect.append([sheet.address(row + i, 1), "psat", number(T), ""])
    row += len(temperatures) + 1

    # Ranges of two shapes: one message.
    label("shapes differ")
    for i in range(3):
        sheet.cell(row + i, 7, ("number", 300.0 + i, None))
    for i in range(2):
        sheet.cell(row + i, 8, ("number", 1.0, None))
    sheet.cell(row, 1, ("formula", water_call("enthalpy", "tp", sheet.ref(row, 7, 3, 1),
                                               sheet.ref(row, 8, 2, 1), ""), None))
    expect.append([sheet.address(row, 1), "message", "the ranges of a (3x1) and b (2x1)"])
    row += 4
    return sheet


HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:number-style style:name="N1"><number:number number:decimal-places="6"
 number:min-integer-digits="1"/></number:number-style>
<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default"
 style:data-style-name="N1"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Cases">
"""
FOOTER = "\n</table:table></office:spreadsheet></office:body></office:document>\n"


def main():
    fixture, expected = map(pathlib.Path, sys.argv[1:3])
    samples = []
    if len(sys.argv) > 3:
        lines = pathlib.Path(sys.argv[3]).read_text(encoding="utf-8").splitlines()
        samples = [tuple(line.split("\t")) for line in lines if line]
    sheet = build(samples)
    fixture.write_text(HEADER + sheet.to_xml() + FOOTER, encoding="utf-8")
    expected.write_text("".join("\t".join(line) + "\n" for line in sheet.expected),
                        encoding="utf-8")


if __name__ == "__main__":
    main()
