"""Builds the extension vapomatic._core from the repository's C++ sources.

Run through pip from a checkout: python3 -m pip install --no-build-isolation ./python
(pybind11-dev, python3-dev and python3-numpy from Debian; nothing is downloaded).
The library's sources are compiled here with the flags the CMake build gives
them, so the package computes the very doubles of the C++ library.
"""

import os
import re
from pathlib import Path

import numpy
from setuptools import Extension, setup

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent

# The C++ library: the layers below the front ends. A folder that a checkout
# does not have yet is skipped.
LIBRARY_FOLDERS = ["engine", "transport", "state", "app"]

# No contraction of a*b+c into a fused multiply-add, as in the CMake build:
# it would round differently from the C++ library. -g0 and -O3 override the
# -g -O2 of Python's own flags.
COMPILE_ARGS = ["-std=c++20", "-O3", "-g0", "-ffp-contract=off", "-fvisibility=hidden"]


def version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(Vapomatic\s+VERSION\s+([0-9.]+)", text)
    if not match:
        raise RuntimeError("no project(Vapomatic VERSION ...) in " + str(ROOT / "CMakeLists.txt"))
    return match.group(1)


def include_folder():
    """The folder on the include path, as the CMake build lays it out: the library's version
    header, made as CMake makes it from cmake/version.hpp.in, and a link to each layer, so
    that "engine/region1.hpp" is found while the repository itself is on no include path."""
    major, minor, patch = version().split(".")
    text = (ROOT / "cmake" / "version.hpp.in").read_text(encoding="utf-8")
    for name, value in [("PROJECT_VERSION_MAJOR", major), ("PROJECT_VERSION_MINOR", minor),
                        ("PROJECT_VERSION_PATCH", patch), ("PROJECT_VERSION", version())]:
        text = text.replace("@" + name + "@", value)
    folder = HERE / "build" / "generated"
    (folder / "vapomatic").mkdir(parents=True, exist_ok=True)
    (folder / "vapomatic" / "version.hpp").write_text(text, encoding="utf-8")
    for layer in LIBRARY_FOLDERS:
        link = folder / layer
        if not link.is_symlink():
            link.symlink_to(ROOT / layer, target_is_directory=True)
    return folder


def relative(path):
    """Sources relative to this directory, as setuptools wants them."""
    return os.path.relpath(path, HERE)


def sources():
    library = sorted(
        path for folder in LIBRARY_FOLDERS for path in (ROOT / folder).glob("*.cpp")
    )
    if not library:
        raise RuntimeError("the C++ sources are not beside " + str(HERE))
    own = sorted((HERE / "src").glob("*.cpp"))
    return [relative(path) for path in own + library]


def pybind11_include():
    """pybind11's headers: the Python package's, else Debian's pybind11-dev in /usr/include."""
    try:
        import pybind11
    except ImportError:
        return []
    return [pybind11.get_include()]


extension = Extension(
    "vapomatic._core",
    sources=sources(),
    include_dirs=[relative(ROOT / "include"), relative(include_folder()), numpy.get_include()]
    + pybind11_include(),
    extra_compile_args=COMPILE_ARGS,
    language="c++",
)

setup(
    version=version(),
    packages=["vapomatic"],
    package_data={"vapomatic": ["py.typed", "*.pyi"]},
    ext_modules=[extension],
)
