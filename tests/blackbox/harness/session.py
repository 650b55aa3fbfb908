"""A desktop session that owns everything it runs: see Session."""

import os
import shlex
import shutil
import sys
import tempfile
import time

from . import display_kinds, failures
from .atspi import AtSpi, AtSpiError, dump_tree
from .desktops import DESKTOPS, Desktop
from .display_kinds import Unavailable
from .processes import Keeper
from .waiting import poll, wait_for
from .x11 import X11

WATCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "watcher.py")

# What a session starts with none of, so that nothing of the caller's own
# desktop leaks in.
CLEARED = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
           "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE",
           "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "SESSION_MANAGER")


class StartFailed(RuntimeError):
    """The session could not start its desktop; the message names the
    folder that shows why (harness.failures)."""


class Program:
    """The program (or any binary) running in a session: a Process with its
    main window found over X11 (none on native Wayland)."""

    def __init__(self, session, process):
        self.session, self.process = session, process
        self.pid = process.pid
        self.report = None
        self.stderr, self.stdout = process.stderr, process.stdout

    def alive(self):
        return self.process.alive()

    def status(self):
        return self.process.status()

    def wait(self, seconds):
        return self.process.wait(seconds)

    def stop(self):
        return self.process.stop()

    def error_output(self, limit=3000):
        return self.process.error_output(limit)

    def leftovers(self):
        """[(pid, name)] of what a watched program left running when it
        ended (they are ended since); None before it has ended."""
        if self.report is None or not os.path.exists(self.report) or self.alive():
            return None
        with open(self.report) as report:
            return [(int(pid), name) for pid, name in
                    (line.rstrip("\n").split(" ", 1) for line in report if line.strip())]

    def wait_for_window(self, title="Vantrel", seconds=30):
        """The X id of its window titled title, once mapped (and, with a
        compositor that says when it shows a window, shown: sway)."""
        shown = getattr(self.session.display_kind, "wait_for_window", None)
        if shown is not None:
            shown(self.session, title, seconds)
        try:
            return self.session.x.wait_for_window(title, seconds)
        except AssertionError as error:
            raise AssertionError(f"{error} (program stderr: {self.error_output(2000)})") from None

    def close_window(self, xid, seconds=20):
        """Asks the window manager to close the window, as its close button
        does, and waits for the program to end; its exit status. A request
        that reaches a window the manager has not finished taking on is
        lost, so it is asked again every 3 s."""
        deadline = time.monotonic() + seconds
        while self.alive():
            if time.monotonic() >= deadline:
                titles = [self.session.x.title(w) for w in self.session.x.stacking()]
                raise AssertionError(f"the program did not end within {seconds} s of a close "
                                     f"request (windows: {titles})")
            try:
                self.session.x.request_close(xid)
            except Exception:  # pylint: disable=broad-except
                pass  # the window is already gone
            poll(3, lambda: not self.alive(), interval=0.05)
        return self.status()


class Session:
    """A desktop of its own: a display server (a kind from display_kinds),
    a window manager where the server has none, a D-Bus session bus, the
    accessibility bus once asked for, and the programs started in it. Every
    process runs under the session's keeper and close() ends them all, and
    nothing else. Use as a context manager:

        with Session("openbox") as session:
            program = session.start_program("build/app/vantrel", accessible=True)
            window = program.wait_for_window("Vantrel")
            session.x.click(window, 174, 70)
            print(session.atspi.find("check box", "Run row 4"))

    desktop: a name in desktops.DESKTOPS, or a Desktop. display: another
    display kind than the desktop's own (by name), size: its screen size
    ("1024x768x24" for Xvfb, "1280x800" for a compositor). workdir: where
    logs go (default: a fresh folder, removed by close() unless keep=True).
    A desktop that cannot start leaves what shows why, as a failing case
    does (harness.failures), in a folder under artifacts named after name
    (what the session was for), and raises StartFailed naming it."""

    def __init__(self, desktop="openbox", display=None, size=None, workdir=None, keep=False,
                 artifacts=None, name="session"):
        self.desktop = desktop if isinstance(desktop, Desktop) else DESKTOPS[desktop]
        kind = display_kinds.KINDS[display or self.desktop.display]
        self.display_kind = kind(size)
        self.own_workdir = workdir is None
        self.workdir = workdir or tempfile.mkdtemp(prefix="vantrel-session-")
        os.makedirs(self.workdir, exist_ok=True)
        self.keep = keep
        self.artifacts, self.name = artifacts, name
        self.env = {k: v for k, v in os.environ.items() if k not in CLEARED}
        for name in ("runtime", "config", "cache", "data"):
            path = os.path.join(self.workdir, name)
            os.makedirs(path, mode=0o700, exist_ok=True)
            self.env[f"XDG_{name.upper()}_{'DIR' if name == 'runtime' else 'HOME'}"] = path
        self.keeper = Keeper()
        self.processes = []  # [(name, argv, Process)], in the order started
        self.programs = []
        self._x = None
        self._atspi = None
        self.atspi_app = None
        self.started = False

    # Life.

    def __enter__(self):
        try:
            display_kinds.make_x_socket_folder()
            self.start_desktop()
        except Unavailable:
            self.close()
            raise
        except Exception as error:
            # Left before close(): the servers still run, the logs are there.
            where = failures.leave(self, self.name, self.artifacts)
            self.close()
            raise StartFailed(f"{error}\n\n{where}") from error
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *_):
        self.close()

    def start_desktop(self):
        kind = self.display_kind
        if kind.session_bus_first:
            self.start_session_bus()
        kind.start(self)
        if not kind.session_bus_first:
            # mutter, KWin and xfwm4's settings want a session bus, as in a session.
            self.start_session_bus()
        if kind.x11 and not kind.wayland_compositor and self.desktop.window_manager:
            argv = self.desktop.window_manager
            manager = self.start(list(argv(self) if callable(argv) else argv),
                                 name="window-manager")
            if not poll(20, lambda: self.x.window_manager_running() or not manager.alive()) \
                    or not manager.alive():
                raise RuntimeError(f"{self.desktop.name} did not start ({manager.state()}): "
                                   f"{manager.error_output(1000)}")
            # Taking the screen comes before taking on windows: one mapped in
            # between would never be managed (openbox, under load).
            if not poll(20, lambda: self.x.window_manager_ready() or not manager.alive()) \
                    or not manager.alive():
                raise RuntimeError(f"{self.desktop.name} took the screen but manages no window "
                                   f"({manager.state()}; {self.display_holders()}): "
                                   f"{manager.error_output(1000)}")
            time.sleep(0.3)  # a manager that fails on start-up does so now
            if not manager.alive():
                raise RuntimeError(f"{self.desktop.name} ended ({manager.state()}; "
                                   f"{self.display_holders()}): {manager.error_output(1000)}")
        elif kind.x11 and kind.wayland_compositor:
            wait_for(20, self.x.window_manager_running,
                     f"{self.desktop.name} to manage X11 windows on {self.env['DISPLAY']}")
            wait_for(20, self.x.window_manager_ready,
                     f"{self.desktop.name} to take on an X11 window on {self.env['DISPLAY']}")
        self.started = True

    def start_session_bus(self):
        address_file = os.path.join(self.workdir, "session-bus")
        self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address"],
                   stdout=address_file, name="dbus-daemon")
        address = wait_for(10, lambda: open(address_file).readline().strip(),
                           "the session bus to start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def close(self):
        """Ends every process of the session, then removes its folder."""
        if self._atspi is not None:
            self._atspi.close()
        if self._x is not None:
            try:
                self._x.close()
            except Exception:  # pylint: disable=broad-except
                pass
            self._x = None
        try:
            self.display_kind.stop(self)
        except Exception:  # pylint: disable=broad-except
            pass  # the keeper ends it anyway
        self.keeper.end()
        if self.own_workdir and not self.keep:
            shutil.rmtree(self.workdir, ignore_errors=True)

    # Processes.

    def log_path(self, name, stream="stderr"):
        return os.path.join(self.workdir, f"{name}.{stream}")

    def log_tail(self, name, limit=1000):
        try:
            with open(self.log_path(name), "rb") as log:
                return log.read()[-limit:].decode(errors="replace")
        except OSError:
            return ""

    def start(self, argv, env=None, name=None, group=False, stdout=None, unset=()):
        """Starts argv in the session (its environment, plus env, less the
        names in unset); returns its Process. Its standard error goes to
        NAME.stderr in the session's folder, its output to stdout (a path)
        or NAME.stdout."""
        name = name or os.path.basename(str(argv[0]))
        environment = dict(self.env, **(env or {}))
        for variable in unset:
            environment.pop(variable, None)
        process = self.keeper.start(argv, env=environment, group=group, name=name,
                                    stdout=stdout or self.log_path(name, "stdout"),
                                    stderr=self.log_path(name))
        self.processes.append((name, argv, process))
        return process

    def start_program(self, program, *arguments, env=None, accessible=False, name="program",
                      unset=(), watched=False):
        """Starts the program; accessible: exposed over AT-SPI, as when a
        screen reader runs. watched: under a watcher of its own that, once
        the program has ended, tells what it left running (leftovers())."""
        environment = dict(env or {})
        if accessible:
            environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        if accessible and self.display_kind.x11:
            # A leftover pointer to a dead accessibility bus misleads readers.
            self.x.remove_root_property("AT_SPI_BUS")
        name = f"{name}-{len(self.programs) + 1}"
        argv = [program, *arguments]
        report = None
        if watched:
            report = os.path.join(self.workdir, f"{name}.leftovers")
            argv = [sys.executable, WATCHER, report, *argv]
        started = Program(self, self.start(argv, env=environment, name=name, unset=unset))
        started.report = report
        # Qt names an application on the accessibility bus after its binary.
        self.atspi_app = os.path.basename(program)
        self.programs.append(started)
        return started

    def strays(self):
        """What processes left behind: see Keeper.strays."""
        return self.keeper.strays()

    # Views of the desktop.

    @property
    def x(self):
        """The X display, through Xlib (x11.X11); None on native Wayland."""
        if self._x is None and "DISPLAY" in self.env:
            self._x = X11(self.env)
        return self._x

    @property
    def atspi(self):
        """The accessibility tree (atspi.AtSpi) of the program started last,
        over this session's bus."""
        if self._atspi is None:
            self._atspi = AtSpi(self)
        return self._atspi

    def accessible_tree(self):
        """The program's accessibility tree; a program started without
        accessibility is asked to join the bus first."""
        try:
            return self.atspi.tree(seconds=10)
        except AtSpiError:
            self.atspi.enable()
            return wait_for(5, lambda: self.atspi.tree(seconds=10), "the program on the bus")

    def display_holders(self):
        """Who holds the X display now, in words: the window manager that
        has the screen and every process connected to it. A manager that
        ends on its own may have been replaced by another's."""
        try:
            clients = "; ".join(f"{pid} {command}" for pid, command in self.x.connected_processes())
            return (f"the screen now held by {self.x.window_manager_name() or 'no window manager'}"
                    f", X clients: {clients}")
        except Exception as error:  # pylint: disable=broad-except
            return f"the display does not say who holds it: {error!r}"

    def describe(self):
        """The session as it stands, in words: its desktop, the display its
        programs were given, whether that display answers, and each process
        it started with how it stands (running, or how it ended)."""
        lines = [f"desktop: {self.desktop.name}, display kind: {self.display_kind.name}, "
                 f"{'started' if self.started else 'not started'}"]
        for variable in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            lines.append(f"{variable}={self.env.get(variable, '(none)')}")
        if "DISPLAY" in self.env:
            try:
                manager = "running" if self.x.window_manager_running() else "none"
                lines.append(f"the X display answers; window manager: {manager}")
                lines.append(self.display_holders())
            except Exception as error:  # pylint: disable=broad-except
                lines.append(f"the X display does not answer: {error!r}")
        lines.append("processes:")
        for name, argv, process in self.processes:
            try:
                state = process.state()
            except Exception as error:  # pylint: disable=broad-except
                state = f"unknown ({error})"
            lines.append(f"  {name} (pid {process.pid}): {state}: {shlex.join(map(str, argv))}")
        return "\n".join(lines) + "\n"

    def dump(self, folder):
        """Leaves what shows why a test failed in folder: the session in
        words (session.txt: display, processes and how they ended), a
        screenshot of the desktop, every process's standard error and
        output, and the program's accessibility tree as it is now."""
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "session.txt"), "w") as out:
            out.write(self.describe())
        notes = []
        if self.x is not None:
            try:
                self.x.screenshot(os.path.join(folder, "screen.png"))
            except Exception as error:  # pylint: disable=broad-except
                notes.append(f"no screenshot: {error}")
        else:
            notes.append("no screenshot: native Wayland, no X display")
        for entry in sorted(os.listdir(self.workdir)):
            if entry.endswith((".stderr", ".stdout", ".log", ".display")):
                shutil.copy(os.path.join(self.workdir, entry), folder)
        if not self.programs:
            notes.append("no accessibility tree: no program was started")
        else:
            try:
                dump_tree(self.accessible_tree(), os.path.join(folder, "accessibility-tree.txt"))
            except Exception as error:  # pylint: disable=broad-except
                notes.append(f"no accessibility tree: {error}")
        if notes:
            with open(os.path.join(folder, "notes.txt"), "w") as out:
                out.write("\n".join(notes) + "\n")
        return folder
