"""Benchmark of the Python package. Run after the CMake build, with Debian's
interpreter:

    /usr/bin/python3 python/bench/bench_python.py [--build build] [--quick]
        [--only ufuncs|threads|dask|props]

1. Each ufunc per element on 1e6 states against the C++ function's own cost
   over the same arrays (target: at most 1.15 times).
2. props() on every core (up to 8) against one thread (target: at least
   0.7 x cores x the one-thread speed).
3. Dask: props() through dask.array.map_blocks over 4e7 states on a local
   cluster of 4 worker processes against 1 (target: at least 3 times).
4. props("tp") per state on one thread, pinned to one core, every output and
   three outputs, over 1e6 states (and over 1e3 states, called many times).
   Run it once per build to compare two builds (--build); each figure is the
   best of several runs.

Times are the best of several runs; the inputs cover the whole (T, p) range
(T uniform from 273.15 K to 1073.15 K, p log-uniform from 0.01 bar to
1000 bar).
"""

import argparse
import os
import sys
import time
from pathlib import Path

import numpy as np

REPOSITORY = Path(__file__).resolve().parents[2]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=REPOSITORY / "build")
    parser.add_argument("--quick", action="store_true", help="smaller sizes, fewer repeats")
    parser.add_argument("--only", choices=["ufuncs", "threads", "dask", "props"])
    return parser.parse_args()


def states(count, seed=7):
    rng = np.random.default_rng(seed)
    T = rng.uniform(273.15, 1073.15, count)
    p = 10.0 ** rng.uniform(-2.0, 3.0, count)
    return T, p


def best_seconds(run, repeats):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        best = min(best, time.perf_counter() - start)
    return best


def bench_ufuncs(vapomatic, direct, count, repeats):
    print(f"\n1. ufunc per element on {count:.0e} states against the C++ function itself")
    print(f"{'function':24}{'C++ ns':>10}{'ufunc ns':>10}{'ratio':>8}")
    T, p = states(count)
    out = np.empty(count)
    names = [name for name in vapomatic.__all__ if isinstance(getattr(vapomatic, name), np.ufunc)]
    worst = 0.0
    # One core for both, so that neither gains from a move between cores.
    cores = os.sched_getaffinity(0)
    os.sched_setaffinity(0, {min(cores)})
    for name in names:
        ufunc = getattr(vapomatic, name)
        inputs = (T,) if name == "saturation_pressure" else (p,) if ufunc.nin == 1 else (T, p)
        # Alternated, so that a change in the machine's load falls on both.
        cpp = numpy = float("inf")
        for _ in range(repeats):
            cpp = min(cpp, direct.seconds(name, T, p))
            numpy = min(numpy, best_seconds(lambda: ufunc(*inputs, out=out), 1))
        ratio = numpy / cpp
        worst = max(worst, ratio)
        print(f"{name:24}{cpp / count * 1e9:10.1f}{numpy / count * 1e9:10.1f}{ratio:8.3f}")
    os.sched_setaffinity(0, cores)
    print(f"largest ratio {worst:.3f} (target <= 1.15)")


def bench_threads(vapomatic, count, repeats):
    cores = min(8, os.cpu_count() or 1)
    print(f"\n2. props on {cores} threads against 1, {count:.0e} states, every output")
    T, p = states(count)
    for pair, a, b in [("tp", T, p), ("tx", np.linspace(273.15, 647.0, count), 0.3)]:
        one = best_seconds(lambda: vapomatic.props(pair, a, b, threads=1), repeats)
        many = best_seconds(lambda: vapomatic.props(pair, a, b, threads=cores), repeats)
        speedup = one / many
        print(
            f"{pair}: 1 thread {one / count * 1e9:.0f} ns/state, {cores} threads "
            f"{many / count * 1e9:.0f} ns/state: {speedup:.2f}x = "
            f"{speedup / cores:.2f} x cores (target >= 0.7)"
        )


def props_sums(T, p):
    """One chunk's work on a worker: every state once, reduced to sums so that
    little travels back."""
    import vapomatic

    result = vapomatic.props("tp", T, p, outputs=["density", "enthalpy", "speed_of_sound"], threads=1)
    return np.array([[np.nansum(values) for values in result.values()]])


def dask_seconds(workers, count, chunk, repeats):
    import dask.array as da
    from distributed import Client, LocalCluster

    with LocalCluster(
        n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None
    ) as cluster, Client(cluster) as client:
        client.wait_for_workers(workers)

        def run():
            # Inputs made on the workers, chunk by chunk, from a seeded generator.
            random = da.random.RandomState(7)
            T = random.uniform(273.15, 1073.15, count, chunks=chunk)
            p = 10.0 ** random.uniform(-2.0, 3.0, count, chunks=chunk)
            sums = da.map_blocks(props_sums, T, p, chunks=((1,) * T.numblocks[0], (3,)),
                                 new_axis=1, dtype=float)
            return sums.sum(axis=0).compute()

        run()  # the workers import vapomatic once
        return best_seconds(run, repeats)


def bench_dask(count, repeats):
    chunk = 1_000_000 if count >= 8_000_000 else max(count // 16, 1)
    print(f"\n3. Dask: props over {count:.0e} states in chunks of {chunk:.0e}, 4 processes against 1")
    one = dask_seconds(1, count, chunk, repeats)
    four = dask_seconds(4, count, chunk, repeats)
    print(f"1 process {one:.2f} s, 4 processes {four:.2f} s: {one / four:.2f}x (target >= 3)")


def bench_props(vapomatic, count, repeats):
    print(f"\n4. props('tp') per state on one thread")
    cores = os.sched_getaffinity(0)
    os.sched_setaffinity(0, {min(cores)})
    three = ["density", "enthalpy", "speed_of_sound"]
    for size, calls in [(count, 1), (1000, count // 1000)]:
        T, p = states(size)
        for name, outputs in [("every output", None), ("3 outputs", three)]:

            def run():
                for _ in range(calls):
                    vapomatic.props("tp", T, p, outputs=outputs, threads=1)

            seconds = best_seconds(run, repeats)
            print(f"{size:>8} states x {calls:>5} calls, {name:13}"
                  f"{seconds / (size * calls) * 1e9:8.1f} ns/state")
    os.sched_setaffinity(0, cores)


def main():
    arguments = parse_arguments()
    sys.path[:0] = [str(arguments.build / "python"), str(arguments.build / "python" / "bench")]
    import vapomatic
    import vapomatic_bench_direct

    os.environ["PYTHONPATH"] = os.pathsep.join(sys.path[:2] + [os.environ.get("PYTHONPATH", "")])
    repeats = 2 if arguments.quick else 5
    print(f"vapomatic {vapomatic.__version__} from {vapomatic.__file__}, {os.cpu_count()} cores")
    if arguments.only in (None, "ufuncs"):
        bench_ufuncs(vapomatic, vapomatic_bench_direct, 10**5 if arguments.quick else 10**6, repeats)
    if arguments.only in (None, "threads"):
        bench_threads(vapomatic, 2 * 10**5 if arguments.quick else 2 * 10**6, repeats)
    if arguments.only in (None, "dask"):
        bench_dask(10**6 if arguments.quick else 4 * 10**7, 1 if arguments.quick else 2)
    if arguments.only in (None, "props"):
        bench_props(vapomatic, 10**5 if arguments.quick else 10**6, repeats)


if __name__ == "__main__":
    main()
