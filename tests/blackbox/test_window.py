"""The program's window on a desktop: how the window manager sees it, and
what clicks, keys, closing and the About window do."""

import math
import os
import re
import tempfile
import time

import pytest
from Xlib import X

from harness import wait_for
from harness.processes import Keeper
from harness.x11 import X11
from vantrel_ui import (ABOUT_TITLE, CHECK_BOX, OUTER_SIZE, PUSH_BUTTON, TIME, TITLE,
                        seconds_of)

DESKTOPS = ["openbox", "xfwm4", "mutter", "kwin", "gnome-wayland", "kde-wayland"]
# ctest's limit per case: on openbox, and on the others (slower to start).
TIMEOUT = {"openbox": 60, "default": 90}
OPENBOX_ONLY = pytest.mark.desktops("openbox")
# What a user of a tiling window manager does as anyone else: i3 tiles the
# window, so where it stands and whether it is kept above are its own.
ALSO_TILED = pytest.mark.desktops(*DESKTOPS, "i3")


def test_window(session, vantrel):
    window = vantrel()
    state, kind = session.x.wm_state(window.xid), session.x.window_type(window.xid)
    assert "_NET_WM_STATE_ABOVE" in state, f"not kept on top: {state}"
    assert "_NET_WM_STATE_SKIP_TASKBAR" not in state, f"skipped by taskbars: {state}"
    assert "_NET_WM_WINDOW_TYPE_NORMAL" in kind, f"not a normal window: {kind}"
    assert "_NET_WM_WINDOW_TYPE_UTILITY" not in kind, f"a utility window: {kind}"


@ALSO_TILED
def test_click_counts(vantrel):
    window = vantrel(accessible=True)
    window.wait_for_tree()
    window.click_run_box(4)
    wait_for(5, lambda: window.seconds(4) > 0, "row 4 to count after a click on its run box")
    assert window.time(5) == "00:00:00", "row 5 counts too"
    assert window.time(3) == "00:00:00", "row 3 counts too"


@pytest.mark.parametrize("arguments", [
    pytest.param((), marks=[pytest.mark.ctest_name("close"), ALSO_TILED], id="plain"),
    pytest.param(("--help", "-x", "two words", "/nonexistent"), marks=OPENBOX_ONLY,
                 id="with_arguments"),
])
def test_close(vantrel, arguments):
    window = vantrel(*arguments)
    status = window.close()
    assert status == 0, f"exit status {status} after closing: {window.program.error_output()}"


def run_without_display(program, env, workdir):
    """Runs the program with env (and no display); its status and stderr."""
    keeper = Keeper()
    try:
        stderr = os.path.join(workdir, "stderr")
        process = keeper.start([program], env=env, stderr=stderr)
        status = process.wait(10)
        with open(stderr, encoding="utf-8", errors="replace") as stream:
            return status, stream.read()
    finally:
        keeper.end()


@OPENBOX_ONLY
@pytest.mark.ctest_name("no_display")
@pytest.mark.parametrize("display,message", [
    (None, "vantrel: cannot open display"),
    (":1999", "vantrel: cannot open display ':1999'"),
], ids=["none", "unreachable"])
def test_no_display(program, display, message):
    with tempfile.TemporaryDirectory() as workdir:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        # No Wayland display either, not even one of the user's own session.
        env["XDG_RUNTIME_DIR"] = workdir
        if display:
            env["DISPLAY"] = display
            env["WAYLAND_DISPLAY"] = ""
        status, stderr = run_without_display(program, env, workdir)
    assert status == 1, f"exit status {status}, not 1: {stderr}"
    assert stderr.startswith(message), f"unclear message: {stderr}"
    assert stderr.count("\n") == 1, f"not one line: {stderr}"


@ALSO_TILED
def test_no_helper_left(vantrel):
    # Outside any session bus the program must not start a bus daemon of its own.
    window = vantrel(unset=["DBUS_SESSION_BUS_ADDRESS"], watched=True, settle=False)
    status = window.close()
    assert status == 0, f"exit status {status}"
    assert window.program.leftovers() == [], f"left running: {window.program.leftovers()}"


def startup_messages(listener, seconds):
    """The startup-notification messages sent to the root window (each
    put together from its ClientMessage pieces) over seconds."""
    begin, more = listener.atom("_NET_STARTUP_INFO_BEGIN"), listener.atom("_NET_STARTUP_INFO")
    messages, text = [], b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while listener.display.pending_events():
            event = listener.display.next_event()
            if event.type != X.ClientMessage or event.client_type not in (begin, more):
                continue
            piece = bytes(event.data[1])
            text = piece if event.client_type == begin else text + piece
            if b"\0" in text:
                messages.append(text.split(b"\0")[0].decode())
                text = b""
        time.sleep(0.05)
    return messages


@OPENBOX_ONLY
def test_startup_notification_ends_when_the_window_shows(session, vantrel):
    # A launcher that shows a busy cursor until the program's window comes
    # hands it an id; the program must say it is there under that id.
    startup_id = "vantrel-launcher-1234_TIME5678"
    listener = X11(session.env)
    try:
        listener.root.change_attributes(event_mask=X.PropertyChangeMask)
        listener.display.sync()
        vantrel(env={"DESKTOP_STARTUP_ID": startup_id})
        messages = startup_messages(listener, 1)
    finally:
        listener.close()
    # Its keys may come quoted or not, in any order after "remove:".
    named = re.compile(rf'\bID="?{re.escape(startup_id)}"?(\s|$)')
    assert any(message.startswith("remove:") and named.search(message) for message in messages), \
        f"no removal of {startup_id} among {messages}"


def test_about(session, vantrel):
    window = vantrel()
    main, opened = window.xid, window.open_about()
    about = opened.xid
    x = session.x
    wait_for(5, lambda: x.is_centred(about), f"About centred ({x.outer_geometry(about)})")
    assert "_NET_WM_STATE_ABOVE" in x.wm_state(about), "About not on top"
    wait_for(15, lambda: x.stacked_above(about, main),
             f"About above the main window (stacking {x.stacking()}, about {about}, main {main})")
    # It belongs to the main window, so the window manager keeps it above
    # that window even when the main window is clicked (which raises it).
    owner = x.transient_for(about)
    assert owner == main, f"About is transient for {owner}, not the main window {main}"
    x.click(main, 70, 50)
    time.sleep(0.5)
    assert x.stacked_above(about, main), \
        f"a click on the main window put it above About: {x.stacking()}"
    opened.close_with_escape()
    assert window.alive(), "the program ended with the About window"
    status = window.close()
    assert status == 0, f"exit status {status} after About"


def use_openbox_theme(session, theme):
    """Has openbox frame windows in another of its themes, as a user who
    picks one in its settings does; the window's frame changes."""
    with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as stream:
        settings = stream.read()
    settings, found = re.subn(r"(<theme>\s*<name>)[^<]*(</name>)", rf"\g<1>{theme}\g<2>",
                              settings, count=1)
    assert found, "openbox's settings name no theme"
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "openbox")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "rc.xml"), "w", encoding="utf-8") as stream:
        stream.write(settings)
    status = session.start(["openbox", "--reconfigure"], name="openbox-reconfigure").wait(10)
    assert status == 0, f"openbox --reconfigure ended with status {status}"


@OPENBOX_ONLY
@pytest.mark.ctest_name("new_theme")
def test_a_new_theme_leaves_the_window_where_the_user_put_it(session, vantrel):
    window = vantrel()
    x = session.x

    def place():
        outer = window.outer_geometry()
        return outer.left, outer.top

    for theme, moved_to in (("Onyx", None), ("Clearlooks", (120, 90))):
        if moved_to:
            x.move_as_pager(window.xid, *moved_to)
            wait_for(5, lambda: place() == moved_to,
                     f"the window moved to {moved_to} (it is at {window.outer_geometry()})")
        before = x.frame_extents(window.xid)
        use_openbox_theme(session, theme)
        wait_for(5, lambda: x.frame_extents(window.xid) != before,
                 f"a new frame in {theme} (still {before})")
        print(f"{theme}: frame {before} -> {x.frame_extents(window.xid)}")
        time.sleep(1)  # the program's answer to the new frame
        wait_for(5, lambda: window.outer_size() == OUTER_SIZE,
                 f"{theme}: outer size {OUTER_SIZE} (it is {window.outer_geometry()})")
        if moved_to:
            assert place() == moved_to, \
                f"{theme}: the window moved by the user went to {place()}"
        else:
            assert x.is_centred(window.xid), \
                f"{theme}: the window left centred is at {window.outer_geometry()}"


@OPENBOX_ONLY
@ALSO_TILED
def test_close_while_about_is_open(session, vantrel):
    window = vantrel()
    about = window.open_about()
    session.x.request_close(window.xid)
    time.sleep(1)
    if window.alive():
        # Ignored while the dialog is modal: the dialog still answers.
        assert session.x.find_window(ABOUT_TITLE), "the About window vanished"
        about.close_with_escape()
        status = window.close()
    else:
        status = window.wait(10)
    assert status == 0, f"exit status {status}"


@OPENBOX_ONLY
@pytest.mark.ctest_timeout(150)  # a hundred About windows: over a minute on a busy machine
def test_long_session(vantrel):
    # Every row in view toggled, the About window opened and closed a
    # hundred times, then closed while rows run. In the sanitizer build a
    # leak at exit, or any other fault, changes the exit status.
    window = vantrel()
    for row in range(1, 6):
        window.click_run_box(row)
    for i in range(100):
        window.open_about().close_with_escape(f"About {i}")
    status = window.close()
    assert status == 0, f"exit status {status}: {window.program.error_output()}"


@OPENBOX_ONLY
def test_screen_reader(session, vantrel):
    # Every row, those scrolled out of view included, as a screen reader
    # finds it over AT-SPI.
    launched = time.monotonic()
    window = vantrel(accessible=True)
    window.wait_for_tree()
    clicked = time.monotonic()
    window.click_run_box(4)
    wait_for(5, lambda: window.seconds(4) > 0, "row 4 to count after a click on its run box")
    nodes = session.atspi.placed()
    # Never more than the seconds since the click was sent, however slowly
    # the tree was read.
    since_click = math.ceil(time.monotonic() - clicked)
    for row in range(1, 12):
        assert window.name_box(row, nodes), f"no name box for row {row}"
        # A row's "R" button and run box carry its time as their
        # description; its label reads as the time itself.
        for role, node in ((PUSH_BUTTON, window.reset_button(row, nodes)),
                           (CHECK_BOX, window.run_box(row, nodes))):
            assert node and TIME.match(node.description), f"no {role} with a time: row {row}"
        # Whatever else a toolkit offers, the run box toggles.
        assert "Toggle" in window.run_box(row, nodes).actions, f"row {row}'s box cannot toggle"
    labels = window.times(nodes)
    assert len(labels) == 11, f"not eleven times: {labels}"
    shown = window.run_box(4, nodes).description
    assert 1 <= seconds_of(shown) <= since_click, \
        f"row 4 shows {shown}, {since_click} s after its run box was clicked"
    assert labels.count("00:00:00") == 10, f"other rows count too: {labels}"
    assert window.help_button(nodes), "the help button has no name"

    # Started through AT-SPI's Toggle after five stopped seconds, a row
    # counts from its start only.
    window.check_toggle_counts_from_start(2, launched)


@OPENBOX_ONLY
def test_platform_choice(session, vantrel, program):
    # In a Wayland session with an X server beside it (Xwayland), the
    # program runs on X11, where it can stay on top; a platform the user
    # forces is respected.
    open(os.path.join(session.env["XDG_RUNTIME_DIR"], "wayland-test"), "w").close()
    window = vantrel(env={"WAYLAND_DISPLAY": "wayland-test", "XDG_SESSION_TYPE": "wayland"})
    assert "_NET_WM_STATE_ABOVE" in session.x.wm_state(window.xid), "not on top"
    assert window.close() == 0
    offscreen = session.start_program(program, env={"QT_QPA_PLATFORM": "offscreen"})
    time.sleep(2)
    assert offscreen.alive(), "the program did not run on the platform it was given"
    assert session.x.find_window(TITLE) is None, "QT_QPA_PLATFORM=offscreen was not respected"
    offscreen.stop()


@ALSO_TILED
def test_keyboard(session, vantrel):
    # A name typed into row 1, then Tab to its run box and Space: it counts.
    window = vantrel(accessible=True)
    window.wait_for_tree()
    window.type_name(1, "lap")
    wait_for(5, lambda: window.name(1) == "lap", "typing to reach row 1's name box")
    assert window.time(1) == "00:00:00", "typing started the row"
    session.x.key("Tab", "Tab", "space")
    wait_for(5, lambda: window.seconds(1) > 0, "Tab, Tab, Space to start row 1")
    status = window.close()
    assert status == 0, f"exit status {status}"


def x_shared_memory(pid):
    """The shared mappings of the process that hold X shared-memory images:
    a segment the X server made and passed (memfd:xorg) or a System V one
    (/SYSV...), and whether the process's own binary was found among all
    its mappings (the maps are the program's own, not a wrapper's)."""
    with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
        lines = maps.read().splitlines()
    images = []
    for line in lines:
        fields = line.split(maxsplit=5)
        path = fields[5] if len(fields) == 6 else ""
        if fields[1].endswith("s") and path.startswith(("/memfd:xorg", "/SYSV")):
            images.append(line)
    binary = os.path.realpath(f"/proc/{pid}/exe")
    return images, any(line.endswith(binary) for line in lines)


@OPENBOX_ONLY
@pytest.mark.ctest_name("x_shared_memory")
@pytest.mark.parametrize("chosen", [None, "1"], ids=["by_default", "chosen_by_the_user"])
def test_x_shared_memory(vantrel, chosen):
    # The windows are small enough that their pixels cost less through the
    # X socket than as shared-memory images, whose every completion event
    # wakes the program: the program turns the images off. A user's own
    # QT_XCB_NO_MITSHM is left as it is, and Qt, which reads it, keeps them
    # off as well.
    if chosen is None:
        window = vantrel(unset=["QT_XCB_NO_MITSHM"])
    else:
        window = vantrel(env={"QT_XCB_NO_MITSHM": chosen})
    images, own = x_shared_memory(window.program.pid)
    assert own, "the maps read are not the program's"
    assert images == [], "X shared-memory images after the window showed:\n" + "\n".join(images)
