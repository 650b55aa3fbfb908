"""A session with the real Orca screen reader, as a user who cannot see the
screen has it: the program under Xvfb and openbox, or on native Wayland
under mutter, Orca reading it (harness/orca.py), keys pressed as the user
presses them (xdotool on X11, mutter's own keyboard on native Wayland), and
what Orca says checked line by line: each control's name, its role as this
Orca says it (the role's name on this release's AT-SPI: "push button", or
"button" from AT-SPI 2.56 on), its state and the time. Prints what Orca
said at each step."""

import re
import signal
import subprocess
import time

import pytest

from harness import mutter_keys, poll, wait_for
from harness.orca import Orca
from vantrel_ui import HELP_BUTTON_NAME

DESKTOPS = ["openbox", "wayland"]
TIMEOUT = 150
# Orca and the accessibility bus beside the session, answering every key:
# three of ctest -j's slots.
PROCESSORS = 3


def orca_release():
    """Orca's major version (43, 48), or None where it does not say."""
    found = re.search(r"(\d+)", subprocess.run(["orca", "--version"], capture_output=True,
                                               text=True).stdout)
    return int(found.group(1)) if found else None


def reads_one_word_labels_of_an_alert():
    """Orca reads an alert's labels as it opens: every one up to Orca 43,
    from Orca 48 on only those of three words or more, so the maker's name
    (one word) is not said as About opens there."""
    release = orca_release()
    return release is None or release < 48


class XKeys:
    """Keys through xdotool, as xdotool names them."""

    def __init__(self, x):
        self.x = x

    def press(self, *keys):
        self.x.key(*keys, delay=80)

    def down(self, key):
        self.x.xdotool("keydown", key)

    def up(self, key):
        self.x.xdotool("keyup", key)

    def type(self, text):
        self.x.type(text)


@pytest.fixture
def orca(session):
    return Orca(session)


def test_orca(session, orca, vantrel):
    keys = XKeys(session.x) if session.x is not None else mutter_keys.keyboard(session)

    def press(*combinations):
        keys.press(*combinations)

    def type_text(text):
        keys.type(text)

    def press_with_ctrl(key):
        # Ctrl held until Orca has read what the caret moved over: Orca tells
        # a word move from a character move by the keys held when it handles
        # the caret's move, which on a busy machine can come after a quick
        # release. And the arrow pressed only once Orca has handled the Ctrl
        # press, as a hand presses it.
        keys.down("ctrl")
        orca.wait_until_idle()
        if keys_reach_orca_beside_the_program:
            press_ahead_of_the_program(key)
        else:
            keys.press(key)
        poll(5, lambda: orca.said(r"^[A-Za-z0-9]+$"))
        keys.up("ctrl")

    # Orca 43 hears each key through the program (the toolkit's copy), before
    # the program acts on it. Orca 48 hears keys from the display server
    # (mutter on native Wayland, by the session bus) while the program's
    # caret moves reach it by the accessibility bus: on a busy machine the
    # caret's move came first (twice in full runs on native Wayland, 50 and
    # 26 ms before the arrow), and Orca judged the move by the Ctrl press
    # alone, a move by one character ("t" for "tea", "blank" at the end).
    # There the program is held until Orca has begun to handle the arrow,
    # which gives the order a user's Orca has on a machine with time to
    # spare; what Orca then reads is still the program's answer.
    keys_reach_orca_beside_the_program = (orca_release() or 0) >= 48

    def press_ahead_of_the_program(key):
        taken = orca.key_presses_taken()
        window.program.process.signal(signal.SIGSTOP)
        try:
            keys.press(key)
            wait_for(10, lambda: orca.key_presses_taken() > taken,
                     f"Orca to take the {key} press ({orca.in_one_line()})")
        finally:
            window.program.process.signal(signal.SIGCONT)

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
    window = vantrel(accessible=True, settle=False)
    launched = time.monotonic()
    print("--- the program starts")
    wait_for(20, lambda: orca.said(r"^Row 1 name text"),
             f"the window's focus to be spoken ({orca.in_one_line()})")
    assert orca.said(r"^Vantrel"), f"the window's title was not spoken: {orca.in_one_line()}"
    # A push button's role as this Orca says it.
    button = re.escape(window.reset_button(1).role_shown)
    print(f"    (a push button is a '{button}' here)")

    step(5, r"^Vantrel$", press, "Insert+KP_Enter")
    step(5, rf"^Reset row 1 {button}", press, "Tab")
    step(5, r"^Run row 1 check box not checked", press, "Tab")
    step(5, r"^checked", press, "space")
    # The time moves on the ticks, one a second from whenever the program
    # started: three seconds on, the row shows at least two.
    time.sleep(3)
    step(5, r"^Run row 1 check box checked", press, "KP_Enter")
    assert orca.said(r"^00:00:(0[2-9]|[1-5][0-9])\.?$"), "where-am-I gave no time of 2 s or more"

    step(5, rf"^Reset row 1 {button}", press, "shift+Tab")
    # Orca 48 keeps each description it read for up to 2 s (its generator's
    # store, emptied every 2 s), whatever the program says: where-am-I right
    # after the reset would repeat the time read as the button took the focus.
    time.sleep(2.1)
    step(5, r"^return", press, "Return")
    step(5, rf"^Reset row 1 {button}.*00:00:0[0-2]", press, "KP_Enter")

    step(5, r"^Run row 1 check box checked", press, "Tab")
    step(8, rf"OK {button}", press, "F1")
    maker = ".*Orbisk" if reads_one_word_labels_of_an_alert() else ""
    assert re.search(rf"{HELP_BUTTON_NAME}.*Vantrel 2\.0 beta 1{maker}.*OK {button}",
                     orca.in_one_line()), f"About was not read as it opened: {orca.in_one_line()}"
    if (orca_release() or 0) >= 48:
        # Orca 48 may take the control that has the focus as its own when the
        # window comes back, before the control's focus event, which it then
        # ignores ("Setting locus of focus to existing locus of focus"): it
        # says the window only (seen on X11 and on native Wayland). The focus
        # is back on the run box all the same, and where-am-I says so.
        step(8, r"^(Run row 1 check box checked|Vantrel frame)", press, "Escape")
        if not orca.said(r"^Run row 1 check box checked"):
            step(5, r"^Run row 1 check box checked", press, "KP_Enter")
    else:
        step(8, r"^Run row 1 check box checked", press, "Escape")

    step(5, rf"^Reset row 1 {button}", press, "shift+Tab")
    step(5, r"^Row 1 name text", press, "shift+Tab")
    # Each letter echoed, the last two ending it (Orca 48 drops the trailing
    # space): a letter still being echoed would be taken for a word below.
    step(5, r"^m ?\s+e ?$", type_text, "tea time")
    # Every caret move of the typing handled before the moves by words: an
    # Orca that lags behind reads where the caret stands as it handles the
    # last letter's move, then takes the word move for the one it has read
    # ("Event is for last saved cursor position") and says nothing.
    orca.wait_until_idle()
    step(5, r"^time$", press_with_ctrl, "Left")
    step(5, r"^tea$", press_with_ctrl, "Left")
    step(5, r"^(tea|time)$", press_with_ctrl, "Right")
    step(5, r"^(tea|time)$", press_with_ctrl, "Right")
    step(5, r"^tea time Reset row 1 checked Run row 1 00:00:[0-9][0-9]$", press, "KP_Up")
    step(5, r"Leaving flat review", press, "KP_Subtract")

    print("--- the row still counts after the words were read")
    # The reader gives up rather than waiting on a program that hangs.
    before = window.seconds(1)
    time.sleep(2)
    after = window.seconds(1)
    assert after > before, f"row 1 stopped counting: {before} s, then {after} s"
    print(f"    row 1: {before} s, then {after} s")

    step(5, rf"^Reset row 1 {button}", press, "Tab")
    step(5, r"^Run row 1 check box checked", press, "Tab")
    print("--- ten quiet seconds on the running row")
    time.sleep(1)
    orca.mark_speech()
    time.sleep(10)
    assert not orca.since_mark(), f"Orca spoke by itself: {orca.in_one_line()}"
    print("    (nothing)")

    print("--- row 2, stopped since the start, started through AT-SPI's Toggle")
    print(f"    2.5 s on: {window.check_toggle_counts_from_start(2, launched)}")

    orca.stop()
    status = window.close()
    assert status == 0, f"exit status {status}: {window.program.error_output(2000)}"


@pytest.mark.desktops("openbox")
def test_orca_reads_a_window_it_reaches_after_the_window_took_the_focus(session, orca, vantrel):
    # Qt's bridge asks the session bus where the accessibility bus is, and
    # on a busy machine the answer came after the window had been shown and
    # focused: Qt had nothing to tell the reader then, and Orca said nothing
    # of the window at all. Here the answer is held (its sender stopped)
    # until the window is active and Qt has taken the focus.
    orca.mark_speech()
    orca.bus_launcher.signal(signal.SIGSTOP)
    try:
        window = vantrel(accessible=True, settle=False)
        wait_for(10, lambda: session.x.active_window() == window.xid, "the window to be active")
        time.sleep(1)
    finally:
        orca.bus_launcher.signal(signal.SIGCONT)
    wait_for(20, lambda: orca.said(r"^Row 1 name text"),
             f"the window's focus to be spoken ({orca.in_one_line()})")
    orca.stop()
    status = window.close()
    assert status == 0, f"exit status {status}: {window.program.error_output(2000)}"


@pytest.mark.desktops("openbox")
def test_orca_reads_a_row_in_german(session, orca, vantrel):
    # The program in German, Orca as the session has it: the names are the
    # program's, in German; the role words are Orca's own, so only the
    # names are checked.
    keys = XKeys(session.x)
    orca.mark_speech()
    window = vantrel(accessible=True, settle=False, env={"LANGUAGE": "de", "LANG": "C.UTF-8"},
                     unset=("LC_ALL", "LC_MESSAGES"))
    wait_for(20, lambda: orca.said(r"^Name für Zeile 1 "),
             f"the name box's German name to be spoken ({orca.in_one_line()})")
    for expected in (r"^Zeile 1 zurücksetzen ", r"^Zeile 1 starten "):
        orca.mark_speech()
        keys.press("Tab")
        heard = poll(5, lambda: orca.said(expected))
        assert heard, f"after Tab Orca did not say /{expected}/: {orca.in_one_line()}"
    assert not orca.said(r"Run row|Reset row|Row 1 name"), \
        f"Orca read an English name: {orca.in_one_line()}"
    orca.stop()
    status = window.close()
    assert status == 0, f"exit status {status}: {window.program.error_output(2000)}"
