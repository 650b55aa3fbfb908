"""The pointer of a headless mutter, moved and pressed through its
remote-desktop D-Bus interface: where xdotool's XTest reaches Xwayland only,
and not the compositor that draws and drags the window frames.

    mutter_pointer.py X Y [X Y ...]   the pointer to X,Y (desktop pixels);
                                      from the second place on, button 1 held

Runs inside the session (its bus)."""

import sys
import time

BUTTON_LEFT = 0x110  # BTN_LEFT


def main(places):
    from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, arguments=None, reply=None):
        return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method,
                             arguments, reply, Gio.DBusCallFlags.NONE, 5000, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                   "CreateSession", None, GLib.VariantType("(o)")).unpack()[0]
    interface = "org.gnome.Mutter.RemoteDesktop.Session"
    call(session, interface, "Start")

    def motion(dx, dy):
        call(session, interface, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)))
        time.sleep(0.02)

    # Relative motion needs no stream: into the top left corner first, then
    # on from there. A motion that would leave every monitor stops at the
    # edge of the one it starts on, so the pointer steps over each seam to
    # the left by one pixel and goes on into the next corner.
    for _ in range(4):
        motion(-100000, -100000)
        motion(-1, 0)
    here = (0, 0)
    for index, (x, y) in enumerate(places):
        if index == 1:
            call(session, interface, "NotifyPointerButton", GLib.Variant("(ib)", (BUTTON_LEFT, True)))
        steps = 10 if index else 1
        for step in range(1, steps + 1):
            target = (here[0] + (x - here[0]) * step / steps, here[1] + (y - here[1]) * step / steps)
            previous = (here[0] + (x - here[0]) * (step - 1) / steps,
                        here[1] + (y - here[1]) * (step - 1) / steps)
            motion(target[0] - previous[0], target[1] - previous[1])
        here = (x, y)
    if len(places) > 1:
        call(session, interface, "NotifyPointerButton", GLib.Variant("(ib)", (BUTTON_LEFT, False)))
    call(session, interface, "Stop")


if __name__ == "__main__":
    values = [int(v) for v in sys.argv[1:]]
    main(list(zip(values[0::2], values[1::2])))
