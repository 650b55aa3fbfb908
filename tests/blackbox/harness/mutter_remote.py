"""mutter's remote-desktop D-Bus interface, for the scripts that run inside a
session and press the compositor's own keys or move its own pointer, where
xdotool's XTest reaches only Xwayland.

    with remote_desktop() as notify:
        notify("NotifyKeyboardKeysym", "(ub)", keysym, True)

Uses the session bus of the process it runs in."""

import contextlib


@contextlib.contextmanager
def remote_desktop():
    """A started remote-desktop session of the mutter on this process's
    session bus; yields notify(method, signature, *values), which calls a
    method of that session. The session is stopped at the end."""
    from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, arguments=None, reply=None):
        return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method,
                             arguments, reply, Gio.DBusCallFlags.NONE, 5000, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                   "CreateSession", None, GLib.VariantType("(o)")).unpack()[0]
    interface = "org.gnome.Mutter.RemoteDesktop.Session"
    call(session, interface, "Start")

    def notify(method, signature, *values):
        call(session, interface, method, GLib.Variant(signature, values))

    try:
        yield notify
    finally:
        call(session, interface, "Stop")
