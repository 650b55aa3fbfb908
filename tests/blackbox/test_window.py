"""The program's window on a desktop: how the window manager sees it, and
what clicks, keys, closing and the About window do."""

import os
import re
import tempfile
import time

import pytest

from harness import poll, wait_for
from harness.processes import Keeper
from vantrel_ui import (ABOUT_CLIENT_SIZE, close_about_with_escape, name_box_point,
                        open_about, run_box_point, row_seconds, wait_for_main_window)

TIME = re.compile(r"^\d\d:\d\d:\d\d$")


def test_window(session, program):
    started = session.start_program(program)
    window = wait_for_main_window(session, started)
    state, kind = session.x.wm_state(window), session.x.window_type(window)
    assert "_NET_WM_STATE_ABOVE" in state, f"not kept on top: {state}"
    assert "_NET_WM_STATE_SKIP_TASKBAR" not in state, f"skipped by taskbars: {state}"
    assert "_NET_WM_WINDOW_TYPE_NORMAL" in kind, f"not a normal window: {kind}"
    assert "_NET_WM_WINDOW_TYPE_UTILITY" not in kind, f"a utility window: {kind}"


def test_click_counts(session, program):
    started = session.start_program(program, accessible=True)
    window = wait_for_main_window(session, started)
    session.atspi.wait_for_tree()
    session.x.click(window, *run_box_point(3))
    wait_for(5, lambda: row_seconds(session, 4) > 0,
             "row 4 to count after a click on its run box")
    assert session.atspi.row_time(5) == "00:00:00", "row 5 counts too"
    assert session.atspi.row_time(3) == "00:00:00", "row 3 counts too"


@pytest.mark.parametrize("arguments", [(), ("--help", "-x", "two words", "/nonexistent")],
                         ids=["plain", "with_arguments"])
def test_close(session, program, arguments):
    started = session.start_program(program, *arguments)
    window = wait_for_main_window(session, started)
    status = started.close_window(window)
    assert status == 0, f"exit status {status} after closing: {started.error_output()}"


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


def test_no_helper_left(session, program):
    # Outside any session bus the program must not start a bus daemon of its own.
    started = session.start_program(program, unset=["DBUS_SESSION_BUS_ADDRESS"])
    window = started.wait_for_window()
    status = started.close_window(window)
    assert status == 0, f"exit status {status}"
    time.sleep(0.5)  # a helper detaching itself is reparented in passing
    assert session.strays() == [], f"left running: {session.strays()}"


def test_about(session, program):
    started = session.start_program(program)
    main = wait_for_main_window(session, started)
    about = open_about(session, main)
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
    close_about_with_escape(session, about)
    assert started.alive(), "the program ended with the About window"
    status = started.close_window(main)
    assert status == 0, f"exit status {status} after About"


def test_close_while_about_is_open(session, program):
    started = session.start_program(program)
    main = wait_for_main_window(session, started)
    about = open_about(session, main)
    session.x.request_close(main)
    time.sleep(1)
    if started.alive():
        # Ignored while the dialog is modal: the dialog still answers.
        assert session.x.find_window("About Vantrel"), "the About window vanished"
        close_about_with_escape(session, about)
        status = started.close_window(main)
    else:
        status = started.wait(10)
    assert status == 0, f"exit status {status}"


def test_long_session(session, program):
    # Every row toggled, the About window opened and closed a hundred times,
    # then closed while rows run. In the sanitizer build a leak at exit, or
    # any other fault, changes the exit status.
    started = session.start_program(program)
    main = wait_for_main_window(session, started)
    for row in range(5):
        session.x.click(main, *run_box_point(row))
    for i in range(100):
        close_about_with_escape(session, open_about(session, main), f"About {i}")
    status = started.close_window(main)
    assert status == 0, f"exit status {status}: {started.error_output()}"


def test_screen_reader(session, program):
    # Every row, those scrolled out of view included, as a screen reader
    # finds it over AT-SPI.
    launched = time.monotonic()
    started = session.start_program(program, accessible=True)
    window = wait_for_main_window(session, started)
    session.atspi.wait_for_tree()
    session.x.click(window, *run_box_point(3))
    time.sleep(2.5)
    nodes = session.atspi.placed()
    for row in range(1, 12):
        assert session.atspi.find("text", f"Row {row} name", nodes), f"no name box for row {row}"
        # A row's "R" button and run box carry its time as their
        # description; its label reads as the time itself.
        for role, name in (("push button", f"Reset row {row}"), ("check box", f"Run row {row}")):
            node = session.atspi.find(role, name, nodes)
            assert node and TIME.match(node.description), f"no {role} with a time: {name}"
    labels = [n.name for n in nodes if n.role == "label" and TIME.match(n.name or "")]
    assert len(labels) == 11, f"not eleven times: {labels}"
    assert session.atspi.find("check box", "Run row 4", nodes).description in (
        "00:00:01", "00:00:02", "00:00:03"), "row 4 does not count"
    assert labels.count("00:00:00") == 10, f"other rows count too: {labels}"
    assert session.atspi.find("push button", "About Vantrel", nodes), "the help button has no name"

    # Started through AT-SPI's Toggle, as voice control or switch access
    # start a row, after five stopped seconds: it counts from its start only.
    time.sleep(max(0.0, 5 - (time.monotonic() - launched)))
    session.atspi.act("check box", "Run row 2", "Toggle")
    time.sleep(2.5)
    shown = session.atspi.row_time(2)
    assert shown in ("00:00:02", "00:00:03"), \
        f"row 2, stopped 5 s then started 2.5 s ago through AT-SPI, shows {shown}"


def test_platform_choice(session, program):
    # In a Wayland session with an X server beside it (Xwayland), the
    # program runs on X11, where it can stay on top; a platform the user
    # forces is respected.
    open(os.path.join(session.env["XDG_RUNTIME_DIR"], "wayland-test"), "w").close()
    started = session.start_program(program, env={"WAYLAND_DISPLAY": "wayland-test",
                                                  "XDG_SESSION_TYPE": "wayland"})
    window = wait_for_main_window(session, started)
    assert "_NET_WM_STATE_ABOVE" in session.x.wm_state(window), "not on top"
    assert started.close_window(window) == 0
    offscreen = session.start_program(program, env={"QT_QPA_PLATFORM": "offscreen"})
    time.sleep(2)
    assert offscreen.alive(), "the program did not run on the platform it was given"
    assert session.x.find_window("Vantrel") is None, "QT_QPA_PLATFORM=offscreen was not respected"
    offscreen.stop()


def test_keyboard(session, program):
    # A name typed into row 1, then Tab to its run box and Space: it counts.
    started = session.start_program(program, accessible=True)
    window = wait_for_main_window(session, started)
    session.atspi.wait_for_tree()
    session.x.click(window, *name_box_point(0))
    session.x.type("lap")
    wait_for(5, lambda: session.atspi.find("text", "Row 1 name").text == "lap",
             "typing to reach row 1's name box")
    assert session.atspi.row_time(1) == "00:00:00", "typing started the row"
    session.x.key("Tab", "Tab", "space")
    wait_for(5, lambda: row_seconds(session, 1) > 0, "Tab, Tab, Space to start row 1")
    status = started.close_window(window)
    assert status == 0, f"exit status {status}"
