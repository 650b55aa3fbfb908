"""Headless Wayland compositors: mutter's or KWin's session with its
Xwayland (the programs on X11), or mutter's with the programs on native
Wayland."""

import os
import shutil

from .display_kinds import DisplayKind, register
from .waiting import poll

WAYLAND_DISPLAY = "wayland-vantrel"  # in the session's own XDG_RUNTIME_DIR

# Started by the compositor as its session's program: it reports the X
# display the compositor made for it, and the key to it.
REPORTER = """#!/bin/sh
echo "$DISPLAY $XAUTHORITY" >"{ready}.tmp" && mv "{ready}.tmp" "{ready}" && exec sleep 100000
"""


class HeadlessCompositor(DisplayKind):
    wayland_compositor = True
    session_bus_first = True
    native = False
    compositor = None
    xwayland_env = {}

    def command(self, session, reporter, size):
        raise NotImplementedError

    def start(self, session):
        width, height = (self.size or "1280x800").split("x")[:2]
        ready = os.path.join(session.workdir, "session-ready")
        reporter = os.path.join(session.workdir, "report-display")
        with open(reporter, "w") as script:
            script.write(REPORTER.format(ready=ready))
        os.chmod(reporter, 0o755)
        session.env["WAYLAND_DISPLAY"] = WAYLAND_DISPLAY
        compositor = session.start(self.command(session, reporter, (width, height)),
                                   name="compositor")
        self.compositor = compositor
        if not poll(30, lambda: os.path.exists(ready) or not compositor.alive()) \
                or not compositor.alive():
            raise RuntimeError(f"{self.name} did not start: {compositor.error_output(1000)}")
        with open(ready) as report:
            fields = report.read().split()
        # The X display a desktop session gives its own programs beside
        # Wayland (Orca 43 needs one at start, even for a native program).
        self.xwayland_env = dict(zip(("DISPLAY", "XAUTHORITY"), fields))
        if self.native:
            session.env["QT_QPA_PLATFORM"] = "wayland"
            return
        if not fields:
            raise RuntimeError(f"{self.name} started no Xwayland")
        session.env.update(self.xwayland_env)

    def stop(self, session):
        # Alone first: ended together with its Xwayland, mutter sees the X
        # server go and exits without removing the display's lock files
        # (/tmp/.X<n>-lock), which then hold the display for every user.
        if self.compositor is not None:
            self.compositor.stop(10)


@register
class MutterWayland(HeadlessCompositor):
    """GNOME's compositor, headless, the programs on its Xwayland."""
    name = "mutter-wayland"

    def command(self, session, reporter, size):
        return ["mutter", "--headless", "--wayland", "--wayland-display", WAYLAND_DISPLAY,
                "--virtual-monitor", "x".join(size), "--", reporter]


@register
class MutterNativeWayland(MutterWayland):
    """GNOME's compositor, headless, the programs on native Wayland."""
    name = "mutter-native-wayland"
    x11 = False
    native = True


@register
class KWinWayland(HeadlessCompositor):
    """KDE's compositor, headless, the programs on its Xwayland."""
    name = "kwin-wayland"

    def command(self, session, reporter, size):
        # Debian's binary carries a file capability that containers refuse
        # to execute; a plain copy runs.
        copy = os.path.join(session.workdir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", copy)
        return [copy, "--virtual", "--xwayland", "--width", size[0], "--height", size[1],
                "--socket", WAYLAND_DISPLAY, reporter]
