"""A session with the real Orca screen reader, as a user who cannot see the
screen has it: the program under Xvfb and openbox, Orca reading it, keys
pressed as the user presses them, and what Orca says checked line by line.
Prints what Orca said at each step."""

import os
import re
import subprocess
import time

import pytest

from harness import poll, wait_for
from harness.atspi import seconds_of
from vantrel_ui import row_seconds

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'( ?\{.*\}|\[\{.*\}\]|None)$")


class Orca:
    """Orca reading the session's desktop, its speech going only to a log
    (no synthesiser), with the accessibility bus it talks over. Both run in
    process groups of their own, ended by the session."""

    def __init__(self, session):
        self.session = session
        self.log = os.path.join(session.workdir, "orca.log")
        self.mark = 0
        env = {"SPEECHD_CMD": "/bin/false", "GSETTINGS_BACKEND": "memory"}
        session.env.update(env)
        session.x.remove_root_property("AT_SPI_BUS")
        session.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                      group=True, name="at-spi-bus")
        wait_for(10, lambda: b"unix" in bytes(session.x.property(session.x.root.id, "AT_SPI_BUS")
                                              or b""), "the accessibility bus to start")
        # Orca 43 writes its log in 8 KB blocks and refuses to run beside
        # another user's Orca; this copy writes it a line at a time and runs
        # beside any.
        with open("/usr/bin/orca", encoding="utf-8") as original:
            source = original.read()
        patched = source.replace("open(args.debug_file, 'w')",
                                 "open(args.debug_file, 'w', buffering=1)")
        patched = re.sub(r"(?m)^    if otherOrcas\(\):", "    if False:", patched)
        if "buffering=1" not in patched:
            pytest.fail("this Orca cannot be made to log line by line")
        copy = os.path.join(session.workdir, "orca")
        with open(copy, "w", encoding="utf-8") as out:
            out.write(patched)
        open(self.log, "w").close()
        self.process = session.start(["/usr/bin/python3", copy, "--debug-file", self.log],
                                     group=True, name="orca")
        wait_for(20, lambda: "SPEECH OUTPUT" in self.read_log(),
                 f"Orca to start ({self.process.error_output(2000)})")

    def read_log(self):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return log.read()

    def spoken(self):
        """What Orca has said so far, one utterance a line."""
        return [m.group(1) for m in map(SPEECH.search, self.read_log().splitlines()) if m]

    def mark_speech(self):
        self.mark = len(self.spoken())

    def since_mark(self):
        return self.spoken()[self.mark:]

    def said(self, pattern):
        return any(re.search(pattern, line) for line in self.since_mark())

    def in_one_line(self):
        return " ".join(self.since_mark())

    def stop(self):
        self.process.stop()


@pytest.fixture
def orca(session):
    return Orca(session)


def test_orca(session, orca, program):
    x = session.x

    def press(*keys):
        x.key(*keys, delay=80)

    def press_with_ctrl(key):
        # Ctrl held until Orca has read what the caret moved over: Orca tells
        # a word move from a character move by the keys held when it handles
        # the caret's move, which on a busy machine can come after a quick
        # release.
        x.xdotool("keydown", "ctrl")
        x.xdotool("key", key)
        poll(5, lambda: orca.said(r"^[A-Za-z0-9]+$"))
        x.xdotool("keyup", "ctrl")

    def step(seconds, expected, action, *arguments):
        orca.mark_speech()
        print(f"--- {action.__name__} {' '.join(arguments)}")
        action(*arguments)
        heard = poll(seconds, lambda: orca.said(expected))
        time.sleep(0.4)  # the rest of what it says about it
        for line in orca.since_mark():
            print(f"    {line}")
        assert heard, f"after {action.__name__} {arguments} Orca did not say /{expected}/: " \
                      f"{orca.in_one_line()}"

    orca.mark_speech()
    started = session.start_program(program, accessible=True)
    launched = time.monotonic()
    print("--- the program starts")
    window = started.wait_for_window()
    wait_for(20, lambda: orca.said(r"^Row 1 name text"),
             f"the window's focus to be spoken ({orca.in_one_line()})")
    assert orca.said(r"^Vantrel"), f"the window's title was not spoken: {orca.in_one_line()}"

    step(5, r"^Vantrel$", press, "Insert+KP_Enter")
    step(5, r"^Reset row 1 push button", press, "Tab")
    step(5, r"^Run row 1 check box not checked", press, "Tab")
    step(5, r"^checked", press, "space")
    # The time moves on the ticks, one a second from whenever the program
    # started: three seconds on, the row shows at least two.
    time.sleep(3)
    step(5, r"^Run row 1 check box checked", press, "KP_Enter")
    assert orca.said(r"^00:00:(0[2-9]|[1-5][0-9])\.?$"), "where-am-I gave no time of 2 s or more"

    step(5, r"^Reset row 1 push button", press, "shift+Tab")
    step(5, r"^return", press, "Return")
    step(5, r"^Reset row 1 push button.*00:00:0[0-2]", press, "KP_Enter")

    step(5, r"^Run row 1 check box checked", press, "Tab")
    step(8, r"OK push button", press, "F1")
    assert re.search(r"About Vantrel.*Vantrel 2\.0 beta 1.*Orbisk.*OK push button",
                     orca.in_one_line()), f"About was not read as it opened: {orca.in_one_line()}"
    step(8, r"^Run row 1 check box checked", press, "Escape")

    step(5, r"^Reset row 1 push button", press, "shift+Tab")
    step(5, r"^Row 1 name text", press, "shift+Tab")
    step(5, r"^e $", x.type, "tea time")
    step(5, r"^time$", press_with_ctrl, "Left")
    step(5, r"^tea$", press_with_ctrl, "Left")
    step(5, r"^(tea|time)$", press_with_ctrl, "Right")
    step(5, r"^(tea|time)$", press_with_ctrl, "Right")
    step(5, r"^tea time Reset row 1 checked Run row 1 00:00:[0-9][0-9]$", press, "KP_Up")
    step(5, r"Leaving flat review", press, "KP_Subtract")

    print("--- the row still counts after the words were read")
    # The reader gives up rather than waiting on a program that hangs.
    before = row_seconds(session, 1)
    time.sleep(2)
    after = row_seconds(session, 1)
    assert after > before, f"row 1 stopped counting: {before} s, then {after} s"
    print(f"    row 1: {before} s, then {after} s")

    step(5, r"^Reset row 1 push button", press, "Tab")
    step(5, r"^Run row 1 check box checked", press, "Tab")
    print("--- ten quiet seconds on the running row")
    time.sleep(1)
    orca.mark_speech()
    time.sleep(10)
    assert not orca.since_mark(), f"Orca spoke by itself: {orca.in_one_line()}"
    print("    (nothing)")

    print("--- row 2, stopped since the start, started through AT-SPI's Toggle")
    assert time.monotonic() - launched > 5
    session.atspi.act("check box", "Run row 2", "Toggle")
    time.sleep(2.5)
    shown = session.atspi.row_time(2)
    print(f"    row 2 2.5 s on: {shown}")
    assert seconds_of(shown) in (2, 3), f"row 2 counted its stopped time: {shown}"

    orca.stop()
    status = started.close_window(window)
    assert status == 0, f"exit status {status}: {started.error_output(2000)}"
