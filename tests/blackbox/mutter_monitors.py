"""Switches off one monitor of a headless mutter through its display
configuration D-Bus interface, as the display settings do: where xrandr
cannot, since Xwayland's outputs are the compositor's.

    mutter_monitors.py X   keep every monitor but the one whose left edge is at X

Runs inside the session (its bus)."""

import sys

TEMPORARY = 1


def main(switched_off_left):
    from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(method, arguments=None, reply=None):
        return bus.call_sync("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                             "org.gnome.Mutter.DisplayConfig", method, arguments, reply,
                             Gio.DBusCallFlags.NONE, 5000, None)

    serial, monitors, logical_monitors, _ = call("GetCurrentState").unpack()
    current_modes = {}
    for (connector, _, _, _), modes, _ in monitors:
        for mode in modes:
            if mode[6].get("is-current"):
                current_modes[connector] = mode[0]
    kept = []
    for x, y, scale, transform, primary, outputs, _ in logical_monitors:
        if x == switched_off_left:
            continue
        kept.append((x, y, scale, transform, True,
                     [(output[0], current_modes[output[0]], {}) for output in outputs]))
    kept = [(x, y, scale, transform, index == 0, outputs)
            for index, (x, y, scale, transform, _, outputs) in enumerate(kept)]
    call("ApplyMonitorsConfig",
         GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, TEMPORARY, kept, {})))


if __name__ == "__main__":
    main(int(sys.argv[1]))
