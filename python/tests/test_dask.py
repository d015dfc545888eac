"""Dask: the ufuncs stay lazy on dask arrays, props() runs through
dask.array.map_blocks, and a cluster of worker processes gives the very
doubles of the process itself."""

import numpy as np
import pytest

import vapomatic
from conftest import assert_same_doubles

da = pytest.importorskip("dask.array")

OUTPUTS = ["density", "enthalpy", "speed_of_sound", "quality"]


def props_block(T, p):
    """By hand through map_blocks: the outputs of one chunk, stacked on
    a last axis. One thread each: Dask gives every worker its own chunks."""
    result = vapomatic.props("tp", T, p, outputs=OUTPUTS, threads=1)
    return np.stack([result[name] for name in OUTPUTS], axis=-1)


def props_of(T, p):
    return da.map_blocks(
        props_block, T, p, new_axis=T.ndim, chunks=T.chunks + ((len(OUTPUTS),),), dtype=float
    )


def random_states(count, chunk):
    """Made chunk by chunk from a seeded generator: the same on any cluster."""
    random = da.random.RandomState(14)
    T = random.uniform(260.0, 2300.0, count, chunks=chunk)
    p = 10.0 ** random.uniform(-3.0, 3.05, count, chunks=chunk)
    return T, p


def test_a_ufunc_on_dask_arrays_is_lazy_and_computes_numpys_result():
    T = da.linspace(280.0, 1000.0, 1000, chunks=300)
    p = da.from_array(np.geomspace(0.01, 900.0, 1000), chunks=300)
    density = vapomatic.density(T, p)
    assert isinstance(density, da.Array)
    assert density.chunks == T.chunks and density.dtype == np.float64
    assert_same_doubles(density.compute(), vapomatic.density(T.compute(), p.compute()), "density")
    saturation = vapomatic.saturation_pressure(T[:, None] * np.ones(3))
    assert isinstance(saturation, da.Array) and saturation.shape == (1000, 3)


def test_props_through_map_blocks_equals_props_in_one_call():
    T, p = random_states(20_000, 3_000)
    stacked = props_of(T, p)
    assert stacked.shape == (20_000, len(OUTPUTS))
    values = stacked.compute(scheduler="threads")
    whole = vapomatic.props("tp", T.compute(), p.compute(), outputs=OUTPUTS)
    for i, name in enumerate(OUTPUTS):
        assert_same_doubles(values[:, i], whole[name], name)


@pytest.mark.cluster
def test_a_cluster_of_four_worker_processes_gives_the_same_doubles(tmp_path):
    distributed = pytest.importorskip("distributed")
    T, p = random_states(4_000_000, 250_000)
    density = vapomatic.density(T, p)
    stacked = props_of(T, p)
    with distributed.LocalCluster(
        n_workers=4,
        threads_per_worker=1,
        processes=True,
        dashboard_address=None,
        local_directory=str(tmp_path),
    ) as cluster, distributed.Client(cluster) as client:
        client.wait_for_workers(4)
        on_cluster_density, on_cluster = client.compute([density, stacked], sync=True)
        workers = client.run(lambda: __import__("os").getpid())
    assert len(set(workers.values())) == 4
    inputs = [T.compute(scheduler="sync"), p.compute(scheduler="sync")]
    assert_same_doubles(on_cluster_density, vapomatic.density(*inputs), "density")
    whole = vapomatic.props("tp", *inputs, outputs=OUTPUTS)
    for i, name in enumerate(OUTPUTS):
        assert_same_doubles(on_cluster[:, i], whole[name], name)
