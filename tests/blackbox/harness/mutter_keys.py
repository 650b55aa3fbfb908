"""Keys pressed on mutter's own input, through its remote-desktop D-Bus
interface: the way to press the compositor's keys (Alt+F4) where xdotool
cannot reach, on native Wayland.

    mutter_keys.press(session, [ALT, F4])   # held in order, let go in reverse

Runs as `python3 mutter_keys.py KEYSYM...` inside the session (its bus)."""

import os
import sys
import time

ALT, F4 = 0xFFE9, 0xFFC1


def press(session, keysyms, seconds=15):
    """Presses the keys in the session's mutter; fails if it refuses."""
    process = session.start([sys.executable, os.path.abspath(__file__), *map(str, keysyms)],
                            name="mutter-keys")
    status = process.wait(seconds)
    if status != 0:
        raise AssertionError(f"mutter did not take the keys: {process.error_output()}")


def main(keysyms):
    from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, arguments=None, reply=None):
        return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method,
                             arguments, reply, Gio.DBusCallFlags.NONE, 5000, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                   "CreateSession", None, GLib.VariantType("(o)")).unpack()[0]
    interface = "org.gnome.Mutter.RemoteDesktop.Session"
    call(session, interface, "Start")
    for keysym, down in [(k, True) for k in keysyms] + [(k, False) for k in reversed(keysyms)]:
        call(session, interface, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, down)))
        time.sleep(0.05)
    call(session, interface, "Stop")


if __name__ == "__main__":
    main([int(k) for k in sys.argv[1:]])
