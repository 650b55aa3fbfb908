"""The window as the X server shows it. Once rows have counted: each tick
paints the digits that changed straight into the window's image and sends
them in one go, and what reaches the screen is what the program paints when
the window is uncovered. Once the program rests: the memory of the pixels
the X server holds is given back, and the window shows the same, uncovered
and repainted in part.

    pytest-3 tests/blackbox/test_tick_pixels.py --program build/app/vantrel
"""

import time

import pytest
from Xlib import X

from harness import poll, wait_for
from vantrel_ui import ROWS, row_top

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


def repaint_whole(session, window):
    """A line taller and back: the program paints all of its window again,
    from its widgets (uncovered, it is copied from the X server's pixmap)."""
    x = session.x
    client = x.client_geometry(window.xid)
    for height in (client.height + 1, client.height):
        x.xdotool("windowsize", window.xid, client.width, height)
        wait_for(5, lambda: x.client_geometry(window.xid).height == height and window.still(),
                 f"the window {client.width}x{height} and painted")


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
    repaint_whole(session, window)
    assert session.x.grab(window.xid) == counted, \
        "the screen showed other pixels than the program paints when it paints the whole window"


def anonymous_kib(pid):
    """The process's private memory that no file backs (its heap)."""
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Anonymous:"):
                return int(line.split()[1])
    raise AssertionError("no Anonymous line in smaps_rollup")


@pytest.mark.ctest_timeout(120)  # the program's ten-second rest, then five counted seconds
def test_a_resting_window_gives_back_its_pixels_and_shows_the_same(session, vantrel):
    window = vantrel()
    window.show_all_rows()
    client = session.x.client_geometry(window.xid)
    # A click below the rows, on the form itself, is the last input; the
    # window's image painted whole again after it, then given back at rest
    # ten seconds after the click.
    session.x.click(window.xid, client.width // 2, client.height - 8)
    repaint_whole(session, window)
    image_kib = client.width * client.height * 4 // 1024
    # Measured from the most it held since (a sanitizer's build keeps
    # growing its heap meanwhile).
    most = anonymous_kib(window.program.pid)

    def given_back():
        nonlocal most
        now = anonymous_kib(window.program.pid)
        most = max(most, now)
        return now <= most - image_kib // 2

    if not poll(20, given_back):
        raise AssertionError(f"the program gave back less than half its window's {image_kib} "
                             f"KiB image (it held up to {most} KiB, now "
                             f"{anonymous_kib(window.program.pid)})")
    resting = session.x.grab(window.xid)
    uncover(session, window.xid)
    assert session.x.grab(window.xid) == resting, \
        "the window showed other pixels when uncovered after its memory was given back"
    # Row 1's check box, time and focus repainted over memory given back,
    # which rows 2 to 11 share pages with.
    window.click_run_box(1)
    time.sleep(5.5)  # the first change repainted by Qt, the next ones straight
    window.click_run_box(1)
    time.sleep(0.5)
    counted = session.x.grab(window.xid)
    below_row_1 = row_top(2) * (len(counted) // client.height)  # bytes a line
    assert counted != resting, "row 1 did not change on the screen"
    assert counted[below_row_1:] == resting[below_row_1:], \
        "rows 2 to 11 changed on the screen when row 1 was repainted"
    repaint_whole(session, window)
    assert session.x.grab(window.xid) == counted, \
        "the screen showed other pixels than the program paints when it paints the whole window"
