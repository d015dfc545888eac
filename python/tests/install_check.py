"""Installs the package the two ways a user does and checks the result.

    install_check.py pip   SOURCE_ROOT WORK_DIR [PYTEST_ARGS...]
    install_check.py cmake BUILD_DIR   WORK_DIR

pip: makes the source package as a maintainer does (`setup.py sdist`, its
by-products kept in WORK_DIR), builds a wheel from it alone in an empty
folder, offline, with a virtual environment made with --system-site-packages
(`pip wheel --no-build-isolation --no-index`), installs the wheel, and runs
the Python tests with the installed package (the tests compare it bit for
bit with the C++ batch tool).

cmake: runs `cmake --install BUILD_DIR --component python` into a fresh
virtual environment and checks that it imports from its site-packages.

Exits 77 (a skipped test for ctest) when Python cannot make a virtual
environment with pip (Debian's python3-venv is missing).
"""

import importlib.util
import os
import shutil
import subprocess
import sys
import tarfile
from pathlib import Path

SKIPPED = 77


def run(command, **kwargs):
    print("+", " ".join(str(part) for part in command), flush=True)
    subprocess.run([str(part) for part in command], check=True, **kwargs)


def environment_without_pythonpath():
    env = dict(os.environ)
    env.pop("PYTHONPATH", None)
    return env


def make_venv(path, with_pip):
    shutil.rmtree(path, ignore_errors=True)
    command = [sys.executable, "-m", "venv", "--system-site-packages", path]
    if not with_pip:
        command.insert(3, "--without-pip")
    run(command)
    return path / "bin" / "python"


def check_import(python, venv, cwd):
    """The package imports from the environment, and computes."""
    script = (
        "import sys, vapomatic\n"
        "print(vapomatic.__file__)\n"
        f"assert vapomatic.__file__.startswith({str(venv)!r}), vapomatic.__file__\n"
        "assert abs(vapomatic.density(300.0, 30.0) - 1 / 0.100215168e-2) < 1e-5\n"
    )
    run([python, "-c", script], cwd=cwd, env=environment_without_pythonpath())


def make_source_package(root, work):
    """setup.py sdist into WORK/dist, with its egg-info in WORK: the checkout is left as it was."""
    dist = work / "dist"
    shutil.rmtree(dist, ignore_errors=True)
    run(
        [sys.executable, "setup.py", "-q", "egg_info", "--egg-base", work,
         "sdist", "--dist-dir", dist],
        cwd=root / "python",
        env=environment_without_pythonpath(),
    )
    packages = list(dist.glob("vapomatic-*.tar.gz"))
    if len(packages) != 1:
        raise SystemExit(f"setup.py sdist made {len(packages)} source packages in {dist}")
    return packages[0]


def check_pip(root, work, pytest_args):
    if importlib.util.find_spec("ensurepip") is None:
        print("SKIPPED: no ensurepip, so no virtual environment with pip (python3-venv)")
        return SKIPPED
    package = make_source_package(root, work)
    with tarfile.open(package) as archive:
        names = archive.getnames()
    top = package.name[: -len(".tar.gz")]
    for needed in ["setup.py", "CMakeLists.txt", "src", "library/CMakeLists.txt",
                   "library/cmake/version.hpp.in", "library/engine", "library/include/vapomatic"]:
        if f"{top}/{needed}" not in names:
            raise SystemExit(f"the source package {package.name} lacks {needed}")

    venv = work / "venv"
    python = make_venv(venv, with_pip=True)
    # In a folder of its own, which holds nothing but the source package: the
    # build finds everything it needs in the package, or fails.
    empty = work / "empty"
    shutil.rmtree(empty, ignore_errors=True)
    empty.mkdir()
    shutil.copy2(package, empty / package.name)
    wheels = work / "wheels"
    shutil.rmtree(wheels, ignore_errors=True)
    run(
        [python, "-m", "pip", "wheel", "--no-build-isolation", "--no-index", "--no-deps",
         "--wheel-dir", wheels, package.name],
        cwd=empty,
        env=environment_without_pythonpath(),
    )
    wheel = list(wheels.glob("vapomatic-*.whl"))
    if len(wheel) != 1:
        raise SystemExit(f"pip wheel made {len(wheel)} wheels in {wheels}")
    run(
        [python, "-m", "pip", "install", "--no-index", "--no-deps", wheel[0]],
        cwd=work,
        env=environment_without_pythonpath(),
    )
    check_import(python, venv, work)
    tests = root / "python" / "tests"
    run(
        [python, "-m", "pytest", "-p", "no:cacheprovider", *pytest_args, tests],
        cwd=work,
        env=environment_without_pythonpath(),
    )
    return 0


def check_cmake(build, work):
    venv = work / "venv"
    python = make_venv(venv, with_pip=False)
    cmake = os.environ.get("CMAKE_COMMAND", "cmake")
    run([cmake, "--install", build, "--prefix", venv, "--component", "python"])
    check_import(python, venv, work)
    return 0


def main(argv):
    mode, first, work = argv[1], Path(argv[2]).resolve(), Path(argv[3]).resolve()
    work.mkdir(parents=True, exist_ok=True)
    if mode == "pip":
        return check_pip(first, work, argv[4:])
    if mode == "cmake":
        return check_cmake(first, work)
    raise SystemExit(f"unknown mode {mode!r}: pip or cmake")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
