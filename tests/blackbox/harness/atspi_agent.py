"""Reads and drives programs over AT-SPI for one session, as a screen
reader, voice control or desktop automation does. Run by atspi.AtSpi inside
the session's environment (its session bus), so that one caller can talk to
several sessions, and a program that hangs on a request hangs only this.

Roles are named after AT-SPI's role constants ("push button" for
ROLE_PUSH_BUTTON, "check box", "text", "label"), whatever a release shows.

Usage: atspi_agent.py REQUESTS REPLIES (two named pipes). One JSON request
a line on REQUESTS, one reply a line on REPLIES, each with the request's "id":
  {"op": "tree", "app": NAME}   every object of the application, depth first
  {"op": "act", "app": NAME, "window": TITLE|null, "role": ROLE,
   "name": NAME, "action": ACTION}
  {"op": "set_text", ... as act, "text": TEXT}
  {"op": "read_text", ... as act, "text": TEXT|null, "by_character": BOOL}
                                sets the text (unless null), then reads it
                                back as a screen reader does: its count,
                                the caret, the whole text and, by character,
                                each character (as text and as a code point),
                                the caret and a selection set
  {"op": "apps"}                the names of the applications on the bus
  {"op": "enable"}              turns accessibility on for the session, as
                                a screen reader starting does (programs not
                                started exposed join the bus then)
A reply is {"id": ..., "result": ...} or {"id": ..., "error": "..."}."""

import json
import sys

import gi
import pyatspi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402 (after the version it must be)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    raise LookupError(f"no accessible application named {name}")


# Roles by their constant's name, where a release has two names for one
# value (AT-SPI 2.56 adds BUTTON beside PUSH_BUTTON, and shows "button"):
# the long-standing one.
ROLES = {int(getattr(Atspi.Role, constant)): constant.lower().replace("_", " ")
         for constant in ("PUSH_BUTTON", "CHECK_BOX", "TOGGLE_BUTTON", "RADIO_BUTTON", "TEXT",
                          "ENTRY", "LABEL", "FILLER", "FRAME", "DIALOG", "WINDOW", "PANEL",
                          "SCROLL_PANE", "SCROLL_BAR", "VIEWPORT", "APPLICATION")
         if hasattr(Atspi.Role, constant)}


def role_of(node):
    """The object's role by its AT-SPI role constant (ROLE_PUSH_BUTTON:
    "push button"), the same on every release: the role's display name
    changes ("push button" is "button" from AT-SPI 2.56 on)."""
    role = int(node.getRole())
    if role in ROLES:
        return ROLES[role]
    try:
        return Atspi.Role(role).value_nick.replace("-", " ")
    except ValueError:
        return node.getRoleName()


def describe(node, path):
    entry = {"path": path, "role": role_of(node), "role_shown": node.getLocalizedRoleName(),
             "name": node.name,
             "description": node.description, "states": [], "actions": [], "text": None}
    entry["states"] = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
    try:
        action = node.queryAction()
        entry["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        pass
    try:
        text = node.queryText()
        entry["text"] = text.getText(0, text.characterCount)
    except NotImplementedError:
        pass
    try:
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["extents"] = [extents.x, extents.y, extents.width, extents.height]
    except NotImplementedError:
        entry["extents"] = None  # the application itself has no place
    return entry


def walk(node, path, found):
    found.append(describe(node, path))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, path + [i], found)


def find(node, role, name):
    if node is None:
        return None
    if role_of(node) == role and node.name == name:
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), role, name)
        if found is not None:
            return found
    return None


def target(request):
    scope = application(request["app"])
    if request.get("window") is not None:
        for i in range(scope.childCount):
            window = scope.getChildAtIndex(i)
            if window is not None and window.name == request["window"] and \
                    window.getState().contains(pyatspi.STATE_SHOWING):
                scope = window
                break
        else:
            raise LookupError(f"no showing window '{request['window']}'")
    node = find(scope, request["role"], request["name"])
    if node is None:
        raise LookupError(f"no {request['role']} named '{request['name']}'")
    return node


def act(request):
    node = target(request)
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if request["action"] not in names:
        raise LookupError(f"'{node.name}' has no action {request['action']} (it has {names})")
    return bool(action.doAction(names.index(request["action"])))


def set_text(request):
    return bool(target(request).queryEditableText().setTextContents(request["text"]))


def read_text(request):
    node = target(request)
    done = None
    if request.get("text") is not None:
        done = bool(node.queryEditableText().setTextContents(request["text"]))
    text = node.queryText()
    answer = {"set": done, "count": text.characterCount, "caret": text.caretOffset,
              "text": text.getText(0, -1)}
    if request.get("by_character"):
        answer["characters"] = [text.getText(i, i + 1) for i in range(text.characterCount)]
        answer["at_offset"] = [list(text.getTextAtOffset(i, pyatspi.TEXT_BOUNDARY_CHAR))
                               for i in range(text.characterCount)]
        # From one before the text to one past its end.
        answer["character_at"] = [text.getCharacterAtOffset(i)
                                  for i in range(-1, text.characterCount + 1)]
        text.setCaretOffset(text.characterCount // 2)
        answer["caret_set"] = text.caretOffset
        text.setSelection(0, 1, 3)
        answer["selection"] = list(text.getSelection(0))
        answer["selected"] = text.getText(*text.getSelection(0))
    return answer


def tree(request):
    found = []
    walk(application(request["app"]), [], found)
    return found


def apps(_request):
    desktop = pyatspi.Registry.getDesktop(0)
    children = (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
    return [app.name for app in children if app is not None]


def enable(_request):
    from gi.repository import Gio, GLib  # pylint: disable=import-outside-toplevel

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)
    return True


OPERATIONS = {"tree": tree, "act": act, "set_text": set_text, "read_text": read_text,
              "apps": apps, "enable": enable}


def main():
    requests = open(sys.argv[1], "r", encoding="utf-8")
    replies = open(sys.argv[2], "w", encoding="utf-8")
    for line in requests:
        request = json.loads(line)
        try:
            reply = {"id": request["id"], "result": OPERATIONS[request["op"]](request)}
        except Exception as error:  # pylint: disable=broad-except
            reply = {"id": request["id"], "error": f"{type(error).__name__}: {error}"}
        replies.write(json.dumps(reply) + "\n")
        replies.flush()


if __name__ == "__main__":
    main()
