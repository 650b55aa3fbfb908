"""Kinds of display server a session can run on, one class each, found by
name in KINDS. A kind in a file of its own registers itself with @register
and is imported by desktops.py (or by whoever uses it) to be known.

A kind's start(session) starts its server through session.start (so that the
session's keeper ends it) and sets what programs need in session.env:
DISPLAY (and XAUTHORITY), or WAYLAND_DISPLAY and QT_QPA_PLATFORM. Its x11
attribute says whether the programs get an X display, its wayland_compositor
whether it is itself the window manager (so none is started beside it), and
session_bus_first whether it needs the session bus before it starts.

An X server picks its own free display number and says which (-displayfd):
servers started side by side, by one user or many, in a chroot sharing the
machine's abstract X sockets too, never take the same one, and nothing is
shared between them (no lock file of ours). Each lets in only the holders
of a cookie of its own (-auth, XAUTHORITY): the first free number is the
one a session just left, and a process of that session that outlives it
(KWin on X11 restarts itself after a crash, taking the screen over as it
does) would otherwise reach the next session's server there."""

import os
import shlex
import socket
import struct
import tempfile

from .waiting import poll

KINDS = {}


class Unavailable(RuntimeError):
    """The platform refuses this kind of display here (for this user): a
    reason to skip, not a fault."""


def register(kind):
    KINDS[kind.name] = kind
    return kind


X_SOCKETS = "/tmp/.X11-unix"


def make_x_socket_folder():
    """The folder every X server of the machine puts its socket in, made as
    the X servers expect it (world-writable, sticky) where there is none yet,
    as in a fresh root: mutter makes it without the write permission it then
    demands, and refuses to start, when its Xwayland is the first X server
    there. One made before is left as it is. Made under another name and
    renamed, so that a server starting meanwhile never finds it half made."""
    if os.path.isdir(X_SOCKETS):
        return
    made = tempfile.mkdtemp(prefix=".X11-unix-", dir=os.path.dirname(X_SOCKETS))
    os.chmod(made, 0o1777)
    try:
        os.rename(made, X_SOCKETS)
    except OSError:  # another session's came first
        os.rmdir(made)


COOKIE = b"MIT-MAGIC-COOKIE-1"
FAMILY_LOCAL, FAMILY_WILD = 256, 0xFFFF


def write_cookie(path):
    """Writes an authority file holding a fresh cookie for any display
    number of this machine (an empty number matches each), as xauth lists
    it for local connections (python-xlib reads that one only) and as a
    wildcard (libxcb takes either)."""
    cookie = os.urandom(16)

    def counted(data):
        return struct.pack(">H", len(data)) + data

    host = socket.gethostname().encode()
    with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as out:
        for family, address in ((FAMILY_LOCAL, host), (FAMILY_WILD, b"")):
            out.write(struct.pack(">H", family) + counted(address) + counted(b"") +
                      counted(COOKIE) + counted(cookie))


def start_x_server(session, argv, name, seconds=15):
    """Starts the X server argv (no display number: it takes the first free
    one, -displayfd) in the session, open to the holders of a cookie of the
    session's own (session.env's XAUTHORITY); (its Process, its display
    ":N"), or (the Process, None) when it ended or gave no number within
    seconds."""
    number_file = session.log_path(name, "display")
    authority = os.path.join(session.workdir, f"{name}.authority")
    write_cookie(authority)
    session.env["XAUTHORITY"] = authority
    argv = [*argv, "-auth", authority]
    command = f"exec {shlex.join(argv)} -displayfd 3 3>{shlex.quote(number_file)}"
    server = session.start(["/bin/sh", "-c", command], name=name)

    def number():
        if not server.alive():
            return "ended"
        with open(number_file) as told:
            text = told.read()
        return text.strip() if text.endswith("\n") else None

    told = poll(seconds, lambda: os.path.exists(number_file) and number(), interval=0.05)
    if not told or told == "ended" or not server.alive():
        return server, None
    return server, f":{told}"


class DisplayKind:
    name = None
    x11 = True
    wayland_compositor = False
    session_bus_first = False

    def __init__(self, size=None):
        self.size = size

    def start(self, session):
        raise NotImplementedError

    def stop(self, session):
        """Ends what must end before the rest of the session, so that it
        cleans up after itself (the session's keeper ends the rest)."""
