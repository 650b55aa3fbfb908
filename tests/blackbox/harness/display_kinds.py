"""Kinds of display server a session can run on, one class each, found by
name in KINDS. A kind in a file of its own registers itself with @register
and is imported in displays.py (or by whoever uses it) to be known.

A kind's start(session) starts its server through session.start (so that the
session's keeper ends it) and sets what programs need in session.env:
DISPLAY (and XAUTHORITY), or WAYLAND_DISPLAY and QT_QPA_PLATFORM. Its x11
attribute says whether the programs get an X display, its wayland_compositor
whether it is itself the window manager (so none is started beside it), and
session_bus_first whether it needs the session bus before it starts."""

import contextlib
import fcntl

KINDS = {}

# Servers started at the same moment can take the same display number, and
# the loser exits: servers come up one at a time, machine-wide. The same
# lock as the shell helpers (tests/blackbox/lib.sh) take.
START_LOCK = "/tmp/.vantrel-xvfb-start.lock"


def register(kind):
    KINDS[kind.name] = kind
    return kind


@contextlib.contextmanager
def start_lock():
    with open(START_LOCK, "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)


class DisplayKind:
    name = None
    x11 = True
    wayland_compositor = False
    session_bus_first = False

    def __init__(self, size=None):
        self.size = size

    def start(self, session):
        raise NotImplementedError
