"""The pointer of a headless mutter, moved and pressed through its
remote-desktop D-Bus interface: where xdotool's XTest reaches Xwayland only,
and not the compositor that draws and drags the window frames.

    mutter_pointer.py X Y [X Y ...]   the pointer to X,Y (desktop pixels);
                                      from the second place on, button 1 held
    mutter_pointer.py --from X Y X Y  from X,Y, where it is, to X,Y, no
                                      button held, over nothing else

Runs inside the session (its bus)."""

import sys
import time

from harness.mutter_remote import remote_desktop

BUTTON_LEFT = 0x110  # BTN_LEFT
NUDGE, NUDGE_STEPS = 3, 4  # px, at the start of a drag: past GTK's 8 px threshold


def main(places, start=None):
    with remote_desktop() as notify:

        def motion(dx, dy):
            notify("NotifyPointerMotionRelative", "(dd)", dx, dy)
            time.sleep(0.02)

        # Relative motion needs no stream: into the top left corner first, then
        # on from there. A motion that would leave every monitor stops at the
        # edge of the one it starts on, so the pointer steps over each seam to
        # the left by one pixel and goes on into the next corner.
        if start is None:
            for _ in range(4):
                motion(-100000, -100000)
                motion(-1, 0)
        here = start or (0, 0)
        for index, (x, y) in enumerate(places):
            if index == 1 and start is None:
                notify("NotifyPointerButton", "(ib)", BUTTON_LEFT, True)
                # A few pixels first, and a pause: a frame drawn by a client
                # of mutter's (mutter 48) starts the move only once the
                # pointer has passed its threshold, and only then does
                # mutter follow the pointer. Long first steps would all have
                # gone by before it does, and the window stay put.
                nudge = NUDGE if x >= here[0] else -NUDGE
                for _ in range(NUDGE_STEPS):
                    motion(nudge, 0)
                time.sleep(0.3)
                here = (here[0] + nudge * NUDGE_STEPS, here[1])
            steps = 10 if index or start else 1
            for step in range(1, steps + 1):
                target = (here[0] + (x - here[0]) * step / steps,
                          here[1] + (y - here[1]) * step / steps)
                previous = (here[0] + (x - here[0]) * (step - 1) / steps,
                            here[1] + (y - here[1]) * (step - 1) / steps)
                motion(target[0] - previous[0], target[1] - previous[1])
            here = (x, y)
        if len(places) > 1 and start is None:
            notify("NotifyPointerButton", "(ib)", BUTTON_LEFT, False)


if __name__ == "__main__":
    arguments = sys.argv[1:]
    start_from = arguments[0] == "--from"
    values = [int(v) for v in arguments[start_from:]]
    pairs = list(zip(values[0::2], values[1::2]))
    if start_from:
        main(pairs[1:], pairs[0])
    else:
        main(pairs)
