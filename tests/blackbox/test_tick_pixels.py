"""The time labels as the X server shows them once rows have counted: each
tick paints the digits that changed straight into the window's image and
sends them in one go, and what reaches the screen is what the program
paints when the window is uncovered.

    pytest-3 tests/blackbox/test_tick_pixels.py --program build/app/vantrel
"""

import time

from Xlib import X

from vantrel_ui import ROWS

TIMEOUT = 60


def uncover(session, xid):
    """Covers the window's client area with a window of its own, then takes
    it away: the program is told to paint all of it again."""
    x = session.x
    client = x.client_geometry(xid)
    screen = x.display.screen()
    cover = x.root.create_window(client.left, client.top, client.width, client.height, 0,
                                 screen.root_depth, X.InputOutput, X.CopyFromParent,
                                 background_pixel=screen.black_pixel, override_redirect=True)
    cover.map()
    x.display.sync()
    time.sleep(0.3)
    cover.destroy()
    x.display.sync()
    time.sleep(0.5)


def test_counted_times_show_what_a_repaint_shows(session, vantrel):
    window = vantrel()
    window.show_all_rows()
    before = session.x.grab(window.xid)
    for row in range(1, ROWS + 1):
        window.click_run_box(row)
    time.sleep(3.5)  # ticks painted straight
    for row in range(1, ROWS + 1):
        window.click_run_box(row)
    time.sleep(0.5)
    counted = session.x.grab(window.xid)
    assert counted != before, "the times did not change on the screen"
    uncover(session, window.xid)
    assert session.x.grab(window.xid) == counted, \
        "the screen showed other pixels than the program paints when the window is uncovered"
