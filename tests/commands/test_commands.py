"""The commands the README documents, run as a user runs them, in a short
form where the full one takes minutes. Each fails when its command breaks:
a wrong exit status, missing output, or a command that does not end (it is
ended with its process group at the deadline, so that even one that keeps
re-running itself fails here instead of holding up the suite).

Environment (set by tests/commands/CMakeLists.txt): VANTREL_SOURCE, the
source folder; VANTREL_BUILD, the build under test; VANTREL_PROGRAM, its
program."""

import os
import re
import signal
import subprocess
import sys
import time

import pytest

ROOT = os.environ["VANTREL_SOURCE"]
BUILD = os.environ["VANTREL_BUILD"]
PROGRAM = os.environ["VANTREL_PROGRAM"]
sys.path.insert(0, os.path.join(ROOT, "tests", "blackbox"))

from harness import Program, Session, wait_for  # noqa: E402


def group_alive(group):
    try:
        os.killpg(group, 0)
        return True
    except ProcessLookupError:
        return False


def run(command, seconds, env=None):
    """Runs command in the source folder in a process group of its own;
    returns (status, output). Fails when it outlives seconds, or leaves a
    process of its group running once it has ended."""
    process = subprocess.Popen(command, cwd=ROOT, env=dict(os.environ, **(env or {})),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               start_new_session=True)
    try:
        output, _ = process.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        output, _ = process.communicate()
        pytest.fail(f"{command} did not end within {seconds} s; its output ends:\n"
                    f"{output[-4000:]}")
    print(output)
    deadline = time.monotonic() + 10
    while group_alive(process.pid) and time.monotonic() < deadline:
        time.sleep(0.1)
    if group_alive(process.pid):
        os.killpg(process.pid, signal.SIGKILL)
        pytest.fail(f"{command} left processes running")
    return process.returncode, output


NUMBER = r"(-?\d+(?:\.\d+)?)"
FIGURES = ["exec to mapped (ms)", "resident memory (KiB)", "PSS (KiB)",
           "CPU idle (ms per minute)", "wake-ups idle (per second)",
           "CPU, 11 rows running (ms/min)", "wake-ups, 11 rows running (/s)",
           "tick lateness (ms)"]
TARGETS = 11


def test_benchmark():
    # One run of each with two-second windows, on this build, targets shown
    # but not enforced: the figures of so short a run are too rough.
    status, output = run(["bench/run.sh"], 300,
                         {"RUNS": "1", "IDLE_SECONDS": "2", "BUSY_SECONDS": "2",
                          "ENFORCE_TARGETS": "0", "BENCH_BUILD": BUILD})
    assert status == 0, "bench/run.sh failed"
    for figure in FIGURES:
        line = re.search(rf"^{re.escape(figure)}\s+{NUMBER} \[.*\]\s+{NUMBER} \[.*\]\s+{NUMBER}$",
                         output, re.M)
        assert line, f"no figure '{figure}' in the table"
        vantrel, baseline = float(line.group(1)), float(line.group(2))
        assert vantrel > 0 and baseline > 0, f"'{figure}' measured nothing: {line.group(0)}"
    verdicts = output.split("\ntargets\n")[-1]
    judged = re.findall(r"^  .+ (met|MISSED)$", verdicts, re.M)
    assert len(judged) == TARGETS, f"{len(judged)} targets judged, not {TARGETS}"
    # The idle tick's checks: nothing allocated, nothing repainted.
    assert len(re.findall(r"^check: .*\(want 0\)", verdicts, re.M)) == 2


def test_soak_for_a_minute():
    status, output = run(["bench/soak.sh", "1", PROGRAM], 150)
    assert status == 0, "bench/soak.sh failed"
    assert re.search(r"^start: resident \d+ KiB$", output, re.M)
    assert re.search(r"^minute 1: the top row shows \d+ s; wall time \d+-\d+ s$", output, re.M)
    assert output.rstrip().endswith("soak: passed")


def png_size(path):
    with open(path, "rb") as picture:
        head = picture.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def colours(path):
    return int(subprocess.run(["identify", "-format", "%k", path], check=True,
                              capture_output=True, text=True, timeout=30).stdout)


def test_screenshots(tmp_path):
    status, _ = run(["scripts/screenshots", PROGRAM], 120, {"SCREENSHOT_DIR": str(tmp_path)})
    assert status == 0, "scripts/screenshots failed"
    main, about = tmp_path / "screenshot-main.png", tmp_path / "screenshot-about.png"
    # The main window's outer size is fixed; the About window's is its
    # client area (257 x 87) and the window manager's frame.
    assert png_size(main) == (275, 126)
    width, height = png_size(about)
    assert 257 <= width < 400 and 87 <= height < 200, f"About picture {width} x {height}"
    for picture in (main, about):
        assert colours(picture) > 8, f"{picture.name} is nearly blank"


def test_run_starts_the_program():
    # As a user starts it on a desktop: it builds (nothing to do in this
    # build), the window maps, the close button ends it with status 0.
    with Session("openbox") as session:
        started = Program(session, session.start([os.path.join(ROOT, "scripts", "run")],
                                                 env={"BUILD_DIR": BUILD}, name="scripts-run"))
        try:
            # Building may take a while; a command that ends is not waited for.
            window = wait_for(240, lambda: session.x.find_window("Vantrel") or not started.alive(),
                              "the window to map")
            assert started.alive(), f"scripts/run ended with status {started.status()}"
            assert started.close_window(window) == 0
        except Exception as error:
            print(session.log_tail("scripts-run", 4000))
            folder = session.dump(os.path.join(BUILD, "tests", "commands-failures",
                                               f"run-{time.strftime('%Y%m%dT%H%M%S')}"))
            raise AssertionError(f"{error} (the desktop, the logs and the accessibility tree "
                                 f"are in {folder})") from error
        assert session.strays() == []


def test_seed_replays_a_random_session():
    # The README's line, with this build's folder for build/.
    command = (f"VANTREL_SEED=12345 {BUILD}/tests/forms_tests "
               "--gtest_filter='RandomSession*'")
    status, output = run(["bash", "-c", command], 120, {"QT_QPA_PLATFORM": "offscreen"})
    assert status == 0
    ran = re.findall(r"^\[       OK \] (\S+)", output, re.M)
    assert ran and all(name.startswith("RandomSession") for name in ran), ran
    assert re.search(rf"^\[  PASSED  \] {len(ran)} tests?\.", output, re.M)


def test_seed_replays_random_bus_requests():
    # The README's line, with this build's program, in a short form: the
    # same seed sends the same requests, and the seed is printed.
    command = (f"VANTREL_SEED=12345 pytest-3 tests/blackbox/test_atspi_bus.py "
               f"--program {PROGRAM} -p no:cacheprovider -s")
    status, output = run(["bash", "-c", command], 120,
                         {"VANTREL_BUS_REQUESTS": "200", "PYTHONDONTWRITEBYTECODE": "1"})
    assert status == 0
    assert "VANTREL_SEED=12345" in output
    assert re.search(r"\b1 passed\b", output)


def test_install_into_a_prefix(tmp_path):
    # The README's install, into a prefix of the test's own instead of
    # /usr/local: everything a desktop needs lands where it looks.
    prefix = tmp_path / "prefix"
    status, output = run(["cmake", "--install", BUILD, "--prefix", str(prefix)], 60)
    assert status == 0
    for path in ["bin/vantrel", "share/applications/com.orbisk.Vantrel.desktop",
                 "share/icons/hicolor/scalable/apps/vantrel.svg",
                 "share/metainfo/com.orbisk.Vantrel.metainfo.xml",
                 "share/man/man1/vantrel.1"]:
        assert (prefix / path).is_file(), f"the install lacks {path}:\n{output}"
    assert os.access(prefix / "bin/vantrel", os.X_OK)
