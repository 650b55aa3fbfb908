"""The program on a desktop with two monitors (harness/display_two_monitors):
each window opens centred on the work area of the monitor the user is at,
whole on it, and stays whole on the monitors when one goes away. A panel
(panel.py) reserves the top of the left monitor only.

    pytest-3 tests/blackbox/test_two_monitors.py --desktop kwin --program build/app/vantrel

on openbox, mutter, kwin (X11, on Xorg's dummy driver), gnome-wayland or
kde-wayland (headless mutter with two virtual monitors, or KWin with two
virtual outputs, the program on their Xwayland).
"""

import os
import sys
import time
from dataclasses import dataclass

import pytest

from harness import poll, wait_for
from harness.display_two_monitors import lay_out
from harness.geometry import (centred, is_centred, middle, monitors, outer, settled, whole_on,
                              work_area)
from vantrel_ui import OUTER_SIZE

DESKTOPS = ["openbox", "mutter", "kwin", "gnome-wayland", "kde-wayland"]
DISPLAYS = {"openbox": "xorg-dummy", "mutter": "xorg-dummy", "kwin": "xorg-dummy",
            "gnome-wayland": "mutter-wayland-two-monitors",
            "kde-wayland": "kwin-wayland-two-monitors"}
CTEST_NAME = "{desktop}.two_monitors"
# 38 to 51 s alone, up to 82 s in full runs on 8 cores, beside the Debian
# 13 part.
TIMEOUT = 150
# It tests the program against the desktops, not the code the sanitizers watch.
SANITIZER_BUILD = False
# A real Xorg or a compositor with two monitors, and a window manager that
# moves windows across them, for a minute: three of ctest -j's slots.
PROCESSORS = 3

HERE = os.path.dirname(os.path.abspath(__file__))
TOP_PANEL = 32  # on the left monitor only, as a laptop's own top bar
BOTTOM_PANEL = 44  # on the right monitor, as KDE's panel


@dataclass
class Layout:
    left: tuple
    right: tuple
    primary: tuple


@pytest.fixture
def layout(session):
    """The two monitors side by side, a panel along the top of the left one."""
    if session.display_kind.name == "xorg-dummy":
        # mutter sets each output to its preferred mode as it starts.
        lay_out(session)
        time.sleep(0.5)
    # mutter 48 marks its primary monitor on Xwayland a moment after the
    # monitors show there.
    poll(10, lambda: monitors(session)[1] is not None)
    found, primary = monitors(session)
    assert len(found) == 2, f"two monitors expected, found {found}"
    assert primary is not None, f"no primary monitor among {found}"
    left, right = found
    panel(session, (*left[:3], TOP_PANEL), "top")
    return Layout(left, right, primary)


@pytest.fixture
def switch_off(session):
    """switch_off(monitor) switches the monitor off; it is switched back on
    when the case ends."""
    switched = []

    def off(monitor):
        session.display_kind.switch_off(session, monitor)
        switched.append(monitor)

    yield off
    if switched:
        session.display_kind.switch_back_on(session)


def panel(session, rect, edge):
    """A dock reserving rect along the top or bottom edge of its monitor (or,
    with edge "plain", an ordinary window there)."""
    process = session.start([sys.executable, os.path.join(HERE, "panel.py"), *map(str, rect),
                             edge], name=f"panel-{edge}")
    if not poll(10, lambda: "mapped" in open(process.stdout).read()):
        raise RuntimeError(f"the panel did not map: {process.error_output()}")
    time.sleep(0.5)  # the window manager takes the strut on and republishes its work area
    return process


def assert_centred(bounds, area, what):
    expected = centred(area, bounds[2:])
    print(f"{what}: {bounds[0]},{bounds[1]} (centred: {expected[0]},{expected[1]})")
    assert is_centred(bounds, area), \
        f"{what} at {bounds[:2]} ({bounds[2]}x{bounds[3]}); centred on {area} is {expected}"


def on_wayland(session):
    """Whether the pointer is moved and dragged on mutter's own input
    (mutter_pointer.py)."""
    return session.display_kind.name == "mutter-wayland-two-monitors"


def through_xwayland(session):
    return session.display_kind.name in ("mutter-wayland-two-monitors",
                                         "kwin-wayland-two-monitors")


def mutter_pointer(session, *places):
    """The compositor's own pointer through places, button 1 held after the
    first (see mutter_pointer.py)."""
    process = session.start([sys.executable, os.path.join(HERE, "mutter_pointer.py"),
                             *(str(v) for place in places for v in place)],
                            name="mutter-pointer")
    assert process.wait(20) == 0, f"mutter did not move its pointer: {process.error_output()}"


def pointer_to(session, x, y):
    if on_wayland(session):
        mutter_pointer(session, (x, y))
    else:
        session.x.xdotool("mousemove", x, y)


class Opened:
    """The program started with the pointer somewhere; ended on leaving."""

    def __init__(self, vantrel):
        self.vantrel = vantrel

    def __enter__(self):
        # Not settle(): that centres on the whole desktop's work area.
        self.window = self.vantrel(settle=False)
        wait_for(10, lambda: self.window.outer_size() == OUTER_SIZE,
                 f"outer size 275x126 (it is {self.window.outer_geometry()})")
        return self.window

    def __exit__(self, *_):
        self.window.stop()
        poll(5, lambda: not self.window.about_showing() and
             self.window.session.x.find_window("Vantrel") is None)


def move(session, xid, left, top):
    """Drags the window by its visible title bar until its frame stands at
    left, top, as a user does; where the drag cannot reach the frame, asks
    as a pager does (a program's own move request may be held to one
    monitor: mutter does). Its bounds then."""
    bounds = settled(session.x, xid)
    grab = session.x.title_bar_point(xid)
    drop = (grab[0] + left - bounds[0], grab[1] + top - bounds[1])
    # Where the window stood at each step of the drag: a window that never
    # followed is the window manager's doing, one that followed and went
    # back the program's.
    path = []
    if on_wayland(session):
        mutter_pointer(session, grab, drop)
    else:
        pointer_to(session, *grab)
        session.x.xdotool("mousedown", 1)
        try:
            for step in range(1, 11):
                pointer_to(session, grab[0] + (drop[0] - grab[0]) * step // 10,
                           grab[1] + (drop[1] - grab[1]) * step // 10)
                time.sleep(0.03)
                path.append(outer(session.x, xid)[:2])
        finally:
            session.x.xdotool("mouseup", 1)

    def there():
        now = settled(session.x, xid)
        return now if abs(now[0] - left) <= 2 and abs(now[1] - top) <= 2 else None

    if not poll(3, there):
        # Xwayland's XTest pointer never reaches the compositor's frames.
        print(f"the drag left the window at {settled(session.x, xid)[:2]} (during it: "
              f"{path or 'not seen'}): moved as a pager")
        session.x.move_as_pager(xid, left, top)
        poll(3, there)
    moved = settled(session.x, xid)
    assert moved[2:] == bounds[2:], f"the move resized the window: {bounds} -> {moved}"
    return moved


def about_by_f1(window):
    """Opens About with its shortcut, the pointer wherever it is; its bounds."""
    return settled(window.session.x, window.open_about_with_f1().xid)


def under_pointer(session, layout, monitor):
    """The monitor a main window opens on with the pointer on monitor.
    Xwayland knows the pointer only while it is over an X11 window, so the
    program takes the primary there."""
    return layout.primary if through_xwayland(session) else monitor


@pytest.mark.parametrize("side", ["left", "right"])
def test_the_main_window_opens_centred_under_the_pointer(session, layout, vantrel, side):
    pointer_to(session, *middle(getattr(layout, side)))
    monitor = under_pointer(session, layout, getattr(layout, side))
    with Opened(vantrel) as window:
        bounds = settled(session.x, window.xid)
        # The left monitor's panel shortens its work area and no other.
        area = work_area(monitor, top=TOP_PANEL if monitor == layout.left else 0)
        assert_centred(bounds, area, f"main window, pointer on the {side}")
        assert whole_on(monitor, bounds)


@pytest.mark.desktops("gnome-wayland")  # on X11 the server always knows where the pointer is
def test_a_stale_xwayland_pointer_is_not_taken_for_the_users(session, layout, vantrel):
    # Xwayland reports the pointer where it last was over an X11 window: an
    # X11 window on the monitor that is not the primary had it, then the
    # user moved to the primary. The program cannot tell where the user is,
    # and takes the primary, never the monitor of that stale place.
    other = layout.left if layout.primary == layout.right else layout.right
    plain = panel(session, (*middle(other), 200, 100), "plain")
    try:
        over_plain = (middle(other)[0] + 100, middle(other)[1] + 50)
        pointer_to(session, *over_plain)
        # Straight to the primary's middle, over no other X11 window.
        process = session.start([sys.executable, os.path.join(HERE, "mutter_pointer.py"),
                                 "--from", *map(str, over_plain),
                                 *map(str, middle(layout.primary))], name="mutter-pointer")
        assert process.wait(20) == 0, f"mutter did not move its pointer: {process.error_output()}"
    finally:
        plain.stop()
    stale = session.x.root.query_pointer()
    assert whole_on(other, (stale.root_x, stale.root_y, 1, 1)), \
        f"Xwayland's pointer is at {stale.root_x},{stale.root_y}, not on {other} as it should be"
    with Opened(vantrel) as window:
        bounds = settled(session.x, window.xid)
        area = work_area(layout.primary, top=TOP_PANEL if layout.primary == layout.left else 0)
        assert_centred(bounds, area, "main window, Xwayland's pointer stale on the other monitor")


def test_a_panel_on_each_monitor_shortens_each_work_area(session, layout, vantrel):
    right = layout.right
    bottom = panel(session, (right[0], right[1] + right[3] - BOTTOM_PANEL, right[2],
                             BOTTOM_PANEL), "bottom")
    areas = {layout.left: work_area(layout.left, top=TOP_PANEL),
             right: work_area(right, bottom=BOTTOM_PANEL)}
    try:
        for pointer in (layout.left, right):
            pointer_to(session, *middle(pointer))
            with Opened(vantrel) as window:
                area = areas[under_pointer(session, layout, pointer)]
                assert_centred(settled(session.x, window.xid), area, "main window")
    finally:
        bottom.stop()
        time.sleep(0.5)  # the window manager gives the room back


def test_about_opens_on_the_monitor_the_main_window_was_moved_to(session, layout, vantrel):
    pointer_to(session, *middle(layout.left))
    with Opened(vantrel) as window:
        settled(session.x, window.xid)
        right = layout.right
        moved = move(session, window.xid, right[0] + 400, right[1] + 300)
        assert whole_on(right, moved), f"the main window did not move to the right: {moved}"
        pointer_to(session, *middle(layout.left))
        about = about_by_f1(window)
        assert_centred(about, work_area(right), "About, main window on the right")


# The main window is 275 px wide: 80 or 200 px of it left of the seam.
@pytest.mark.parametrize("left_of_seam, side", [(80, "right"), (200, "left")])
def test_about_follows_a_main_window_across_the_seam(session, layout, vantrel,
                                                     left_of_seam, side):
    other = layout.right if side == "left" else layout.left
    pointer_to(session, *middle(other))
    with Opened(vantrel) as window:
        settled(session.x, window.xid)
        bounds = move(session, window.xid, layout.right[0] - left_of_seam, 400)
        assert bounds[0] < layout.right[0] < bounds[0] + bounds[2], \
            f"the main window did not stay across the seam: {bounds}"
        pointer_to(session, *middle(other))
        about = about_by_f1(window)
        monitor = getattr(layout, side)
        area = work_area(monitor, top=TOP_PANEL if side == "left" else 0)
        assert_centred(about, area, f"About, main window at {bounds[:2]}")
        assert whole_on(monitor, about)


# Not on kde-wayland: KWin's virtual outputs are switched off only through
# KDE's output-management protocol, which nothing here speaks.
@pytest.mark.desktops("openbox", "mutter", "kwin", "gnome-wayland")
def test_a_monitor_switched_off_leaves_the_window_whole_on_the_other(session, layout, vantrel,
                                                                     switch_off):
    right = layout.right
    plain = panel(session, (right[0] + 681, 420, 200, 100), "plain")
    pointer_to(session, *middle(right))
    try:
        with Opened(vantrel) as window:
            settled(session.x, window.xid)
            # Where the fault was found: 2601,420 on the right monitor.
            before = move(session, window.xid, right[0] + 681, 420)
            assert whole_on(right, before), f"the main window did not move to the right: {before}"
            probe = session.x.find_window("Plain window")
            probe_before = settled(session.x, probe)
            switch_off(right)
            poll(5, lambda: whole_on(layout.left, outer(session.x, window.xid)))
            after = settled(session.x, window.xid)
            # What the window manager does with any window, for the record.
            print(f"{session.desktop.name}: main window {before[:2]} -> {after[:2]}, "
                  f"a plain window {probe_before[:2]} -> {settled(session.x, probe)[:2]}")
            assert whole_on(layout.left, after), \
                f"main window at {after}, not whole on the left monitor {layout.left}"
    finally:
        plain.stop()
