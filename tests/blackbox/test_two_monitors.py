"""The program on a desktop with two monitors (see two_monitors.py): each
window opens centred on the work area of the monitor the user is at, whole
on it, and stays whole on the monitors when one goes away.

    VANTREL_PROGRAM=build/app/vantrel VANTREL_DESKTOP=kwin \\
        python3 -m pytest tests/blackbox/test_two_monitors.py

VANTREL_DESKTOP is openbox (the default), mutter, kwin or gnome-wayland.
"""

import contextlib
import os
import time

import pytest

from two_monitors import Desktop, poll

PROGRAM = os.environ.get("VANTREL_PROGRAM", "build/app/vantrel")
KIND = os.environ.get("VANTREL_DESKTOP", "openbox")
TOP_PANEL = 32  # on the left monitor only, as a laptop's own top bar
BOTTOM_PANEL = 44  # on the right monitor, as KDE's panel


@pytest.fixture(scope="module")
def desktop():
    desktop = Desktop(KIND)
    try:
        desktop.start_desktop()
        monitors, primary = desktop.monitors()
        assert len(monitors) == 2, f"two monitors expected, found {monitors}"
        desktop.left, desktop.right = sorted(monitors.values())
        desktop.primary = primary
        left = desktop.left
        desktop.panel((left[0], left[1], left[2], TOP_PANEL), "top")
        yield desktop
    finally:
        desktop.close()


def work_area(monitor, top=0, bottom=0):
    left, y, width, height = monitor
    return (left, y + top, width, height - top - bottom)


def centred(area, size):
    return (area[0] + (area[2] - size[0]) // 2, area[1] + (area[3] - size[1]) // 2)


def whole_on(monitor, bounds):
    return (monitor[0] <= bounds[0] and bounds[0] + bounds[2] <= monitor[0] + monitor[2]
            and monitor[1] <= bounds[1] and bounds[1] + bounds[3] <= monitor[1] + monitor[3])


def assert_centred(bounds, area, what):
    expected = centred(area, bounds[2:])
    assert abs(bounds[0] - expected[0]) <= 1 and abs(bounds[1] - expected[1]) <= 1, \
        f"{what} at {bounds[:2]} ({bounds[2]}x{bounds[3]}), centred on {area} is {expected}"


def middle(monitor):
    return (monitor[0] + monitor[2] // 2, monitor[1] + monitor[3] // 2)


@contextlib.contextmanager
def program(desktop):
    process = desktop.start([PROGRAM], name="program")
    try:
        window = desktop.wait_for_window("Vantrel")
        yield window
    finally:
        desktop.end(process)
        desktop.processes.remove(process)
        poll(5, lambda: desktop.find_window("Vantrel") is None)


def move(desktop, window, left, top):
    """Drags the window by its title bar until its frame stands at left, top,
    as a user does (a program's own move request may be held to one monitor:
    mutter does), and waits for it to stand there."""
    bounds = desktop.settled_outer(window)
    inner_top = desktop.inner_top(window)
    grab = (bounds[0] + 60, (bounds[1] + inner_top) // 2)
    desktop.pointer_to(*grab)
    desktop.run("xdotool", "mousedown", "1")
    try:
        for step in range(1, 11):
            desktop.pointer_to(grab[0] + (left - bounds[0]) * step // 10,
                               grab[1] + (top - bounds[1]) * step // 10)
            time.sleep(0.03)
    finally:
        desktop.run("xdotool", "mouseup", "1")
    def there():
        bounds = desktop.settled_outer(window)
        return bounds if abs(bounds[0] - left) <= 2 and abs(bounds[1] - top) <= 2 else None

    moved = poll(3, there)
    if not moved:
        # Xwayland's XTest pointer never reaches the compositor's frames:
        # there the program asks to be moved, as the window manager allows.
        desktop.run("xdotool", "windowmove", window, str(left), str(top))
        poll(3, there)
    return desktop.settled_outer(window)


def open_about(desktop, window):
    """Opens About with its shortcut, the pointer wherever it is."""
    desktop.run("xdotool", "windowactivate", "--sync", window, check=False)
    about = None
    for _ in range(5):
        desktop.run("xdotool", "key", "F1")
        about = poll(3, lambda: desktop.find_window("About Vantrel"))
        if about:
            break
    assert about, "About did not open on F1"
    return desktop.settled_outer(about)


@pytest.mark.parametrize("side", ["left", "right"])
def test_the_main_window_opens_centred_under_the_pointer(desktop, side):
    monitor = getattr(desktop, side)
    desktop.pointer_to(*middle(monitor))
    with program(desktop) as window:
        bounds = desktop.settled_outer(window)
        # The left monitor's panel shortens its work area and no other.
        area = work_area(monitor, top=TOP_PANEL if side == "left" else 0)
        assert_centred(bounds, area, f"main window, pointer on the {side}")
        assert whole_on(monitor, bounds)


def test_a_panel_on_each_monitor_shortens_each_work_area(desktop):
    right = desktop.right
    panel = desktop.panel((right[0], right[1] + right[3] - BOTTOM_PANEL, right[2], BOTTOM_PANEL),
                          "bottom")
    try:
        for monitor, area in ((desktop.left, work_area(desktop.left, top=TOP_PANEL)),
                              (right, work_area(right, bottom=BOTTOM_PANEL))):
            desktop.pointer_to(*middle(monitor))
            with program(desktop) as window:
                assert_centred(desktop.settled_outer(window), area, "main window")
    finally:
        desktop.end(panel)
        desktop.processes.remove(panel)


def test_about_opens_on_the_monitor_the_main_window_was_moved_to(desktop):
    desktop.pointer_to(*middle(desktop.left))
    with program(desktop) as window:
        desktop.settled_outer(window)
        right = desktop.right
        moved = move(desktop, window, right[0] + 400, right[1] + 300)
        assert whole_on(right, moved), f"the main window did not move to the right: {moved}"
        desktop.pointer_to(*middle(desktop.left))
        about = open_about(desktop, window)
        assert_centred(about, work_area(right), "About, main window on the right")


# The main window is 275 px wide: 80 or 200 px of it left of the seam.
@pytest.mark.parametrize("left_of_seam, side", [(80, "right"), (200, "left")])
def test_about_follows_a_main_window_across_the_seam(desktop, left_of_seam, side):
    other = desktop.right if side == "left" else desktop.left
    desktop.pointer_to(*middle(other))
    with program(desktop) as window:
        desktop.settled_outer(window)
        bounds = move(desktop, window, desktop.right[0] - left_of_seam, 400)
        if bounds[0] + bounds[2] <= desktop.right[0] or bounds[0] >= desktop.right[0]:
            pytest.skip(f"{KIND} keeps the main window on one monitor (at {bounds[:2]}), and "
                        "it cannot be dragged across the seam here")
        desktop.pointer_to(*middle(other))
        about = open_about(desktop, window)
        monitor = getattr(desktop, side)
        area = work_area(monitor, top=TOP_PANEL if side == "left" else 0)
        assert_centred(about, area, f"About, main window at {bounds[:2]}")
        assert whole_on(monitor, about)


def test_a_monitor_switched_off_leaves_the_window_whole_on_the_other(desktop):
    if KIND == "gnome-wayland":
        pytest.skip("Xwayland's outputs are the compositor's: xrandr cannot switch one off")
    right = desktop.right
    plain = desktop.panel((right[0] + 681, 420, 200, 100), "plain")
    desktop.pointer_to(*middle(right))
    try:
        with program(desktop) as window:
            desktop.settled_outer(window)
            # Where the fault was found: 2601,420 on the right monitor.
            before = move(desktop, window, right[0] + 681, 420)
            assert whole_on(right, before), f"the main window did not move to the right: {before}"
            probe = desktop.find_window("Plain window")
            probe_before = desktop.settled_outer(probe)
            desktop.run("xrandr", "--output", "DUMMY1", "--off")
            bounds = poll(5, lambda: (b := desktop.outer(window)) and
                          whole_on(desktop.left, b) and b)
            print(f"{KIND}: main window {before[:2]} -> {desktop.settled_outer(window)[:2]}, "
                  f"a plain window {probe_before[:2]} -> {desktop.settled_outer(probe)[:2]}")
            assert bounds, (f"main window at {desktop.outer(window)}, not whole on the left "
                            f"monitor {desktop.left}")
            assert whole_on(desktop.left, desktop.settled_outer(window))
    finally:
        desktop.end(plain)
        desktop.processes.remove(plain)
        desktop.lay_out()
