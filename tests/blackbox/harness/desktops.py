"""The desktops the program is tested on: a display kind and, on a plain X
server, the window manager started on it."""

from dataclasses import dataclass
from typing import Callable, Optional, Tuple, Union

from . import display_two_monitors, display_wayland, display_xvfb  # noqa: F401 (they register)
from . import display_sway  # noqa: F401 (it registers)
from . import i3


@dataclass(frozen=True)
class Desktop:
    name: str
    display: str  # a kind in display_kinds.KINDS
    # Its command line, or a function of the session that gives it (and
    # writes what it needs first); None: the compositor manages.
    window_manager: Optional[Union[Tuple[str, ...], Callable]] = None
    # It tiles: the window manager, not the program, decides the window's
    # size and place.
    tiles: bool = False


DESKTOPS = {
    desktop.name: desktop for desktop in (
        Desktop("openbox", "xvfb", ("openbox", "--sm-disable")),
        Desktop("xfwm4", "xvfb", ("xfwm4", "--compositor=off", "--sm-client-disable")),
        Desktop("mutter", "xvfb", ("mutter", "--x11", "--replace", "--sm-disable")),
        Desktop("kwin", "xvfb", ("kwin_x11", "--replace")),
        Desktop("i3", "xvfb", i3.window_manager, tiles=True),
        Desktop("gnome-wayland", "mutter-wayland"),
        Desktop("kde-wayland", "kwin-wayland"),
        # The program on native Wayland: no X display, no xdotool there.
        Desktop("wayland", "mutter-native-wayland"),
        # sway tiles: the program on its Xwayland, and on native Wayland.
        Desktop("sway", "sway", tiles=True),
        Desktop("sway-wayland", "sway-native-wayland", tiles=True),
    )
}

X11_WINDOW_MANAGERS = ("openbox", "xfwm4", "mutter", "kwin", "i3")
WITH_XWAYLAND = ("gnome-wayland", "kde-wayland")
