"""Keys pressed on mutter's own input, through its remote-desktop D-Bus
interface: the way to press the compositor's keys (Alt+F4) and to type into
a native Wayland program, where xdotool cannot reach.

    mutter_keys.press(session, [ALT, F4])   # held in order, let go in reverse
    keys = mutter_keys.keyboard(session)    # the session's one keyboard
    keys.press("shift+Tab"); keys.down("Control_L"); keys.up("Control_L")
    keys.type("tea time")

mutter never hands the first key press of a remote-desktop session to the
program (its release does reach it), so each session gets one keyboard,
kept open until the session ends, whose first key is a harmless one.

Runs as `python3 mutter_keys.py SOCKET` inside the session (its bus): it
takes requests on the socket, one a line, "down KEYSYM" or "up KEYSYM"
(decimal), and answers each "ok" once mutter has taken it."""

import os
import socket
import sys
import time
import weakref

ALT, F4 = 0xFFE9, 0xFFC1
# Pressed first, to be lost: a key no program and no screen reader acts on.
HARMLESS = 0xFFE1  # Shift_L
# xdotool's names for the modifiers in "ctrl+Left".
MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}
CHARACTERS = {" ": "space", "\n": "Return", "\t": "Tab"}

KEYBOARDS = weakref.WeakKeyDictionary()


def keysym(name):
    """The keysym of a key by its X name ("KP_Enter", "a") or xdotool's
    modifier name ("ctrl")."""
    from Xlib import XK  # pylint: disable=import-outside-toplevel

    found = XK.string_to_keysym(MODIFIERS.get(name.lower(), name))
    if not found:
        raise ValueError(f"no key named {name!r}")
    return found


class Keyboard:
    """One remote-desktop session of the session's mutter, its keys
    pressed a request at a time: see the module."""

    def __init__(self, session):
        from .waiting import wait_for  # pylint: disable=import-outside-toplevel

        self.path = os.path.join(session.workdir, "mutter-keys.socket")
        self.process = session.start(["/usr/bin/python3", os.path.abspath(__file__), self.path],
                                     name="mutter-keys")
        wait_for(15, lambda: os.path.exists(self.path) or not self.process.alive(),
                 "mutter's remote-desktop keyboard")
        if not self.process.alive():
            raise AssertionError(f"mutter gave no keyboard: {self.process.error_output()}")
        self.connection = socket.socket(socket.AF_UNIX)
        self.connection.settimeout(15)
        self.connection.connect(self.path)
        self.replies = self.connection.makefile("r")

    def send(self, *events):
        """Each (down, keysym) in turn, 50 ms apart; fails if mutter refuses."""
        for down, key in events:
            self.connection.sendall(f"{'down' if down else 'up'} {key}\n".encode())
            reply = self.replies.readline().strip()
            if reply != "ok":
                raise AssertionError(f"mutter did not take the key {key:#x}: {reply or 'no reply'}"
                                     f" {self.process.error_output()}")

    def down(self, name):
        self.send((True, keysym(name)))

    def up(self, name):
        self.send((False, keysym(name)))

    def press_keysyms(self, keysyms):
        self.send(*[(True, k) for k in keysyms], *[(False, k) for k in reversed(keysyms)])

    def press(self, *combinations):
        """Each combination in turn ("Tab", "shift+Tab", "Insert+KP_Enter"),
        as xdotool key names them: held in order, let go in reverse."""
        for combination in combinations:
            self.press_keysyms([keysym(name) for name in combination.split("+")])

    def type(self, text):
        for character in text:
            self.press(CHARACTERS.get(character, character))


def keyboard(session):
    """The session's keyboard, opened on first use."""
    if session not in KEYBOARDS:
        KEYBOARDS[session] = Keyboard(session)
    return KEYBOARDS[session]


def press(session, keysyms):
    """Presses the keys in the session's mutter; fails if it refuses."""
    keyboard(session).press_keysyms(list(keysyms))


def serve(path):
    # Run as a script: this folder is on the path, the package is not.
    from mutter_remote import remote_desktop  # pylint: disable=import-outside-toplevel

    with remote_desktop() as notify:
        notify("NotifyKeyboardKeysym", "(ub)", HARMLESS, True)
        notify("NotifyKeyboardKeysym", "(ub)", HARMLESS, False)
        listener = socket.socket(socket.AF_UNIX)
        listener.bind(path + ".tmp")
        listener.listen(1)
        os.rename(path + ".tmp", path)
        while True:
            connection, _ = listener.accept()
            with connection, connection.makefile("rw") as stream:
                for line in stream:
                    direction, key = line.split()
                    try:
                        notify("NotifyKeyboardKeysym", "(ub)", int(key), direction == "down")
                        time.sleep(0.05)
                        stream.write("ok\n")
                    except Exception as error:  # pylint: disable=broad-except
                        stream.write(f"{error}\n".replace("\n", " ").strip() + "\n")
                    stream.flush()


if __name__ == "__main__":
    serve(sys.argv[1])
