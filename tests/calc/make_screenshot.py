"""Renders the README's picture of the extension at work: a sheet of WATER,
WATER_PSAT and WATER_TSAT formulas, recalculated by a headless Calc with
the extension installed, exported by Calc to PDF and turned into a PNG
(pdftoppm, then ImageMagick's convert to trim the page's margins).

Usage: make_screenshot.py SOFFICE OXT OUTPUT.png
"""
import pathlib
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from calc_session import CalcSession, _property  # noqa: E402

import uno  # noqa: E402

NAMES = {"WATER": "org.vapomatic.calc.Water.water",
         "WATER_PSAT": "org.vapomatic.calc.Water.waterPsat",
         "WATER_TSAT": "org.vapomatic.calc.Water.waterTsat"}

STATES = [(300.0, 1.0), (363.15, 1.01325), (473.15, 10.0), (773.15, 100.0), (650.0, 250.0),
          (1500.0, 50.0)]
COLUMNS = [("h", "h [kJ/kg]"), ("s", "s [kJ/(kg K)]"), ("rho", "ρ [kg/m³]"),
           ("w", "w [m/s]"), ("phase", "phase")]
EXAMPLES = [
    '=WATER("T"; "ph"; 10; 2800)',
    '=WATER("x"; "ph"; 1; 1500)',
    '=WATER("h"; "tp"; 212; 14.696; "us")',
    '=WATER("T"; "ps"; 1; 6.5; "si-celsius")',
    '=WATER("cp"; "ph"; 1; 1500)',
    '=WATER("h"; "tp"; 200; 1)',
    "=WATER_PSAT(373.15)",
    '=WATER_TSAT(14.696; "us")',
    '=WATER("h"; "pt"; 300; 1)',
]


def stored(formula):
    """A formula as the document stores it: add-in calls by their service
    name, arguments apart by semicolons, strings as XML text."""
    text = formula[1:]
    for shown, name in sorted(NAMES.items(), key=lambda item: -len(item[0])):
        text = text.replace(shown + "(", name + "(")
    text = text.replace("; ", ";")
    return "of:=" + escape(text, {'"': "&quot;"})


def text_cell(value, style="ce_text"):
    return (f'<table:table-cell table:style-name="{style}" office:value-type="string">'
            f"<text:p>{escape(value)}</text:p></table:table-cell>")


def number_cell(value):
    return (f'<table:table-cell table:style-name="ce_input" office:value-type="float" '
            f'office:value="{value!r}"/>')


def formula_cell(formula, style="ce_value"):
    return f'<table:table-cell table:style-name="{style}" table:formula="{stored(formula)}"/>'


def document():
    rows = [[text_cell("Water and steam in LibreOffice Calc: the Vapomatic extension",
                       "ce_title")], []]
    rows.append([text_cell(h, "ce_head") for h in ["T [K]", "p [bar]", *(c[1] for c in COLUMNS)]])
    for i, (T, p) in enumerate(STATES, start=4):
        row = [number_cell(T), number_cell(p)]
        for output, _ in COLUMNS:
            style = "ce_word" if output == "phase" else "ce_value"
            row.append(formula_cell(f'=WATER("{output}"; "tp"; [.A{i}]; [.B{i}])', style))
        rows.append(row)
    rows.append([])
    rows.append([text_cell("Formula", "ce_head"), *(text_cell("", "ce_head") for _ in range(3)),
                 text_cell("Result", "ce_head"), *(text_cell("", "ce_head") for _ in range(2))])
    for formula in EXAMPLES:
        rows.append([text_cell(formula, "ce_code"), *("<table:table-cell/>" for _ in range(3)),
                     formula_cell(formula, "ce_value")])
    rows.append([])
    rows.append([text_cell("Row 4 to 9: =WATER(\"h\"; \"tp\"; A4; B4) and so on; "
                           "an array formula over A4:B9 gives the same column at once.",
                           "ce_note")])
    body = "\n".join("<table:table-row>" + "".join(row) + "</table:table-row>" for row in rows)
    # Three columns more than the table's, so that the longest message (the
    # pairs a bad name is told of) prints whole beside its cell.
    widths = ["2.2cm", "2.2cm", "2.6cm", "2.6cm", "2.6cm", "2.4cm", "2.8cm", "2.8cm", "2.8cm",
              "2.8cm"]
    columns = "".join(f'<style:style style:name="co{i}" style:family="table-column">'
                      f'<style:table-column-properties style:column-width="{w}"/></style:style>'
                      for i, w in enumerate(widths))
    column_refs = "".join(f'<table:table-column table:style-name="co{i}"/>'
                          for i in range(len(widths)))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="36cm"
 fo:page-height="21cm" style:print-orientation="landscape" style:scale-to-X="1"
 style:scale-to-Y="1"/></style:page-layout>
<style:style style:name="ta1" style:family="table" style:master-page-name="Plain"/>
{columns}
<number:number-style style:name="N4"><number:number number:decimal-places="4"
 number:min-integer-digits="1"/></number:number-style>
<style:style style:name="ce_title" style:family="table-cell">
 <style:text-properties fo:font-size="13pt" fo:font-weight="bold"/></style:style>
<style:style style:name="ce_head" style:family="table-cell">
 <style:table-cell-properties fo:background-color="#dde7f0" fo:border-bottom="0.5pt solid #5b7a99"/>
 <style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="ce_input" style:family="table-cell">
 <style:table-cell-properties fo:background-color="#fff8e0"/></style:style>
<style:style style:name="ce_value" style:family="table-cell" style:data-style-name="N4"/>
<style:style style:name="ce_word" style:family="table-cell">
 <style:paragraph-properties fo:text-align="end"/></style:style>
<style:style style:name="ce_text" style:family="table-cell"/>
<style:style style:name="ce_code" style:family="table-cell">
 <style:text-properties style:font-name="DejaVu Sans Mono" fo:font-family="'DejaVu Sans Mono'"/>
</style:style>
<style:style style:name="ce_note" style:family="table-cell">
 <style:text-properties fo:font-style="italic" fo:color="#555555"/></style:style>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Plain" style:page-layout-name="pm1">
<style:header style:display="false"/><style:footer style:display="false"/>
</style:master-page></office:master-styles>
<office:body><office:spreadsheet><table:table table:name="Steam" table:style-name="ta1" table:print-ranges="Steam.A1:Steam.J{len(rows)}">
{column_refs}
{body}
</table:table></office:spreadsheet></office:body></office:document>
"""


def main():
    soffice, oxt, output = sys.argv[1:4]
    output = pathlib.Path(output).resolve()
    with tempfile.TemporaryDirectory() as folder, CalcSession(soffice, oxt) as calc:
        sheet_path = pathlib.Path(folder) / "steam.fods"
        sheet_path.write_text(document(), encoding="utf-8")
        doc = calc.load(sheet_path)
        doc.calculateAll()
        pdf = calc.folder / "steam.pdf"
        doc.storeToURL(uno.systemPathToFileUrl(str(pdf)),
                       (_property("FilterName", "calc_pdf_Export"),))
        doc.close(True)
        page = pathlib.Path(folder) / "page"
        subprocess.run(["pdftoppm", "-png", "-r", "130", "-singlefile", "-f", "1", str(pdf),
                        str(page)], check=True)
        subprocess.run(["convert", f"{page}.png", "-trim", "-bordercolor", "white", "-border",
                        "16", str(output)], check=True)
    print(f"wrote {output}")


if __name__ == "__main__":
    main()
