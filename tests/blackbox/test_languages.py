"""The program in its user's language, read over AT-SPI as a screen reader
reads it: every row's three controls named in that language and still told
apart, the "?" button named in it, and what the form descriptions fix (the
windows' titles, the About window's lines and its "OK") as written, in every
language. A language the program has no catalogue for gives English."""

import pytest

from harness import wait_for
from vantrel_ui import ABOUT_TITLE, CHECK_BOX, LABEL, PUSH_BUTTON, ROWS, TEXT, TITLE

DESKTOPS = ["openbox"]
CTEST_NAME = "languages"
TIMEOUT = 150

ENGLISH = ("Row {} name", "Reset row {}", "Run row {}", "About Vantrel")
# The locale variables, then a row's name box, "R" button and run box, and "?".
CASES = [
    ("de", {"LANGUAGE": "de", "LANG": "C.UTF-8"},
     ("Name für Zeile {}", "Zeile {} zurücksetzen", "Zeile {} starten", "Über Vantrel")),
    ("ru_by_lang", {"LANG": "ru_RU.UTF-8"},
     ("Название строки {}", "Сбросить строку {}", "Запустить строку {}", "О программе Vantrel")),
    ("zh_CN", {"LANGUAGE": "zh_CN", "LANG": "C.UTF-8"},
     ("第 {} 行名称", "重置第 {} 行", "运行第 {} 行", "关于 Vantrel")),
    ("ja_is_english", {"LANGUAGE": "ja", "LANG": "C.UTF-8"}, ENGLISH),
]


def tree_holding(session, role, name):
    """The program's tree once it holds the object, else None."""
    tree = session.atspi.tree()
    return tree if session.atspi.find(role, name, tree) else None


@pytest.mark.parametrize("variables, names", [case[1:] for case in CASES],
                         ids=[case[0] for case in CASES])
def test_names_in_the_users_language(session, vantrel, variables, names):
    name_box, reset_button, run_box, help_button = names
    unset = [v for v in ("LANGUAGE", "LC_ALL", "LC_MESSAGES") if v not in variables]
    window = vantrel(accessible=True, env=variables, unset=unset)
    window.wait_for_tree()
    nodes = wait_for(10, lambda: tree_holding(session, CHECK_BOX, run_box.format(ROWS)),
                     f"row {ROWS}'s run box named {run_box.format(ROWS)!r}")

    named = [(n.role, n.name) for n in nodes]
    for row in range(1, ROWS + 1):
        for role, name in ((TEXT, name_box), (PUSH_BUTTON, reset_button), (CHECK_BOX, run_box)):
            assert named.count((role, name.format(row))) == 1, \
                f"{role} {name.format(row)!r}: {named}"
    controls = [name for role, name in named if role in (TEXT, PUSH_BUTTON, CHECK_BOX)]
    assert len(controls) == len(set(controls)), f"two controls share a name: {controls}"
    assert (PUSH_BUTTON, help_button) in named, named
    if names != ENGLISH:
        english = {name.format(row) for name in ENGLISH for row in range(1, ROWS + 1)}
        assert not english & set(controls), f"English names left: {english & set(controls)}"
    assert session.atspi.showing_window(TITLE) is not None, "the main window's title changed"

    # An assistive technology's action on a row, by its name in the language.
    session.atspi.act(CHECK_BOX, run_box.format(1), "Toggle")
    wait_for(5, lambda: session.atspi.find(CHECK_BOX, run_box.format(1)).checked(),
             f"{run_box.format(1)!r} checked by Toggle")

    about = window.open_about()
    frame = wait_for(10, lambda: session.atspi.showing_window(ABOUT_TITLE),
                     f"the About window titled {ABOUT_TITLE!r}")
    inside = [(n.role, n.name) for n in session.atspi.tree() if n.path[:1] == frame.path]
    for fixed in ((LABEL, "Vantrel 2.0 beta 1"), (LABEL, "Orbisk"), (PUSH_BUTTON, "OK")):
        assert fixed in inside, f"{fixed} not in the About window: {inside}"
    about.close_with_escape()
