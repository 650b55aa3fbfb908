"""Rectangles on the desktop as (left, top, width, height) tuples, and the
monitors an X display shows: where a window stands, whether it is centred
on an area or whole on a monitor, once it has stood still."""

import re
import subprocess
import time


def monitors(session):
    """The monitors as xrandr lists them, left to right, and the primary."""
    return listed_monitors(subprocess.run(["xrandr", "--listmonitors"], env=session.env,
                                          check=True, capture_output=True, text=True,
                                          timeout=30).stdout)


def listed_monitors(listed):
    """The monitors in what `xrandr --listmonitors` printed, left to right,
    and the primary (None when none is marked)."""
    found, primary = [], None
    for line in listed.splitlines()[1:]:
        # WIDTH/MMxHEIGHT/MM+X+Y; KWin's Xwayland gives no physical size (-1).
        match = re.search(r"(\d+)/-?\d+x(\d+)/-?\d+\+(\d+)\+(\d+)", line)
        if match:
            width, height, left, top = map(int, match.groups())
            found.append((left, top, width, height))
            if "*" in line.split()[1]:
                primary = found[-1]
    return sorted(found), primary


def work_area(monitor, top=0, bottom=0):
    """The monitor less panels of top and bottom px along its edges."""
    left, y, width, height = monitor
    return (left, y + top, width, height - top - bottom)


def centred(area, size):
    """Where a window of size stands centred on area: (left, top)."""
    return (area[0] + (area[2] - size[0]) // 2, area[1] + (area[3] - size[1]) // 2)


def is_centred(bounds, area, slack=1):
    expected = centred(area, bounds[2:])
    return abs(bounds[0] - expected[0]) <= slack and abs(bounds[1] - expected[1]) <= slack


def whole_on(monitor, bounds):
    left, top, width, height = bounds
    return (monitor[0] <= left and left + width <= monitor[0] + monitor[2]
            and monitor[1] <= top and top + height <= monitor[1] + monitor[3])


def middle(rect):
    return (rect[0] + rect[2] // 2, rect[1] + rect[3] // 2)


def outer(x, xid):
    """The window's outer bounds (its client area and visible frame)."""
    rect = x.outer_geometry(xid)
    return (rect.left, rect.top, rect.width, rect.height)


def settled(x, xid, seconds=5):
    """The window's outer bounds once they have stood still for half a
    second (or as they are after seconds)."""
    last, since = None, time.monotonic()
    deadline = since + seconds
    while time.monotonic() < deadline:
        now = outer(x, xid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= 0.5:
            break
        time.sleep(0.1)
    return last
