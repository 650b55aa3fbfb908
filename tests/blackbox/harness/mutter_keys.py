"""Keys pressed on mutter's own input, through its remote-desktop D-Bus
interface: the way to press the compositor's keys (Alt+F4) where xdotool
cannot reach, on native Wayland.

    mutter_keys.press(session, [ALT, F4])   # held in order, let go in reverse

Runs as `python3 mutter_keys.py KEYSYM...` inside the session (its bus)."""

import os
import sys
import time

ALT, F4 = 0xFFE9, 0xFFC1


def press(session, keysyms, seconds=15):
    """Presses the keys in the session's mutter; fails if it refuses."""
    process = session.start(["/usr/bin/python3", os.path.abspath(__file__), *map(str, keysyms)],
                            name="mutter-keys")
    status = process.wait(seconds)
    if status != 0:
        raise AssertionError(f"mutter did not take the keys: {process.error_output()}")


def main(keysyms):
    # Run as a script: this folder is on the path, the package is not.
    from mutter_remote import remote_desktop  # pylint: disable=import-outside-toplevel

    with remote_desktop() as notify:
        for keysym, down in [(k, True) for k in keysyms] + [(k, False) for k in reversed(keysyms)]:
            notify("NotifyKeyboardKeysym", "(ub)", keysym, down)
            time.sleep(0.05)


if __name__ == "__main__":
    main([int(k) for k in sys.argv[1:]])
