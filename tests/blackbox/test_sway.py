"""The program on sway, a tiling Wayland compositor: on its Xwayland (the
program's own choice there, desktop sway) and on native Wayland
(sway-wayland). sway tiles the main window, whatever size the program asks
for, floats About (a dialog) and keeps nothing on top. Its seat has neither
pointer nor keyboard: the cases go through AT-SPI, as voice control and
switch access do, through swaymsg, as a user's sway key bindings do, and
on Xwayland through X11 keys (XTest)."""

import pytest

from harness import display_sway as sway
from harness import poll, wait_for
from vantrel_ui import (ABOUT_TITLE, ROWS, TITLE, name_box_name, reset_button_name,
                        run_box_name)

DESKTOPS = ["sway", "sway-wayland"]
TIMEOUT = 60
# sway's Xwayland takes the first free display number, with no option for
# another: two sway sessions never start side by side.
RESOURCE_LOCK = ["sway_xwayland"]

SHELL = {"sway": "xwayland", "sway-wayland": "xdg_shell"}


def shown_window(session, title):
    """The window as sway shows it, once it is there and laid out."""
    return wait_for(20, lambda: sway.settled_window(session, title), f"sway to show {title}")


def outer(shown):
    """The window's place on the output, sway's title bar and border
    included: (x, y, width, height)."""
    rect, bar = shown["rect"], shown["deco_rect"]["height"]
    return rect["x"], rect["y"] - bar, rect["width"], rect["height"] + bar


def inside(extents, area):
    x, y, width, height = extents
    left, top, area_width, area_height = area
    return left <= x and top <= y and x + width <= left + area_width and \
        y + height <= top + area_height


def start(vantrel, session, desktop, **options):
    """The program started, its window tiled as sway shows it, and its
    accessible frame."""
    window = vantrel(accessible=True, settle=False, **options)
    shown = shown_window(session, TITLE)
    assert shown["shell"] == SHELL[desktop], \
        f"the program is on {shown['shell']}, not {SHELL[desktop]}: the platform it chose " \
        f"is not the one meant (stderr: {window.program.error_output(2000)})"
    frame = wait_for(20, lambda: window.session.atspi.showing_window(TITLE),
                     "the main window on the accessibility bus")
    return window, shown, frame


def frame_of_size(window, size):
    """The accessible main window once it has that size, else None."""
    frame = window.session.atspi.showing_window(TITLE)
    return frame if frame is not None and frame.extents[2:] == size else None


def test_tile_whole_and_alive(session, desktop, vantrel):
    window, shown, frame = start(vantrel, session, desktop)
    assert not shown["floating"], "sway floated the main window"
    tile, client = shown["rect"], shown["window_rect"]
    assert client["width"] >= tile["width"] - 4 and client["height"] >= tile["height"] - 4, \
        f"the window does not fill its tile: {client} in {tile}"
    size = [client["width"], client["height"]]
    # The program takes the tile's size as its own, not the size it asked
    # for: a screen reader's frame has it, and on X11 the window itself.
    frame = poll(5, lambda: frame_of_size(window, size)) or \
        window.session.atspi.showing_window(TITLE)
    assert frame.extents[2:] == size, \
        f"the accessible frame is {frame.extents}, the window {size} (sway's {client})"
    if session.x is not None:
        geometry = session.x.client_geometry(window.xid)
        assert [geometry.width, geometry.height] == size, f"X11 says {geometry}, sway {client}"
        assert frame.extents[:2] == [geometry.left, geometry.top], \
            f"the accessible frame is at {frame.extents}, the window at {geometry}"
    nodes = window.tree()
    for row in range(1, ROWS + 1):
        for control in (window.name_box(row, nodes), window.reset_button(row, nodes),
                        window.run_box(row, nodes)):
            assert control is not None and control.showing(), f"row {row}: {control}"
            assert inside(control.extents, frame.extents), \
                f"{control.name} at {control.extents}, outside the window {frame.extents}"
    before = session.x and session.x.grab(window.xid, last_row_crop(window, frame))
    window.toggle(ROWS)
    wait_for(10, lambda: window.seconds(ROWS) > 0, f"row {ROWS} to count once started")
    assert window.time(1) == "00:00:00", "row 1 counts too"
    if session.x is not None:
        # Painted too, not only counted.
        wait_for(5, lambda: session.x.grab(window.xid, last_row_crop(window, frame)) != before,
                 f"row {ROWS} to show its time change on screen")


def last_row_crop(window, frame):
    """The last row's run box and time label, in the window's coordinates."""
    box = window.run_box(ROWS).extents
    return f"80x{box[3]}+{box[0] - frame.extents[0]}+{box[1] - frame.extents[1]}"


def test_about_floats_centred(session, desktop, vantrel):
    window, _, _ = start(vantrel, session, desktop)
    about = window.press_help()
    shown = shown_window(session, ABOUT_TITLE)
    assert shown["floating"], f"About is tiled: {shown}"
    # sway centres a floating window's body on the main window's tile and
    # puts its title bar above that.
    body, tile = shown["rect"], outer(shown_window(session, TITLE))
    centre = (body["x"] + body["width"] / 2, body["y"] + body["height"] / 2)
    tile_centre = (tile[0] + tile[2] / 2, tile[1] + tile[3] / 2)
    assert abs(centre[0] - tile_centre[0]) <= 2 and abs(centre[1] - tile_centre[1]) <= 2, \
        f"About at {body} is not centred over the main window at {tile}"
    about.press_ok()
    wait_for(10, lambda: sway.window(session, ABOUT_TITLE) is None, "About to go")
    assert window.alive(), "the program ended with the About window"
    assert not sway.window(session, TITLE)["floating"], "the main window floats after About"


def test_every_control_answers(session, desktop, vantrel):
    # What a keyboard user tabs to, over AT-SPI: every control takes the
    # focus, and the last row's answer as a user's keys would have them.
    window, _, _ = start(vantrel, session, desktop)
    nodes = window.tree()
    controls = [window.help_button(nodes)] + [
        control for row in range(1, ROWS + 1) for control in
        (window.name_box(row, nodes), window.reset_button(row, nodes), window.run_box(row, nodes))]
    for control in controls:
        assert control is not None and {"enabled", "focusable"} <= set(control.states), \
            f"a control a keyboard cannot reach: {control}"
    window.set_name(ROWS, "tea")
    wait_for(5, lambda: window.name(ROWS) == "tea", f"{name_box_name(ROWS)} to take a name")
    window.toggle(ROWS)
    wait_for(10, lambda: window.seconds(ROWS) > 0, f"row {ROWS} to count")
    window.toggle(ROWS)
    wait_for(5, lambda: not window.running(ROWS), f"row {ROWS} to stop")
    window.press_reset(ROWS)
    wait_for(5, lambda: window.time(ROWS) == "00:00:00", f"row {ROWS} to reset")
    assert window.name(ROWS) == "tea", "the reset lost the row's name"


def focused(window):
    names = [node.name for node in window.tree() if "focused" in node.states]
    return names[0] if len(names) == 1 else None


@pytest.mark.desktops("sway")
def test_keys_reach_every_control(session, vantrel):
    # Through Xwayland the keys come as X11 keys (XTest), with no keyboard
    # on sway's seat: Tab goes through every control of every row in turn,
    # and Space on the last row's run box starts it.
    window, _, _ = start(vantrel, session, "sway")
    order = [name for row in range(1, ROWS + 1) for name in
             (name_box_name(row), reset_button_name(row), run_box_name(row))]
    wait_for(5, lambda: focused(window) == order[0], f"{order[0]} to have the focus")
    for name in order[1:] + order[:1]:
        session.x.key("Tab")
        wait_for(5, lambda: focused(window) == name,
                 f"Tab to reach {name} (the focus is on {focused(window)})")
    session.x.key("shift+Tab", "space")
    wait_for(10, lambda: window.seconds(ROWS) > 0, f"Space to start row {ROWS}")
    assert window.time(1) == "00:00:00", "row 1 started too"


def test_close(session, desktop, vantrel):
    # sway's kill (a user's close key): the program ends with status 0 and
    # leaves nothing of its own running.
    window, _, _ = start(vantrel, session, desktop, watched=True)
    status = window.close()
    assert status == 0, f"exit status {status} after sway's kill"
    wait_for(5, lambda: window.program.leftovers() is not None, "the watcher's report")
    assert window.program.leftovers() == [], \
        f"the program left behind: {window.program.leftovers()}"
    assert sway.window(session, TITLE) is None, "sway still shows the window"


@pytest.mark.desktops("sway-wayland")
def test_chooses_wayland_unforced(session, vantrel):
    # No X display, nothing forced: the program chooses Wayland itself.
    window, _, _ = start(vantrel, session, "sway-wayland", unset=["QT_QPA_PLATFORM"])
    window.toggle(1)
    wait_for(10, lambda: window.seconds(1) > 0, "row 1 to count")
