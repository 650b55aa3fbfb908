"""The program's main window as the tests, the benchmark, the soak and the
screenshots reach it from outside: the one place that knows where its
controls are, what they are called over AT-SPI and how a time reads.

    from vantrel_ui import MainWindow
    window = MainWindow.start(session, "build/app/vantrel", accessible=True)
    window.click_run_box(4)          # a user's click (X11)
    window.toggle(2)                 # AT-SPI's Toggle, as voice control does
    window.time(4)                   # "00:00:02", as a screen reader reads it
    window.seconds(4)                # 2
    about = window.open_about()      # "?" clicked; an About (X id, closing)
    about.close_with_escape()
    assert window.close() == 0       # the close button; the exit status

Rows are numbered from 1, as their accessible names number them ("Row 1
name", "Reset row 1", "Run row 1"). Points are in the window's own (client)
coordinates, and reach the rows in view only (rows 1 to 4 until the rows
scroll, all eleven after show_all_rows()). On native Wayland there is no X
display: xid is None and only the AT-SPI steps work there.

Everything here goes through a harness.Session: its x (harness.x11.X11) and
its atspi (harness.atspi.AtSpi, asked about the application APP)."""

import hashlib
import math
import re
import time

from harness import mutter_keys, poll, wait_for

APP = "vantrel"  # the application's name on the accessibility bus
TITLE = "Vantrel"
ABOUT_TITLE = "About Vantrel"
ROWS = 11
ROW_PITCH = 20  # px from one row to the next
OUTER_SIZE = (275, 126)  # frame included, on every window manager
ABOUT_CLIENT_SIZE = (257, 87)
ALL_ROWS_SIZE = (275, 240)  # a client size that shows every row
HELP_BUTTON = (239, 8)  # "?"
HELP_BUTTON_NAME = "About Vantrel"
TIME = re.compile(r"^\d\d:\d\d:\d\d$")

# AT-SPI roles (harness/atspi.py names them after their role constants).
CHECK_BOX, PUSH_BUTTON, TEXT, LABEL = "check box", "push button", "text", "label"


def seconds_of(text):
    """"HH:MM:SS" as seconds."""
    hours, minutes, seconds = (int(part) for part in text.split(":"))
    return hours * 3600 + minutes * 60 + seconds


def name_box_name(row):
    return f"Row {row} name"


def reset_button_name(row):
    return f"Reset row {row}"


def run_box_name(row):
    return f"Run row {row}"


def row_top(row):
    return ROW_PITCH * (row - 1)


def name_box_point(row):
    return 60, row_top(row) + 10


def reset_button_point(row):
    return 154, row_top(row) + 11


def run_box_point(row):
    return 174, row_top(row) + 10


def time_label_point(row):
    return 210, row_top(row) + 10


class About:
    """An About window the program opened: its X id (None on native
    Wayland) and its ways out."""

    def __init__(self, main, xid):
        self.main, self.xid = main, xid
        self.session = main.session

    def showing(self):
        if self.session.x is None:
            return self.session.atspi.showing_window(ABOUT_TITLE) is not None
        return self.session.x.find_window(ABOUT_TITLE) is not None

    def wait_closed(self, seconds=5, what="About"):
        wait_for(seconds, lambda: not self.showing(), f"{what} to close")

    def close_with_escape(self, what="About"):
        """Esc in the About window, activated first: the key goes to
        whichever window has the focus."""
        self.session.x.activate(self.xid)
        self.session.x.key("Escape", clear_modifiers=True)
        self.wait_closed(5, f"Esc to close {what}")

    def press_ok(self):
        """Its OK button pressed over AT-SPI."""
        wait_for(10, lambda: self.session.atspi.act(PUSH_BUTTON, "OK", "Press",
                                                    window=ABOUT_TITLE),
                 "the About window's OK button")
        self.wait_closed(10)


class MainWindow:
    """The program's main window in a session. start() starts the program
    and waits for the window; MainWindow(session, program) wraps one that a
    caller started (a harness.Program). program.status() and alive() tell
    the process's state; close() ends it as the close button does."""

    def __init__(self, session, program, xid=None):
        self.session, self.program, self.xid = session, program, xid
        self.exit_status = None  # once close() has seen the program end
        self.stopped = False  # ended on purpose by stop(): no status to check

    @classmethod
    def start(cls, session, path, *arguments, accessible=False, settle=True, **options):
        """Starts the program (session.start_program: env, unset, watched,
        name) and, on X11, waits for its window: mapped, and with settle
        also at its designed size, centred and painted (settle())."""
        started = cls(session, session.start_program(path, *arguments, accessible=accessible,
                                                     **options))
        session.atspi_app = APP  # a watched program runs under python3
        if session.x is not None:
            started.xid = started.program.wait_for_window(TITLE)
            if settle:
                started.settle()
        return started

    # The window as the window manager shows it.

    def outer_geometry(self):
        return self.session.x.outer_geometry(self.xid)

    def outer_size(self):
        outer = self.outer_geometry()
        return outer.width, outer.height

    def still(self):
        """Whether the window shows the same buttons, boxes and times twice,
        0.3 s apart (the name boxes are left out: the caret blinks there)."""
        x = self.session.x
        before = hashlib.md5(x.grab(self.xid, "130x85+145+0")).digest()
        time.sleep(0.3)
        return hashlib.md5(x.grab(self.xid, "130x85+145+0")).digest() == before

    def settle(self, seconds=5, slack=1):
        """Waits until the window has taken its final frame and place (outer
        size and centre) and been painted at that size: some window managers
        (KWin) take a moment between settling the frame and letting the
        window draw and take clicks. Where the desktop tiles, its tile is
        the window's size and place: only the painting is waited for."""
        x = self.session.x
        if self.session.desktop.tiles:
            wait_for(seconds, self.still, "the window to stop changing")
            return self
        wait_for(seconds, lambda: self.outer_size() == OUTER_SIZE,
                 f"outer size 275x126 (it is {self.outer_geometry()})")
        wait_for(seconds, lambda: x.is_centred(self.xid, slack),
                 f"the window centred ({self.outer_geometry()}, work area {x.work_area()})")
        wait_for(seconds, self.still, "the window to stop changing")
        return self

    def show_all_rows(self):
        """Makes the window tall enough to show every row, as a user drags
        it larger once it has appeared (settle() first), and waits until it
        is that size and painted, so that each run box can be clicked."""
        x = self.session.x
        x.xdotool("windowsize", self.xid, *ALL_ROWS_SIZE)

        def enlarged():
            client = x.client_geometry(self.xid)
            return (client.width, client.height) == ALL_ROWS_SIZE and self.still()

        wait_for(5, enlarged, f"the window enlarged to {ALL_ROWS_SIZE[0]}x{ALL_ROWS_SIZE[1]} "
                 f"(it is {x.client_geometry(self.xid)})")

    # A row, by a user's clicks and keys (X11).

    def click_run_box(self, row):
        self.session.x.click(self.xid, *run_box_point(row))

    def click_reset(self, row):
        self.session.x.click(self.xid, *reset_button_point(row))

    def click_name_box(self, row):
        self.session.x.click(self.xid, *name_box_point(row))

    def type_name(self, row, text, delay=50):
        """Clicks the row's name box and types text there."""
        self.click_name_box(row)
        self.session.x.type(text, delay=delay)

    # A row, over AT-SPI, as screen readers, voice control and switch access
    # reach it (on any display server).

    def tree(self):
        return self.session.atspi.tree()

    def wait_for_tree(self, seconds=30):
        """The tree once the program has joined the bus with its windows."""
        return self.session.atspi.wait_for_tree(seconds)

    def find(self, role, name, nodes=None):
        return self.session.atspi.find(role, name, nodes)

    def name_box(self, row, nodes=None):
        return self.find(TEXT, name_box_name(row), nodes)

    def reset_button(self, row, nodes=None):
        return self.find(PUSH_BUTTON, reset_button_name(row), nodes)

    def run_box(self, row, nodes=None):
        return self.find(CHECK_BOX, run_box_name(row), nodes)

    def help_button(self, nodes=None):
        return self.find(PUSH_BUTTON, HELP_BUTTON_NAME, nodes)

    def time_labels(self, nodes=None):
        """The rows' time labels, top to bottom (rows scrolled out of view
        included)."""
        nodes = nodes if nodes is not None else self.tree()
        labels = [n for n in nodes if n.role == LABEL and TIME.match(n.name or "")]
        return sorted(labels, key=lambda n: (n.extents or [0, 0])[1])

    def times(self, nodes=None):
        """Every row's time, row 1 first."""
        return [label.name for label in self.time_labels(nodes)]

    def time(self, row, nodes=None):
        """The row's time ("HH:MM:SS") as a screen reader reads it: its run
        box's description, else its label; None when neither shows one."""
        nodes = nodes if nodes is not None else self.tree()
        box = self.run_box(row, nodes)
        if box is not None and TIME.match(box.description or ""):
            return box.description
        labels = self.time_labels(nodes)
        return labels[row - 1].name if len(labels) >= row else None

    def seconds(self, row, nodes=None):
        """The row's time in seconds; fails when the row shows none."""
        shown = self.time(row, nodes)
        assert shown is not None, f"row {row} shows no time"
        return seconds_of(shown)

    def running(self, row, nodes=None):
        box = self.run_box(row, nodes)
        return box is not None and box.checked()

    def name(self, row, nodes=None):
        """The text in the row's name box, or None when there is no box."""
        box = self.name_box(row, nodes)
        return None if box is None else box.text

    def toggle(self, row):
        """The run box's Toggle action, as voice control or switch access do."""
        return self.session.atspi.act(CHECK_BOX, run_box_name(row), "Toggle")

    def press_reset(self, row):
        return self.session.atspi.act(PUSH_BUTTON, reset_button_name(row), "Press")

    def set_name(self, row, text):
        """The name box's text set over AT-SPI's editable text."""
        return self.session.atspi.set_text(TEXT, name_box_name(row), text)

    def check_toggle_counts_from_start(self, row, stopped_since):
        """Starts the row with its run box's Toggle action after it stood
        stopped since stopped_since (time.monotonic()) for at least five
        seconds; 2.5 s on, its time must count from the start only: at least
        a second, never more than the seconds since the Toggle was asked
        for. Returns what it showed. (The label moves on the program's own
        ticks, once a second, so 2.5 s on it shows 1 to 3.)"""
        time.sleep(max(0.0, 5 - (time.monotonic() - stopped_since)))
        asked = time.monotonic()
        self.toggle(row)
        time.sleep(2.5)
        shown = self.time(row)
        since_start = math.ceil(time.monotonic() - asked)
        assert shown is not None and 1 <= seconds_of(shown) <= since_start, \
            f"row {row}, stopped {asked - stopped_since:.1f} s, then started through AT-SPI " \
            f"{since_start} s ago, shows {shown}"
        return shown

    # "?" and About.

    def open_about(self):
        """Clicks "?" and waits for the About window. Right after an About
        window closes, the window manager may still be giving the main window
        back its focus, and a click then can be lost: it waits for that
        first, and clicks again if no window came within 10 s (said on
        output)."""
        x = self.session.x
        poll(2, lambda: x.active_window() == self.xid, interval=0.02)
        for attempt in range(1, 4):
            x.click(self.xid, *HELP_BUTTON)
            about = poll(10, lambda: x.find_window(ABOUT_TITLE), interval=0.05)
            if about:
                if attempt > 1:
                    print(f"About opened on click {attempt} on ?")
                return About(self, about)
        raise AssertionError("three clicks on ? opened no About window")

    def open_about_with_f1(self):
        """Opens About with its shortcut (F1), the pointer wherever it is."""
        x = self.session.x
        x.activate(self.xid)
        for _ in range(5):
            x.key("F1")
            about = poll(3, lambda: x.find_window(ABOUT_TITLE))
            if about:
                return About(self, about)
        raise AssertionError("About did not open on F1")

    def press_help(self):
        """"?" pressed over AT-SPI; the About window once it shows."""
        self.session.atspi.act(PUSH_BUTTON, HELP_BUTTON_NAME, "Press")
        if self.session.x is None:
            wait_for(10, lambda: self.session.atspi.showing_window(ABOUT_TITLE),
                     "the About window")
            return About(self, None)
        return About(self, self.session.x.wait_for_window(ABOUT_TITLE, 10))

    def about_showing(self):
        return About(self, None).showing()

    # Closing.

    def alive(self):
        return self.program.alive()

    def close(self, seconds=20):
        """Asks the window manager to close the window, as its close button
        does, and waits for the program to end; its exit status. On native
        Wayland (mutter's) the compositor's close key, Alt+F4, asked again
        if the key came before the window had the focus. A compositor with
        a close command of its own (sway's kill) is asked through that."""
        close_command = getattr(self.session.display_kind, "close_window", None)
        if close_command is not None:
            close_command(self.session, TITLE)
            return self.wait(seconds)
        if self.session.x is not None:
            self.exit_status = self.program.close_window(self.xid, seconds)
            return self.exit_status
        for _ in range(3):
            mutter_keys.press(self.session, [mutter_keys.ALT, mutter_keys.F4])
            if poll(5, lambda: not self.alive()):
                break
        return self.wait(5)

    def wait(self, seconds):
        """The exit status once the program has ended by itself."""
        self.exit_status = self.program.wait(seconds)
        return self.exit_status

    def stop(self):
        """Ends the program outright (no exit status is checked then)."""
        self.stopped = True
        self.program.stop()
