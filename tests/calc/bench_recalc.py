"""How fast Calc recalculates the extension's functions: a sheet of 10 000
WATER formulas (one per row, each on its own input cell), and one array
formula over 100 000 states. Each sheet is recalculated several times in
one headless Calc (calculateAll, timed from this side of the bridge) and
the best and the median times are printed.

Usage: bench_recalc.py SOFFICE OXT [REPEATS]
"""
import pathlib
import statistics
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from calc_session import CalcSession  # noqa: E402

WATER = "org.vapomatic.calc.Water.water"
HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Bench">
"""
FOOTER = "</table:table></office:spreadsheet></office:body></office:document>\n"


def inputs(count, pair):
    """Inputs spread over the liquid, the vapour and (for ph) the dome."""
    for i in range(count):
        if pair == "tp":
            yield 280.0 + 790.0 * i / count, 1.0 + 99.0 * ((i * 7919) % count) / count
        else:
            yield 1.0 + 99.0 * ((i * 7919) % count) / count, 200.0 + 3300.0 * i / count


def cell(value):
    return f'<table:table-cell office:value-type="float" office:value="{value!r}"/>'


def formula_sheet(path, count, pair):
    rows = []
    for row, (a, b) in enumerate(inputs(count, pair), start=1):
        call = f'{WATER}(&quot;enthalpy&quot;;&quot;{pair}&quot;;[.A{row}];[.B{row}])'
        rows.append(f"<table:table-row>{cell(a)}{cell(b)}"
                    f'<table:table-cell table:formula="of:={call}"/></table:table-row>')
    path.write_text(HEADER + "\n".join(rows) + FOOTER, encoding="utf-8")


def array_sheet(path, count, pair):
    rows = []
    for row, (a, b) in enumerate(inputs(count, pair), start=1):
        result = "<table:table-cell/>"
        if row == 1:
            call = f"{WATER}(&quot;enthalpy&quot;;&quot;{pair}&quot;;[.A1:.A{count}];[.B1:.B{count}])"
            result = (f'<table:table-cell table:formula="of:={call}" '
                      f'table:number-matrix-columns-spanned="1" '
                      f'table:number-matrix-rows-spanned="{count}"/>')
        rows.append(f"<table:table-row>{cell(a)}{cell(b)}{result}</table:table-row>")
    path.write_text(HEADER + "\n".join(rows) + FOOTER, encoding="utf-8")


def main():
    soffice, oxt = sys.argv[1:3]
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    cases = [("10000 WATER formulas, tp", formula_sheet, 10_000, "tp"),
             ("10000 WATER formulas, ph", formula_sheet, 10_000, "ph"),
             ("one array formula, 100000 states, tp", array_sheet, 100_000, "tp"),
             ("one array formula, 100000 states, ph", array_sheet, 100_000, "ph")]
    with tempfile.TemporaryDirectory() as folder, CalcSession(soffice, oxt) as calc:
        for name, make, count, pair in cases:
            path = pathlib.Path(folder) / f"{make.__name__}_{pair}.fods"
            make(path, count, pair)
            document = calc.load(path)
            sheet = document.Sheets.getByIndex(0)
            times = []
            for _ in range(repeats):
                start = time.perf_counter()
                document.calculateAll()
                times.append(time.perf_counter() - start)
            last = sheet.getCellByPosition(2, count - 1)
            print(f"{name}: best {min(times):.3f} s, median {statistics.median(times):.3f} s "
                  f"over {repeats} recalculations (last cell {last.getValue():.6g}, "
                  f"error {last.getError()})", flush=True)
            document.close(True)


if __name__ == "__main__":
    main()
