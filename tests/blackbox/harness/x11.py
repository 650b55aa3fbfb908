"""An X display seen from outside, through Xlib: windows by title, their
geometry, frame, state, type, owner and stacking, the work area; closing a
window as a window manager's close button does. Input goes through xdotool
(XTest, to the focused window, as a user's keys arrive)."""

import os
import subprocess
from dataclasses import dataclass

from Xlib import X, Xatom, display as xdisplay, error as xerror
from Xlib.ext import res
from Xlib.protocol import event as xevent

from .waiting import wait_for


@dataclass
class Rect:
    left: int
    top: int
    width: int
    height: int

    def __str__(self):
        return f"{self.width}x{self.height} at {self.left},{self.top}"


class X11:
    """One X display: X11(env) with DISPLAY (and XAUTHORITY) from env."""

    def __init__(self, env):
        self.env = env
        saved = os.environ.get("XAUTHORITY")
        if env.get("XAUTHORITY"):
            os.environ["XAUTHORITY"] = env["XAUTHORITY"]
        try:
            self.display = xdisplay.Display(env["DISPLAY"])
        finally:
            if saved is None:
                os.environ.pop("XAUTHORITY", None)
            else:
                os.environ["XAUTHORITY"] = saved
        self.root = self.display.screen().root

    def close(self):
        self.display.close()

    def atom(self, name):
        return self.display.intern_atom(name)

    def atom_name(self, atom):
        return self.display.get_atom_name(atom)

    def window(self, xid):
        return self.display.create_resource_object("window", xid)

    def property(self, xid, name, kind=X.AnyPropertyType):
        """The property's values (a list of ints, or bytes for text), or None."""
        try:
            reply = self.window(xid).get_full_property(self.atom(name), kind)
        except xerror.BadWindow:
            return None
        return None if reply is None else reply.value

    def atoms(self, xid, name):
        """An atom-list property (_NET_WM_STATE, _NET_WM_WINDOW_TYPE) as names."""
        return [self.atom_name(a) for a in self.property(xid, name, Xatom.ATOM) or []]

    def title(self, xid):
        for name in ("_NET_WM_NAME", "WM_NAME"):
            value = self.property(xid, name)
            if value:
                return value.decode(errors="replace") if isinstance(value, bytes) else str(value)
        return None

    def viewable(self, xid):
        try:
            return self.window(xid).get_attributes().map_state == X.IsViewable
        except xerror.XError:
            return False

    def all_windows(self, depth=4):
        found, level = [], [self.root]
        for _ in range(depth):
            below = []
            for window in level:
                try:
                    below.extend(window.query_tree().children)
                except xerror.XError:
                    pass
            found.extend(w.id for w in below)
            level = below
        return found

    def clients(self):
        """The windows the window manager manages (_NET_CLIENT_LIST), in
        the order it mapped them; None when it publishes no list."""
        value = self.property(self.root.id, "_NET_CLIENT_LIST", Xatom.WINDOW)
        return None if value is None else list(value)

    def find_windows(self, title):
        """Ids of the viewable windows titled exactly title: the programs'
        own windows, as the window manager lists them, not the frames it
        puts around them (mutter 48 draws its frames in a client of its own,
        whose frame windows carry the title too); every window of the tree
        where no window manager lists its windows."""
        self.display.sync()
        found = []
        clients = self.clients()
        for xid in clients if clients is not None else self.all_windows():
            try:
                if self.title(xid) == title and self.viewable(xid):
                    found.append(xid)
            except xerror.XError:
                pass  # gone while asked
        return found

    def find_window(self, title):
        found = self.find_windows(title)
        return found[0] if found else None

    def wait_for_window(self, title, seconds=30):
        return wait_for(seconds, lambda: self.find_window(title), f"a window titled '{title}'",
                        interval=0.05)

    def client_geometry(self, xid):
        """The window's own area in root coordinates (no frame)."""
        window = self.window(xid)
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return Rect(-origin.x, -origin.y, geometry.width, geometry.height)

    def frame_extents(self, xid):
        """(left, right, top, bottom) as the window manager reports them."""
        value = self.property(xid, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return tuple(value) if value is not None and len(value) == 4 else (0, 0, 0, 0)

    def outer_geometry(self, xid):
        """The window's bounds as a user sees them: its client area and the
        visible frame the window manager reports (_NET_FRAME_EXTENTS), not
        the frame window, which may reach further (mutter 48's has invisible
        resize borders)."""
        client = self.client_geometry(xid)
        left, right, top, bottom = self.frame_extents(xid)
        return Rect(client.left - left, client.top - top,
                    client.width + left + right, client.height + top + bottom)

    def work_area(self):
        """The screen less the panels, as the window manager reports it."""
        value = self.property(self.root.id, "_NET_WORKAREA", Xatom.CARDINAL)
        if value is not None and len(value) >= 4:
            return Rect(*value[:4])
        geometry = self.root.get_geometry()
        return Rect(0, 0, geometry.width, geometry.height)

    def is_centred(self, xid, slack=1):
        """Whether the window stands centred on the work area, to slack px."""
        outer, area = self.outer_geometry(xid), self.work_area()
        dx = 2 * (outer.left - area.left) + outer.width - area.width
        dy = 2 * (outer.top - area.top) + outer.height - area.height
        return abs(dx) <= 2 * slack and abs(dy) <= 2 * slack

    def wm_state(self, xid):
        return self.atoms(xid, "_NET_WM_STATE")

    def window_type(self, xid):
        return self.atoms(xid, "_NET_WM_WINDOW_TYPE")

    def transient_for(self, xid):
        value = self.property(xid, "WM_TRANSIENT_FOR", Xatom.WINDOW)
        return value[0] if value else None

    def stacking(self):
        """Managed windows, bottom to top."""
        return list(self.property(self.root.id, "_NET_CLIENT_LIST_STACKING", Xatom.WINDOW) or [])

    def stacked_above(self, upper, lower):
        order = self.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    def active_window(self):
        """The window the window manager has given the focus, or None."""
        value = self.property(self.root.id, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return value[0] if value else None

    def window_manager_name(self):
        """The name the window manager holding the screen gives itself (on
        its _NET_SUPPORTING_WM_CHECK window), or None."""
        check = self.property(self.root.id, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW)
        return self.title(check[0]) if check else None

    def connected_processes(self):
        """[(pid, command line)] of every process connected to the display
        now (the server tells, X-Resource), this one among them; a client
        whose pid the server does not know is left out (asked for pids
        only, the server answers with none for it)."""
        found = []
        every_client = {"client": 0, "mask": res.LocalClientPIDMask}
        for client in self.display.res_query_client_ids([every_client]).ids:
            if client.value:
                pid = client.value[0]
                try:
                    with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                        command = cmdline.read().replace(b"\0", b" ").decode(errors="replace")
                except OSError:
                    command = "(gone)"
                found.append((pid, command.strip()))
        return found

    def window_manager_running(self):
        value = self.property(self.root.id, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW)
        return bool(value)

    def window_manager_ready(self):
        """Whether the window manager takes on a window mapped now: it takes
        the screen (_NET_SUPPORTING_WM_CHECK) before it is ready to, and
        openbox never manages a window mapped in between. A small window of
        our own is mapped, and each call maps it again until the window
        manager has taken it on (WM_STATE, which every manager sets), as the
        request of one mapped too early is lost; then it is destroyed."""
        probe = getattr(self, "_probe", None)
        if probe is None:
            probe = self._probe = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            probe.set_wm_name("harness probe")
        if self.property(probe.id, "WM_STATE") is not None:
            probe.destroy()
            self._probe = None
            self.display.sync()
            return True
        probe.map()
        self.display.sync()
        return False

    def remove_root_property(self, name):
        self.root.delete_property(self.atom(name))
        self.display.sync()

    def request_close(self, xid):
        """Asks the window manager to close the window (_NET_CLOSE_WINDOW),
        as its close button does."""
        message = xevent.ClientMessage(
            window=self.window(xid), client_type=self.atom("_NET_CLOSE_WINDOW"),
            data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.display.sync()

    def move_as_pager(self, xid, left, top):
        """Asks the window manager to move the window's outer top left
        corner to left, top (_NET_MOVERESIZE_WINDOW from a pager, which
        window managers follow where they may hold a program's own move
        request to one monitor)."""
        north_west, x_and_y, from_pager = 1, (1 << 8) | (1 << 9), 2 << 12
        message = xevent.ClientMessage(
            window=self.window(xid), client_type=self.atom("_NET_MOVERESIZE_WINDOW"),
            data=(32, [north_west | x_and_y | from_pager, left, top, 0, 0]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.display.sync()

    def maximize(self, xid, on=True):
        """Asks the window manager to maximize the window both ways, or to
        restore it (_NET_WM_STATE_MAXIMIZED_VERT and _HORZ, as a pager or
        a maximize button asks, whether or not the window offers one)."""
        remove, add, from_pager = 0, 1, 2
        message = xevent.ClientMessage(
            window=self.window(xid), client_type=self.atom("_NET_WM_STATE"),
            data=(32, [add if on else remove, self.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                       self.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), from_pager, 0]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask |
                             X.SubstructureNotifyMask)
        self.display.sync()

    def title_bar_point(self, xid):
        """A point in the middle of the window's visible title bar, a third
        of the way along it: where a user grabs it to move it."""
        outer, client = self.outer_geometry(xid), self.client_geometry(xid)
        return outer.left + outer.width // 3, (outer.top + client.top) // 2

    # Input, as a user gives it: XTest through xdotool.

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *map(str, arguments)], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)

    def click(self, xid, x, y, button=1):
        """A click at (x, y) in the window's own coordinates."""
        self.xdotool("mousemove", "--window", xid, x, y, "click", button)

    def key(self, *keys, delay=None, clear_modifiers=False):
        """Keys pressed to the focused window (xdotool key names)."""
        options = (["--clearmodifiers"] if clear_modifiers else []) + \
            (["--delay", delay] if delay else [])
        self.xdotool("key", *options, *keys)

    def type(self, text, delay=50):
        self.xdotool("type", "--delay", delay, text)

    def activate(self, xid):
        try:
            self.xdotool("windowactivate", "--sync", xid)
        except subprocess.SubprocessError:
            pass  # some window managers refuse; the key still goes to the focus

    def screenshot(self, path):
        """The whole screen as a PNG (imagemagick's import)."""
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)

    def grab(self, xid, crop=None):
        """The window's pixels (RGB bytes), cropped to 'WxH+X+Y' in its
        coordinates: for checks of how something looks."""
        arguments = ["import", "-window", str(xid)]
        if crop:
            arguments += ["-crop", crop, "+repage"]
        return subprocess.run(arguments + ["rgb:-"], env=self.env, check=True,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=30).stdout
