"""Sets the names of the program's name boxes over AT-SPI (EditableText) and
reads them back as a screen reader does: the character count, the caret,
the whole text, and one character at a time. Run inside a session's
environment by test_names.py with the system's Python (pyatspi).

Usage: name_reader.py REQUEST.json ANSWER.json; REQUEST is a list of
{"box": ACCESSIBLE NAME, "name": TEXT, "by_character": BOOL}."""

import json
import sys

import pyatspi


def find(node, role, name):
    if node is None:
        return None
    if node.getRoleName() == role and node.name == name:
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), role, name)
        if found is not None:
            return found
    return None


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    raise LookupError(f"no accessible application named {name}")


def read(box, name, by_character):
    node = find(application("vantrel"), "text", box)
    if node is None:
        raise LookupError(f"no text named '{box}'")
    done = node.queryEditableText().setTextContents(name)
    text = node.queryText()
    answer = {"set": bool(done), "count": text.characterCount, "caret": text.caretOffset,
              "text": text.getText(0, -1)}
    if by_character:
        answer["characters"] = [text.getText(i, i + 1) for i in range(text.characterCount)]
        answer["at_offset"] = [list(text.getTextAtOffset(i, pyatspi.TEXT_BOUNDARY_CHAR))
                               for i in range(text.characterCount)]
        text.setCaretOffset(text.characterCount // 2)
        answer["caret_set"] = text.caretOffset
        text.setSelection(0, 1, 3)
        answer["selection"] = list(text.getSelection(0))
        answer["selected"] = text.getText(*text.getSelection(0))
    return answer


def main():
    with open(sys.argv[1], encoding="utf-8") as request:
        asked = json.load(request)
    answers = [read(entry["box"], entry["name"], entry["by_character"]) for entry in asked]
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        json.dump(answers, out)


if __name__ == "__main__":
    main()
