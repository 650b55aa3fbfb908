#!/usr/bin/python3
"""Runs a program and reports what it leaves running.

Usage: watch_children.py REPORT PROGRAM [ARGUMENTS...]
Becomes a child subreaper, so that whatever the program starts and leaves
behind, even a daemon that detaches itself, becomes this process's child
when its parent ends. Once the program has ended, writes those children to
REPORT (pid and name, one a line) and exits with the program's status."""

import ctypes
import os
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def children():
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                line = stat.read()
        except OSError:
            continue
        state, parent = line[line.rindex(")") + 2:].split()[:2]
        if int(parent) == os.getpid() and state != "Z":
            found.append((entry, line[line.index("(") + 1:line.rindex(")")]))
    return found


def main():
    report, command = sys.argv[1], sys.argv[2:]
    if ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("cannot become a child subreaper")
    program = os.fork()
    if program == 0:
        os.execvp(command[0], command)
    _, status = os.waitpid(program, 0)
    time.sleep(0.5)  # a helper detaching itself is reparented in passing
    with open(report, "w") as out:
        for pid, name in children():
            out.write(f"{pid} {name}\n")
    sys.exit(os.waitstatus_to_exitcode(status) % 256 if os.WIFEXITED(status)
             else 128 + os.WTERMSIG(status))


main()
