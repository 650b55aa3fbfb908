"""Names as typed, over AT-SPI: a screen reader counts, reads and sets a
name box's text by character (code point), and every character of a long
name set there comes back whole."""

from harness import wait_for
from vantrel_ui import TEXT, name_box_name

RUNNER = "Run \U0001F3C3 5k \U00020BB7\u91ce"  # 11 characters, 13 UTF-16 units
GRINS = "\U0001F600" * 20_000  # past the 32,767 UTF-16 units of Qt's default limit

DESKTOPS = ["openbox"]
CTEST_NAME = "names"


def test_names_read_back_by_character(session, vantrel):
    window = vantrel(accessible=True)
    window.wait_for_tree()
    wait_for(10, lambda: window.name_box(2), "row 2's name box")
    runner = session.atspi.read_text(TEXT, name_box_name(1), text=RUNNER, by_character=True)
    grins = session.atspi.read_text(TEXT, name_box_name(2), text=GRINS, seconds=60)

    assert runner["set"]
    assert runner["text"] == RUNNER
    assert (runner["count"], runner["caret"]) == (11, 11)
    assert runner["characters"] == list(RUNNER)
    assert runner["at_offset"] == [[c, i, i + 1] for i, c in enumerate(RUNNER)]
    assert runner["character_at"] == [0, *map(ord, RUNNER), 0], "GetCharacterAtOffset"
    assert runner["caret_set"] == 5
    assert runner["selection"] == [1, 3] and runner["selected"] == "un"

    assert grins["set"]
    assert grins["count"] == 20_000, f"{grins['count']} characters"
    assert grins["text"] == GRINS, "the long name came back changed"
    assert window.alive(), f"the program ended: {window.program.error_output(2000)}"
