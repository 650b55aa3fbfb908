"""Runs a program and reports what it leaves running.

Usage: watcher.py REPORT PROGRAM [ARGUMENTS...]
Becomes a child subreaper, so that whatever the program starts and leaves
behind, even a daemon that detaches itself, becomes this process's child
when its parent ends. Once the program has ended, writes those children to
REPORT (pid and name, one a line), ends them, and exits with the program's
status. Run by Session.start_program(watched=True)."""

import ctypes
import os
import signal
import sys
import time

from keeper import PR_SET_CHILD_SUBREAPER, read_stat


def children():
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = read_stat(entry)
            if stat is not None and stat[2] == os.getpid() and stat[1] != "Z":
                found.append((int(entry), stat[0]))
    return found


def main():
    report, command = sys.argv[1], sys.argv[2:]
    if ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("cannot become a child subreaper")
    program = os.fork()
    if program == 0:
        os.execvp(command[0], command)
    # Asked to end, it ends the program, which is what its caller meant.
    signal.signal(signal.SIGTERM, lambda *_: os.kill(program, signal.SIGTERM))
    # Waited for without reaping it: until it is reaped its pid stays its
    # own, and the handler may signal it; from then on the pid is free for
    # any process of the machine, and no signal goes to it.
    while True:
        try:
            os.waitid(os.P_PID, program, os.WEXITED | os.WNOWAIT)
            break
        except InterruptedError:
            continue
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    _, status = os.waitpid(program, 0)
    time.sleep(0.5)  # a helper detaching itself is reparented in passing
    left = children()
    with open(report, "w") as out:
        for pid, name in left:
            out.write(f"{pid} {name}\n")
    for pid, _ in left:
        os.kill(pid, signal.SIGTERM)
    sys.exit(os.waitstatus_to_exitcode(status) % 256 if os.WIFEXITED(status)
             else 128 + os.WTERMSIG(status))


if __name__ == "__main__":
    main()
