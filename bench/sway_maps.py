#!/usr/bin/python3
"""How often sway loses a window as it maps it: many sessions of sway on
its Xwayland side by side, each starting one program and waiting until
sway's tree shows its window (the black-box harness's own wait), then
ending it. The programs given take turns, so that each meets the same load;
bench/baseline runs on X11 as the program does (under sway, bare Qt would
choose native Wayland). A session where the X server has the window mapped
and sway never shows it is counted as lost, its folder (with sway's debug
log, `sway -d`, when --debug) kept under --keep.

sway 1.7 loses about one window in 300 this way under load when the client
asks for another size or place while sway maps it (the program did, before
it took the tile as its size); one that asks for neither (today's program
asks only to be raised) was not lost in thousands.

Usage: bench/sway_maps.py [--sessions N] [--side-by-side N] [--debug]
                          [--keep DIR] PROGRAM [PROGRAM...]"""

import argparse
import collections
import multiprocessing
import os
import shutil
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "blackbox"))

from harness import Session, display_sway  # noqa: E402
from harness import session as sessions  # noqa: E402

TITLE = "Vantrel"


def with_debug_log():
    """Starts sway with its debug log (-d) in every session of this process."""
    start = sessions.Session.start

    def start_debug(self, argv, **options):
        if "sway" in argv and "-c" in argv:
            at = argv.index("sway") + 1
            argv = [*argv[:at], "-d", *argv[at:]]
        return start(self, argv, **options)

    sessions.Session.start = start_debug


def one_session(job):
    """(program, outcome, seconds, detail) of one session: outcome "shown",
    "lost" (sway never showed the mapped window) or "error"."""
    number, program, keep = job
    began = time.monotonic()
    session = Session("sway", keep=True, name=f"sway-maps-{number}")
    try:
        with session:
            env = {"QT_QPA_PLATFORM": "xcb"}  # bare Qt would take native Wayland
            started = session.start_program(program, accessible=True, env=env)
            try:
                started.wait_for_window(TITLE, 30)
            except AssertionError as lost:
                kept = os.path.join(keep, f"lost-{number}")
                shutil.copytree(session.workdir, kept, dirs_exist_ok=True,
                                ignore=shutil.ignore_patterns("runtime"))
                return program, "lost", time.monotonic() - began, f"{lost} ({kept})"
            shown = display_sway.window(session, TITLE)
            if shown is None or shown["shell"] != "xwayland":
                return program, "error", time.monotonic() - began, f"not on Xwayland: {shown}"
            started.stop()
        return program, "shown", time.monotonic() - began, ""
    except Exception as error:  # pylint: disable=broad-except
        return program, "error", time.monotonic() - began, repr(error)
    finally:
        shutil.rmtree(session.workdir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("programs", nargs="+", metavar="PROGRAM")
    parser.add_argument("--sessions", type=int, default=500)
    parser.add_argument("--side-by-side", type=int, default=8)
    parser.add_argument("--debug", action="store_true", help="sway's debug log (-d)")
    parser.add_argument("--keep", default="/tmp/vantrel-sway-maps",
                        help="where the folders of lost windows go")
    arguments = parser.parse_args()
    if arguments.debug:
        with_debug_log()
    os.makedirs(arguments.keep, exist_ok=True)
    programs = [os.path.abspath(program) for program in arguments.programs]
    jobs = [(number, programs[number % len(programs)], arguments.keep)
            for number in range(arguments.sessions)]
    counts = collections.Counter()
    # Forked: each session's keeper is its own process's subreaper.
    with multiprocessing.get_context("fork").Pool(arguments.side_by_side) as pool:
        for program, outcome, seconds, detail in pool.imap_unordered(one_session, jobs):
            counts[program, outcome] += 1
            if outcome != "shown":
                print(f"{outcome}: {program} after {seconds:.1f} s: {detail}", flush=True)
    for program in programs:
        print(f"{program}: {counts[program, 'shown']} shown, {counts[program, 'lost']} lost, "
              f"{counts[program, 'error']} errors")
    return 1 if any(outcome != "shown" for _, outcome in counts) else 0


if __name__ == "__main__":
    sys.exit(main())
