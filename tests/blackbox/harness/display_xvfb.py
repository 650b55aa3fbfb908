"""Xvfb: a virtual X server on a display number of its own choosing."""

from .display_kinds import DisplayKind, register, start_x_server


@register
class Xvfb(DisplayKind):
    name = "xvfb"

    def start(self, session):
        size = self.size or "1024x768x24"
        server, display = start_x_server(
            session, ["Xvfb", "-screen", "0", size, "-nolisten", "tcp", "-noreset"], "Xvfb")
        if display is None:
            state = server.state()
            server.stop()
            raise RuntimeError(f"no Xvfb could be started (Xvfb {state}, no display told): "
                               f"{session.log_tail('Xvfb')}")
        session.env["DISPLAY"] = display
