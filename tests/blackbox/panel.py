"""A panel as desktops have one: a dock window along the top or bottom edge
of one monitor that reserves its room there with _NET_WM_STRUT_PARTIAL, as
GNOME's top bar and KDE's bottom panel do. It stays until it is ended.

    panel.py LEFT TOP WIDTH HEIGHT top|bottom   (the panel's rectangle)

With "plain" for the edge it is an ordinary window titled "Plain window",
asking to stand at LEFT, TOP: what the window manager does with it shows what
it does with any program's window."""

import signal
import sys

from Xlib import X, Xatom, Xutil, display


def main(left, top, width, height, edge):
    screen_display = display.Display()
    screen = screen_display.screen()
    window = screen.root.create_window(left, top, width, height, 0, screen.root_depth,
                                       X.InputOutput, X.CopyFromParent,
                                       background_pixel=screen.black_pixel)
    atom = screen_display.intern_atom
    if edge == "plain":
        window.set_wm_name("Plain window")
        window.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.USSize, x=left, y=top,
                                   width=width, height=height)
        window.map()
        wait(screen_display)
    window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                           [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    root_height = screen.root.get_geometry().height
    # left, right, top, bottom, then the start and end of each along its edge
    strut = [0] * 12
    if edge == "top":
        strut[2] = top + height
        strut[8], strut[9] = left, left + width - 1
    else:
        strut[3] = root_height - top
        strut[10], strut[11] = left, left + width - 1
    window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, strut)
    window.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut[:4])
    window.set_wm_name("Panel")
    window.map()
    wait(screen_display)


def wait(screen_display):
    screen_display.sync()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print("mapped", flush=True)
    while True:
        screen_display.next_event()


if __name__ == "__main__":
    main(*map(int, sys.argv[1:5]), sys.argv[5])
