"""Processes of one session, started and ended through its own keeper
(keeper.py): see Keeper."""

import json
import os
import signal
import socket
import subprocess
import sys
import time

from .waiting import wait_for

KEEPER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "keeper.py")


def describe_status(status):
    """An exit status as Process.status gives it, in words."""
    if status is None:
        return "running"
    if status < 0:
        try:
            return f"ended by {signal.Signals(-status).name}"
        except ValueError:
            return f"ended by signal {-status}"
    return f"exited with status {status}"


class Process:
    """One process the keeper started: pid, its output files, and its end."""

    def __init__(self, keeper, pid, name, stdout, stderr):
        self.keeper, self.pid, self.name = keeper, pid, name
        self.stdout, self.stderr = stdout, stderr

    def status(self):
        """Its exit status once it has ended (negative: the signal), else None."""
        return self.keeper.status(self.pid)

    def alive(self):
        return self.status() is None

    def state(self):
        """How it stands, in words: running, or how it ended."""
        return describe_status(self.status())

    def wait(self, seconds):
        """Waits for it to end; its exit status. Fails after seconds."""
        wait_for(seconds, lambda: not self.alive(),
                 f"{self.name} (pid {self.pid}) to end within {seconds} s")
        return self.status()

    def signal(self, number=signal.SIGTERM):
        """Sends it the signal while it runs; whether it was sent (not once
        it has ended: its pid may be another process's by then)."""
        return self.keeper.signal(self.pid, number)

    def stop(self, seconds=5):
        """Ends it (SIGTERM, then SIGKILL); its exit status."""
        self.signal(signal.SIGTERM)
        deadline = time.monotonic() + seconds
        while self.alive() and time.monotonic() < deadline:
            time.sleep(0.05)
        if self.alive():
            self.signal(signal.SIGKILL)
            self.wait(5)
        return self.status()

    def error_output(self, limit=3000):
        """The end of its standard error, for messages."""
        try:
            with open(self.stderr, "rb") as stream:
                data = stream.read()
        except (OSError, TypeError):
            return ""
        return data[-limit:].decode(errors="replace")


class Keeper:
    """A child subreaper of its own (keeper.py) that starts this session's
    processes and, on end(), ends all of them and whatever they left behind,
    and nothing else. Several keepers side by side never touch each other's
    processes. If the caller dies, the keeper ends everything by itself."""

    def __init__(self):
        ours, theirs = socket.socketpair()
        self.process = subprocess.Popen([sys.executable, KEEPER, str(theirs.fileno())],
                                        pass_fds=[theirs.fileno()], stdin=subprocess.DEVNULL)
        theirs.close()
        self.control = ours
        self.reader = ours.makefile("rb")
        self.ended = False
        self.final_statuses = {}

    def ask(self, **request):
        self.control.sendall(json.dumps(request).encode() + b"\n")
        line = self.reader.readline()
        if not line:
            raise RuntimeError("the session's keeper has gone")
        reply = json.loads(line)
        if "error" in reply:
            raise RuntimeError(f"keeper: {reply['error']}")
        return reply

    def start(self, argv, env=None, cwd=None, stdout=None, stderr=None, group=False, name=None):
        """Starts argv (env: the whole environment) and returns its Process.
        stdout and stderr are file paths (appended to), or None for nothing.
        group: in a process group (and session) of its own."""
        reply = self.ask(op="start", argv=[str(a) for a in argv], env=env, cwd=cwd,
                         stdout=stdout, stderr=stderr, group=group)
        return Process(self, reply["pid"], name or os.path.basename(str(argv[0])), stdout, stderr)

    def status(self, pid):
        if self.ended:
            # Everything has ended; those that did not end by themselves
            # were killed (a status of the signal, or -9 where none came).
            return self.final_statuses.get(pid, -9)
        return self.ask(op="status", pid=pid)["status"]

    def signal(self, pid, number):
        if self.ended:
            return False
        return self.ask(op="signal", pid=pid, signal=int(number))["sent"]

    def strays(self):
        """[(pid, name)] of processes left behind by those it started, now
        its own children: a daemon that detached itself, for one."""
        return [tuple(stray) for stray in self.ask(op="strays")["strays"]]

    def end(self):
        """Ends every process it started and their descendants; waits for it."""
        if self.ended:
            return
        self.ended = True
        try:
            reply = self.ask(op="end")
            self.final_statuses = {int(pid): status for pid, status in reply["statuses"].items()}
        except (OSError, RuntimeError):
            pass
        self.control.close()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
