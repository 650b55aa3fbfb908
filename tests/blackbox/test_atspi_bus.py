"""Random requests over the accessibility bus, as any process of the user's
session can send them: every kind of request of every interface the
program's objects offer (Accessible, Component, Action, Text, EditableText,
Value, Selection), on every object of its tree, with numbers drawn from the
edges (0, the length, one past it, negative, the largest integers) and from
inside, long and odd texts for the name boxes, while rows run and stand.
After every request the program must live and have answered within
REQUEST_BOUND seconds (a hang is a failure), and every so often every row
must show its running time, as this test started, stopped and reset them.

The seed is printed with any failure; VANTREL_SEED=<seed> replays the same
requests, and VANTREL_BUS_REQUESTS=<n> sends n of them (1,500 by default).

D-Bus carries only UTF-8 without NUL: a text with a lone surrogate cannot be
sent at all (it goes as the replacement character), and one with a NUL
arrives cut at the NUL."""

import math
import os
import random
import re
import time

from atspi_bus import PROPERTIES, AtSpiBus, BusTimeout, GLib
from harness import wait_for
from vantrel_ui import ABOUT_TITLE

DESKTOPS = ["openbox"]
CTEST_NAME = "atspi_bus"
TIMEOUT = 120

INT_MIN = -2 ** 31
INT_MAX = 2 ** 31 - 1
UINT_MAX = 2 ** 32 - 1
# Far more than any request may take; the slowest are printed.
REQUEST_BOUND = 2.0
# A button's or check box's Press acts through Qt's animated click, a
# tenth of a second later: the next request waits for it.
PRESS_SETTLES = 0.3
ROWS = 11
TIME = re.compile(r"^\d\d:\d\d:\d\d$")
TIME_SHOWN = "{:02d}:{:02d}:{:02d}"
A = "org.a11y.atspi."

TEXTS = ["", "a", "Lap 3", "x" * 70000, "😀" * 300, "Run 🏃 5k 𠮷野",
         "\u202eevil\u202c", "\u200f\u05e9\u05dc\u05d5\u05dd \u0627\u062c\u062a\u0645\u0627\u0639",
         "e\u0301\u0301\u0301", "\ufeff\u200b\u2028\u2029", "a\x00b",
         "\ud800".encode("utf-8", "replace").decode(), "\t\r\n", "%s%n%x", "' \" \\",
         "会议记录" * 2000]


def seconds_of(shown):
    hours, minutes, seconds = (int(part) for part in shown.split(":"))
    return hours * 3600 + minutes * 60 + seconds


class Row:
    """What a row's time must be, from when this test started, stopped and
    reset it: each change happened somewhere between the request's sending
    and its effect's latest time, so the time is known within bounds."""

    def __init__(self):
        self.running = False
        self.low = self.high = 0.0  # seconds counted before the current run
        self.started = (0.0, 0.0)

    def toggle(self, early, late):
        if self.running:
            self.low += max(0.0, early - self.started[1])
            self.high += late - self.started[0]
        else:
            self.started = (early, late)
        self.running = not self.running

    def reset(self, early, late):
        self.low = self.high = 0.0
        self.started = (early, late)

    def bounds(self, early, late):
        """The seconds it may show when read between early and late."""
        if not self.running:
            return math.floor(self.low), math.floor(self.high)
        low = self.low + max(0.0, early - self.started[1])
        high = self.high + late - self.started[0]
        return math.floor(low) - 1, math.floor(high)  # shown as of the last tick


class Fuzzer:
    def __init__(self, session, program, seed):
        self.session = session
        self.program = program
        self.seed = seed
        self.random = random.Random(seed)
        self.bus = AtSpiBus(session.env["DBUS_SESSION_BUS_ADDRESS"], timeout=REQUEST_BOUND)
        self.app = self.bus.wait_for_application("vantrel")
        self.rows = [Row() for _ in range(ROWS)]
        self.log = []  # the requests sent, for the failure message
        self.slowest = []
        self.sent = 0
        self.nodes = []
        self.actions = {}
        self.refresh()

    # The tree.

    def refresh(self):
        self.nodes = [n for n in self.bus.walk(self.app) if n.role != "application"]
        self.actions = {}
        for node in self.nodes:
            if node.has("Action"):
                reply = self.bus.call(self.app, node.path, A + "Action", "GetActions")
                self.actions[node.path] = [a[0] for a in reply.value[0]] if reply.value else []

    def find(self, role, name):
        return next(n for n in self.nodes if n.role == role and n.name == name)

    def row_of(self, node):
        """The row (0-based) whose "R" or run box node is, else None."""
        for prefix in ("Reset row ", "Run row "):
            if (node.name or "").startswith(prefix):
                return int(node.name[len(prefix):]) - 1
        return None

    # Sending.

    def fail(self, message):
        recent = "\n  ".join(self.log[-12:])
        raise AssertionError(f"VANTREL_SEED={self.seed}: {message}\nafter {self.sent} requests; "
                             f"the last ones:\n  {recent}")

    def send(self, node, interface, member, signature="", arguments=()):
        shown = ", ".join(repr(a)[:40] for a in arguments)
        self.log.append(f"{interface}.{member}({shown}) on {node}")
        self.sent += 1
        try:
            reply = self.bus.call(self.app, node.path, interface, member, signature, arguments)
        except BusTimeout as hang:
            self.fail(f"the program hangs: {hang}")
        if not self.program.alive():
            self.fail(f"the program ended (status {self.program.status()})")
        self.slowest = sorted(self.slowest + [(reply.seconds, self.log[-1])], reverse=True)[:5]
        return reply

    def get(self, node, interface, prop):
        return self.send(node, PROPERTIES, "Get", "ss", [interface, prop])

    # Numbers and texts.

    def index(self, length):
        """An index or offset for something length long."""
        return self.random.choice([
            0, 1, length - 1, length, length + 1, -1, -2, INT_MIN, INT_MAX, INT_MIN + 1,
            INT_MAX - 1, -100, self.random.randint(0, max(0, length)),
            self.random.randint(0, max(0, length)), self.random.randint(INT_MIN, INT_MAX)])

    def coordinate(self):
        return self.random.choice([0, -1, 5, 100, 400, 1000, INT_MIN, INT_MAX,
                                   self.random.randint(-2000, 4000)])

    def coord_type(self):
        return self.random.choice([0, 1, 2, 0, 1, 2, 3, UINT_MAX, self.random.randint(0, 100)])

    def boundary(self):
        return self.random.choice([0, 1, 2, 3, 4, 5, 6, 7, UINT_MAX])

    def text(self):
        return self.random.choice(TEXTS)

    def number(self):
        return self.random.choice([0.0, -1.0, 1.0, 5.5, 1e308, -1e308, float("inf"),
                                   float("-inf"), float("nan"), self.random.uniform(-1e6, 1e6)])

    # The requests of each interface.

    def accessible(self, node):
        kind = self.random.randrange(6)
        if kind == 0:
            return self.send(node, A + "Accessible", "GetChildAtIndex", "i",
                             [self.index(len(node.children))])
        if kind == 1:
            member = self.random.choice(["GetChildren", "GetIndexInParent", "GetRelationSet",
                                         "GetRole", "GetRoleName", "GetLocalizedRoleName",
                                         "GetState", "GetAttributes", "GetApplication",
                                         "GetInterfaces"])
            return self.send(node, A + "Accessible", member)
        prop = self.random.choice(["Name", "Description", "Parent", "ChildCount", "Locale",
                                   "AccessibleId", "HelpText"])
        return self.get(node, A + "Accessible", prop)

    def component(self, node):
        member, signature, arguments = self.random.choice([
            ("Contains", "iiu", [self.coordinate(), self.coordinate(), self.coord_type()]),
            ("GetAccessibleAtPoint", "iiu",
             [self.coordinate(), self.coordinate(), self.coord_type()]),
            ("GetExtents", "u", [self.coord_type()]),
            ("GetPosition", "u", [self.coord_type()]),
            ("GetSize", "", []), ("GetLayer", "", []), ("GetMDIZOrder", "", []),
            ("GetAlpha", "", []), ("GrabFocus", "", []),
            ("SetExtents", "iiiiu", [self.coordinate(), self.coordinate(), self.coordinate(),
                                     self.coordinate(), self.coord_type()]),
            ("SetPosition", "iiu", [self.coordinate(), self.coordinate(), self.coord_type()]),
            ("SetSize", "ii", [self.coordinate(), self.coordinate()]),
            ("ScrollTo", "u", [self.coord_type()]),
        ])
        return self.send(node, A + "Component", member, signature, arguments)

    def action(self, node):
        names = self.actions.get(node.path, [])
        kind = self.random.randrange(4)
        if kind == 0:
            return self.get(node, A + "Action", "NActions")
        if kind == 1:
            member = self.random.choice(["GetName", "GetDescription", "GetKeyBinding",
                                         "GetLocalizedName"])
            return self.send(node, A + "Action", member, "i", [self.index(len(names))])
        if kind == 2:
            return self.send(node, A + "Action", "GetActions")
        return self.do_action(node, self.index(len(names)))

    def do_action(self, node, index):
        names = self.actions.get(node.path, [])
        early = time.monotonic()
        reply = self.send(node, A + "Action", "DoAction", "i", [index])
        name = names[index] if 0 <= index < len(names) else None
        if reply.error is None and name in ("Press", "Toggle"):
            pressed = name == "Press"
            if pressed:
                time.sleep(PRESS_SETTLES)
            late = time.monotonic()
            row = self.row_of(node)
            if row is not None and node.role == "check box":
                self.rows[row].toggle(early, late)
            elif row is not None and pressed:
                self.rows[row].reset(early, late)
            elif pressed:
                time.sleep(0.5)  # "?" or OK: About opens or closes
                self.refresh()
        return reply

    def text_request(self, node):
        count = self.get(node, A + "Text", "CharacterCount").value
        length = count[0] if count else 0
        i = self.index
        member, signature, arguments = self.random.choice([
            ("GetText", "ii", [i(length), i(length)]),
            ("SetCaretOffset", "i", [i(length)]),
            ("GetTextBeforeOffset", "iu", [i(length), self.boundary()]),
            ("GetTextAtOffset", "iu", [i(length), self.boundary()]),
            ("GetTextAfterOffset", "iu", [i(length), self.boundary()]),
            ("GetStringAtOffset", "iu", [i(length), self.boundary()]),
            ("GetCharacterAtOffset", "i", [i(length)]),
            ("GetAttributeValue", "is", [i(length), self.random.choice(["", "bg-color", "x"])]),
            ("GetAttributes", "i", [i(length)]),
            ("GetAttributeRun", "ib", [i(length), self.random.random() < 0.5]),
            ("GetDefaultAttributes", "", []), ("GetDefaultAttributeSet", "", []),
            ("GetCharacterExtents", "iu", [i(length), self.coord_type()]),
            ("GetOffsetAtPoint", "iiu", [self.coordinate(), self.coordinate(),
                                         self.coord_type()]),
            ("GetNSelections", "", []),
            ("GetSelection", "i", [i(1)]),
            ("AddSelection", "ii", [i(length), i(length)]),
            ("RemoveSelection", "i", [i(1)]),
            ("SetSelection", "iii", [i(1), i(length), i(length)]),
            ("GetRangeExtents", "iiu", [i(length), i(length), self.coord_type()]),
            ("GetBoundedRanges", "iiiiuuu", [self.coordinate(), self.coordinate(),
                                             self.coordinate(), self.coordinate(),
                                             self.coord_type(), self.boundary(),
                                             self.boundary()]),
            ("ScrollSubstringTo", "iiu", [i(length), i(length), self.boundary()]),
        ])
        if self.random.random() < 0.3:
            return self.get(node, A + "Text", self.random.choice(["CharacterCount",
                                                                  "CaretOffset"]))
        return self.send(node, A + "Text", member, signature, arguments)

    def editable_text(self, node):
        count = self.get(node, A + "Text", "CharacterCount").value
        length = count[0] if count else 0
        i = self.index
        text = self.text()
        member, signature, arguments = self.random.choice([
            ("SetTextContents", "s", [text]),
            ("InsertText", "isi", [i(length), text, i(len(text))]),
            ("CopyText", "ii", [i(length), i(length)]),
            ("CutText", "ii", [i(length), i(length)]),
            ("DeleteText", "ii", [i(length), i(length)]),
            ("PasteText", "i", [i(length)]),
        ])
        return self.send(node, A + "EditableText", member, signature, arguments)

    def value(self, node):
        kind = self.random.randrange(3)
        if kind == 0:
            return self.send(node, PROPERTIES, "Set", "ssv",
                             [A + "Value", "CurrentValue", GLib.Variant("d", self.number())])
        prop = self.random.choice(["MinimumValue", "MaximumValue", "MinimumIncrement",
                                   "CurrentValue", "Text"])
        return self.get(node, A + "Value", prop)

    def selection(self, node):
        count = len(node.children)
        member, signature, arguments = self.random.choice([
            ("GetSelectedChild", "i", [self.index(count)]),
            ("SelectChild", "i", [self.index(count)]),
            ("DeselectSelectedChild", "i", [self.index(count)]),
            ("IsChildSelected", "i", [self.index(count)]),
            ("DeselectChild", "i", [self.index(count)]),
            ("SelectAll", "", []), ("ClearSelection", "", []),
        ])
        if self.random.random() < 0.2:
            return self.get(node, A + "Selection", "NSelectedChildren")
        return self.send(node, A + "Selection", member, signature, arguments)

    def malformed(self, node):
        """A request that does not fit: too few arguments, a property
        request for a method's name, a GetAll."""
        interface = self.random.choice(["Accessible", "Text", "EditableText", "Component",
                                        "Action", "Value", "Selection", "Application"])
        member = self.random.choice(["GetChildAtIndex", "GetRangeExtents", "InsertText",
                                     "DoAction", "SetCurrentValue", "GetAccessibleAtPoint",
                                     "GetText", "SetId", "GetLocale"])
        kind = self.random.randrange(3)
        if kind == 0:
            return self.send(node, A + interface, member)
        if kind == 1:
            return self.get(node, A + interface, member[3:])
        return self.send(node, PROPERTIES, "GetAll", "s", [A + interface])

    def any_request(self):
        node = self.random.choice(self.nodes)
        kinds = [self.accessible]
        kinds += [self.component] if node.has("Component") else []
        kinds += [self.action, self.action] if node.has("Action") else []
        kinds += [self.text_request, self.text_request] if node.has("Text") else []
        kinds += [self.editable_text] if node.has("EditableText") else []
        kinds += [self.value] if node.has("Value") else []
        kinds += [self.selection] if node.has("Selection") or self.random.random() < 0.05 else []
        if self.random.random() < 0.05:
            kinds = [self.malformed]
        return self.random.choice(kinds)(node)

    # The rows.

    def times_shown(self):
        """The time each row's label shows, top to bottom (rows scrolled out
        of view included)."""
        labels = []
        for node in self.nodes:
            if node.role != "label":
                continue
            name = self.get(node, A + "Accessible", "Name").value
            extents = self.send(node, A + "Component", "GetExtents", "u", [0]).value
            if name and extents and TIME.match(name[0]):
                labels.append((extents[0][1], name[0]))
        if len(labels) != ROWS:
            self.fail(f"not {ROWS} times shown: {labels}")
        return [name for _, name in sorted(labels)]

    def check_rows(self):
        time.sleep(PRESS_SETTLES)
        early = time.monotonic()
        shown = self.times_shown()
        late = time.monotonic()
        for row, text in enumerate(shown):
            low, high = self.rows[row].bounds(early, late)
            if text is None or seconds_of(text) < max(0, low) or seconds_of(text) > high:
                expected = " to ".join(TIME_SHOWN.format(s // 3600, s // 60 % 60, s % 60)
                                       for s in (max(0, low), high))
                self.fail(f"row {row + 1} shows {text}, not {expected}")


def close_every_about(session):
    """Closes the About windows open, the newest (topmost) first, with Esc
    as a user does: an older one waits in its modal loop for the newer."""
    x = session.x
    opened = x.find_windows(ABOUT_TITLE)
    while opened:
        order = x.stacking()
        newest = max(opened, key=lambda xid: order.index(xid) if xid in order else -1)
        x.activate(newest)
        x.key("Escape", clear_modifiers=True)
        wait_for(10, lambda: newest not in x.find_windows(ABOUT_TITLE),
                 f"the newest of {len(opened)} About windows to close with Esc")
        opened = x.find_windows(ABOUT_TITLE)


def test_random_requests(session, vantrel):
    seed = int(os.environ.get("VANTREL_SEED") or random.SystemRandom().randrange(2 ** 32))
    requests = int(os.environ.get("VANTREL_BUS_REQUESTS", "1500"))
    print(f"VANTREL_SEED={seed}")
    window = vantrel(accessible=True)
    fuzzer = Fuzzer(session, window.program, seed)
    # A few rows run from the start; the requests start and stop others.
    for row in fuzzer.random.sample(range(ROWS), 4):
        box = fuzzer.find("check box", f"Run row {row + 1}")
        fuzzer.do_action(box, fuzzer.actions[box.path].index("Toggle"))
    for number in range(1, requests + 1):
        fuzzer.any_request()
        if number % 250 == 0:
            fuzzer.refresh()
            fuzzer.check_rows()
    fuzzer.refresh()
    fuzzer.check_rows()
    # A Press on "?" opens the modal About window, and over the bus also
    # while one is open (a request is not held off by a modal window as a
    # click is): one more for each. They hold off closing the main window:
    # each is closed the user's way first, so that the program can be closed
    # and its exit status read.
    close_every_about(session)
    print(f"{fuzzer.sent} requests; the slowest:")
    for seconds, request in fuzzer.slowest:
        print(f"  {seconds * 1000:.1f} ms  {request}")
