"""i3, the tiling window manager, as a desktop: its config file, written in
the session's folder, and its log (`-d all`, its standard output, the
session's window-manager.stdout), where it notes every configure request
a client makes ("window 0x... wants to be at XxY with WxH")."""

import os
import re

# The first line tells i3 the format: without it i3 takes the file for its
# old format, converts it and starts i3bar.
CONFIG = """# i3 config file (v4)
font pango:monospace 8
"""

REQUEST = re.compile(r"window (0x[0-9a-f]+) wants to be at (-?\d+)x(-?\d+) with (\d+)x(\d+)")


def window_manager(session):
    """i3's command line for the session, its config written first."""
    path = os.path.join(session.workdir, "i3.config")
    with open(path, "w", encoding="utf-8") as config:
        config.write(CONFIG)
    return ("i3", "-c", path, "-d", "all")


def requests(session, xid):
    """The configure requests i3 has seen from window xid, in order, as
    (x, y, width, height)."""
    path = session.log_path("window-manager", "stdout")
    with open(path, encoding="utf-8", errors="replace") as log:
        found = [REQUEST.search(line) for line in log]
    return [tuple(int(g) for g in match.groups()[1:]) for match in found
            if match and int(match.group(1), 16) == xid]
