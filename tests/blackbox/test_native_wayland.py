"""The program on Qt's Wayland platform under mutter's headless session,
with no X display at all: xdotool cannot reach it, AT-SPI can. (A Wayland
client neither places itself nor keeps itself above: no centre or on-top
checks here.)"""

import time

from harness import wait_for
from vantrel_ui import TITLE

DESKTOPS = ["wayland"]
CTEST_NAME = "wayland.native"  # one ctest entry for the file
TIMEOUT = 90


def check_counts(window):
    wait_for(30, lambda: window.session.atspi.showing_window(TITLE), "the main window")
    wait_for(10, lambda: window.run_box(1), "row 1's run box")
    window.toggle(1)
    wait_for(10, lambda: window.seconds(1) > 0,
             f"row 1 to count (stderr: {window.program.error_output(2000)})")
    assert window.time(2) == "00:00:00", "row 2 counts too"


def test_native_wayland(session, vantrel):
    assert session.x is None, "a native Wayland session has no X display"
    launched = time.monotonic()
    window = vantrel(accessible=True)
    check_counts(window)

    # Started through AT-SPI after five stopped seconds, a row counts from
    # its start only.
    window.check_toggle_counts_from_start(3, launched)

    about = window.press_help()
    about.press_ok()
    assert window.alive(), "the program ended with the About window"
    status = window.close()
    assert status == 0, f"exit status {status} after closing"


def test_native_wayland_chosen_unforced(vantrel):
    # Nothing forced and no X display: the program chooses Wayland itself.
    window = vantrel(accessible=True, unset=["QT_QPA_PLATFORM"])
    check_counts(window)
    status = window.close()
    assert status == 0, f"exit status {status} after closing, no platform forced"
