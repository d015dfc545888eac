"""Installs the package the two ways a user does and checks the result.

    install_check.py pip   SOURCE_ROOT WORK_DIR [PYTEST_ARGS...]
    install_check.py cmake BUILD_DIR   WORK_DIR

pip: copies the sources a checkout holds into WORK_DIR (so that the build
leaves nothing in the source tree), makes a virtual environment with
--system-site-packages, runs `python -m pip install --no-build-isolation
--no-index ./python` in it, and runs the Python tests with the installed
package (the tests compare it bit for bit with the C++ batch tool).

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
from pathlib import Path

SKIPPED = 77

# What the pip build compiles, beside python/ itself; a folder that the
# checkout does not have is left out.
SOURCE_ITEMS = ["CMakeLists.txt", "cmake", "include", "engine", "transport", "state", "app"]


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


def stage_sources(root, stage):
    shutil.rmtree(stage, ignore_errors=True)
    stage.mkdir(parents=True)
    for item in SOURCE_ITEMS:
        source = root / item
        if source.is_dir():
            shutil.copytree(source, stage / item)
        elif source.is_file():
            shutil.copy2(source, stage / item)
    ignore = shutil.ignore_patterns("build", "*.egg-info", "__pycache__", ".pytest_cache")
    shutil.copytree(root / "python", stage / "python", ignore=ignore)


def check_pip(root, work, pytest_args):
    if importlib.util.find_spec("ensurepip") is None:
        print("SKIPPED: no ensurepip, so no virtual environment with pip (python3-venv)")
        return SKIPPED
    stage = work / "source"
    stage_sources(root, stage)
    venv = work / "venv"
    python = make_venv(venv, with_pip=True)
    run(
        [python, "-m", "pip", "install", "--no-build-isolation", "--no-index", "./python"],
        cwd=stage,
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
