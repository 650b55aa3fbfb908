"""The main window at a size the desktop gives, not the one designed: tiled
by i3, maximized by openbox and KWin (_NET_WM_STATE_MAXIMIZED_*). The
window takes it as a user's resize: every row in view takes the pointer,
everything is painted, and the program does not ask again for its own
size. About still floats, centred.

    pytest-3 tests/blackbox/test_given_size.py --desktop i3 --program build/app/vantrel
"""

import hashlib
import time

import pytest

from harness import i3, poll, wait_for
from harness.geometry import settled
from vantrel_ui import ABOUT_CLIENT_SIZE, OUTER_SIZE, ROW_PITCH, ROWS, run_box_point

DESKTOPS = ["i3", "openbox", "kwin"]
TIMEOUT = {"openbox": 60, "default": 90}
I3_ONLY = pytest.mark.desktops("i3")
MAXIMIZING = pytest.mark.desktops("openbox", "kwin")


def given(session, window, wanted, what, seconds=10):
    """The window's client area once it stands still and wanted holds."""
    def found():
        client = session.x.client_geometry(window.xid)
        return client if wanted(client) and window.still() else None

    return wait_for(seconds, found, f"{what} (the window is "
                                    f"{session.x.client_geometry(window.xid)})")


def tiled(session, window):
    """The client area once i3 has tiled the window over the screen."""
    screen = session.x.work_area()
    return given(session, window, lambda client: client.width > screen.width * 0.9 and
                 client.height > screen.height * 0.9, "i3 to tile the window")


def below_the_rows(session, window):
    """A digest of the window's pixels below its last row, where About
    stands over a window tiled over the screen."""
    client = session.x.client_geometry(window.xid)
    top = run_box_point(ROWS)[1] + ROW_PITCH
    return hashlib.md5(session.x.grab(window.xid, f"{client.width}x{client.height - top}+0+{top}")
                       ).hexdigest()


def assert_whole_and_alive(session, window, client):
    """Every row in view within the client area, the accessible window as
    large as the X window, and a click on the last row's run box counts."""
    nodes = window.wait_for_tree()
    frame = [n for n in nodes if n.role == "frame" and n.name == "Vantrel"]
    assert frame and frame[0].extents[2:] == [client.width, client.height], \
        f"the accessible window is {frame and frame[0].extents}, the X window {client}"
    for row in range(1, ROWS + 1):
        box = window.run_box(row, nodes)
        assert box is not None and box.showing(), f"row {row}'s run box is not showing"
        x, y = run_box_point(row)
        assert x < client.width and y < client.height, f"row {row} is out of {client}"
    window.click_run_box(ROWS)
    wait_for(5, lambda: window.seconds(ROWS) > 0,
             f"row {ROWS} to count after a click on its run box")


@I3_ONLY
def test_tiled_window_is_whole_and_alive(session, vantrel):
    window = vantrel(accessible=True, settle=False)
    client = tiled(session, window)
    assert_whole_and_alive(session, window, client)
    # i3 refuses every request of a tiled window: the program asks for its
    # size once, as it maps the window, and never again.
    time.sleep(1)
    asked = i3.requests(session, window.xid)
    assert len(asked) <= 1, f"the program asked i3 again after the tile: {asked}"
    assert session.x.client_geometry(window.xid) == client, "the window left its tile"


@I3_ONLY
def test_about_floats_centred_over_the_tiled_window(session, vantrel):
    window = vantrel(settle=False)
    tiled(session, window)
    before = below_the_rows(session, window)
    about = window.open_about()
    settled(session.x, about.xid)
    about_client = session.x.client_geometry(about.xid)
    assert (about_client.width, about_client.height) == ABOUT_CLIENT_SIZE, \
        f"About is {about_client}, not floating at its own size {ABOUT_CLIENT_SIZE}"
    # i3 tells no frame: the window as a user sees it is its client area.
    wait_for(5, lambda: session.x.is_centred(about.xid),
             f"About centred (it is {session.x.outer_geometry(about.xid)}, the screen "
             f"{session.x.work_area()})")
    about.close_with_escape()
    # Where About stood, the main window is painted again.
    assert poll(5, lambda: below_the_rows(session, window) == before), \
        "the main window does not look as it did before About opened"


@MAXIMIZING
def test_maximized_window_is_whole_and_alive(session, vantrel):
    window = vantrel(accessible=True)
    screen = session.x.work_area()
    session.x.maximize(window.xid)
    client = given(session, window, lambda now: now.width > screen.width * 0.9 and
                   now.height > screen.height * 0.8, "the window to be maximized")
    assert_whole_and_alive(session, window, client)


# openbox maximizes the window (it offers no maximize button) but keeps no
# _NET_WM_STATE_MAXIMIZED_* for it, so that it cannot be restored that way.
@pytest.mark.desktops("kwin")
def test_maximized_and_restored_window_returns_to_its_size(session, vantrel):
    window = vantrel()
    designed = session.x.client_geometry(window.xid)
    screen = session.x.work_area()
    session.x.maximize(window.xid)
    given(session, window, lambda now: now.width > screen.width * 0.9 and
          now.height > screen.height * 0.8, "the window to be maximized")
    session.x.maximize(window.xid, False)
    given(session, window, lambda now: (now.width, now.height) ==
          (designed.width, designed.height), f"the window restored to {designed}")
    outer = session.x.outer_geometry(window.xid)
    assert (outer.width, outer.height) == OUTER_SIZE, \
        f"restored, the window is {outer} outside, not {OUTER_SIZE}"
