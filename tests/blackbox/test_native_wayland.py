"""The program on Qt's Wayland platform under mutter's headless session,
with no X display at all: xdotool cannot reach it, AT-SPI can. (A Wayland
client neither places itself nor keeps itself above: no centre or on-top
checks here.)"""

import time

from harness import mutter_keys, poll, wait_for
from harness.atspi import seconds_of
from vantrel_ui import row_seconds


def main_window(session):
    return wait_for(30, lambda: session.atspi.showing_window("Vantrel"), "the main window")


def toggle(session, row):
    session.atspi.act("check box", f"Run row {row}", "Toggle")


def close_native_window(session, started):
    """Closes the window with the compositor's close key, asked again if the
    key came before the window had the focus; the exit status."""
    for _ in range(3):
        mutter_keys.press(session, [mutter_keys.ALT, mutter_keys.F4])
        if poll(5, lambda: not started.alive()):
            break
    return started.wait(5)


def check_counts(session, started):
    main_window(session)
    wait_for(10, lambda: session.atspi.find("check box", "Run row 1"), "row 1's run box")
    toggle(session, 1)
    wait_for(10, lambda: row_seconds(session, 1) > 0,
             f"row 1 to count (stderr: {started.error_output(2000)})")
    assert session.atspi.row_time(2) == "00:00:00", "row 2 counts too"


def test_native_wayland(session, program):
    assert session.x is None, "a native Wayland session has no X display"
    started = session.start_program(program, accessible=True)
    check_counts(session, started)

    # Started through AT-SPI after five stopped seconds, a row counts from
    # its start only: 2.5 s on, it shows 2 or 3 s.
    time.sleep(5)
    toggle(session, 3)
    time.sleep(2.5)
    shown = session.atspi.row_time(3)
    assert seconds_of(shown) in (2, 3), \
        f"row 3, stopped 5 s then started 2.5 s ago through AT-SPI, shows {shown}"

    session.atspi.act("push button", "About Vantrel", "Press")
    wait_for(10, lambda: session.atspi.showing_window("About Vantrel"), "the About window")
    wait_for(10, lambda: session.atspi.act("push button", "OK", "Press", window="About Vantrel"),
             "the About window's OK button")
    wait_for(10, lambda: session.atspi.showing_window("About Vantrel") is None,
             "the About window to close")
    assert started.alive(), "the program ended with the About window"
    status = close_native_window(session, started)
    assert status == 0, f"exit status {status} after closing"


def test_native_wayland_chosen_unforced(session, program):
    # Nothing forced and no X display: the program chooses Wayland itself.
    started = session.start_program(program, accessible=True, unset=["QT_QPA_PLATFORM"])
    check_counts(session, started)
    status = close_native_window(session, started)
    assert status == 0, f"exit status {status} after closing, no platform forced"
