"""The extension in the real Calc: makes the fixture, installs vapomatic.oxt
into a throw-away profile of a headless Calc, opens the fixture there,
recalculates it, exports every cell of it to CSV (the value to its last
bit, or the error or text Calc shows) and compares each result cell with
the library's value from the reference program.

Exits 77 (a skipped test) when soffice or python3-uno is missing.

Usage: run_calc_test.py SOFFICE OXT REFERENCE WORK_FOLDER
"""
import csv
import pathlib
import subprocess
import sys

SKIPPED = 77
HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_fixture  # noqa: E402


def export_csv(document, path):
    """Every used cell of the first sheet: its address and what it holds.
    A number is written as the shortest text that reads back to the same
    double; an error as Calc shows it (#NUM!); a text as it stands."""
    sheet = document.Sheets.getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    end = cursor.RangeAddress
    with path.open("w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out)
        for row in range(end.EndRow + 1):
            for column in range(end.EndColumn + 1):
                cell = sheet.getCellByPosition(column, row)
                if cell.getFormula() == "":
                    continue
                address = cell.AbsoluteName.split(".")[-1].replace("$", "")
                if cell.getError() != 0:
                    writer.writerow([address, "error", cell.getString()])
                elif cell.getType().value == "FORMULA" and cell.FormulaResultType2 == 2:
                    writer.writerow([address, "text", cell.getString()])
                elif cell.getType().value == "TEXT":
                    writer.writerow([address, "text", cell.getString()])
                else:
                    writer.writerow([address, "number", repr(cell.getValue())])


def wizard_problems(context):
    """What the function wizard would lack: a function, an argument's name
    or description, the valid names in the output's and the pair's."""
    descriptions = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.sheet.FunctionDescriptions", context)
    found = {}
    for index in range(descriptions.getCount()):
        entry = {item.Name: item.Value for item in descriptions.getByIndex(index)}
        found[entry["Name"]] = entry
    problems = []
    wanted = {"WATER": ["output", "pair", "a", "b", "units"], "WATER_PSAT": ["T", "units"],
              "WATER_TSAT": ["p", "units"]}
    for name, arguments in wanted.items():
        entry = found.get(name)
        if entry is None:
            problems.append(f"{name} is not in the function wizard")
            continue
        if not entry["Description"]:
            problems.append(f"{name} has no description")
        shown = [argument.Name for argument in entry["Arguments"]]
        if shown != arguments:
            problems.append(f"{name}'s arguments are {shown}, not {arguments}")
        for argument in entry["Arguments"]:
            if not argument.Description:
                problems.append(f"{name}({argument.Name}) has no description")
    if "WATER" in found:
        output, pair = (argument.Description for argument in found["WATER"]["Arguments"][:2])
        if not all(name in output for name in make_fixture.OUTPUT_NAMES):
            problems.append(f"WATER(output) does not list the outputs: {output!r}")
        if not all(name in pair for name in make_fixture.PAIR_NAMES):
            problems.append(f"WATER(pair) does not list the pairs: {pair!r}")
    return problems


def main():
    soffice, oxt, reference, work = sys.argv[1:5]
    work = pathlib.Path(work)
    if not pathlib.Path(soffice).exists():
        print(f"SKIPPED: {soffice} not found (install libreoffice-calc-nogui)")
        return SKIPPED
    try:
        import uno  # noqa: F401
    except ImportError:
        print("SKIPPED: python3-uno not found (install python3-uno)")
        return SKIPPED
    import uno
    from calc_session import CalcSession, _property

    work.mkdir(parents=True, exist_ok=True)
    fixture, expected = work / "fixture.fods", work / "expected.tsv"
    samples = work / "samples.tsv"
    samples.write_text(subprocess.run([reference, "--samples"], capture_output=True, text=True,
                                      check=True).stdout, encoding="utf-8")
    sys.argv = ["make_fixture.py", str(fixture), str(expected), str(samples)]
    make_fixture.main()
    exported = work / "calc.csv"
    with CalcSession(soffice, oxt) as calc:
        # Calc saves the flat fixture as an .ods and opens that, as a user
        # opens a saved sheet: the calls must come back by their stored names.
        flat = calc.load(fixture)
        ods = calc.folder / "fixture.ods"
        flat.storeToURL(uno.systemPathToFileUrl(str(ods)), (_property("FilterName", "calc8"),))
        flat.close(True)
        document = calc.load(ods)
        document.calculateAll()
        export_csv(document, exported)
        document.close(True)
        failures = wizard_problems(calc.context)
        calc.stop()
        # The README's command takes the extension out again.
        calc.unopkg("remove", "org.vapomatic.calc")
        if "org.vapomatic.calc" in calc.unopkg("list"):
            failures.append("unopkg remove org.vapomatic.calc left the extension installed")
    with exported.open(encoding="utf-8") as rows:
        cells = {address: (kind, value) for address, kind, value in csv.reader(rows)}

    # The library's values, from the doubles that Calc holds in input cells.
    lines = [line.split("\t") for line in expected.read_text(encoding="utf-8").splitlines()]
    for line in lines:
        line[1:] = [cells[field[1:]][1] if field.startswith("@") else field for field in line[1:]]
    library = dict(
        line.split("\t", 1)
        for line in subprocess.run([reference], input="".join("\t".join(f) + "\n" for f in lines),
                                   capture_output=True, text=True, check=True).stdout.splitlines())

    checked = {"number": 0, "error": 0, "text": 0}
    for line in lines:
        address, what = line[0], line[1]
        kind, shown = cells.get(address, ("empty", ""))
        if what in ("water", "psat", "tsat"):
            want = library[address]
            if want.startswith("#"):
                good = kind == "error" and shown == want
            elif want[0].isalpha():
                good = kind == "text" and shown == want
            else:
                good = kind == "number" and float(shown) == float(want)
            if kind == "number":
                shown = f"{float(shown):.17g}"
            checked["number" if kind == "number" else kind] += good
            if not good:
                failures.append(f"{address} {' '.join(line[1:])}: Calc {kind} {shown}, "
                                f"library {want}")
        elif what == "error":
            good = kind == "error" and shown == line[2]
            checked["error"] += good
            if not good:
                failures.append(f"{address}: Calc {kind} {shown}, expected the error {line[2]}")
        elif what == "message":
            missing = [name for name in line[3:] if name not in shown]
            good = kind == "text" and shown.startswith(line[2]) and not missing
            checked["text"] += good
            if not good:
                failures.append(f"{address}: Calc {kind} {shown!r}, expected a message starting "
                                f"{line[2]!r} that names {', '.join(line[3:])}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(lines)} cells: {checked['number']} numbers equal to the library's to the last "
          f"bit, {checked['error']} error values, {checked['text']} texts as expected; "
          f"the wizard's texts checked; {len(failures)} failed")
    return 1 if failures or not lines else 0


if __name__ == "__main__":
    sys.exit(main())
