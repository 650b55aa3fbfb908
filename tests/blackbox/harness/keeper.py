"""The keeper of one session's processes: a child subreaper that starts every
process of the session on request and, at the end, ends all of its
descendants and nothing else.

Being a subreaper, it inherits whatever its children leave behind, even a
daemon that detaches itself, so that nothing a session started escapes its
clean-up, and several sessions in one process (or on one machine) never end
each other's processes. It ends everything when its caller asks, and also
when the caller goes away (end of file on its control socket).

Run by processes.Keeper as `python3 keeper.py FD`; it speaks one JSON object
a line over the socket FD:
  {"op": "start", "argv": [...], "env": {...}, "cwd": ..., "stdout": path,
   "stderr": path, "group": bool}          -> {"pid": N}
  {"op": "status", "pid": N}               -> {"status": null | exit code,
                                               negative for a signal}
  {"op": "signal", "pid": N, "signal": S}  -> {"sent": bool}: sent only to a
                                              process it started that has not
                                              been reaped (its pid still its own)
  {"op": "strays"}                         -> {"strays": [[pid, name], ...]}
  {"op": "end"}                            -> {"ended": N, "statuses": {pid:
                                              status}}, then it exits
"""

import ctypes
import json
import os
import select
import signal
import socket
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
PR_SET_PDEATHSIG = 1


def read_stat(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            line = stat.read()
    except OSError:
        return None
    name = line[line.index("(") + 1:line.rindex(")")]
    state, parent = line[line.rindex(")") + 2:].split()[:2]
    return name, state, int(parent)


def descendants(root):
    """The living descendants of root, parents before their children."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = read_stat(entry)
            if stat is not None and stat[1] != "Z":
                children.setdefault(stat[2], []).append(int(entry))
    found, queue = [], [root]
    while queue:
        for child in children.get(queue.pop(0), []):
            found.append(child)
            queue.append(child)
    return found


class Keeper:
    def __init__(self, control):
        self.control = control
        self.started = set()
        self.statuses = {}

    def reap(self):
        while True:
            try:
                pid, status = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return
            if pid in self.started:
                self.statuses[pid] = os.waitstatus_to_exitcode(status)

    def start(self, request):
        def open_output(path):
            return open(path, "ab") if path else subprocess.DEVNULL

        stdout, stderr = open_output(request.get("stdout")), open_output(request.get("stderr"))
        try:
            process = subprocess.Popen(
                request["argv"], env=request.get("env"), cwd=request.get("cwd"),
                stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
                start_new_session=bool(request.get("group")))
        except OSError as error:
            return {"error": str(error)}
        finally:
            for stream in (stdout, stderr):
                if stream is not subprocess.DEVNULL:
                    stream.close()
        # Statuses are collected by reap(), not by the Popen object.
        process.returncode = 0
        self.started.add(process.pid)
        return {"pid": process.pid}

    def signal(self, pid, number):
        """Signals a process it started, unless it has ended and been reaped:
        a reaped pid is free, and may by now be another process's, perhaps
        another session's. The keeper alone reaps its children, and not
        between this check and the kill, so an unreaped pid is still theirs."""
        if pid not in self.started or pid in self.statuses:
            return False
        os.kill(pid, number)
        return True

    def strays(self):
        """Children it was never asked to start: what others left behind."""
        found = []
        for pid in descendants(os.getpid()):
            stat = read_stat(pid)
            if stat is not None and stat[2] == os.getpid() and pid not in self.started:
                found.append([pid, stat[0]])
        return found

    def signal_descendants(self, number):
        """Signals every living descendant; their pids. One of them may end
        and be reaped by its parent between the listing and the signal, its
        pid then free for any process of the machine: each is held by a
        pidfd first and signalled only if, listed again, it is still ours."""
        listed, held = descendants(os.getpid()), {}
        for pid in listed:
            try:
                held[pid] = os.pidfd_open(pid)
            except OSError:
                pass  # ended meanwhile
        still_ours = set(descendants(os.getpid()))
        for pid, handle in held.items():
            try:
                if pid in still_ours:
                    signal.pidfd_send_signal(handle, number)
            except ProcessLookupError:
                pass
            finally:
                os.close(handle)
        return listed

    def end(self):
        mine = self.signal_descendants(signal.SIGTERM)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            self.reap()
            if not descendants(os.getpid()):
                break
            time.sleep(0.05)
        self.signal_descendants(signal.SIGKILL)
        while descendants(os.getpid()) and time.monotonic() < deadline + 5:
            self.reap()
            time.sleep(0.05)
        self.reap()
        return len(mine)

    def answer(self, request):
        op = request["op"]
        if op == "start":
            return self.start(request)
        if op == "status":
            self.reap()
            return {"status": self.statuses.get(request["pid"])}
        if op == "signal":
            return {"sent": self.signal(request["pid"], request["signal"])}
        if op == "strays":
            self.reap()
            return {"strays": self.strays()}
        if op == "end":
            ended = self.end()
            return {"ended": ended, "statuses": {str(pid): status for pid, status
                                                 in self.statuses.items()}}
        return {"error": f"unknown request {op!r}"}

    def run(self):
        pending = b""
        while True:
            readable, _, _ = select.select([self.control], [], [], 0.2)
            self.reap()
            if not readable:
                continue
            data = self.control.recv(65536)
            if not data:
                self.end()
                return
            pending += data
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                request = json.loads(line)
                reply = self.answer(request)
                self.control.sendall(json.dumps(reply).encode() + b"\n")
                if request["op"] == "end":
                    return


def main():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("keeper: cannot become a child subreaper")
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)
    control = socket.socket(fileno=int(sys.argv[1]))
    keeper = Keeper(control)
    # Ended from outside (its caller killed): still end what it started.
    signal.signal(signal.SIGTERM, lambda *_: (keeper.end(), os._exit(0)))
    keeper.run()


if __name__ == "__main__":
    main()
