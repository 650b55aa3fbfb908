"""The program on a desktop with two monitors (harness/display_two_monitors):
each window opens centred on the work area of the monitor the user is at,
whole on it, and stays whole on the monitors when one goes away. A panel
(panel.py) reserves the top of the left monitor only.

    pytest-3 tests/blackbox/test_two_monitors.py --desktop kwin --program build/app/vantrel

on openbox, mutter, kwin (X11, on Xorg's dummy driver) or gnome-wayland
(headless mutter with two virtual monitors, the program on its Xwayland).
"""

import os
import re
import subprocess
import sys
import time

import pytest

from harness import Session, poll
from harness.display_two_monitors import lay_out

HERE = os.path.dirname(os.path.abspath(__file__))
DISPLAYS = {"openbox": "xorg-dummy", "mutter": "xorg-dummy", "kwin": "xorg-dummy",
            "gnome-wayland": "mutter-wayland-two-monitors"}
TOP_PANEL = 32  # on the left monitor only, as a laptop's own top bar
BOTTOM_PANEL = 44  # on the right monitor, as KDE's panel


def monitors(session):
    """The monitors as xrandr lists them, left to right, and the primary."""
    listed = subprocess.run(["xrandr", "--listmonitors"], env=session.env, check=True,
                            capture_output=True, text=True, timeout=30).stdout
    found, primary = [], None
    for line in listed.splitlines()[1:]:
        match = re.search(r"(\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)", line)
        if match:
            width, height, left, top = map(int, match.groups())
            found.append((left, top, width, height))
            if "*" in line.split()[1]:
                primary = found[-1]
    return sorted(found), primary


@pytest.fixture(scope="module")
def session(desktop):
    if desktop not in DISPLAYS:
        pytest.skip(f"no two-monitor display for {desktop}")
    with Session(desktop, display=DISPLAYS[desktop]) as started:
        if started.display_kind.name == "xorg-dummy":
            # mutter sets each output to its preferred mode as it starts.
            lay_out(started)
            time.sleep(0.5)
        found, started.primary = monitors(started)
        assert len(found) == 2, f"two monitors expected, found {found}"
        started.left, started.right = found
        panel(started, (*started.left[:3], TOP_PANEL), "top")
        yield started


def panel(session, rect, edge):
    """A dock reserving rect along the top or bottom edge of its monitor (or,
    with edge "plain", an ordinary window there)."""
    process = session.start([sys.executable, os.path.join(HERE, "panel.py"), *map(str, rect),
                             edge], name=f"panel-{edge}")
    if not poll(10, lambda: "mapped" in open(process.stdout).read()):
        raise RuntimeError(f"the panel did not map: {process.error_output()}")
    time.sleep(0.5)  # the window manager takes the strut on and republishes its work area
    return process


def work_area(monitor, top=0, bottom=0):
    left, y, width, height = monitor
    return (left, y + top, width, height - top - bottom)


def centred(area, size):
    return (area[0] + (area[2] - size[0]) // 2, area[1] + (area[3] - size[1]) // 2)


def whole_on(monitor, bounds):
    left, top, width, height = bounds
    return (monitor[0] <= left and left + width <= monitor[0] + monitor[2]
            and monitor[1] <= top and top + height <= monitor[1] + monitor[3])


def middle(monitor):
    return (monitor[0] + monitor[2] // 2, monitor[1] + monitor[3] // 2)


def outer(session, window):
    rect = session.x.outer_geometry(window)
    return (rect.left, rect.top, rect.width, rect.height)


def settled(session, window, seconds=5):
    """The window's outer bounds once they have stood still for half a second."""
    last, since = None, time.monotonic()
    deadline = since + seconds
    while time.monotonic() < deadline:
        now = outer(session, window)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= 0.5:
            break
        time.sleep(0.1)
    return last


def assert_centred(bounds, area, what):
    expected = centred(area, bounds[2:])
    print(f"{what}: {bounds[0]},{bounds[1]} (centred: {expected[0]},{expected[1]})")
    assert abs(bounds[0] - expected[0]) <= 1 and abs(bounds[1] - expected[1]) <= 1, \
        f"{what} at {bounds[:2]} ({bounds[2]}x{bounds[3]}); centred on {area} is {expected}"


def on_wayland(session):
    return session.display_kind.name == "mutter-wayland-two-monitors"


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

    def __init__(self, session, path):
        self.session, self.path = session, path

    def __enter__(self):
        self.program = self.session.start_program(self.path)
        self.window = self.program.wait_for_window("Vantrel")
        return self.window

    def __exit__(self, *_):
        self.program.stop()
        poll(5, lambda: self.session.x.find_window("Vantrel") is None)


def move(session, window, left, top):
    """Drags the window by its title bar until its frame stands at left, top,
    as a user does (a program's own move request may be held to one monitor:
    mutter does); its bounds then."""
    bounds = settled(session, window)
    grab = (bounds[0] + 60, (bounds[1] + session.x.client_geometry(window).top) // 2)
    drop = (grab[0] + left - bounds[0], grab[1] + top - bounds[1])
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
        finally:
            session.x.xdotool("mouseup", 1)

    def there():
        now = settled(session, window)
        return now if abs(now[0] - left) <= 2 and abs(now[1] - top) <= 2 else None

    if not poll(3, there):
        # Xwayland's XTest pointer never reaches the compositor's frames:
        # there the program asks to be moved, as the window manager allows.
        session.x.xdotool("windowmove", window, left, top)
        poll(3, there)
    return settled(session, window)


def open_about(session, window):
    """Opens About with its shortcut, the pointer wherever it is; its bounds."""
    session.x.activate(window)
    about = None
    for _ in range(5):
        session.x.key("F1")
        about = poll(3, lambda: session.x.find_window("About Vantrel"))
        if about:
            break
    assert about, "About did not open on F1"
    return settled(session, about)


def under_pointer(session, monitor):
    """The monitor a main window opens on with the pointer on monitor.
    Xwayland knows the pointer only while it is over an X11 window, so the
    program takes the primary there."""
    return session.primary if on_wayland(session) else monitor


@pytest.mark.parametrize("side", ["left", "right"])
def test_the_main_window_opens_centred_under_the_pointer(session, program, side):
    pointer_to(session, *middle(getattr(session, side)))
    monitor = under_pointer(session, getattr(session, side))
    with Opened(session, program) as window:
        bounds = settled(session, window)
        # The left monitor's panel shortens its work area and no other.
        area = work_area(monitor, top=TOP_PANEL if monitor == session.left else 0)
        assert_centred(bounds, area, f"main window, pointer on the {side}")
        assert whole_on(monitor, bounds)


def test_a_panel_on_each_monitor_shortens_each_work_area(session, program):
    right = session.right
    bottom = panel(session, (right[0], right[1] + right[3] - BOTTOM_PANEL, right[2],
                             BOTTOM_PANEL), "bottom")
    areas = {session.left: work_area(session.left, top=TOP_PANEL),
             right: work_area(right, bottom=BOTTOM_PANEL)}
    try:
        for pointer in (session.left, right):
            pointer_to(session, *middle(pointer))
            with Opened(session, program) as window:
                area = areas[under_pointer(session, pointer)]
                assert_centred(settled(session, window), area, "main window")
    finally:
        bottom.stop()
        time.sleep(0.5)  # the window manager gives the room back


def test_about_opens_on_the_monitor_the_main_window_was_moved_to(session, program):
    pointer_to(session, *middle(session.left))
    with Opened(session, program) as window:
        settled(session, window)
        right = session.right
        moved = move(session, window, right[0] + 400, right[1] + 300)
        assert whole_on(right, moved), f"the main window did not move to the right: {moved}"
        pointer_to(session, *middle(session.left))
        about = open_about(session, window)
        assert_centred(about, work_area(right), "About, main window on the right")


# The main window is 275 px wide: 80 or 200 px of it left of the seam.
@pytest.mark.parametrize("left_of_seam, side", [(80, "right"), (200, "left")])
def test_about_follows_a_main_window_across_the_seam(session, program, left_of_seam, side):
    other = session.right if side == "left" else session.left
    pointer_to(session, *middle(other))
    with Opened(session, program) as window:
        settled(session, window)
        bounds = move(session, window, session.right[0] - left_of_seam, 400)
        if bounds[0] + bounds[2] <= session.right[0] or bounds[0] >= session.right[0]:
            pytest.skip(f"{session.desktop.name} keeps the main window on one monitor (at "
                        f"{bounds[:2]}), and it cannot be dragged across the seam here")
        pointer_to(session, *middle(other))
        about = open_about(session, window)
        monitor = getattr(session, side)
        area = work_area(monitor, top=TOP_PANEL if side == "left" else 0)
        assert_centred(about, area, f"About, main window at {bounds[:2]}")
        assert whole_on(monitor, about)


def switch_off(session, monitor):
    if on_wayland(session):
        # Xwayland's outputs are the compositor's: the display settings' way.
        process = session.start([sys.executable, os.path.join(HERE, "mutter_monitors.py"),
                                 str(monitor[0])], name="mutter-monitors")
        assert process.wait(20) == 0, f"mutter kept its monitors: {process.error_output()}"
    else:
        subprocess.run(["xrandr", "--output", "DUMMY1", "--off"], env=session.env, check=True,
                       timeout=30)


def test_a_monitor_switched_off_leaves_the_window_whole_on_the_other(session, program):
    right = session.right
    plain = panel(session, (right[0] + 681, 420, 200, 100), "plain")
    pointer_to(session, *middle(right))
    try:
        with Opened(session, program) as window:
            settled(session, window)
            # Where the fault was found: 2601,420 on the right monitor.
            before = move(session, window, right[0] + 681, 420)
            assert whole_on(right, before), f"the main window did not move to the right: {before}"
            probe = session.x.find_window("Plain window")
            probe_before = settled(session, probe)
            switch_off(session, right)
            poll(5, lambda: whole_on(session.left, outer(session, window)))
            after = settled(session, window)
            # What the window manager does with any window, for the record.
            print(f"{session.desktop.name}: main window {before[:2]} -> {after[:2]}, "
                  f"a plain window {probe_before[:2]} -> {settled(session, probe)[:2]}")
            assert whole_on(session.left, after), \
                f"main window at {after}, not whole on the left monitor {session.left}"
    finally:
        plain.stop()
        if not on_wayland(session):
            lay_out(session)
