"""Builds the extension vapomatic._core through the project's own CMake build.

From a checkout: python3 -m pip install --no-build-isolation ./python (cmake,
pybind11-dev, python3-dev and python3-numpy from Debian; nothing is
downloaded). The CMake files are the one list of the library's sources and
of their flags (no contraction into fused multiply-adds, the instruction
sets of the lanes): this file names none of them, and so the package
computes the very doubles of the C++ library.

The source package (python3 setup.py sdist) carries the part of the
repository that the build needs in library/, so that it builds on its own.
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.sdist import sdist

HERE = Path(__file__).resolve().parent

# What of the repository the CMake build of the package reads, beside python/
# itself: the top-level project, its CMake modules, the public headers and the
# layers below the front ends.
LIBRARY_ITEMS = ["CMakeLists.txt", "cmake", "include", "engine", "transport", "state", "app"]
# Where a source package keeps them; a checkout has them one folder up.
SHIPPED = HERE / "library"
CHECKOUT = HERE.parent


def library_root():
    """The repository's root as the build sees it: library/ in a source package (with a link
    library/python back to this folder, which the top-level project adds), else the
    checkout."""
    if (SHIPPED / "CMakeLists.txt").is_file():
        link = SHIPPED / "python"
        if not link.exists():
            link.symlink_to(HERE, target_is_directory=True)
        return SHIPPED
    missing = [item for item in LIBRARY_ITEMS if not (CHECKOUT / item).exists()]
    if missing:
        raise RuntimeError(
            f"the C++ library is neither in {SHIPPED} nor in {CHECKOUT} "
            f"(missing there: {', '.join(missing)})"
        )
    return CHECKOUT


def version():
    cmake_lists = library_root() / "CMakeLists.txt"
    match = re.search(
        r"project\(Vapomatic\s+VERSION\s+([0-9.]+)", cmake_lists.read_text(encoding="utf-8")
    )
    if not match:
        raise RuntimeError("no project(Vapomatic VERSION ...) in " + str(cmake_lists))
    return match.group(1)


def pybind11_cmake_dir():
    """pybind11's CMake package: the Python package's when it is installed (a build with
    isolation), else CMake finds Debian's pybind11-dev by itself."""
    try:
        import pybind11
    except ImportError:
        return []
    return ["-Dpybind11_DIR=" + pybind11.get_cmake_dir()]


class CMakeBuild(build_ext):
    """Configures the project with the Python package alone, builds its module, and puts the
    module where setuptools packs it."""

    def build_extension(self, ext):
        if shutil.which("cmake") is None:
            raise RuntimeError("the extension is built with CMake 3.25 or later: install it "
                               "(Debian: apt-get install cmake) or put it on PATH")
        root = library_root()
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake",
            "-S",
            str(root),
            "-B",
            str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DVAPOMATIC_BUILD_PYTHON=ON",
            "-DPython3_EXECUTABLE=" + sys.executable,
            *[
                f"-DVAPOMATIC_BUILD_{part}=OFF"
                for part in ["WINDOW", "TOOLS", "CHART", "TESTS", "BENCH"]
            ],
            "-DVAPOMATIC_INSTALL=OFF",
            *pybind11_cmake_dir(),
        ]
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        compile_ = ["cmake", "--build", str(build), "--target", "vapomatic_python"]
        compile_ += ["--parallel", jobs]
        for command in (configure, compile_):
            print("+", " ".join(command), flush=True)
            subprocess.run(command, check=True)
        built = list((build / "python" / "vapomatic").glob("_core*" + ext_suffix()))
        if len(built) != 1:
            raise RuntimeError(f"the CMake build made no single module _core in {build}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


def ext_suffix():
    import sysconfig

    return sysconfig.get_config_var("EXT_SUFFIX") or ".so"


class SourcePackage(sdist):
    """Adds the library (LIBRARY_ITEMS of the checkout) to the source package as library/."""

    def make_release_tree(self, base_dir, files):
        super().make_release_tree(base_dir, files)
        if not all((CHECKOUT / item).exists() for item in LIBRARY_ITEMS):
            raise RuntimeError(f"a source package is made from a checkout: {CHECKOUT} lacks "
                               "the C++ library")
        ignore = shutil.ignore_patterns("__pycache__", "*.pyc")
        for item in LIBRARY_ITEMS:
            source, target = CHECKOUT / item, Path(base_dir) / "library" / item
            if source.is_dir():
                shutil.copytree(source, target, ignore=ignore)
            else:
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(source, target)
        if (CHECKOUT / "LICENSE").is_file():
            shutil.copy2(CHECKOUT / "LICENSE", Path(base_dir) / "LICENSE")


setup(
    version=version(),
    packages=["vapomatic"],
    package_data={"vapomatic": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("vapomatic._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild, "sdist": SourcePackage},
)
