#!/usr/bin/python3
"""The whole-program benchmark (bench/run.sh builds, then runs this): the
program against the bare-Qt baseline (bench/baseline), each on a desktop of
its own (Xvfb with openbox, started and ended by the black-box harness's
session, so that any number side by side never touch each other's
processes), the program with the Orca screen reader in its session, and the
micro-benchmarks. Prints the figures (median [min, max] of RUNS runs), the
targets met or missed, and writes the same as JSON; exits 1 when a target is
missed, 2 when a measurement fails.

Usage: bench/measure.py BUILD_DIR
Settings (environment): RUNS=5, IDLE_SECONDS=60, BUSY_SECONDS=60,
ENFORCE_TARGETS=1 (0: judge, print, but exit 0 when a target is missed),
BENCH_RESULT=FILE (the JSON; default BUILD_DIR/bench-result.json)."""

import concurrent.futures
import glob
import json
import os
import statistics
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "blackbox"))

from harness import Session, wait_for  # noqa: E402
from harness.orca import Orca  # noqa: E402
from vantrel_ui import ROWS, TITLE, MainWindow  # noqa: E402

# After the window maps, before anything is read: past the caret's last
# blink, which rests 10 s after the window takes the focus, so that the idle
# figures are those of a program left waiting.
SETTLE_SECONDS = 12
ROWS_STARTED_SETTLE_SECONDS = 5  # after the rows are started, before they are measured
# How long a session side by side waits for the slowest beside it to be
# ready to measure (Orca can take half a minute to read a loaded session).
TOGETHER_TIMEOUT_SECONDS = 180

# Each target: its name, the figure it judges and the comparison with its
# limit (a number, or a function of the figures too). Ratios are to the
# baseline measured side by side in the same run, so that a loaded machine
# slows both alike; the absolute figures are shown, not judged.
TARGETS = [
    # No more than the same window on bare Qt costs, and with eleven rows
    # running half of it: what changes is a digit or two of each time
    # (docs/performance.md).
    ("map time ratio", lambda f: f["map"]["ratio"], "<=", 1.0),
    ("resident memory ratio", lambda f: f["rss"]["ratio"], "<=", 1.10),
    ("PSS ratio", lambda f: f["pss"]["ratio"], "<=", 1.0),
    # With no row running nothing can change: the program should cost next to
    # nothing and wake at most once a minute, whatever bare Qt does.
    ("CPU ratio, no row running", lambda f: f["idle_cpu"]["ratio"], "<=", 0.10),
    ("wake-ups in a minute, no row running", lambda f: f["idle_wakeups"]["vantrel"]["median"]
     * 60, "<=", 1),
    ("CPU ratio, 11 rows running", lambda f: f["busy_cpu"]["ratio"], "<=", 0.5),
    ("wake-ups ratio, 11 rows running", lambda f: f["busy_wakeups"]["ratio"], "<=", 1.0),
    # One a tick, and the odd one of Qt's own threads (1.03 a second over
    # a minute, up to 1.10 over 20 s).
    ("wake-ups, 11 rows running (per second)",
     lambda f: f["busy_wakeups"]["vantrel"]["median"], "<=", 1.15),
    ("median tick lateness ratio", lambda f: f["lateness"]["ratio"], "<=", 1.10),
    # A tick tells a reader nothing: Orca does nothing while rows run.
    ("Orca's CPU, 11 rows (ms/min)", lambda f: f["orca_busy_cpu"]["vantrel"]["median"], "<=", 1.0),
    ("program's CPU with Orca, 11 rows, ratio to without",
     lambda f: f["reader_busy_cpu"]["ratio"], "<=", 1.1),
    ("reading both form descriptions (ms)", lambda f: f["micro"]["BM_ReadBothFormDescriptions"]
     / 1e6, "<", 1),
]


def setting(name, default):
    return type(default)(os.environ.get(name, default))


# --- what one process costs, read from /proc

def per_thread(pid, read):
    """read(task folder) for every thread of pid, by thread id; a thread
    that ends meanwhile is left out."""
    values = {}
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            values[os.path.basename(task)] = read(task)
        except (FileNotFoundError, ProcessLookupError):
            pass
    return values


def cpu_ns(task):
    """A thread's CPU time, in nanoseconds."""
    with open(f"{task}/schedstat") as stat:
        return int(stat.read().split()[0])


def wakeups(task):
    """A thread's voluntary context switches: each is a wake-up."""
    with open(f"{task}/status") as status:
        for line in status:
            if line.startswith("voluntary_ctxt_switches"):
                return int(line.split()[1])
    return 0


def rss_pss(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                values[key] = int(rest.split()[0])
    return values["Rss"], values["Pss"]


class Meter:
    """CPU time (ms per minute) and wake-ups (per second) of some processes'
    threads between start() and read(). A thread that ended in between is
    left out (its counts go with it), one that started counts from zero."""

    def __init__(self, *pids):
        self.pids = pids

    def sample(self):
        return [(per_thread(pid, cpu_ns), per_thread(pid, wakeups)) for pid in self.pids]

    def start(self):
        self.began = time.monotonic()
        self.first = self.sample()

    def read(self):
        seconds = time.monotonic() - self.began
        cpu = woken = 0
        for (cpu0, woken0), (cpu1, woken1) in zip(self.first, self.sample()):
            cpu += sum(value - cpu0.get(tid, 0) for tid, value in cpu1.items())
            woken += sum(value - woken0.get(tid, 0) for tid, value in woken1.items())
        return cpu / 1e6 * 60 / seconds, woken / seconds


# --- the measurements, each on a desktop of its own

def map_time(program):
    """Milliseconds from asking for the program to its window being mapped."""
    with Session("openbox") as session:
        start = time.monotonic()
        started = session.start_program(program)
        # A fine poll: the figure is a few hundred milliseconds.
        wait_for(30, lambda: session.x.find_window(TITLE) or not started.alive(),
                 "the window to be mapped", interval=0.002)
        end = time.monotonic()
        if not started.alive():
            raise RuntimeError(f"{program} ended: {started.error_output(1000)}")
    return (end - start) * 1000


def wait_until_quiet(orca, quiet=3, seconds=90):
    """Until Orca has logged nothing for quiet seconds (it logs every event
    it handles), or seconds have passed."""
    deadline = time.monotonic() + seconds
    size, since = -1, time.monotonic()
    while time.monotonic() < deadline:
        now = os.path.getsize(orca.log)
        if now != size:
            size, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
        time.sleep(0.5)


def steady_state(program, idle, busy, screen_reader=False, env=None, together=None):
    """Memory once settled, then CPU and wake-ups over idle seconds with no
    row running and over busy seconds with eleven. With screen_reader, Orca
    reads the session (as the black-box Orca case starts it), and its CPU
    is measured alongside. together, a barrier shared with the sessions
    beside it, makes them all measure each phase over the same seconds."""
    try:
        return measure_session(program, idle, busy, screen_reader, env, together)
    except BaseException:
        if together:
            together.abort()  # the others stop waiting for this one
        raise


def measure_session(program, idle, busy, screen_reader, env, together):
    with Session("openbox") as session:
        orca = Orca(session) if screen_reader else None
        window = MainWindow.start(session, program, accessible=screen_reader, env=env,
                                  settle=False)
        started = window.program
        if orca:
            wait_for(30, lambda: orca.said(r"^Row 1 name"), "Orca to read the window")
        time.sleep(SETTLE_SECONDS)
        rss, pss = rss_pss(started.pid)
        meters = {"program": Meter(started.pid)}
        if orca:
            meters["orca"] = Meter(orca.process.pid)
        figures = {"rss": rss, "pss": pss}
        for phase, seconds in (("idle", idle), ("busy", busy)):
            if phase == "busy":
                # Every row started by a click, as a user would, in a window
                # tall enough to show them all.
                window.show_all_rows()
                for row in range(1, ROWS + 1):
                    window.click_run_box(row)
                # Each click moves the focus, which a reader then reads: that
                # is the clicks' cost, not the running rows'. On a loaded
                # machine Orca can take half a minute to catch up.
                time.sleep(ROWS_STARTED_SETTLE_SECONDS)
                if orca:
                    wait_until_quiet(orca)
            if together:
                # A session with Orca is ready seconds after one without: a
                # window of its own would end while the others are being
                # torn down, their load counted in its figures alone.
                together.wait(TOGETHER_TIMEOUT_SECONDS)
            for meter in meters.values():
                meter.start()
            time.sleep(seconds)
            for who, meter in meters.items():
                cpu, woken = meter.read()
                figures[f"{who}_{phase}_cpu"], figures[f"{who}_{phase}_wakeups"] = cpu, woken
        if not started.alive():
            raise RuntimeError(f"{program} ended: {started.error_output(1000)}")
        if orca:
            orca.stop()
    return figures


def tick_lateness(command, seconds):
    """Lateness of every tick of a tick probe, in milliseconds."""
    with Session("openbox") as session:
        probe = session.start(command, name="probe")
        status = probe.wait(seconds + 60)
        if status != 0:
            raise RuntimeError(f"{command[0]} exited with {status}: {probe.error_output(1000)}")
        with open(probe.stdout) as output:
            return [int(line) / 1000 for line in output if line.strip()]


def micro_benchmarks(build):
    """Each benchmark's CPU time per iteration in ns (on a loaded machine its
    wall time counts other programs too), and the checks' lines and
    whether they held."""
    out = os.path.join(build, "bench-micro.json")
    run = subprocess.run([os.path.join(build, "bench", "vantrel_micro"),
                          "--benchmark_min_time=0.5", f"--benchmark_out={out}",
                          "--benchmark_out_format=json"], capture_output=True, text=True,
                         timeout=600)
    print(run.stdout, end="")
    checks = [line for line in run.stdout.splitlines() if line.startswith("check:")]
    with open(out) as results:
        times = {bench["name"]: bench["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[
            bench["time_unit"]] for bench in json.load(results)["benchmarks"]}
    return times, {"lines": checks, "held": run.returncode == 0 and len(checks) == 2}


# --- the run

def spread(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values),
            "runs": len(values)}


def side_by_side(jobs):
    """Runs every job (a function and its arguments) at once; their results
    in order. One that fails fails the run once all have ended."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(jobs)) as pool:
        futures = [pool.submit(*job) for job in jobs]
        concurrent.futures.wait(futures)
    return [future.result() for future in futures]


def measure(build, runs, idle, busy):
    program = os.path.join(build, "app", "vantrel")
    baseline = os.path.join(build, "bench", "vantrel_baseline")
    print(f"map time: {runs} runs of each, alternating", flush=True)
    maps = {"vantrel": [], "baseline": []}
    for _ in range(runs):
        maps["vantrel"].append(map_time(program))
        maps["baseline"].append(map_time(baseline))

    print(f"steady state: {runs} of each side by side, {idle:g} s idle, then {busy:g} s with "
          f"eleven rows running; the program also with Orca reading it, the baseline also "
          f"without X shared memory", flush=True)
    together = threading.Barrier(4 * runs)
    jobs = ([(steady_state, program, idle, busy, False, None, together)] * runs
            + [(steady_state, baseline, idle, busy, False, None, together)] * runs
            + [(steady_state, program, idle, busy, True, None, together)] * runs
            + [(steady_state, baseline, idle, busy, False, {"QT_XCB_NO_MITSHM": "1"},
                together)] * runs
            + [(tick_lateness, [os.path.join(build, "bench", "vantrel_tickprobe"),
                                str(int(busy))], busy),
               (tick_lateness, [baseline, "--probe", str(int(busy))], busy)])
    results = side_by_side(jobs)
    steady = {"vantrel": results[:runs], "baseline": results[runs:2 * runs]}
    reader = results[2 * runs:3 * runs]
    unshared = results[3 * runs:4 * runs]
    late = {"vantrel": results[-2], "baseline": results[-1]}

    print("micro-benchmarks", flush=True)
    micro, checks = micro_benchmarks(build)

    def compare(of):
        pair = {who: spread(values) for who, values in of.items()}
        first, second = (pair[who]["median"] for who in of)
        pair["ratio"] = first / second if second > 0 else None
        return pair

    figures = {
        "map": compare(maps),
        "lateness": compare(late),
        "micro": micro,
    }
    for key, field in (("rss", "rss"), ("pss", "pss"), ("idle_cpu", "program_idle_cpu"),
                       ("idle_wakeups", "program_idle_wakeups"),
                       ("busy_cpu", "program_busy_cpu"),
                       ("busy_wakeups", "program_busy_wakeups")):
        figures[key] = compare({who: [run[field] for run in steady[who]] for who in steady})
    for key in ("busy_cpu", "busy_wakeups"):
        figures[f"unshared_{key}"] = compare({
            "vantrel": [run[f"program_{key}"] for run in unshared],
            "baseline": [run[f"program_{key}"] for run in steady["baseline"]]})
    for phase in ("idle", "busy"):
        figures[f"reader_{phase}_cpu"] = compare({
            "vantrel": [run[f"program_{phase}_cpu"] for run in reader],
            "without": [run[f"program_{phase}_cpu"] for run in steady["vantrel"]]})
        figures[f"orca_{phase}_cpu"] = {"vantrel": spread([run[f"orca_{phase}_cpu"]
                                                           for run in reader])}
    return figures, checks


# The table: sections of (key, label), each with its two columns.
SECTIONS = [
    (("vantrel", "baseline"), [
        ("map", "exec to mapped (ms)"),
        ("rss", "resident memory (KiB)"),
        ("pss", "PSS (KiB)"),
        ("idle_cpu", "CPU, no row running (ms per minute)"),
        ("idle_wakeups", "wake-ups, no row running (per second)"),
        ("busy_cpu", "CPU, 11 rows running (ms per minute)"),
        ("busy_wakeups", "wake-ups, 11 rows running (per second)"),
        ("lateness", "tick lateness (ms)"),
    ]),
    (("with Orca", "without"), [
        ("reader_idle_cpu", "vantrel's CPU, no row running (ms/min)"),
        ("reader_busy_cpu", "vantrel's CPU, 11 rows running (ms/min)"),
        ("orca_idle_cpu", "Orca's CPU, no row running (ms/min)"),
        ("orca_busy_cpu", "Orca's CPU, 11 rows running (ms/min)"),
    ]),
    (("no X shm", "baseline"), [
        ("unshared_busy_cpu", "baseline's CPU, 11 rows running (ms/min)"),
        ("unshared_busy_wakeups", "baseline's wake-ups, 11 rows running (/s)"),
    ]),
]


def shown(value):
    return f"{value:.2f}" if value < 1000 else f"{value:.0f}"


def print_table(figures):
    for headers, rows in SECTIONS:
        print()
        print(f"{'figure (median [min, max])':42} {headers[0]:>24} {headers[1]:>24} {'ratio':>6}")
        for key, label in rows:
            figure = figures[key]
            columns = [column for column in figure if column != "ratio"] + [None]
            cells = [f"{shown(figure[c]['median'])} [{shown(figure[c]['min'])}, "
                     f"{shown(figure[c]['max'])}]" if c else "" for c in columns[:2]]
            ratio = figure.get("ratio")
            print(f"{label:42} {cells[0]:>24} {cells[1]:>24} "
                  f"{'' if ratio is None else f'{ratio:.2f}':>6}")
    print()
    for name, time_ns in figures["micro"].items():
        print(f"  {name:44} {time_ns / 1000:10.3f} us")


def judge(figures):
    verdicts = []
    for name, figure, comparison, limit in TARGETS:
        value = figure(figures)
        limit = limit(figures) if callable(limit) else limit
        met = value <= limit if comparison == "<=" else value < limit
        verdicts.append({"target": name, "value": value, "comparison": comparison,
                         "limit": limit, "met": met})
    return verdicts


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(argv[1])
    runs, idle, busy = setting("RUNS", 5), setting("IDLE_SECONDS", 60.0), \
        setting("BUSY_SECONDS", 60.0)
    enforce = setting("ENFORCE_TARGETS", 1) != 0
    result_path = os.environ.get("BENCH_RESULT") or os.path.join(build, "bench-result.json")
    started = time.monotonic()
    try:
        figures, checks = measure(build, runs, idle, busy)
    except Exception as error:  # pylint: disable=broad-except
        print(f"bench: a measurement failed: {error!r}", file=sys.stderr)
        return 2
    print_table(figures)
    verdicts = judge(figures)
    print("\ntargets")
    for verdict in verdicts:
        print(f"  {verdict['target']:56} {verdict['value']:9.2f} {verdict['comparison']} "
              f"{verdict['limit']:<6.2f} {'met' if verdict['met'] else 'MISSED'}")
    # An idle tick that allocates or repaints is a fault, not a slow figure:
    # these checks count in any run.
    for line in checks["lines"]:
        print(line)
    missed = not all(verdict["met"] for verdict in verdicts)
    if missed and not enforce:
        print("(a target was missed; not enforced: ENFORCE_TARGETS=0)")
    status = 1 if (missed and enforce) or not checks["held"] else 0
    load = os.getloadavg()
    with open(result_path, "w") as out:
        json.dump({"settings": {"runs": runs, "idle_seconds": idle, "busy_seconds": busy,
                                "enforce_targets": enforce},
                   "load_average": load, "seconds": time.monotonic() - started,
                   "figures": figures, "targets": verdicts, "checks": checks,
                   "status": status}, out, indent=1)
    print(f"result: {result_path}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
