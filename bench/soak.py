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
import re
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "blackbox"))

from harness import Session, wait_for  # noqa: E402
from harness.atspi import seconds_of  # noqa: E402

ROWS = 11
TIME = re.compile(r"^\d\d:\d\d:\d\d$")
GROWTH_KIB = 256


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no resident size for pid {pid}")


def top_row_label(atspi):
    """The top row's time label: the highest label that shows a time."""
    labels = [n for n in atspi.tree() if n.role == "label" and TIME.match(n.name or "")
              and n.extents is not None]
    if len(labels) != ROWS:
        raise AssertionError(f"{len(labels)} time labels found, not {ROWS}")
    return min(labels, key=lambda n: n.extents[1]).name


def all_running(atspi):
    nodes = atspi.tree()
    boxes = [atspi.find("check box", f"Run row {row}", nodes) for row in range(1, ROWS + 1)]
    return all(box is not None and box.checked() for box in boxes)


def soak(minutes, program):
    with Session("openbox") as session:
        try:
            run_rows(session, minutes, program)
        except Exception as error:
            folder = session.dump(tempfile.mkdtemp(prefix="vantrel-soak-failure-"))
            raise AssertionError(f"{error} (the desktop, the logs and the accessibility tree "
                                 f"are in {folder})") from error
    print("soak: passed")


def run_rows(session, minutes, program):
    started = session.start_program(program, accessible=True)
    window = started.wait_for_window("Vantrel")
    # Tall enough to show every row, so that each run box can be clicked.
    session.x.xdotool("windowsize", window, 275, 240)
    time.sleep(1)
    for row in range(ROWS):
        session.x.click(window, 174, 20 * row + 10)
        if row == 0:
            clicked = time.monotonic()
    wait_for(30, lambda: all_running(session.atspi), "all eleven rows to run")
    time.sleep(5)
    start_kib = resident_kib(started.pid)
    print(f"start: resident {start_kib} KiB", flush=True)
    for minute in range(1, minutes + 1):
        time.sleep(max(0.0, clicked + 60 * minute - time.monotonic()))
        before = time.monotonic()
        shown = seconds_of(top_row_label(session.atspi))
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
