"""Names as typed, over AT-SPI: a screen reader counts, reads and sets a
name box's text by character (code point), and every character of a long
name set there comes back whole."""

import json
import os

from harness import wait_for
from harness.atspi import SYSTEM_PYTHON

READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "name_reader.py")
RUNNER = "Run \U0001F3C3 5k \U00020BB7\u91ce"  # 11 characters, 13 UTF-16 units
GRINS = "\U0001F600" * 20_000  # past the 32,767 UTF-16 units of Qt's default limit

DESKTOPS = ["openbox"]
CTEST_NAME = "names"


def read_names(session, asked):
    request = os.path.join(session.workdir, "names-request.json")
    answer = os.path.join(session.workdir, "names-answer.json")
    with open(request, "w", encoding="utf-8") as out:
        json.dump(asked, out)
    reader = session.start([SYSTEM_PYTHON, READER, request, answer], name="name-reader")
    status = reader.wait(60)
    assert status == 0, f"the reader failed ({status}): {reader.error_output(2000)}"
    with open(answer, encoding="utf-8") as found:
        return json.load(found)


def test_names_read_back_by_character(session, vantrel):
    window = vantrel(accessible=True)
    window.wait_for_tree()
    wait_for(10, lambda: window.name_box(2), "row 2's name box")
    runner, grins = read_names(session, [
        {"box": "Row 1 name", "name": RUNNER, "by_character": True},
        {"box": "Row 2 name", "name": GRINS, "by_character": False}])

    assert runner["set"]
    assert runner["text"] == RUNNER
    assert (runner["count"], runner["caret"]) == (11, 11)
    assert runner["characters"] == list(RUNNER)
    assert runner["at_offset"] == [[c, i, i + 1] for i, c in enumerate(RUNNER)]
    assert runner["caret_set"] == 5
    assert runner["selection"] == [1, 3] and runner["selected"] == "un"

    assert grins["count"] == 20_000, f"{grins['count']} characters"
    assert grins["text"] == GRINS, "the long name came back changed"
    assert window.alive(), f"the program ended: {window.program.error_output(2000)}"
