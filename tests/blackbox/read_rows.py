#!/usr/bin/python3
"""Prints what a screen reader finds in a running program: one line per
control with a place on the screen, top to bottom and left to right: role,
name, description, x and y, tab separated. Retries while the accessibility
bus and the program come up."""

import sys
import time

import pyatspi


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(node, found):
    try:
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        found.append((node.getRoleName(), node.name, extents.x, extents.y, node))
    except NotImplementedError:
        pass  # the application itself has no place on the screen
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, found)


def main():
    app_name = sys.argv[1] if len(sys.argv) > 1 else "vantrel"
    deadline = time.time() + 20
    while time.time() < deadline:
        app = find_app(app_name)
        if app is not None:
            found = []
            walk(app, found)
            if found:
                for role, name, x, y, node in sorted(found, key=lambda f: (f[3], f[2])):
                    print(f"{role}\t{name}\t{node.description}\t{x}\t{y}")
                return 0
        time.sleep(0.3)
    print("no accessible application named " + app_name, file=sys.stderr)
    return 1


sys.exit(main())
