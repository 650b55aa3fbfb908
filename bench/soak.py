#!/usr/bin/python3
"""Soak: the real program under Xvfb with openbox and all eleven rows
running for a number of minutes (default 10), on a black-box harness session.
Prints resident memory at the start and the end, and the top row's time
label, read over AT-SPI as a screen reader reads it, against the wall time
since its click, once a minute. Fails when memory grows by more than 256 KiB,
or when the label is off the whole seconds of wall time by more than the one
second a once-a-second refresh may trail.
Usage: bench/soak.sh [MINUTES] [PROGRAM]"""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "blackbox"))

from harness import Session, failures, wait_for  # noqa: E402
from vantrel_ui import ROWS, MainWindow, seconds_of  # noqa: E402

GROWTH_KIB = 256


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no resident size for pid {pid}")


def top_row_label(window):
    """The top row's time label: the highest label that shows a time."""
    labels = [label for label in window.time_labels() if label.extents is not None]
    if len(labels) != ROWS:
        raise AssertionError(f"{len(labels)} time labels found, not {ROWS}")
    return labels[0].name


def all_running(window):
    nodes = window.tree()
    return all(window.running(row, nodes) for row in range(1, ROWS + 1))


def soak(minutes, program):
    with Session("openbox") as session:
        with failures.kept(session, "soak"):
            run_rows(session, minutes, program)
    print("soak: passed")


def run_rows(session, minutes, program):
    window = MainWindow.start(session, program, accessible=True)
    started = window.program
    window.show_all_rows()
    for row in range(1, ROWS + 1):
        window.click_run_box(row)
        if row == 1:
            clicked = time.monotonic()
    wait_for(30, lambda: all_running(window), "all eleven rows to run")
    time.sleep(5)
    start_kib = resident_kib(started.pid)
    print(f"start: resident {start_kib} KiB", flush=True)
    for minute in range(1, minutes + 1):
        time.sleep(max(0.0, clicked + 60 * minute - time.monotonic()))
        before = time.monotonic()
        shown = seconds_of(top_row_label(window))
        after = time.monotonic()
        # Whole seconds since the click, when the reading began and ended.
        low, high = int(before - clicked), int(after - clicked)
        print(f"minute {minute}: the top row shows {shown} s; wall time {low}-{high} s",
              flush=True)
        # The label refreshes once a second, so it may trail by one whole second.
        if shown < low - 1 or shown > high:
            worst = low - 1 - shown if shown < low - 1 else shown - high
            raise AssertionError(f"the top row is {worst} s off the wall clock")
        if not started.alive():
            raise AssertionError(f"the program ended: {started.error_output(1000)}")
    end_kib = resident_kib(started.pid)
    print(f"end: resident {end_kib} KiB (grew by {end_kib - start_kib} KiB)")
    if end_kib - start_kib > GROWTH_KIB:
        raise AssertionError("memory grew")


def main(argv):
    minutes = int(argv[1]) if len(argv) > 1 else 10
    program = argv[2] if len(argv) > 2 else os.path.join(ROOT, "build", "app", "vantrel")
    if not os.access(program, os.X_OK):
        raise AssertionError(f"no program at {program} (build it with scripts/build)")
    soak(minutes, program)


if __name__ == "__main__":
    try:
        main(sys.argv)
    except Exception as error:  # pylint: disable=broad-except
        sys.exit(f"FAIL: {error}")
