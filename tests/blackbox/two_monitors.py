"""A desktop with two monitors side by side, for the black-box tests.

On X11 it is Xorg with Debian's dummy video driver (Xvfb has one RandR
output only), its outputs laid out with xrandr as a laptop with an external
monitor: DUMMY0 1920x1080 at 0,0 on the left, DUMMY1 1680x1050 at 1920,0 on
the right, the primary. A real window manager runs on it. GNOME's Wayland
session is headless mutter with two virtual monitors of those sizes, the
program on its Xwayland, where mutter lays them out and picks the primary.

Everything is started in a process group of its own and ended by that
group's id; nothing else on the machine is touched. Xorg needs root.
"""

import contextlib
import fcntl
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"  # Debian's, which has python3-xlib

LEFT = (0, 0, 1920, 1080)
RIGHT = (1920, 0, 1680, 1050)

# Servers started at the same moment can take the same display number, and
# the loser exits: servers come up one at a time, machine-wide, under the
# lock the other black-box helpers take.
START_LOCK = "/tmp/.vantrel-xvfb-start.lock"

XORG_CONFIG = """
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3600 1080
  EndSubSection
EndSection
"""

WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "kwin": ["kwin_x11", "--replace"],
}
DESKTOPS = [*WINDOW_MANAGERS, "gnome-wayland"]


def poll(seconds, condition, interval=0.1):
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            return result
        time.sleep(interval)


def display_is_free(number):
    return not (os.path.exists(f"/tmp/.X{number}-lock")
                or os.path.exists(f"/tmp/.X11-unix/X{number}"))


class Desktop:
    """A two-monitor desktop: start() brings it up, close() ends all it
    started. Coordinates are the X screen's."""

    def __init__(self, kind):
        self.kind = kind
        self.workdir = tempfile.mkdtemp(prefix="vantrel-two-monitors-")
        self.processes = []
        runtime = os.path.join(self.workdir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                   "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS")}
        self.env.update(XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(self.workdir, "config"),
                        XDG_CACHE_HOME=os.path.join(self.workdir, "cache"),
                        XDG_DATA_HOME=os.path.join(self.workdir, "data"))

    # Processes -----------------------------------------------------------

    def start(self, command, name, **options):
        """Starts command in a process group of its own, its output in the
        work folder."""
        log = open(os.path.join(self.workdir, f"{name}.log"), "w")
        process = subprocess.Popen(command, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True, **options)
        log.close()
        process.name = name
        self.processes.append(process)
        return process

    def log(self, name, characters=2000):
        with contextlib.suppress(OSError):
            with open(os.path.join(self.workdir, f"{name}.log"), errors="replace") as log:
                return log.read()[-characters:]
        return ""

    def run(self, *command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)}: {result.stderr.strip()}")
        return result.stdout

    def end(self, process):
        """Ends process and its group, newest first, by their ids."""
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGKILL)
            process.wait(5)
        # What the group left (a daemon started by a compositor) goes too.
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGKILL)

    def close(self):
        for process in reversed(self.processes):
            self.end(process)
        self.processes.clear()
        shutil.rmtree(self.workdir, ignore_errors=True)

    # Bringing it up ------------------------------------------------------

    def start_desktop(self):
        with open(START_LOCK, "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            try:
                if self.kind == "gnome-wayland":
                    self.start_mutter_wayland()
                else:
                    self.start_xorg()
            finally:
                fcntl.flock(lock, fcntl.LOCK_UN)
        if self.kind != "gnome-wayland":
            self.lay_out()
            self.start_session_bus()
            manager = self.start(WINDOW_MANAGERS[self.kind], name="manager")
            if not poll(20, self.manager_is_up) or manager.poll() is not None:
                raise RuntimeError(f"{self.kind} did not start: {self.log('manager')}")
        elif not poll(20, self.manager_is_up):
            raise RuntimeError(f"mutter manages no X11 windows: {self.log('compositor')}")
        time.sleep(0.3)

    def start_xorg(self):
        config = os.path.join(self.workdir, "xorg.conf")
        with open(config, "w") as out:
            out.write(XORG_CONFIG)
        for number in (n for n in range(150, 999) if display_is_free(n)):
            server = self.start(["Xorg", f":{number}", "-config", config, "-noreset",
                                 "-nolisten", "tcp", "-novtswitch", "-sharevts", "-logfile",
                                 os.path.join(self.workdir, "Xorg.0.log")], name="xorg")
            if poll(15, lambda: server.poll() is not None
                    or os.path.exists(f"/tmp/.X11-unix/X{number}")) and server.poll() is None:
                self.env["DISPLAY"] = f":{number}"
                if poll(10, lambda: subprocess.run(["xrandr", "-q"], env=self.env,
                                                   capture_output=True).returncode == 0):
                    return
            self.end(server)
            self.processes.remove(server)
        raise RuntimeError(f"Xorg did not start: {self.log('xorg')}")

    def lay_out(self):
        self.run("xrandr", "--fb", "3600x1080")
        self.run("xrandr", "--output", "DUMMY0", "--mode", "1920x1080", "--pos", "0x0")
        self.run("xrandr", "--addmode", "DUMMY1", "1680x1050")
        self.run("xrandr", "--output", "DUMMY1", "--mode", "1680x1050", "--pos", "1920x0",
                 "--primary")

    def start_session_bus(self):
        address = os.path.join(self.workdir, "bus")
        with open(address, "w") as out:
            self.processes.append(subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                env=self.env, stdout=out, stderr=subprocess.DEVNULL, start_new_session=True))
        if not poll(10, lambda: os.path.getsize(address) > 0):
            raise RuntimeError("dbus-daemon did not start")
        with open(address) as bus:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.readline().strip()

    def start_mutter_wayland(self):
        self.start_session_bus()
        ready = os.path.join(self.workdir, "session-ready")
        reporter = os.path.join(self.workdir, "report-display")
        with open(reporter, "w") as script:
            script.write(f'#!/bin/sh\necho "$DISPLAY $XAUTHORITY" >"{ready}.tmp" && '
                         f'mv "{ready}.tmp" "{ready}" && exec sleep 100000\n')
        os.chmod(reporter, 0o755)
        self.env["WAYLAND_DISPLAY"] = "wayland-vantrel"
        compositor = self.start(
            ["mutter", "--headless", "--wayland", "--wayland-display", "wayland-vantrel",
             "--virtual-monitor", f"{LEFT[2]}x{LEFT[3]}",
             "--virtual-monitor", f"{RIGHT[2]}x{RIGHT[3]}", "--", reporter],
            name="compositor")
        if not poll(30, lambda: os.path.exists(ready) or compositor.poll() is not None) \
                or compositor.poll() is not None:
            raise RuntimeError(f"mutter did not start: {self.log('compositor')}")
        with open(ready) as report:
            fields = report.read().split()
        self.env["DISPLAY"] = fields[0]
        if len(fields) > 1:
            self.env["XAUTHORITY"] = fields[1]

    def manager_is_up(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                capture_output=True, text=True)
        return "window id" in result.stdout

    # What a test does ----------------------------------------------------

    def monitors(self):
        """name -> (left, top, width, height), and the primary's name."""
        found, primary = {}, None
        for line in self.run("xrandr", "--listmonitors").splitlines()[1:]:
            match = re.search(r"(\*?)(\S+) (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)", line)
            if match:
                name = match.group(2).lstrip("+*")
                found[name] = tuple(int(match.group(i)) for i in (5, 6, 3, 4))
                if "*" in line.split()[1]:
                    primary = name
        return found, primary

    def panel(self, rect, edge):
        """A dock reserving rect along the top or bottom edge of its monitor."""
        process = self.start([PYTHON, os.path.join(HERE, "panel.py"), *map(str, rect), edge],
                             name=f"panel-{len(self.processes)}")
        name = os.path.join(self.workdir, f"panel-{len(self.processes) - 1}.log")
        if not poll(10, lambda: "mapped" in open(name).read()) or process.poll() is not None:
            raise RuntimeError(f"the panel did not map: {open(name).read()}")
        # The window manager takes the strut on and republishes its work area.
        time.sleep(0.5)
        return process

    def pointer_to(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y))

    def find_window(self, title):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                env=self.env, capture_output=True, text=True)
        windows = result.stdout.split()
        return windows[0] if windows else None

    def wait_for_window(self, title, seconds=30):
        window = poll(seconds, lambda: self.find_window(title))
        if not window:
            raise AssertionError(f"no window titled {title!r} appeared")
        return window

    def outer(self, window):
        """The window's outer bounds, frame included, or None once it is gone."""
        info = subprocess.run(["xwininfo", "-id", window], env=self.env, capture_output=True,
                              text=True).stdout
        if not info:
            return None
        extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env=self.env,
                                 capture_output=True, text=True).stdout
        frame = [int(v) for v in re.findall(r"\d+", extents.partition("=")[2])] or [0, 0, 0, 0]
        value = {key: int(re.search(rf"{key}: *(-?\d+)", info).group(1))
                 for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width",
                             "Height")}
        return (value["Absolute upper-left X"] - frame[0],
                value["Absolute upper-left Y"] - frame[2],
                value["Width"] + frame[0] + frame[1], value["Height"] + frame[2] + frame[3])

    def inner_top(self, window):
        """Where the window's client area starts: below its title bar."""
        info = subprocess.run(["xwininfo", "-id", window], env=self.env, capture_output=True,
                              text=True).stdout
        return int(re.search(r"Absolute upper-left Y: *(-?\d+)", info).group(1))

    def settled_outer(self, window, seconds=5):
        """The bounds once they have stood still for half a second."""
        last, since = None, time.monotonic()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            now = self.outer(window)
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= 0.5:
                break
            time.sleep(0.1)
        return last
