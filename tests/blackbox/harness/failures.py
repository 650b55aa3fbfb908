"""What shows why a run failed, left in a folder of its own: the session in
words (its display, its processes and how each ended), the desktop's
screenshot, every process's standard error and output, and the program's
accessibility tree (Session.dump); also when the session itself could not
start. The one place that names and writes these folders, for the test
cases and the scripts alike.

    with failures.kept(session, "soak"):     # a script's run
        ...                                  # an error names the folder
    failures.leave(session, "test_about")    # a test's failure: the folder"""

import contextlib
import os
import re
import time

# Per user: a folder that another user's run made is not this user's to write.
DEFAULT_BASE = f"/tmp/vantrel-blackbox-failures-{os.getuid()}"


def folder_for(session, what, base=None):
    """A fresh folder name for what failed on the session's desktop."""
    name = re.sub(r"[^A-Za-z0-9_.-]+", "_", what)
    return os.path.join(base or DEFAULT_BASE, f"{name}-{session.desktop.name}-"
                        f"{time.strftime('%Y%m%dT%H%M%S')}-{os.getpid()}")


def leave(session, what, base=None):
    """Leaves what shows why in a fresh folder; a sentence that says where
    (or why nothing could be left)."""
    folder = folder_for(session, what, base)
    try:
        session.dump(folder)
        return f"what shows why (session.txt, screenshot, logs, accessibility tree) in {folder}"
    except Exception as error:  # pylint: disable=broad-except
        return f"could not leave what shows why in {folder}: {error}"


@contextlib.contextmanager
def kept(session, what, base=None):
    """Runs the block; an exception from it leaves what shows why and is
    raised again as an AssertionError that says where."""
    try:
        yield
    except Exception as error:
        raise AssertionError(f"{error} ({leave(session, what, base)})") from error
