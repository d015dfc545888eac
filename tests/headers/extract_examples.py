#!/usr/bin/python3
"""Turns the C++ examples of the public headers and of README.md into
translation units that the test build compiles and runs.

    extract_examples.py REPOSITORY_ROOT OUTPUT_DIR

An example in a public header is a block of comment lines indented by three
spaces ("//   code"; a bare "//" may sit inside it); every such block is
code. The blocks of one header are one program, in their order. An example
in README.md is a ```cpp block, a program of its own. Each program becomes
one translation unit: its #include lines first (a header's own include
first of all, so that the header is shown to stand alone), the rest as the
body of a function. A declaration whose comment starts with a number,

    const double rho = vapomatic::Density(300.0, 30.0);  // 997.85 kg/m^3

is followed by a check that the value rounds to that number in its last
printed digit; so is a comment that names values and shows them,

    // inlet->enthalpy 3375.06 kJ/kg, *outlet->quality 0.793382 Every public header without an example gets a translation
unit that includes it alone, twice.

Writes examples.cmake (the list of sources and of example names) and
rewrites a file only when its text changes, so that a rerun rebuilds
nothing that did not change.
"""
import pathlib
import re
import sys

INDENT = "//   "
INCLUDE = re.compile(r"^\s*#\s*include\s*[<\"]")
NUMBER = r"(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)(?![\w.])"
# A declaration of a number with the value it should have in its comment.
CHECKED = re.compile(r"^\s*(?:const\s+)?(?:double|float|auto)\s+(\w+)\s*=[^;]*;\s*//\s*" + NUMBER)
# An item of a comment that names a value and shows it: "inlet->enthalpy
# 3375.06 kJ/kg", "*water->surfaceTension 0.0589168 N/m".
SHOWN = re.compile(r"^(\*?[A-Za-z_]\w*(?:(?:->|\.)[A-Za-z_]\w*(?:\(\))?)+)\s+" + NUMBER)


def header_examples(path):
    """The example lines of a header, one list of (line number, text) per block."""
    blocks, current = [], []
    lines = path.read_text(encoding="utf-8").splitlines()
    for number, line in enumerate(lines, start=1):
        if line.startswith(INDENT) and line[len(INDENT) :].strip():
            current.append((number, line[len(INDENT) :]))
        elif line.rstrip() == "//" and current:
            current.append((number, ""))
        else:
            if current:
                blocks.append(current)
            current = []
    if current:
        blocks.append(current)
    return [block for block in blocks if any(text for _, text in block)]


def readme_examples(path):
    """The ```cpp blocks of the README, each as a list of (line number, text)."""
    blocks, current = [], None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        if current is None and line.strip() == "```cpp":
            current = []
        elif current is not None and line.strip() == "```":
            blocks.append(current)
            current = None
        elif current is not None:
            current.append((number, line))
    return blocks


def checks_of(line):
    """The (expression, value) pairs that a line of an example shows in its comment."""
    checked = CHECKED.match(line)
    if checked:
        return [checked.groups()]
    if "//" not in line:
        return []
    comment = line.split("//", 1)[1]
    shown = (SHOWN.match(item.strip()) for item in re.split(r"[,;]", comment))
    return [(f"({match.group(1)})", match.group(2)) for match in shown if match]


def translation_unit(function, source, lines, first_include=None):
    """One example as a source file whose function returns nothing and checks its values."""
    includes = [f"#include <{first_include}>"] if first_include else []
    body = []
    for number, text in lines:
        if INCLUDE.match(text):
            if text.strip() not in includes:
                includes.append(text.strip())
            continue
        if not text.strip():
            continue
        body.append(f"#line {number} \"{source}\"")
        body.append("  " + text)
        for name, value in checks_of(text):
            body.append(f'  vapomatic_example::Check({name}, "{value}", "{source}:{number}");')
    return "\n".join(
        [
            f"// Made by tests/headers/extract_examples.py from {source}: edit that file.",
            *includes,
            "",
            "namespace vapomatic_example {",
            "void Check(double value, const char* printed, const char* where);",
            "}",
            "",
            f"void {function}() {{",
            *body,
            "}",
            "",
        ]
    )


def write_if_changed(path, text):
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main():
    root, out = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    units = {}  # file name -> text
    examples = []  # (example name, function)
    for header in sorted((root / "include" / "vapomatic").glob("*.hpp")):
        source = f"include/vapomatic/{header.name}"
        blocks = header_examples(header)
        if not blocks:
            own = f"#include <vapomatic/{header.name}>\n"
            units[f"alone_{header.stem}.cpp"] = f"// {source} stands alone.\n{own}{own}"
            continue
        function = f"Example_{header.stem}"
        lines = [line for block in blocks for line in block]
        units[f"header_{header.stem}.cpp"] = translation_unit(
            function, source, lines, first_include=f"vapomatic/{header.name}"
        )
        examples.append((header.name, function))
    for index, block in enumerate(readme_examples(root / "README.md"), start=1):
        function = f"Example_readme_{index}"
        units[f"readme_{index}.cpp"] = translation_unit(function, "README.md", block)
        examples.append((f"README.md:{block[0][0] - 1}", function))
    if not examples:
        raise SystemExit("no examples found in the public headers and README.md")

    table = "\n".join(f'    {{"{name}", {function}}},' for name, function in examples)
    declarations = "\n".join(f"void {function}();" for _, function in examples)
    units["examples.cpp"] = (
        "// Made by tests/headers/extract_examples.py: the table of the examples.\n"
        '#include "runner.hpp"\n\n'
        f"{declarations}\n\n"
        "namespace vapomatic_example {\n"
        "const Example kExamples[] = {\n"
        f"{table}\n"
        "};\n"
        "const std::span<const Example> kAllExamples{kExamples};\n"
        "}  // namespace vapomatic_example\n"
    )
    for name, text in units.items():
        write_if_changed(out / name, text)
    for stale in out.glob("*.cpp"):
        if stale.name not in units:
            stale.unlink()
    sources = " ".join(f'"{out / name}"' for name in sorted(units))
    names = " ".join(f'"{name}"' for name, _ in examples)
    write_if_changed(
        out / "examples.cmake",
        f"set(VAPOMATIC_EXAMPLE_SOURCES {sources})\nset(VAPOMATIC_EXAMPLE_NAMES {names})\n",
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
