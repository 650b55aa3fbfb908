"""Black-box testing of a built program on real desktops. It knows nothing
of the program under test (tests/blackbox/vantrel_ui.py wraps that).

    from harness import Session
    with Session("openbox") as session:            # or "kwin", "wayland", ...
        program = session.start_program(path, accessible=True)
        window = program.wait_for_window("Vantrel")  # X id
        session.x.outer_geometry(window)             # Rect, visible frame included
        session.x.click(window, 174, 70)             # xdotool, client coords
        session.atspi.act("check box", "Run row 4", "Toggle")
        assert program.close_window(window) == 0     # exit status

session.Session   the session: display server, window manager, session bus,
                  programs (start, start_program), close() ends them all
processes.Keeper  a subreaper per session that starts and ends its processes
display_kinds     the display-server kinds (KINDS, register, Unavailable); one
                  file each: display_xvfb, display_wayland,
                  display_two_monitors, display_sway (also swaymsg); add
                  a kind in a file of its own and import it before naming
                  it in Session(display=...)
desktops          DESKTOPS: the desktops tested (display kind + window manager)
x11.X11           Xlib views: windows, geometry, frame, state, stacking; input
atspi.AtSpi       the accessibility tree read and acted on over AT-SPI
geometry          rectangles, monitors, centred, whole on, settled
orca.Orca         the Orca screen reader and what it says
failures          the folders that show why a run failed
waiting           wait_for, poll

See tests/blackbox/README.md."""

from .desktops import DESKTOPS, Desktop
from .display_kinds import Unavailable
from .session import Program, Session
from .waiting import Timeout, poll, wait_for

__all__ = ["DESKTOPS", "Desktop", "Program", "Session", "Timeout", "Unavailable", "poll",
           "wait_for"]
