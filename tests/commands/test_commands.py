"""The commands the README, CONTRIBUTING.md and docs/ give, run as a user
runs them, in a short form where the full one takes minutes. Each fails when its command breaks:
a wrong exit status, missing output, or a command that does not end (it is
ended with its process group at the deadline, so that even one that keeps
re-running itself fails here instead of holding up the suite).

Environment (set by tests/commands/CMakeLists.txt): VANTREL_SOURCE, the
source folder; VANTREL_BUILD, the build under test; VANTREL_PROGRAM, its
program."""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

import pytest

ROOT = os.environ["VANTREL_SOURCE"]
# The pages the quick loop's commands are read from, as a user reads them.
PAGES = ["README.md", "CONTRIBUTING.md"]
BUILD = os.environ["VANTREL_BUILD"]
PROGRAM = os.environ["VANTREL_PROGRAM"]
sys.path.insert(0, os.path.join(ROOT, "tests", "blackbox"))

from harness import Program, Session, failures, wait_for  # noqa: E402
from harness.desktops import DESKTOPS  # noqa: E402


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


def test_benchmark(tmp_path):
    # One run of each with two-second windows, on this build, targets judged
    # but not enforced: the figures of so short a run are too rough.
    result = tmp_path / "bench.json"
    status, output = run(["bench/run.sh"], 300,
                         {"RUNS": "1", "IDLE_SECONDS": "2", "BUSY_SECONDS": "2",
                          "ENFORCE_TARGETS": "0", "BENCH_BUILD": BUILD,
                          "BENCH_RESULT": str(result)})
    assert status == 0, "bench/run.sh failed"
    with open(result) as measured:
        bench = json.load(measured)
    assert bench["status"] == 0 and bench["settings"]["runs"] == 1
    figures = bench["figures"]
    # Every figure measured something, for each program it compares.
    for key, figure in figures.items():
        if key == "micro":
            continue
        for column, spread in figure.items():
            if column != "ratio":
                assert spread["median"] >= 0 and spread["runs"] >= 1, f"{key}, {column}: {spread}"
    for key in ("map", "rss", "pss", "busy_cpu", "busy_wakeups", "reader_busy_cpu"):
        assert figures[key]["ratio"] is not None and figures[key]["ratio"] > 0, key
    # Orca ran beside the program (its CPU may well be nothing: the rows
    # tell it nothing).
    assert figures["orca_busy_cpu"]["vantrel"]["runs"] == 1, "Orca's CPU was not measured"
    assert {"BM_TickElevenRunningRows", "BM_ReadBothFormDescriptions"} <= set(figures["micro"])
    # Every target judged, and shown in the printed table as in the result.
    assert len(bench["targets"]) >= 10
    for verdict in bench["targets"]:
        assert isinstance(verdict["met"], bool)
        shown = "met" if verdict["met"] else "MISSED"
        assert re.search(rf"^  {re.escape(verdict['target'])} .* {shown}$", output, re.M), \
            verdict["target"]
    # The idle tick's checks: nothing allocated, nothing repainted.
    assert bench["checks"]["held"]
    assert len([line for line in bench["checks"]["lines"] if "(want 0)" in line]) == 2


def test_soak_for_a_minute():
    status, output = run(["bench/soak.sh", "1", PROGRAM], 150)
    assert status == 0, "bench/soak.sh failed"
    assert re.search(r"^start: resident \d+ KiB$", output, re.M)
    assert re.search(r"^minute 1: the top row shows \d+ s; wall time \d+-\d+ s$", output, re.M)
    assert output.rstrip().endswith("soak: passed")


def test_sway_maps_counts_the_windows_shown():
    status, output = run(["bench/sway_maps.py", "--sessions", "4", "--side-by-side", "2",
                          PROGRAM], 120)
    assert status == 0, "bench/sway_maps.py failed"
    assert f"{PROGRAM}: 4 shown, 0 lost, 0 errors" in output.splitlines()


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
    left_in = os.path.join(BUILD, "tests", "commands-failures")
    with Session("openbox") as session, failures.kept(session, "scripts-run", left_in):
        started = Program(session, session.start([os.path.join(ROOT, "scripts", "run")],
                                                 env={"BUILD_DIR": BUILD}, name="scripts-run"))
        try:
            # Building may take a while; a command that ends is not waited for.
            window = wait_for(240, lambda: session.x.find_window("Vantrel") or not started.alive(),
                              "the window to map")
            assert started.alive(), f"scripts/run ended with status {started.status()}"
            assert started.close_window(window) == 0
        except Exception:
            print(session.log_tail("scripts-run", 4000))
            raise
        assert session.strays() == []


def test_seed_replays_a_random_session():
    # CONTRIBUTING.md's line, with this build's folder for build/.
    command = (f"VANTREL_SEED=12345 {BUILD}/tests/forms_tests "
               "--gtest_filter='RandomSession*'")
    status, output = run(["bash", "-c", command], 120, {"QT_QPA_PLATFORM": "offscreen"})
    assert status == 0
    ran = re.findall(r"^\[       OK \] (\S+)", output, re.M)
    assert ran and all(name.startswith("RandomSession") for name in ran), ran
    assert re.search(rf"^\[  PASSED  \] {len(ran)} tests?\.", output, re.M)


def test_seed_replays_random_bus_requests():
    # CONTRIBUTING.md's line, with this build's program, in a short form: the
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
                 "share/man/man1/vantrel.1", "share/vantrel/translations/vantrel_de.qm"]:
        assert (prefix / path).is_file(), f"the install lacks {path}:\n{output}"
    assert os.access(prefix / "bin/vantrel", os.X_OK)


def test_update_translations(tmp_path):
    # CONTRIBUTING.md's scripts/update-translations, in a copy of the
    # sources: every catalogue is current (brought up to date, none
    # changes), and a new language's catalogue holds every text, each
    # waiting for its translation.
    copy = tmp_path / "sources"
    for folder in ["app", "counting", "forms", "vcl", "translations"]:
        shutil.copytree(os.path.join(ROOT, folder), copy / folder)
    (copy / "scripts").mkdir()
    shutil.copy2(os.path.join(ROOT, "scripts", "update-translations"), copy / "scripts")
    before = {path.name: path.read_bytes() for path in (copy / "translations").glob("*.ts")}
    status, output = run([str(copy / "scripts" / "update-translations")], 60)
    assert status == 0, output
    after = {path.name: path.read_bytes() for path in (copy / "translations").glob("*.ts")}
    changed = sorted(name for name in before if after[name] != before[name])
    assert not changed, f"catalogues not up to date with the sources: {changed}"

    status, output = run([str(copy / "scripts" / "update-translations"), "nl"], 60)
    assert status == 0, output
    dutch = (copy / "translations" / "vantrel_nl.ts").read_text(encoding="utf-8")
    german = before["vantrel_de.ts"].decode("utf-8")
    assert 'language="nl"' in dutch
    assert dutch.count("<source>") == german.count("<source>") > 0
    assert dutch.count('<translation type="unfinished"></translation>') == \
        dutch.count("<source>")


def test_quick_loop_selects_what_it_says():
    # The quick loop as the pages give it (CONTRIBUTING.md today), listed
    # instead of run (ctest -N): the unit and widget tests without a
    # black-box entry, then one desktop's black-box entries and no other
    # desktop's.
    loop = []
    for page in PAGES:
        with open(os.path.join(ROOT, page), encoding="utf-8") as text:
            loop += re.findall(r"^    cd build && (ctest .*)$", text.read(), re.M)
    unit = [command for command in loop if "-LE blackbox" in command]
    desktop = [command for command in loop if re.search(r"-L '\^[a-z0-9-]+\$'", command)]
    assert unit and desktop, f"{' and '.join(PAGES)} give no quick loop: {loop}"

    def listed(command):
        status, output = run(["bash", "-c", f"cd {BUILD} && {command} -N"], 60)
        assert status == 0, f"{command} -N failed"
        names = re.findall(r"^\s*Test +#\d+: (\S+)$", output, re.M)
        assert names, f"{command} selects nothing"
        return names

    assert not [entry for entry in listed(unit[0]) if entry.startswith("blackbox.")]
    chosen = re.search(r"-L '\^([a-z0-9-]+)\$'", desktop[0]).group(1)
    assert chosen in DESKTOPS, f"{desktop[0]}: no desktop {chosen}"
    elsewhere = set(DESKTOPS) - {chosen}
    others = [entry for entry in listed(desktop[0])
              if not entry.startswith("blackbox.") or entry.split(".")[1] in elsewhere]
    assert not others, f"{desktop[0]} selects other desktops' entries: {others}"


def test_what_runs_beside_the_suites_has_the_lowest_priority():
    # scripts/test runs the builds and the Debian 13 root beside the suites
    # through scripts/lowest-priority, each in a session of its own. Where
    # the kernel shares the CPU between sessions first, the session's own
    # weight must be the lowest too, or a build takes half the machine. run()
    # gives the command a session of its own, as setsid does there.
    status, output = run(["scripts/lowest-priority", "sh", "-c",
                          "ps -o ni= -p $$; cat /proc/self/autogroup 2>/dev/null || true"], 30)
    assert status == 0, output
    lines = output.split("\n")
    assert lines[0].strip() == "19", f"the command's nice value: {output}"
    if os.path.exists("/proc/self/autogroup"):
        assert re.search(r"nice 19$", lines[1]), f"its session's weight: {output}"
