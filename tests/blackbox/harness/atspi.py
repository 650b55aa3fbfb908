"""The accessibility tree of a program in a session, read and acted on over
AT-SPI as assistive technologies do: names, roles, states, texts, actions.
Each session has its own agent process (atspi_agent.py) on its own session
bus; a query that the program does not answer in time raises AtSpiTimeout."""

import json
import os
import select
import time

from .waiting import wait_for

# pyatspi and gi are Debian packages of the system's Python, whatever runs this.
SYSTEM_PYTHON = "/usr/bin/python3"
AGENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_agent.py")


class AtSpiTimeout(AssertionError):
    pass


class AtSpiError(RuntimeError):
    pass


class Node(dict):
    """One accessible object: role (named after its AT-SPI role constant:
    "push button", "check box", "text", "label", on every release),
    role_shown (the role as this release's AT-SPI shows and speaks it:
    "push button" or "button"), name,
    description, text (a text
    object's contents, else None), states, actions, extents ([x, y, w, h]
    on the desktop, or None), path (child indices from the application)."""

    def __getattr__(self, key):
        try:
            return self[key]
        except KeyError as missing:
            raise AttributeError(key) from missing

    def showing(self):
        return "showing" in self.states

    def checked(self):
        return "checked" in self.states


class AtSpi:
    """The session's accessibility bus, asked about one application: app,
    its name on the bus (by default the session's atspi_app, which
    Session.start_program sets to the name of the program it starts)."""

    def __init__(self, session, app=None):
        self.session, self._app = session, app
        requests = os.path.join(session.workdir, "atspi-requests")
        replies = os.path.join(session.workdir, "atspi-replies")
        for fifo in (requests, replies):
            if not os.path.exists(fifo):
                os.mkfifo(fifo)
        # Both ends held open here, so that neither open blocks and the agent
        # never sees the end of its requests while this lives.
        self.requests = os.open(requests, os.O_RDWR)
        self.replies = os.open(replies, os.O_RDWR)
        self.agent = session.start([SYSTEM_PYTHON, AGENT, requests, replies], name="atspi-agent")
        self.pending = b""
        self.next_id = 0

    @property
    def app(self):
        return self._app or self.session.atspi_app

    @app.setter
    def app(self, name):
        self._app = name

    def close(self):
        for fd in (self.requests, self.replies):
            try:
                os.close(fd)
            except OSError:
                pass

    def ask(self, seconds=15, **request):
        self.next_id += 1
        request["id"] = self.next_id
        os.write(self.requests, (json.dumps(request) + "\n").encode())
        deadline = time.monotonic() + seconds
        while True:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                reply = json.loads(line)
                if reply["id"] != request["id"]:
                    continue  # the late answer to a request given up on
                if "error" in reply:
                    raise AtSpiError(reply["error"])
                return reply["result"]
            left = deadline - time.monotonic()
            if left <= 0 or not self.agent.alive():
                raise AtSpiTimeout(f"no AT-SPI answer to {request['op']} within {seconds} s"
                                   + ("" if self.agent.alive() else " (the agent ended)"))
            readable, _, _ = select.select([self.replies], [], [], min(left, 0.5))
            if readable:
                self.pending += os.read(self.replies, 1 << 20)

    # Queries. Each raises AtSpiError when the application or object is not
    # (yet) there; wait_for retries those.

    def tree(self, seconds=15):
        """Every object of the application, depth first, as Nodes."""
        return [Node(entry) for entry in self.ask(seconds, op="tree", app=self.app)]

    def placed(self, seconds=15):
        """The objects with a place on the screen, top to bottom and left to
        right (rows scrolled out of view included)."""
        nodes = [n for n in self.tree(seconds) if n.extents is not None]
        return sorted(nodes, key=lambda n: (n.extents[1], n.extents[0]))

    def wait_for_tree(self, seconds=30):
        """The tree once the application has joined the bus with its windows."""
        return wait_for(seconds, lambda: [n for n in self.tree() if n.extents],
                        f"{self.app} on the accessibility bus")

    def find(self, role, name, nodes=None):
        for node in nodes if nodes is not None else self.tree():
            if node.role == role and node.name == name:
                return node
        return None

    def windows(self):
        """The application's top-level windows (path of length 1)."""
        return [n for n in self.tree() if len(n.path) == 1]

    def showing_window(self, title):
        for window in self.windows():
            if window.name == title and window.showing():
                return window
        return None

    def act(self, role, name, action, window=None, seconds=15):
        """Does the named action ("Press", "Toggle", ...) on the object."""
        return self.ask(seconds, op="act", app=self.app, window=window, role=role, name=name,
                        action=action)

    def set_text(self, role, name, text, window=None):
        return self.ask(op="set_text", app=self.app, window=window, role=role, name=name,
                        text=text)

    def read_text(self, role, name, text=None, by_character=False, window=None, seconds=30):
        """The object's text read back as a screen reader reads it, after
        setting it to text (unless None): a dict with "set", "count",
        "caret" and "text"; by character also "characters", "at_offset",
        "character_at" (GetCharacterAtOffset from offset -1 to one past the
        end), "caret_set" (the caret put at the middle) and "selection" and
        "selected" (characters 1 to 3 selected)."""
        return self.ask(seconds, op="read_text", app=self.app, window=window, role=role,
                        name=name, text=text, by_character=by_character)

    def apps(self):
        return self.ask(op="apps")

    def enable(self):
        """Turns accessibility on for the whole session, as a screen reader
        starting does: a program started without it joins the bus then."""
        return self.ask(op="enable")


def dump_tree(nodes, path):
    """The tree as text, one object a line, indented by depth."""
    with open(path, "w", encoding="utf-8") as out:
        for node in nodes:
            out.write("  " * len(node.path) + f"{node.role} ({node.get('role_shown')})"
                      f" '{node.name}'"
                      f" description='{node.description}' text={node.text!r}"
                      f" states={','.join(node.states)} actions={','.join(node.actions)}"
                      f" extents={node.extents}\n")
