#!/usr/bin/python3
"""Drives the running program where xdotool cannot reach it (a native
Wayland window): through AT-SPI actions, as assistive technology does, and
the compositor's own close key through mutter's remote-desktop interface.

Usage: drive_atspi.py counts | about | close
  counts  starts row 1 with its run box; row 1 must count, row 2 stay at zero
  about   presses "?", then the About window's OK; it must open and go
  close   presses Alt+F4, mutter's key for closing the focused window
Exits 1 with the reason on standard error."""

import re
import sys
import time

import pyatspi


def fail(reason):
    print(reason, file=sys.stderr)
    sys.exit(1)


def wait_for(what, seconds, condition):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            found = condition()
        except Exception:  # the tree changes under us while windows come and go
            found = None
        if found:
            return found
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "vantrel":
            return app
    return None


def find(node, role, name):
    if node is None:
        return None
    if node.getRoleName() == role and node.name == name:
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), role, name)
        if found is not None:
            return found
    return None


def showing_window(name):
    """The program's showing top-level window of that title."""
    app = application()
    if app is None:
        return None
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == name and \
                window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def press(node, names=("Press", "Toggle")):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in names:
            action.doAction(i)
            return
    fail(f"{node.name} offers no press action")


def main_window():
    return wait_for("the main window", 30, lambda: showing_window("Vantrel"))


TIME = re.compile(r"^\d\d:\d\d:\d\d$")


def time_shown(window, row):
    """Row's time as a screen reader hears it: on its run box, or its label."""
    box = find(window, "check box", f"Run row {row}")
    if box is not None and TIME.match(box.description or ""):
        return box.description
    label = find(window, "label", f"Row {row} time")
    return label.description if label is not None else ""


def counts():
    window = main_window()
    press(wait_for("row 1's run box", 10, lambda: find(window, "check box", "Run row 1")))
    wait_for("row 1 to count", 10, lambda: time_shown(window, 1) not in ("", "00:00:00"))
    if time_shown(window, 2) != "00:00:00":
        fail("row 2 counts too: " + time_shown(window, 2))
    print("row 1 counts: " + time_shown(window, 1))


def about():
    window = main_window()
    press(find(window, "push button", "About Vantrel"))
    dialog = wait_for("the About window", 10, lambda: showing_window("About Vantrel"))
    press(wait_for("the OK button", 10, lambda: find(dialog, "push button", "OK")))
    wait_for("the About window to close", 10, lambda: showing_window("About Vantrel") is None)
    print("About opened and closed")


def close():
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, arguments=None, reply=None):
        return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method,
                             arguments, reply, Gio.DBusCallFlags.NONE, 5000, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                   "CreateSession", None, GLib.VariantType("(o)")).unpack()[0]
    interface = "org.gnome.Mutter.RemoteDesktop.Session"
    call(session, interface, "Start")
    alt, f4 = 0xffe9, 0xffc1
    for keysym, down in ((alt, True), (f4, True), (f4, False), (alt, False)):
        call(session, interface, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, down)))
        time.sleep(0.05)
    call(session, interface, "Stop")
    print("Alt+F4 pressed")


{"counts": counts, "about": about, "close": close}[sys.argv[1]]()
