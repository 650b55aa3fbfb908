"""The program's window as the tests see it from outside: where its
controls are, and the steps every case takes."""

import hashlib
import time

from harness import wait_for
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
    """Clicks "?" and waits for the About window; its X id."""
    session.x.click(main, *HELP_BUTTON)
    return session.x.wait_for_window("About Vantrel", 30)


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
