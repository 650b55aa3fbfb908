"""The program's window as the tests see it from outside: where its
controls are, and the steps every case takes."""

import hashlib
import math
import time

from harness import poll, wait_for
from harness.atspi import seconds_of

OUTER_SIZE = (275, 126)
ABOUT_CLIENT_SIZE = (257, 87)
HELP_BUTTON = (239, 8)


def run_box_point(row):
    """Row's run box (0-based row; rows are 20 px apart), window coordinates."""
    return 174, 20 * row + 10


def name_box_point(row):
    return 60, 20 * row + 10


def still(x, window):
    """Whether the window shows the same buttons, boxes and times twice,
    0.3 s apart (the name boxes are left out: the caret blinks there)."""
    before = hashlib.md5(x.grab(window, "130x85+145+0")).digest()
    time.sleep(0.3)
    return hashlib.md5(x.grab(window, "130x85+145+0")).digest() == before


def wait_for_main_window(session, program):
    """The main window once it has mapped, taken its final frame and place
    (outer size and centre) and been painted at that size: some window
    managers (KWin) take a moment between settling the frame and letting the
    window draw and take clicks."""
    x = session.x
    window = program.wait_for_window("Vantrel")
    wait_for(5, lambda: (x.outer_geometry(window).width,
                         x.outer_geometry(window).height) == OUTER_SIZE,
             f"outer size 275x126 (it is {x.outer_geometry(window)})")
    wait_for(5, lambda: x.is_centred(window), f"the window centred ({x.outer_geometry(window)}, "
             f"work area {x.work_area()})")
    wait_for(5, lambda: still(x, window), "the window to stop changing")
    return window


def open_about(session, main):
    """Clicks "?" and waits for the About window; its X id. Right after an
    About window closes, the window manager may still be giving the main
    window back its focus, and a click then can be lost: it waits for that
    first, and clicks again if no window came within 10 s (said on output)."""
    x = session.x
    poll(2, lambda: x.active_window() == main, interval=0.02)
    for attempt in range(1, 4):
        x.click(main, *HELP_BUTTON)
        about = poll(10, lambda: x.find_window("About Vantrel"), interval=0.05)
        if about:
            if attempt > 1:
                print(f"About opened on click {attempt} on ?")
            return about
    raise AssertionError("three clicks on ? opened no About window")


def about_closed(session):
    return session.x.find_window("About Vantrel") is None


def close_about_with_escape(session, about, what="About"):
    """Esc in the About window, activated first: the key goes to whichever
    window has the focus."""
    session.x.activate(about)
    session.x.key("Escape", clear_modifiers=True)
    wait_for(5, lambda: about_closed(session), f"Esc to close {what}")


def row_seconds(session, row):
    """Row's time (1-based) over AT-SPI, in seconds."""
    shown = session.atspi.row_time(row)
    assert shown is not None, f"row {row} shows no time"
    return seconds_of(shown)


def check_toggle_counts_from_start(session, row, stopped_since):
    """Starts the row (1-based) with its run box's AT-SPI Toggle action, as
    voice control or switch access do, after it stood stopped since
    stopped_since (time.monotonic()) for at least five seconds; 2.5 s on,
    its time must count from the start only: at least a second, never more
    than the seconds since the Toggle was asked for. Returns what it showed.
    (The label moves on the program's own ticks, once a second, so 2.5 s
    on it shows 1 to 3.)"""
    time.sleep(max(0.0, 5 - (time.monotonic() - stopped_since)))
    asked = time.monotonic()
    session.atspi.act("check box", f"Run row {row}", "Toggle")
    time.sleep(2.5)
    shown = session.atspi.row_time(row)
    since_start = math.ceil(time.monotonic() - asked)
    assert shown is not None and 1 <= seconds_of(shown) <= since_start, \
        f"row {row}, stopped {asked - stopped_since:.1f} s, then started through AT-SPI " \
        f"{since_start} s ago, shows {shown}"
    return shown
