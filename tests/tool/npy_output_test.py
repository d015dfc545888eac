"""vapomatic-table --output-format npy, read back by NumPy and compared with
the CSV of the same run: every number the same double bit for bit, the
phase and region as their codes, rejected lines left out or kept as rows of
NaN, the same file for every --jobs and from a file (read in parallel) or a
pipe (read as a stream), the refusals of standard
outputs that cannot take the header's row count at the end, and a write
that fails (a file size limit, a full device) reported as a failure.

The tool's path is in VAPOMATIC_TABLE (ctest sets it)."""

import os
import pty
import resource
import subprocess
from pathlib import Path

import numpy as np
import pytest

TOOL = os.environ.get("VAPOMATIC_TABLE", "")
PHASES = {"liquid": 0, "vapour": 1, "supercritical": 2, "two-phase": 3}
NO_PHASE, NO_REGION = 255, 0

pytestmark = pytest.mark.skipif(not TOOL, reason="VAPOMATIC_TABLE names no tool")


def run(arguments, stdout, stdin=None, cwd=None, file_size_limit=None):
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    # The child's signals are the defaults (restore_signals), SIGXFSZ too.
    return subprocess.run([TOOL, *arguments], stdin=stdin, stdout=stdout,
                          stderr=subprocess.PIPE, cwd=cwd, check=False,
                          preexec_fn=limit if file_size_limit is not None else None)


def csv_of(arguments, cwd):
    done = run(arguments, subprocess.PIPE, cwd=cwd)
    assert done.returncode in (0, 1), done.stderr
    lines = done.stdout.decode().splitlines()
    return lines[0].split(","), [line.split(",") for line in lines[1:]], done


def npy_of(arguments, cwd, name="out.npy"):
    path = Path(cwd) / name
    with open(path, "wb") as out:
        done = run(["--output-format", "npy", *arguments], out, cwd=cwd)
    assert done.returncode in (0, 1), done.stderr
    return np.load(path), path.read_bytes(), done


def bits(value):
    return np.float64(value).view(np.uint64)


def assert_same_as_csv(arguments, cwd, files=()):
    """The .npy file of a run against its CSV, field by field."""
    header, rows, csv_run = csv_of(arguments, cwd)
    array, _, npy_run = npy_of(arguments, cwd)
    # The same messages and exit status: the encoding changes only stdout.
    assert (npy_run.returncode, npy_run.stderr) == (csv_run.returncode, csv_run.stderr)
    assert list(array.dtype.names) == [column.split(" [")[0] for column in header]
    assert array.shape == (len(rows),)
    for k, name in enumerate(array.dtype.names):
        column = [row[k] for row in rows]
        values = array[name]
        if name == "file":
            assert values.dtype == np.dtype("<u4")
            assert values.tolist() == [files.index(text) + 1 for text in column]
        elif name in ("line", "region"):
            assert values.dtype == (np.dtype("<u8") if name == "line" else np.uint8)
            empty = NO_REGION
            assert values.tolist() == [int(text) if text else empty for text in column]
        elif name == "phase":
            assert values.dtype == np.uint8
            assert values.tolist() == [PHASES[text] if text else NO_PHASE for text in column]
        else:
            assert values.dtype == np.dtype("<f8")
            expected = np.array([float(text) if text else np.nan for text in column])
            stored = np.where(np.isnan(values), np.nan, values)  # one NaN pattern
            assert (expected.view(np.uint64) == stored.view(np.uint64)).all(), name
            assert np.isnan(values).tolist() == [not text for text in column], name
    return array


def state_lines(count, seed, low_t=273.15, high_t=2273.15):
    """(T, p) lines over every region, a few of them beyond the served range."""
    rng = np.random.default_rng(seed)
    T = rng.uniform(low_t, high_t, count)
    p = 10.0 ** rng.uniform(-3.0, 3.05, count)
    return "".join(f"{t!r},{q!r}\n" for t, q in zip(T, p))


@pytest.fixture(scope="module")
def work(tmp_path_factory):
    folder = tmp_path_factory.mktemp("npy")
    # Rejected lines of several kinds between the states, a header, a
    # comment and a blank line.
    (folder / "mixed.csv").write_text(
        "T,p\n# plant\n" + state_lines(300, 1) + "bad\n300,\n\n-5,1\n300,1200\n"
        + state_lines(200, 2) + "nan,1\n")
    rng = np.random.default_rng(3)
    p = 10.0 ** rng.uniform(-2.0, 3.0, 400)
    h = rng.uniform(-100.0, 7500.0, 400)
    (folder / "ph.csv").write_text("".join(f"{a!r},{b!r}\n" for a, b in zip(p, h)))
    T = rng.uniform(273.15, 647.2, 200)
    x = rng.uniform(-0.1, 1.1, 200)
    (folder / "tx.csv").write_text("".join(f"{a!r},{b!r}\n" for a, b in zip(T, x)))
    # Large enough for many ranges of the parallel file path.
    (folder / "large.csv").write_text(state_lines(20000, 4))
    # More ranges than 15 jobs take at once, with rejected lines of every
    # kind in most of them.
    pieces = []
    for k in range(40):
        pieces.append(state_lines(1500, 100 + k))
        pieces.append(["bad\n", "300,\n", "-5,1\n", "300,1200\n", "\n", "nan,1\n"][k % 6])
    (folder / "ranges.csv").write_text("".join(pieces))
    return folder


class TestTheSameDoublesAsTheCsv:
    def test_the_ten_outputs_with_their_minus_ones_and_rejected_lines_left_out(self, work):
        array = assert_same_as_csv(["mixed.csv"], work)
        # The 500 states and the two lines beyond the range (rows of -1).
        assert len(array) == 502
        assert (array["density"] == -1.0).any()  # beyond 1073.15 K

    def test_outputs_with_phase_region_and_empty_fields(self, work):
        outputs = "T,p,phase,region,h,cp,w,mu,surface_tension,quality,saturation_pressure"
        array = assert_same_as_csv(["--outputs", outputs, "mixed.csv"], work)
        assert set(array["region"].tolist()) >= {1, 2, 3, 5}
        assert set(array["phase"].tolist()) >= {0, 1, 2}
        viscosity = np.isnan(array["viscosity"])
        assert viscosity.any() and not viscosity.all()  # none above 1073.15 K

    def test_derivatives_in_the_chosen_units_as_the_csv_writes_them(self, work):
        outputs = "T,p,joule_thomson,density_by_enthalpy,d(p)/d(T)@v"
        si = assert_same_as_csv(["--outputs", outputs, "mixed.csv"], work)
        us = assert_same_as_csv(["--units", "us", "--temperature-unit", "K", "--pressure-unit",
                                 "bar", "--outputs", outputs, "mixed.csv"], work)
        # Not the library's doubles: degrees Fahrenheit per psi, 1.8 K per
        # bar over 14.5 psi per bar.
        psi_per_bar = 1e5 / (0.45359237 * 9.80665 / 0.0254**2)
        finite = np.isfinite(si["joule_thomson"])
        assert finite.any()
        np.testing.assert_allclose(us["joule_thomson"][finite],
                                   si["joule_thomson"][finite] * 1.8 / psi_per_bar, rtol=1e-15)

    def test_other_pairs_with_their_default_columns(self, work):
        array = assert_same_as_csv(["--input", "ph", "ph.csv"], work)
        assert 3 in array["phase"].tolist() and len(array) < 400  # some cannot be made
        array = assert_same_as_csv(["--input", "tx", "--outputs", "T,p,x,h,cp,phase,region",
                                    "tx.csv"], work)
        assert np.isnan(array["cp"]).any()  # a mixture has no heat capacity

    def test_rejected_lines_kept_with_line_numbers_over_two_inputs(self, work):
        arguments = ["--keep-rejected", "--line-numbers", "--outputs", "T,phase,region,h"]
        array = assert_same_as_csv([*arguments, "mixed.csv", "tx.csv"], work,
                                   files=["mixed.csv", "tx.csv"])
        rejected = array[array["phase"] == NO_PHASE]
        assert len(rejected) > 5 and (rejected["region"] == NO_REGION).all()
        assert np.isnan(rejected["enthalpy"]).all()
        ten = assert_same_as_csv(["--keep-rejected", "--strict", "mixed.csv"], work)
        assert np.isnan(ten["enthalpy"]).sum() > 5

    @pytest.mark.parametrize("units", [["--units", "us"],
                                       ["--temperature-unit", "C", "--unit", "pressure=psig",
                                        "--output-pressure-unit", "MPa"]])
    def test_values_in_the_units_chosen(self, work, units):
        assert_same_as_csv([*units, "mixed.csv"], work)
        assert_same_as_csv([*units, "--outputs", "T,p,h,s,region", "mixed.csv"], work)


class TestTheFile:
    def test_the_header_is_numpys_version_1_with_the_row_count(self, work):
        array, data, _ = npy_of(["mixed.csv"], work)
        assert data[:8] == b"\x93NUMPY\x01\x00"
        length = int.from_bytes(data[8:10], "little")
        assert (10 + length) % 64 == 0 and data[10 + length - 1:10 + length] == b"\n"
        assert len(data) == 10 + length + array.dtype.itemsize * len(array)
        assert np.load(work / "out.npy", mmap_mode="r").shape == array.shape

    def test_no_lines_give_an_empty_array(self, work):
        (work / "empty.csv").write_text("# nothing\n")
        array, _, done = npy_of(["--outputs", "T,h,phase", "empty.csv"], work)
        assert done.returncode == 0 and array.shape == (0,)
        assert array.dtype.names == ("T", "enthalpy", "phase")

    def piped(self, work, arguments, name):
        """The tool's .npy file of a file's lines through a pipe, which are
        read as a stream and written in order by one thread."""
        with open(work / name, "rb") as source, open(work / "piped.npy", "wb") as out:
            cat = subprocess.Popen(["cat"], stdin=source, stdout=subprocess.PIPE)
            done = run(["--output-format", "npy", *arguments], out, stdin=cat.stdout)
            cat.stdout.close()
            cat.wait()
        return (work / "piped.npy").read_bytes(), done

    def test_the_same_bytes_for_every_job_count_from_a_file_or_a_pipe(self, work):
        _, one, _ = npy_of(["--jobs", "1", "large.csv"], work)
        _, eight, _ = npy_of(["--jobs", "8", "large.csv"], work)
        assert one == eight
        for jobs in ("1", "8"):
            piped, done = self.piped(work, ["--jobs", jobs], "large.csv")
            assert done.returncode == 0, done.stderr
            assert piped == one
        array = assert_same_as_csv(["--jobs", "8", "large.csv"], work)
        assert len(array) == 20000

    @pytest.mark.parametrize("kept", [[], ["--keep-rejected"]], ids=["dropped", "kept"])
    @pytest.mark.parametrize("outputs", [["--line-numbers", "--outputs", "T,p,h,w,phase,region"],
                                         []], ids=["outputs", "ten"])
    def test_rejected_lines_at_their_rows_over_many_ranges(self, work, kept, outputs):
        arguments = [*kept, *outputs]
        # The same bytes for every job count, from the file and from a pipe.
        _, data, _ = npy_of(["--jobs", "15", *arguments, "ranges.csv"], work)
        for jobs in ("1", "8"):
            assert npy_of(["--jobs", jobs, *arguments, "ranges.csv"], work)[1] == data, jobs
        for jobs in ("1", "15"):
            piped, done = self.piped(work, ["--jobs", jobs, *arguments], "ranges.csv")
            assert done.returncode == 1 and piped == data, jobs
        # And the CSV's values.
        array = assert_same_as_csv(["--jobs", "15", *arguments, "ranges.csv"], work)
        if not outputs:
            # "bad", "300," and "nan,1": -5 K and 1200 bar give rows of -1.
            assert np.isnan(array["enthalpy"]).sum() == (20 if kept else 0)
            return
        rejected = array["phase"] == NO_PHASE
        lines = (work / "ranges.csv").read_text().split("\n")[:-1]
        if kept:
            # A row for every line but the blank ones, in the file's order.
            assert rejected.sum() >= 34
            assert array["line"].tolist() == [n + 1 for n, line in enumerate(lines) if line]
        else:
            assert not rejected.any() and len(array) < 60000
            assert (np.diff(array["line"].astype(np.int64)) > 0).all()

    def test_two_files_with_a_stream_between_them(self, work):
        # Standard input is read as a stream between two files read in
        # parallel: each input's records follow the last one's.
        arguments = ["--jobs", "15", "--keep-rejected", "--line-numbers", "--outputs", "T,h,phase"]
        names = ["ranges.csv", "-", "large.csv"]
        with open(work / "mixed.csv", "rb") as source, open(work / "out.npy", "wb") as out:
            done = run(["--output-format", "npy", *arguments, *names], out, stdin=source, cwd=work)
        assert done.returncode == 1, done.stderr
        array = np.load(work / "out.npy")
        parts = [np.load(work / name) for name in self.each_alone(work, arguments, names)]
        assert array.shape == (sum(len(part) for part in parts),)
        assert array["file"].tolist() == sum(([k + 1] * len(part) for k, part in
                                              enumerate(parts)), [])
        for name in ("line", "T", "enthalpy", "phase"):
            together = np.concatenate([part[name] for part in parts])
            assert array[name].tobytes() == together.tobytes(), name

    def each_alone(self, work, arguments, names):
        for k, name in enumerate(names):
            alone = f"alone{k}.npy"
            source = "mixed.csv" if name == "-" else name
            with open(work / alone, "wb") as out:
                run(["--output-format", "npy", *arguments, source], out, cwd=work)
            yield alone


class TestARegularFile:
    """Into a regular file the tool reserves the blocks of each write just
    before it: that changes no byte and no size, and leaves nothing reserved
    past the end."""

    @pytest.mark.parametrize("encoding", ["npy", "csv"])
    def test_no_more_blocks_than_the_same_bytes_written_plainly(self, work, encoding):
        arguments = ["--output-format", encoding, "--jobs", "8", "large.csv"]
        with open(work / "tool.out", "wb") as out:
            done = run(arguments, out, cwd=work)
        assert done.returncode == 0, done.stderr
        data = (work / "tool.out").read_bytes()
        # Many writes, each reserved before it.
        assert len(data) > 1_500_000
        (work / "plain.out").write_bytes(data)
        tool, plain = (os.stat(work / name).st_blocks * 512 for name in ("tool.out", "plain.out"))
        assert tool <= plain + 64 * 1024, (tool, plain)

    @pytest.mark.parametrize("encoding", ["npy", "csv"])
    def test_written_from_where_standard_output_stands_into_a_longer_file(self, work, encoding):
        arguments = ["--output-format", encoding, "--jobs", "8", "--keep-rejected", "ranges.csv"]
        with open(work / "whole.out", "wb") as out:
            assert run(arguments, out, cwd=work).returncode == 1
        whole = (work / "whole.out").read_bytes()
        # "1<> file" after 100 bytes of it: the bytes before and after the
        # output stay, and so does the file's size.
        old = bytes(range(256)) * (len(whole) // 256 + 8000)
        (work / "longer.out").write_bytes(old)
        with open(work / "longer.out", "r+b") as out:
            out.seek(100)
            assert run(arguments, out, cwd=work).returncode == 1
        assert (work / "longer.out").read_bytes() == old[:100] + whole + old[100 + len(whole):]


class TestWriteErrors:
    """A write that fails is exit status 2 with its reason, never a file
    called complete."""

    @pytest.mark.parametrize("jobs", ["1", "8"])
    @pytest.mark.parametrize("encoding", ["npy", "csv"])
    def test_a_file_size_limit_just_below_the_output_and_just_at_it(self, work, jobs, encoding):
        arguments = ["--output-format", encoding, "--jobs", jobs, "--keep-rejected", "ranges.csv"]
        with open(work / "whole.out", "wb") as out:
            done = run(arguments, out, cwd=work)
        assert done.returncode == 1, done.stderr
        whole = (work / "whole.out").read_bytes()
        with open(work / "limited.out", "wb") as out:
            done = run(arguments, out, cwd=work, file_size_limit=len(whole))
        assert done.returncode == 1, done.stderr
        assert (work / "limited.out").read_bytes() == whole
        with open(work / "limited.out", "wb") as out:
            done = run(arguments, out, cwd=work, file_size_limit=len(whole) - 1)
        assert done.returncode == 2
        assert done.stderr.decode().endswith(
            "vapomatic-table: cannot write standard output: File too large\n")
        if encoding == "npy":
            # The header still counts no rows: the cut file is never read
            # as a whole one.
            assert np.load(work / "limited.out").shape == (0,)

    @pytest.mark.parametrize("jobs", ["1", "8"])
    def test_a_full_device(self, work, jobs):
        with open("/dev/full", "wb") as out:
            done = run(["--output-format", "npy", "--jobs", jobs, "large.csv"], out, cwd=work)
        assert done.returncode == 2
        assert done.stderr.decode().endswith(
            "vapomatic-table: cannot write standard output: No space left on device\n")


class TestRefusals:
    def expect_usage_error(self, done, words):
        assert done.returncode == 2
        assert words in done.stderr.decode()

    def test_a_pipe_a_terminal_and_an_appended_file(self, work):
        done = run(["--output-format", "npy", "mixed.csv"], subprocess.PIPE, cwd=work)
        self.expect_usage_error(done, "not a pipe")
        assert done.stdout == b""
        leader, follower = pty.openpty()
        try:
            done = run(["--output-format", "npy", "mixed.csv"], follower, cwd=work)
        finally:
            os.close(follower)
            os.close(leader)
        self.expect_usage_error(done, "not to a terminal")
        (work / "kept.npy").write_bytes(b"old")
        with open(work / "kept.npy", "ab") as out:
            done = run(["--output-format", "npy", "mixed.csv"], out, cwd=work)
        self.expect_usage_error(done, "not appended to")
        assert (work / "kept.npy").read_bytes() == b"old"

    @pytest.mark.parametrize("arguments, words", [
        (["--digits", "6"], "--digits shapes text"),
        (["--output-delimiter", ";"], "--output-delimiter shapes text"),
        (["--columns", "1,2", "--keep-columns"], "--keep-columns shapes text"),
        (["--outputs", "T,h,t"], "--outputs names T twice"),
        (["--output-format", "xml"], "--output-format takes csv or npy"),
    ])
    def test_options_that_shape_text_and_twice_named_outputs(self, work, arguments, words):
        with open(work / "refused.npy", "wb") as out:
            done = run(["--output-format", "npy", *arguments, "mixed.csv"], out, cwd=work)
        self.expect_usage_error(done, words)
