"""Raw AT-SPI requests over D-Bus, as any process of the user's session can
send them: any method of any accessible interface, with any numbers,
including those a client library would refuse before sending (pyatspi checks
some bounds itself). Every request has a time limit: a program that does not
answer within it hangs, and the request raises BusTimeout.

    bus = AtSpiBus(session.env["DBUS_SESSION_BUS_ADDRESS"])
    app = bus.wait_for_application("vantrel")
    for node in bus.walk(app):
        bus.call(app, node.path, "org.a11y.atspi.Accessible", "GetChildAtIndex", "i", [2])
"""

import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402  pylint: disable=wrong-import-position

__all__ = ["AtSpiBus", "BusTimeout", "GLib", "Node", "Reply", "NULL", "PROPERTIES", "ROOT"]

ROOT = "/org/a11y/atspi/accessible/root"
NULL = "/org/a11y/atspi/null"
REGISTRY = "org.a11y.atspi.Registry"
PROPERTIES = "org.freedesktop.DBus.Properties"
ACCESSIBLE = "org.a11y.atspi.Accessible"


class BusTimeout(AssertionError):
    pass


class Reply:
    """What a request got back: value (the reply's arguments as Python
    values, a tuple), or error (the D-Bus error's text), and how long it
    took in seconds."""

    def __init__(self, value, error, seconds):
        self.value = value
        self.error = error
        self.seconds = seconds

    def __repr__(self):
        shown = f"error {self.error}" if self.error is not None else repr(self.value)[:200]
        return f"<{shown} in {self.seconds * 1000:.1f} ms>"


class Node:
    """One accessible object: its path, role name, name, the interfaces it
    says it has, and its children's paths."""

    def __init__(self, path, role, name, interfaces, children):
        self.path = path
        self.role = role
        self.name = name
        self.interfaces = interfaces
        self.children = children

    def has(self, interface):
        return "org.a11y.atspi." + interface in self.interfaces

    def __repr__(self):
        return f"<{self.role} '{self.name}' {self.path}>"


def _connect(address):
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


class AtSpiBus:
    """A client of the accessibility bus of the session whose session bus is
    at session_bus_address. timeout: the default limit of one request."""

    def __init__(self, session_bus_address, timeout=5.0):
        self.timeout = timeout
        session_bus = _connect(session_bus_address)
        # Starts the accessibility bus if nobody has yet.
        reply = session_bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                      "GetAddress", None, GLib.VariantType("(s)"),
                                      Gio.DBusCallFlags.NONE, 30000, None)
        self.address = reply.unpack()[0]
        self.bus = _connect(self.address)
        session_bus.close_sync(None)

    def close(self):
        self.bus.close_sync(None)

    def call(self, name, path, interface, member, signature="", arguments=(), timeout=None):
        """Sends one method call and waits for its reply: a Reply. Raises
        BusTimeout when none comes within timeout seconds."""
        parameters = GLib.Variant(f"({signature})", tuple(arguments)) if signature else None
        return self.send(name, path, interface, member, parameters, timeout)

    def send(self, name, path, interface, member, parameters, timeout=None):
        """As call, with the arguments as one GLib.Variant tuple (or None)."""
        seconds = self.timeout if timeout is None else timeout
        started = time.monotonic()
        try:
            result = self.bus.call_sync(name, path, interface, member, parameters, None,
                                        Gio.DBusCallFlags.NO_AUTO_START, int(seconds * 1000),
                                        None)
        except GLib.Error as error:
            took = time.monotonic() - started
            if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
                raise BusTimeout(f"no answer to {interface}.{member} on {path} within "
                                 f"{seconds} s") from None
            return Reply(None, error.message, took)
        return Reply(result.unpack(), None, time.monotonic() - started)

    def get(self, name, path, interface, prop, timeout=None):
        """A property's value; None when the object does not answer with one."""
        reply = self.call(name, path, PROPERTIES, "Get", "ss", [interface, prop], timeout)
        return None if reply.error is not None else reply.value[0]

    def applications(self):
        """The bus names and names of the applications on the bus."""
        reply = self.call(REGISTRY, ROOT, ACCESSIBLE, "GetChildren")
        if reply.error is not None:
            return []
        found = []
        for name, path in reply.value[0]:
            found.append((name, self.get(name, path, ACCESSIBLE, "Name")))
        return found

    def wait_for_application(self, wanted, seconds=30):
        """The bus name of the application called wanted, once it has joined."""
        deadline = time.monotonic() + seconds
        while True:
            for name, called in self.applications():
                if called == wanted:
                    return name
            if time.monotonic() > deadline:
                raise AssertionError(f"no application {wanted} on the accessibility bus "
                                     f"within {seconds} s (there are {self.applications()})")
            time.sleep(0.2)

    def node(self, app, path):
        """The Node at path, or None when the object is gone."""
        children = self.call(app, path, ACCESSIBLE, "GetChildren")
        if children.error is not None:
            return None
        role = self.call(app, path, ACCESSIBLE, "GetRoleName")
        interfaces = self.call(app, path, ACCESSIBLE, "GetInterfaces")
        return Node(path, role.value[0] if role.error is None else None,
                    self.get(app, path, ACCESSIBLE, "Name"),
                    interfaces.value[0] if interfaces.error is None else [],
                    [child for _, child in children.value[0] if child != NULL])

    def walk(self, app, path=ROOT):
        """Every object of the application's tree, depth first."""
        found = []
        pending = [path]
        while pending:
            node = self.node(app, pending.pop(0))
            if node is not None:
                found.append(node)
                pending[0:0] = node.children
        return found
