"""Xvfb: a virtual X server on a free display number."""

import os

from .display_kinds import DisplayKind, register
from .waiting import poll


def display_is_free(number):
    return not (os.path.exists(f"/tmp/.X{number}-lock")
                or os.path.exists(f"/tmp/.X11-unix/X{number}"))


def free_display_numbers(first=100, last=999):
    """Display numbers no server holds. Kept well above the low numbers,
    which Xwayland of a headless compositor takes from 0 up."""
    return (n for n in range(first, last + 1) if display_is_free(n))


def wait_for_x_server(number, process, seconds=10):
    """Whether the X server on :number takes connections while process lives."""
    socket_path = f"/tmp/.X11-unix/X{number}"
    return poll(seconds, lambda: not process.alive() or os.path.exists(socket_path),
                interval=0.05) and process.alive()


@register
class Xvfb(DisplayKind):
    name = "xvfb"

    def start(self, session):
        size = self.size or "1024x768x24"
        for attempt, number in zip(range(5), free_display_numbers()):
            server = session.start(["Xvfb", f":{number}", "-screen", "0", size,
                                    "-nolisten", "tcp", "-noreset"], name=f"Xvfb-{attempt}")
            if wait_for_x_server(number, server):
                session.env["DISPLAY"] = f":{number}"
                session.env.pop("XAUTHORITY", None)
                return
            server.stop()
        raise RuntimeError(f"no Xvfb could be started: {session.log_tail('Xvfb-4')}")
