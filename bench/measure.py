#!/usr/bin/python3
"""One measurement of one program for bench/run.sh, on a desktop of its own
(Xvfb with openbox, started and ended by the black-box harness's session, so
that any number of these side by side never touch each other's processes).
Prints one line, or fails with a message and status 1:

  measure.py map PROGRAM
      microseconds from asking for the program to its window being mapped
  measure.py steady PROGRAM IDLE_SECONDS BUSY_SECONDS
      rss_kib pss_kib idle_cpu_ms_per_min idle_wakeups_per_s
      busy_cpu_ms_per_min busy_wakeups_per_s
  measure.py ticks COMMAND...
      runs COMMAND (a tick probe) there and prints its output"""

import glob
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "blackbox"))

from harness import Session, wait_for  # noqa: E402

ROWS = 11


def map_time(program):
    with Session("openbox") as session:
        x = session.x
        start = time.monotonic()
        started = session.start_program(program)
        # A fine poll: the figure is a few hundred milliseconds.
        wait_for(30, lambda: x.find_window("Vantrel") or not started.alive(),
                 "the window to be mapped", interval=0.002)
        end = time.monotonic()
        if not started.alive():
            raise RuntimeError(f"{program} ended: {started.error_output(1000)}")
    return f"{round((end - start) * 1e6)}"


def cpu_ns(pid):
    """CPU time of every thread, in nanoseconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        with open(path) as stat:
            total += int(stat.read().split()[0])
    return total


def wakeups(pid):
    """Voluntary context switches of every thread: each is a wake-up."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        with open(path) as status:
            for line in status:
                if line.startswith("voluntary_ctxt_switches"):
                    total += int(line.split()[1])
    return total


def rss_pss(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                values[key] = int(rest.split()[0])
    return values["Rss"], values["Pss"]


def steady_state(program, idle, busy):
    with Session("openbox") as session:
        started = session.start_program(program)
        window = started.wait_for_window("Vantrel")
        time.sleep(10)
        pid = started.pid
        rss, pss = rss_pss(pid)
        c0, w0 = cpu_ns(pid), wakeups(pid)
        time.sleep(idle)
        c1, w1 = cpu_ns(pid), wakeups(pid)
        # Every row started by a click, as a user would, in a window tall
        # enough to show them all.
        session.x.xdotool("windowsize", window, 275, 240)
        time.sleep(1)
        for row in range(ROWS):
            session.x.click(window, 174, 20 * row + 10)
        time.sleep(1)
        c2, w2 = cpu_ns(pid), wakeups(pid)
        time.sleep(busy)
        c3, w3 = cpu_ns(pid), wakeups(pid)
        if not started.alive():
            raise RuntimeError(f"{program} ended: {started.error_output(1000)}")
    return (f"{rss} {pss} {(c1 - c0) / 1e6 * 60 / idle:.2f} {(w1 - w0) / idle:.3f} "
            f"{(c3 - c2) / 1e6 * 60 / busy:.2f} {(w3 - w2) / busy:.3f}")


def ticks(command):
    with Session("openbox") as session:
        probe = session.start(command, name="probe")
        status = probe.wait(int(command[-1]) + 60 if command[-1].isdigit() else 120)
        if status != 0:
            raise RuntimeError(f"{command[0]} exited with {status}: {probe.error_output(1000)}")
        with open(probe.stdout) as output:
            return output.read().rstrip("\n")


def main(argv):
    what, arguments = (argv[1] if len(argv) > 1 else ""), argv[2:]
    if what == "map" and len(arguments) == 1:
        print(map_time(arguments[0]))
    elif what == "steady" and len(arguments) == 3:
        print(steady_state(arguments[0], float(arguments[1]), float(arguments[2])))
    elif what == "ticks" and arguments:
        print(ticks(arguments))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except Exception as error:  # pylint: disable=broad-except
        sys.exit(f"measure.py {' '.join(sys.argv[1:2])}: {error}")
