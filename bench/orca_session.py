"""Orca reading a session, set up as the black-box Orca case sets it up
(interim copy until the harness has it as a module of its own)."""

import os
import re

from harness import wait_for

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'( ?\{.*\}|\[\{.*\}\]|None)$")


class Orca:
    """Orca reading the session's desktop, its speech going only to a log
    (no synthesiser), with the accessibility bus it talks over. Both run in
    process groups of their own, ended by the session."""

    def __init__(self, session):
        self.session = session
        self.log = os.path.join(session.workdir, "orca.log")
        self.mark = 0
        env = {"SPEECHD_CMD": "/bin/false", "GSETTINGS_BACKEND": "memory"}
        session.env.update(env)
        session.x.remove_root_property("AT_SPI_BUS")
        session.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                      group=True, name="at-spi-bus")
        wait_for(10, lambda: b"unix" in bytes(session.x.property(session.x.root.id, "AT_SPI_BUS")
                                              or b""), "the accessibility bus to start")
        # Orca 43 writes its log in 8 KB blocks and refuses to run beside
        # another user's Orca; this copy writes it a line at a time and runs
        # beside any.
        with open("/usr/bin/orca", encoding="utf-8") as original:
            source = original.read()
        patched = source.replace("open(args.debug_file, 'w')",
                                 "open(args.debug_file, 'w', buffering=1)")
        patched = re.sub(r"(?m)^    if otherOrcas\(\):", "    if False:", patched)
        if "buffering=1" not in patched:
            raise RuntimeError("this Orca cannot be made to log line by line")
        copy = os.path.join(session.workdir, "orca")
        with open(copy, "w", encoding="utf-8") as out:
            out.write(patched)
        open(self.log, "w").close()
        self.process = session.start(["/usr/bin/python3", copy, "--debug-file", self.log],
                                     group=True, name="orca")
        wait_for(20, lambda: "SPEECH OUTPUT" in self.read_log(),
                 f"Orca to start ({self.process.error_output(2000)})")

    def read_log(self):
        with open(self.log, encoding="utf-8", errors="replace") as log:
            return log.read()

    def spoken(self):
        """What Orca has said so far, one utterance a line."""
        return [m.group(1) for m in map(SPEECH.search, self.read_log().splitlines()) if m]

    def mark_speech(self):
        self.mark = len(self.spoken())

    def since_mark(self):
        return self.spoken()[self.mark:]

    def said(self, pattern):
        return any(re.search(pattern, line) for line in self.since_mark())

    def in_one_line(self):
        return " ".join(self.since_mark())

    def stop(self):
        self.process.stop()
