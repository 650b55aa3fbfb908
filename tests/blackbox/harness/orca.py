"""The Orca screen reader in a session, as a user who cannot see the screen
has it, its speech going only to a log (no synthesiser), with the
accessibility bus it talks over. Both run in process groups of their own,
ended by the session.

    orca = Orca(session)          # started, and speaking
    orca.mark_speech()
    session.x.key("Tab")          # mutter_keys.keyboard(session) on native Wayland
    poll(5, lambda: orca.said(r"^OK push button"))

What Orca says is read from its debug log, one utterance a line, with the
sentence marks that newer Orcas put between the parts of an utterance
("Reset row 1 button. 00:00:00.") taken out: checks match the words."""

import os
import re
import time

from .waiting import Timeout, wait_for

# An utterance, then its voice (a dict, a list of them, None), or nothing
# (Orca 48 logs what it reads all at once without one).
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'( ?\{.*\}| ?\[\{.*\}\]| ?None)?$")
SENTENCE_MARKS = re.compile(r"(?<=\S)[.,;:](?=\s|$)")

# Orca, run from the system's script as it is, except that its debug log is
# written a line at a time (Orca 43 writes it in 8 KB blocks, so it lags
# behind what was said), and that it runs beside any other Orca of the same
# user (another session's: Orca 43 refuses to start beside one).
LAUNCHER = """
import builtins, runpy, sys
log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open
def line_buffered(file, mode="r", *arguments, **options):
    if file == log and "w" in mode:
        options["buffering"] = 1
    return plain_open(file, mode, *arguments, **options)
builtins.open = line_buffered
sys.argv[0] = ORCA
script = runpy.run_path(ORCA, run_name="orca_launched")
if "otherOrcas" in script["main"].__globals__:
    script["main"].__globals__["otherOrcas"] = lambda: []
sys.exit(script["main"]())
"""
ORCA = "/usr/bin/orca"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# What every case needs Orca to hear of: a window becoming active, and the
# focus moving.
NEEDED_LISTENERS = {"windowactivate", "objectstatechangedfocused"}


def registered_events(session):
    """The events listeners have registered for with the accessibility
    bus's registry, each name in lower case without its separators (the
    registry says "Window:Activate:" for "window:activate"); none until it
    runs."""
    from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel

    address = accessibility_bus(session)
    if not address:
        return []
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    try:
        listeners = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                  "org.a11y.atspi.Registry", "GetRegisteredEvents", None,
                                  GLib.VariantType("(a(ss))"), Gio.DBusCallFlags.NO_AUTO_START,
                                  5000, None).unpack()[0]
    except GLib.Error:
        return []
    finally:
        bus.close_sync(None)
    return [re.sub(r"[^a-z]", "", event.lower()) for _, event in listeners]


def wait_until_listeners_settle(session, quiet=0.3, seconds=20):
    """Until the registry lists the listeners every case needs and has
    taken no new one for quiet seconds: Orca registers its listeners one by
    one, as fast as a loaded machine lets it."""
    deadline = time.monotonic() + seconds
    listed, since = None, time.monotonic()
    while time.monotonic() < deadline:
        now = set(registered_events(session))
        if now != listed:
            listed, since = now, time.monotonic()
        elif NEEDED_LISTENERS <= now and time.monotonic() - since >= quiet:
            return
        time.sleep(0.05)
    raise Timeout(f"timed out waiting for Orca's listeners to settle (listed: {sorted(listed)})")


def accessibility_bus(session):
    """The accessibility bus's address, as programs find it: the X root's
    AT_SPI_BUS property, or where there is no X display, what the session
    bus's org.a11y.Bus gives (None until its launcher runs: asking does not
    start another one)."""
    x = session.x
    if x is not None:
        return bytes(x.property(x.root.id, "AT_SPI_BUS") or b"").decode(errors="replace")
    from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel

    bus = Gio.DBusConnection.new_for_address_sync(
        session.env["DBUS_SESSION_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    try:
        return bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                             GLib.VariantType("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 5000,
                             None).unpack()[0]
    except GLib.Error:
        return None
    finally:
        bus.close_sync(None)


def words(utterance):
    """An utterance without its sentence marks, runs of spaces made one."""
    return re.sub(r"  +", " ", SENTENCE_MARKS.sub("", utterance))


class Orca:
    def __init__(self, session):
        self.session = session
        self.log = os.path.join(session.workdir, "orca.log")
        self.mark = 0
        session.env.update({"SPEECHD_CMD": "/bin/false", "GSETTINGS_BACKEND": "memory"})
        if session.x is not None:
            session.x.remove_root_property("AT_SPI_BUS")
        # It also tells programs where the bus is, over the session bus.
        self.bus_launcher = session.start([BUS_LAUNCHER, "--launch-immediately"], group=True,
                                          name="at-spi-bus")
        wait_for(10, lambda: "unix" in (accessibility_bus(session) or ""),
                 "the accessibility bus to start")
        open(self.log, "w").close()
        # With the program on native Wayland, Orca still gets the X display
        # that a desktop session gives everything it starts.
        beside = {} if session.x is not None else getattr(session.display_kind,
                                                          "xwayland_env", {})
        self.process = session.start(
            ["/usr/bin/python3", "-c", f"ORCA = {ORCA!r}\n{LAUNCHER}", "--debug-file", self.log],
            env=beside, group=True, name="orca")
        wait_for(20, lambda: "SPEECH OUTPUT" in self.read_log(),
                 f"Orca to start ({self.process.error_output(2000)})")
        # Orca can speak before the registry has taken all its listeners. A
        # Qt program asks the registry which events anyone listens to, then
        # subscribes to hear of new listeners: one registered in between it
        # never hears of, and it sends no such event for as long as it runs.
        # A session started at login has long been past that.
        wait_until_listeners_settle(session)

    def read_log(self):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return log.read()

    def spoken(self):
        """What Orca has said so far, one utterance a line, as words."""
        return [words(m.group(1)) for m in map(SPEECH.search, self.read_log().splitlines()) if m]

    def mark_speech(self):
        self.mark = len(self.spoken())

    def since_mark(self):
        return self.spoken()[self.mark:]

    def said(self, pattern):
        """Whether what Orca said since the mark matches pattern (a regular
        expression over its words), from the start of an utterance: in one
        utterance, or over several in a row, as Orca 48 says a control and
        then its description ("Reset row 1 button." "00:00:04.") where Orca
        43 says them in one."""
        lines = self.since_mark()
        return any(re.search(pattern, " ".join(lines[first:last]))
                   for first in range(len(lines)) for last in range(first + 1, len(lines) + 1))

    def in_one_line(self):
        return " | ".join(self.since_mark())

    def key_presses_taken(self):
        """How many key presses Orca 48's keyboard device has handed it so
        far: it logs the active window as it begins each (with where it
        logged it from), before it asks the program anything."""
        return self.read_log().count("input_event_manager.process_keyboard_event")

    def wait_until_idle(self, quiet=0.5, seconds=15):
        """Waits until Orca has logged nothing for quiet seconds: it has
        handled every event sent to it so far (it logs each one it handles,
        and nothing while none comes). Fails after seconds."""
        size, since = os.path.getsize(self.log), time.monotonic()

        def idle():
            nonlocal size, since
            now = os.path.getsize(self.log)
            if now != size:
                size, since = now, time.monotonic()
            return time.monotonic() - since >= quiet

        wait_for(seconds, idle, f"Orca to handle what it was sent ({self.in_one_line()})")

    def stop(self):
        self.process.stop()
