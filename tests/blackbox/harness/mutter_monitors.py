"""The monitors of a headless mutter, read and laid out through its display
configuration D-Bus interface, as the display settings do: where xrandr
cannot, since Xwayland's outputs are the compositor's.

    mutter_monitors.py show               one line per monitor in use:
                                          CONNECTOR X Y PRIMARY(0|1)
    mutter_monitors.py off X              every monitor but the one whose
                                          left edge is at X
    mutter_monitors.py apply C:X:Y:P ...  exactly these monitors, there (each
                                          at its current or preferred mode)

Runs inside the session (its bus)."""

import sys

TEMPORARY = 1


def display_config():
    from gi.repository import Gio  # pylint: disable=import-outside-toplevel

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(method, arguments=None, reply=None):
        return bus.call_sync("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                             "org.gnome.Mutter.DisplayConfig", method, arguments, reply,
                             Gio.DBusCallFlags.NONE, 5000, None)

    return call


def state(call):
    """(serial, {connector: mode id}, [(x, y, scale, transform, primary,
    [connector])])."""
    serial, monitors, logical_monitors, _ = call("GetCurrentState").unpack()
    modes = {}
    for (connector, _, _, _), monitor_modes, _ in monitors:
        chosen = [m for m in monitor_modes if m[6].get("is-current")] or \
            [m for m in monitor_modes if m[6].get("is-preferred")] or monitor_modes
        modes[connector] = chosen[0][0]
    logical = [(x, y, scale, transform, primary, [output[0] for output in outputs])
               for x, y, scale, transform, primary, outputs, _ in logical_monitors]
    return serial, modes, logical


def apply(call, serial, modes, logical):
    from gi.repository import GLib  # pylint: disable=import-outside-toplevel

    config = [(x, y, scale, transform, primary, [(c, modes[c], {}) for c in connectors])
              for x, y, scale, transform, primary, connectors in logical]
    call("ApplyMonitorsConfig",
         GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, TEMPORARY, config, {})))


def main(argv):
    call = display_config()
    serial, modes, logical = state(call)
    if argv[0] == "show":
        for x, y, _, _, primary, connectors in logical:
            for connector in connectors:
                print(connector, x, y, int(primary))
        return
    if argv[0] == "off":
        kept = [entry for entry in logical if entry[0] != int(argv[1])]
        kept = [(*entry[:4], index == 0, entry[5]) for index, entry in enumerate(kept)]
    else:
        kept = []
        for placed in argv[1:]:
            connector, x, y, primary = placed.split(":")
            kept.append((int(x), int(y), 1.0, 0, primary == "1", [connector]))
    apply(call, serial, modes, kept)


if __name__ == "__main__":
    main(sys.argv[1:])
