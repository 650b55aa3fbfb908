"""sway, the tiling Wayland compositor, headless: the programs on its
Xwayland (kind "sway", their default choice there) or on native Wayland
("sway-native-wayland"). Its seat has neither pointer nor keyboard, so the
programs are driven over AT-SPI and swaymsg (command, windows), and on
Xwayland by X11 keys (XTest, which its Xwayland takes without a keyboard).

sway refuses to run as root ("Unable to drop root"): run by root, it runs as
a user of its own (USER, made on first use), in a folder of that user's
(its XDG_RUNTIME_DIR, mode 0700) that ends with the session; run by anyone
else, as that user, in the session's own runtime folder. Its Xwayland then
runs as that user too and lets root's clients in only once told so (xhost).

Its Xwayland takes the first display number free by the lock files and by
the sockets, with no option for another, and only one below 33; the cases
on sway hold a ctest lock of their own (tests/blackbox/test_sway.py)."""

import itertools
import json
import os
import pwd
import shutil
import subprocess
import tempfile
import time

from .display_kinds import DisplayKind, Unavailable, register
from .waiting import poll

USER = "vantrel-sway"
# What sway says when its Xwayland finds no display number free (it tries
# :0 to :32 only), and how long a session waits for one to be freed.
NO_NUMBER = "No display available"
NUMBER_WAIT = 20

# Started by sway as its session's program: lets the harness's user into
# the Xwayland (which starts at that first connection), then reports the X
# display, sway's IPC socket and its Wayland socket.
REPORTER = """#!/bin/sh
{allow}
echo "$DISPLAY|$SWAYSOCK|$WAYLAND_DISPLAY" >"{ready}.tmp" && mv "{ready}.tmp" "{ready}"
exec sleep 100000
"""

CONFIG = """# the black-box session: one headless output, nothing of a user's own
output HEADLESS-1 mode {width}x{height}
xwayland {xwayland}
exec {reporter}
"""


def own_user():
    """(uid, gid) of the user sway runs as: root's own, made once with
    useradd (sessions starting side by side may race to make it)."""
    for _ in range(20):
        try:
            entry = pwd.getpwnam(USER)
            return entry.pw_uid, entry.pw_gid
        except KeyError:
            pass
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", USER],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        time.sleep(0.2)  # another's useradd may hold the password files
    raise RuntimeError(f"could not make the user {USER} for sway (useradd)")


@register
class SwayXwayland(DisplayKind):
    """sway headless, the programs on its Xwayland."""
    name = "sway"
    wayland_compositor = True
    native = False
    compositor = None
    folder = None  # sway's own runtime folder, when it is not the session's
    swaysock = None

    def start(self, session):
        width, height = (self.size or "1280x800").split("x")[:2]
        env = {"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
               "WLR_RENDERER": "pixman"}
        prefix = []
        allow = ""
        if os.geteuid() == 0:
            uid, gid = own_user()
            self.folder = tempfile.mkdtemp(prefix="vantrel-sway-")
            os.chown(self.folder, uid, gid)
            os.chmod(self.folder, 0o700)
            folder = self.folder
            for variable in ("XDG_RUNTIME_DIR", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_DATA_HOME"):
                env[variable] = folder
            prefix = ["setpriv", f"--reuid={uid}", f"--regid={gid}", "--clear-groups", "--"]
            allow = "" if self.native else "xhost +si:localuser:root >/dev/null"
        else:
            folder = session.env["XDG_RUNTIME_DIR"]
        ready = os.path.join(folder, "session-ready")
        reporter = os.path.join(folder, "report-display")
        config = os.path.join(folder, "sway.config")
        with open(reporter, "w") as script:
            script.write(REPORTER.format(allow=allow, ready=ready))
        os.chmod(reporter, 0o755)
        with open(config, "w") as out:
            # Native: no X server at all beside the program.
            out.write(CONFIG.format(width=width, height=height, reporter=reporter,
                                    xwayland="disable" if self.native else "enable"))
        if self.folder:
            for path in (reporter, config):
                os.chown(path, uid, gid)
        # Its Xwayland takes a display number below 33 only: on a machine
        # whose first 33 are all taken, sway is started again as others free.
        deadline = time.monotonic() + NUMBER_WAIT
        for attempt in itertools.count(1):
            if os.path.exists(ready):
                os.unlink(ready)
            compositor = session.start([*prefix, "sway", "-c", config], env=env,
                                       name="compositor" if attempt == 1 else
                                       f"compositor-{attempt}",
                                       unset=["DBUS_SESSION_BUS_ADDRESS"])
            self.compositor = compositor
            if not poll(30, lambda: os.path.exists(ready) or not compositor.alive()) \
                    or not compositor.alive():
                raise RuntimeError(f"sway did not start: {compositor.error_output(1000)}")
            with open(ready) as report:
                display, self.swaysock, wayland = report.read().strip().split("|")
            if self.native or display:
                break
            no_number = NO_NUMBER in compositor.error_output(100000)
            compositor.stop(10)
            if not no_number:
                raise RuntimeError(f"sway started no Xwayland: {compositor.error_output(1000)}")
            if time.monotonic() > deadline:
                raise Unavailable(f"sway's Xwayland found no free display number below 33 "
                                  f"within {NUMBER_WAIT} s: the machine has that many X "
                                  f"displays open")
            time.sleep(2)
        session.env["WAYLAND_DISPLAY"] = os.path.join(folder, wayland)
        session.env["SWAYSOCK"] = self.swaysock
        if self.native:
            session.env["QT_QPA_PLATFORM"] = "wayland"
            return
        session.env["DISPLAY"] = display

    @staticmethod
    def wait_for_window(session, title, seconds=30):
        """Waits until sway shows the window titled title. Under load, sway
        (1.7) at times never shows an X11 window that it has begun to map:
        its log says the map's transaction timed out, its tree never gets
        a node for the window, and mapping it again does not help. It did
        so in one session of 300 while the client asked for another size
        while being mapped (the program did, before it took the tile as its
        size), and not in thousands where it asks for no size or place
        (today's program, which asks only to be raised, and bare Qt;
        bench/sway_maps.py counts it). A user then never sees the window;
        the failure says so."""
        if poll(seconds, lambda: window(session, title), interval=0.05):
            return
        held = [xid for xid in ([w.id for w in session.x.root.query_tree().children]
                                if session.x is not None else [])
                if session.x.title(xid) == title]
        raise AssertionError(f"sway shows no window titled {title} (its windows: "
                             f"{windows(session)}; X11 windows titled so: {held})")

    @staticmethod
    def close_window(session, title):
        """Closes the window titled title as a user of sway does (its kill
        command: WM_DELETE_WINDOW on Xwayland, xdg_toplevel's close on
        Wayland)."""
        if not command(session, f'[title="^{title}$"] kill'):
            raise AssertionError(f"sway has no window titled {title} to close (its windows: "
                                 f"{windows(session)})")

    def stop(self, session):
        # Alone first, so that it removes its Xwayland's lock file and sockets.
        if self.compositor is not None:
            self.compositor.stop(10)
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)


@register
class SwayNativeWayland(SwayXwayland):
    """sway headless, the programs on native Wayland, no X server."""
    name = "sway-native-wayland"
    x11 = False
    native = True


# What a user of sway reaches it with: swaymsg and the keyboard.

def swaymsg(session, *arguments):
    """swaymsg's answer (JSON), as a user of the session asks it."""
    result = subprocess.run(["swaymsg", "--raw", *arguments], env=session.env,
                            capture_output=True, text=True, timeout=10, check=False)
    if result.returncode != 0 and not result.stdout:
        raise RuntimeError(f"swaymsg {' '.join(arguments)}: {result.stderr.strip()}")
    return json.loads(result.stdout)


def command(session, text):
    """A sway command ("[pid=12] focus"); whether sway carried it out."""
    return all(reply.get("success") for reply in swaymsg(session, text))


def windows(session):
    """The windows sway shows, as dicts: pid, title (name), app_id or
    class, shell ("xdg_shell", "xwayland"), rect (the tile or the floating
    frame on the output, below its title bar), deco_rect (the title bar),
    window_rect (the client within rect), floating, focused."""
    found = []

    def walk(node, floating):
        for child in node.get("nodes", []):
            walk(child, floating)
        for child in node.get("floating_nodes", []):
            walk(child, True)
        if node.get("pid"):
            properties = node.get("window_properties") or {}
            found.append({"pid": node["pid"], "title": node.get("name"),
                          "app": node.get("app_id") or properties.get("class"),
                          "shell": node.get("shell"), "rect": node["rect"],
                          "deco_rect": node["deco_rect"], "window_rect": node["window_rect"],
                          "floating": floating, "focused": node.get("focused", False)})

    walk(swaymsg(session, "-t", "get_tree"), False)
    return found


def window(session, title):
    for shown in windows(session):
        if shown["title"] == title:
            return shown
    return None


def settled_window(session, title, seconds=20):
    """The window titled title as sway shows it once its place has stood
    still for half a second; None if sway never showed it. sway shows a new
    window before it has laid it out: its first node may still lack the
    title bar and border of the tile (seen: rect the whole output, the
    client already inside a title bar), until its decoration is settled."""
    deadline = time.monotonic() + seconds
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        shown = window(session, title)
        place = None if shown is None else \
            [shown[key] for key in ("rect", "deco_rect", "window_rect", "floating")]
        if place != last:
            last, since = place, time.monotonic()
        elif shown is not None and time.monotonic() - since >= 0.5:
            return shown
        time.sleep(0.05)
    return window(session, title)
