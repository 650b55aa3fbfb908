"""The program on two monitors of different scale: Qt's scale per monitor
on X11 (QT_SCREEN_SCALE_FACTORS, as KDE's X11 session sets it), on one Xvfb
screen shown as two monitors (harness/display_two_monitors). Moved by the
user to the monitor of the other scale, the main window stays where it was
put and is drawn at that monitor's scale at its designed size; moved back,
the same.

    pytest-3 tests/blackbox/test_two_scales.py --desktop kwin --program build/app/vantrel
"""

import time

import pytest

from harness import poll
from harness.geometry import middle, monitors, settled, whole_on
from vantrel_ui import OUTER_SIZE

DESKTOPS = ["openbox", "kwin"]
DISPLAYS = {"openbox": "xvfb-two-monitors", "kwin": "xvfb-two-monitors"}
CTEST_NAME = "{desktop}.two_monitors_of_two_scales"
TIMEOUT = 120
# It tests the program against the desktops, not the code the sanitizers watch.
SANITIZER_BUILD = False

# The window's outer size may be a pixel short at another scale: Qt rounds
# the frame (in device pixels) to the nearest pixel of the window's own. At
# scale 1 it is exact, whatever the window went through.
SLACK = 2


def drag(session, xid, left, top):
    """Drags the window by its visible title bar until its frame's top left
    corner stands at left, top, as a user does."""
    bounds = settled(session.x, xid)
    grab = session.x.title_bar_point(xid)
    drop = (grab[0] + left - bounds[0], grab[1] + top - bounds[1])
    session.x.xdotool("mousemove", *grab)
    session.x.xdotool("mousedown", 1)
    try:
        for step in range(1, 11):
            session.x.xdotool("mousemove", grab[0] + (drop[0] - grab[0]) * step // 10,
                              grab[1] + (drop[1] - grab[1]) * step // 10)
            time.sleep(0.03)
    finally:
        session.x.xdotool("mouseup", 1)


def by_window_manager(session, xid, left, top):
    """Has the window manager move the window, as a pager or a keyboard
    move does."""
    session.x.move_as_pager(xid, left, top)


MOVES = {"title bar": drag, "window manager": by_window_manager}
# KWin keeps a window's size while the user drags it, and answers the
# program's request for its size at the new scale with the old one; the
# drag's end tells the program nothing. A window manager's move works there.
HOWS = [pytest.param("title bar", marks=pytest.mark.desktops("openbox")), "window manager"]


def settled_until(session, xid, wanted, seconds=10):
    """The window's bounds (device pixels) once they have stood still and
    wanted holds for them, or the last seen after seconds. On a loaded
    machine the window can stand still for longer than that pause between
    being framed and the program fitting it to the frame (seen under KWin
    on Debian 13 with every core busy)."""
    def found():
        bounds = settled(session.x, xid)
        return bounds if wanted(bounds) else None

    return poll(seconds, found) or settled(session.x, xid)


def moved(session, xid, how, left, top, scale):
    """The window's bounds once moved so and drawn at scale, or the last
    seen."""
    MOVES[how](session, xid, left, top)
    return settled_until(session, xid, lambda now: abs(now[0] - left) <= 2 and
                         abs(now[1] - top) <= 2 and designed(now, scale))


def designed(bounds, scale):
    """Whether the window is its designed outer size at scale."""
    slack = 0 if scale == 1 else SLACK
    return all(0 <= e * scale - b <= slack for b, e in zip(bounds[2:], OUTER_SIZE))


def assert_designed(bounds, scale, where):
    assert designed(bounds, scale), \
        f"{where}: the window is {bounds[2]}x{bounds[3]} device pixels, not " \
        f"{OUTER_SIZE[0]}x{OUTER_SIZE[1]} at scale {scale} " \
        f"({OUTER_SIZE[0] * scale}x{OUTER_SIZE[1] * scale})"


@pytest.mark.parametrize("how", HOWS)
@pytest.mark.parametrize("factors", ["1;2", "2;1", "1;1.5"])
def test_the_window_moves_to_the_monitor_of_another_scale_and_back(session, vantrel, how,
                                                                   factors):
    found, _ = monitors(session)
    assert len(found) == 2, f"two monitors expected, found {found}"
    left, right = found
    scales = dict(zip((left, right), map(float, factors.split(";"))))
    session.x.xdotool("mousemove", *middle(left))
    window = vantrel(settle=False, env={"QT_SCREEN_SCALE_FACTORS": factors})
    bounds = settled_until(session, window.xid,
                           lambda now: whole_on(left, now) and designed(now, scales[left]))
    assert whole_on(left, bounds), f"the window at {bounds} is not on the left monitor {left}"
    assert_designed(bounds, scales[left], "opened on the left")
    # There, further along (the window on a monitor of its scale), and back.
    for monitor, place in ((right, (right[0] + 680, 400)), (right, (right[0] + 900, 500)),
                           (left, (300, 300))):
        bounds = moved(session, window.xid, how, *place, scales[monitor])
        print(f"{how} to {place}: {bounds}")
        assert abs(bounds[0] - place[0]) <= 2 and abs(bounds[1] - place[1]) <= 2, \
            f"moved to {place}, the window went to {bounds[:2]}"
        assert whole_on(monitor, bounds), f"the window at {bounds} is not on {monitor}"
        assert_designed(bounds, scales[monitor], f"moved to {place}")
