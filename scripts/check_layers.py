#!/usr/bin/python3
"""Fails when an #include points from a lower layer to a higher one, or
between two front ends.

The layers, bottom to top: engine, transport, state, app, the drawing of
the diagrams, and the front ends window, tools, python, chart and calc, which are
siblings. A file may include its own folder's headers and the headers of any
layer below its own; nothing else. Each public header (include/vapomatic)
belongs to the layer that defines what it declares (PUBLIC_HEADERS): a file
may include it from that layer up, and a public header may include only
public headers of its own layer or below, never a layer's private header.
Tests, benchmarks and fuzz targets sit above everything and are not checked.

Usage: check_layers.py [REPOSITORY_ROOT]
"""
import pathlib
import re
import sys

# Rank of each folder; front ends share the top rank and may not include
# one another.
RANKS = {"engine": 1, "transport": 2, "state": 3, "app": 4, "drawing": 5}
FRONT_ENDS = {"window", "workbench", "tools", "python", "chart", "calc"}
FRONT_END_RANK = 6
PUBLIC_PREFIX = "vapomatic/"
PUBLIC_FOLDER = "include"

# The layer of each public header: the lowest layer that defines all it
# declares. version.hpp is made by CMake from cmake/version.hpp.in.
PUBLIC_HEADERS = {
    "constants.hpp": "engine",
    "version.hpp": "engine",
    "thermodynamics.hpp": "engine",
    "region_equations.hpp": "engine",
    "functions.hpp": "transport",
    "building_blocks.hpp": "transport",
    "state_properties.hpp": "state",
    "state.hpp": "state",
    "pairs.hpp": "state",
    "batch.hpp": "state",
    "vapomatic.hpp": "state",
}
SOURCE_SUFFIXES = {".hpp", ".cpp", ".h", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def rank_of(folder):
    if folder in RANKS:
        return RANKS[folder]
    if folder in FRONT_ENDS:
        return FRONT_END_RANK
    return None


def public_problem(target, who, own_rank):
    """What is wrong with including the public header target from who, or None."""
    name = target[len(PUBLIC_PREFIX):]
    layer = PUBLIC_HEADERS.get(name)
    if layer is None:
        return f"{target} is no public header known to scripts/check_layers.py"
    if RANKS[layer] > own_rank:
        return f"{who} includes {target}, a header of the higher layer {layer}/"
    return None


def problems_in(path, folder, root):
    """Yields "file:line: message" for every include that points the wrong way."""
    if folder == PUBLIC_FOLDER:
        layer = PUBLIC_HEADERS.get(path.name)
        if layer is None:
            yield f"{path.relative_to(root)}: a public header without a layer in PUBLIC_HEADERS"
            return
        own_rank = RANKS[layer]
    else:
        own_rank = rank_of(folder)
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    for number, line in enumerate(lines, start=1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(2)
        where = f"{path.relative_to(root)}:{number}"
        if target.startswith(PUBLIC_PREFIX):
            who = f"{PUBLIC_PREFIX}{path.name}" if folder == PUBLIC_FOLDER else f"{folder}/"
            problem = public_problem(target, who, own_rank)
            if problem:
                yield f"{where}: {problem}"
            continue
        head = target.split("/", 1)[0]
        target_rank = rank_of(head) if "/" in target else None
        if folder == PUBLIC_FOLDER and target_rank is not None:
            yield f"{where}: the public header includes {target}, a layer's own header"
            continue
        if target_rank is None:
            # A bare name is either the folder's own header or a system or
            # third-party one; a relative path out of the folder is neither.
            if match.group(1) == '"' and ".." in target:
                yield f"{where}: {target} reaches out of {folder}/ by a relative path"
            continue
        if head == folder:
            continue
        if target_rank > own_rank:
            yield f"{where}: {folder}/ includes {target}, from the higher layer {head}/"
        elif target_rank == own_rank:
            yield f"{where}: {folder}/ includes {target}, from its sibling {head}/"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    checked = 0
    for folder in [PUBLIC_FOLDER, *RANKS, *sorted(FRONT_ENDS)]:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and "tests" not in path.relative_to(base).parts:
                checked += 1
                problems.extend(problems_in(path, folder, root))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) point up or sideways")
        return 1
    print(f"includes of {checked} files point down only")
    return 0


if __name__ == "__main__":
    sys.exit(main())
