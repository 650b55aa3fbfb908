"""Display kinds with two monitors side by side, laid out as a laptop
(LEFT) with an external monitor (RIGHT) beside it.

xorg-dummy: Xorg with Debian's dummy video driver, a real X server with
RandR outputs (Xvfb has one output only); xrandr lays DUMMY0 and DUMMY1 out
as LEFT and RIGHT, the right one the primary. Where Xorg refuses to start
for a user other than root (Debian's xserver-xorg-legacy wrapper lets other
users start it from a console only), the kind is Unavailable to them.

mutter-wayland-two-monitors: GNOME's compositor headless with two virtual
monitors of those sizes, the programs on its Xwayland; mutter lays them out
and picks the primary itself.

xvfb-two-monitors: Xvfb's one screen, 3840x1080, shown as two monitors of
1920x1080 side by side (xrandr --setmonitor: Xvfb's RandR has one output,
so neither can be switched off), the left one the primary. Any user can
start it; Qt takes the monitors as two screens, each with the scale
QT_SCREEN_SCALE_FACTORS gives it."""

import os
import subprocess
import sys

from .display_kinds import DisplayKind, Unavailable, register, start_x_server
from .display_wayland import WAYLAND_DISPLAY, KWinWayland, MutterWayland
from .waiting import poll

MUTTER_MONITORS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mutter_monitors.py")
LEFT = (0, 0, 1920, 1080)
RIGHT = (1920, 0, 1680, 1050)

CONFIG = """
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


def xrandr(session, *arguments):
    return subprocess.run(["xrandr", *arguments], env=session.env, check=True,
                          capture_output=True, text=True, timeout=30).stdout


def lay_out(session):
    """Both outputs on, side by side, the right one the primary, in one
    request (from whatever layout a window manager made)."""
    if "1680x1050" not in xrandr(session, "-q").partition("DUMMY1")[2].partition("DUMMY2")[0]:
        xrandr(session, "--addmode", "DUMMY1", "1680x1050")
    xrandr(session, "--fb", "3600x1080", "--output", "DUMMY0", "--mode", "1920x1080", "--pos",
           "0x0", "--output", "DUMMY1", "--mode", "1680x1050", "--pos", "1920x0", "--primary")


@register
class XorgDummy(DisplayKind):
    name = "xorg-dummy"

    def start(self, session):
        config = os.path.join(session.workdir, "xorg.conf")
        with open(config, "w") as out:
            out.write(CONFIG)
        server, display = start_x_server(
            session, ["Xorg", "-config", config, "-noreset", "-nolisten", "tcp", "-novtswitch",
                      "-sharevts", "-logfile", os.path.join(session.workdir, "Xorg.log")],
            "Xorg")
        if display is None:
            server.stop()
            said = session.log_tail("Xorg")
            if os.geteuid() != 0:
                raise Unavailable(f"Xorg (the dummy driver's two monitors) refuses this user "
                                  f"here: {said.strip().splitlines()[-1:] or said}")
            raise RuntimeError(f"no Xorg could be started: {said}")
        session.env["DISPLAY"] = display
        if not poll(10, lambda: subprocess.run(["xrandr", "-q"], env=session.env,
                                               capture_output=True).returncode == 0):
            raise RuntimeError(f"Xorg on {display} does not answer xrandr")
        lay_out(session)

    def switch_off(self, session, monitor):
        """Switches off the monitor (the right one, DUMMY1), as xrandr does."""
        assert monitor[0] == RIGHT[0], f"only the right monitor goes off here, not {monitor}"
        xrandr(session, "--output", "DUMMY1", "--off")

    def switch_back_on(self, session):
        lay_out(session)


@register
class XvfbTwoMonitors(DisplayKind):
    name = "xvfb-two-monitors"
    monitors = ((0, 0, 1920, 1080), (1920, 0, 1920, 1080))

    def start(self, session):
        server, display = start_x_server(
            session, ["Xvfb", "-screen", "0", "3840x1080x24", "-dpi", "96", "-nolisten", "tcp",
                      "-noreset"], "Xvfb")
        if display is None:
            server.stop()
            raise RuntimeError(f"no Xvfb could be started: {session.log_tail('Xvfb')}")
        session.env["DISPLAY"] = display
        # 508 x 286 mm: 96 pixels per inch, as the server says.
        xrandr(session, "--setmonitor", "LEFT", "1920/508x1080/286+0+0", "screen")
        xrandr(session, "--setmonitor", "RIGHT", "1920/508x1080/286+1920+0", "none")


@register
class MutterWaylandTwoMonitors(MutterWayland):
    name = "mutter-wayland-two-monitors"

    def command(self, session, reporter, size):
        return ["mutter", "--headless", "--wayland", "--wayland-display", WAYLAND_DISPLAY,
                "--virtual-monitor", f"{LEFT[2]}x{LEFT[3]}",
                "--virtual-monitor", f"{RIGHT[2]}x{RIGHT[3]}", "--", reporter]

    def monitors_tool(self, session, *arguments):
        self.calls = getattr(self, "calls", 0) + 1
        process = session.start([sys.executable, MUTTER_MONITORS, *map(str, arguments)],
                                name=f"mutter-monitors-{self.calls}")
        assert process.wait(20) == 0, f"mutter kept its monitors: {process.error_output()}"
        with open(process.stdout) as told:
            return told.read()

    def switch_off(self, session, monitor):
        """Switches off the monitor whose left edge is monitor's, as the
        display settings do (Xwayland's outputs are the compositor's)."""
        self.layout = self.monitors_tool(session, "show").split("\n")
        self.monitors_tool(session, "off", monitor[0])

    def switch_back_on(self, session):
        """The monitors as they were before switch_off."""
        specs = [":".join(line.split()) for line in getattr(self, "layout", []) if line.strip()]
        if specs:
            self.monitors_tool(session, "apply", *specs)


@register
class KWinWaylandTwoMonitors(KWinWayland):
    """KDE's compositor headless with two virtual outputs of one size side
    by side, the programs on its Xwayland; KWin picks the primary."""
    name = "kwin-wayland-two-monitors"

    def command(self, session, reporter, size):
        return super().command(session, reporter, ("1920", "1080")) + ["--output-count", "2"]
