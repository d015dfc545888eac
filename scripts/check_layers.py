#!/usr/bin/python3
"""Fails when an #include points from a lower layer to a higher one, or
between two front ends.

The layers, bottom to top: the public headers (include/vapomatic), engine,
transport, state, app, and the front ends window, tools, python and chart,
which are siblings. A file may include its own folder's headers, the public
headers and the headers of any layer below its own; nothing else. Tests,
benchmarks and fuzz targets sit above everything and are not checked.

Usage: check_layers.py [REPOSITORY_ROOT]
"""
import pathlib
import re
import sys

# Rank of each folder; front ends share the top rank and may not include
# one another.
RANKS = {"include": 0, "engine": 1, "transport": 2, "state": 3, "app": 4}
FRONT_ENDS = {"window", "workbench", "tools", "python", "chart"}
FRONT_END_RANK = 5
PUBLIC_PREFIX = "vapomatic/"
SOURCE_SUFFIXES = {".hpp", ".cpp", ".h", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def rank_of(folder):
    if folder in RANKS:
        return RANKS[folder]
    if folder in FRONT_ENDS:
        return FRONT_END_RANK
    return None


def problems_in(path, folder, root):
    """Yields "file:line: message" for every include that points the wrong way."""
    own_rank = rank_of(folder)
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    for number, line in enumerate(lines, start=1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(2)
        if target.startswith(PUBLIC_PREFIX):
            continue
        head = target.split("/", 1)[0]
        target_rank = rank_of(head) if "/" in target else None
        where = f"{path.relative_to(root)}:{number}"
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
    for folder in [*RANKS, *sorted(FRONT_ENDS)]:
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
