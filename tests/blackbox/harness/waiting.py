"""Waiting for a condition, with a deadline."""

import time


class Timeout(AssertionError):
    pass


def wait_for(seconds, condition, what, interval=0.1):
    """Calls condition until it returns something true, and returns that.
    Raises Timeout("timed out waiting for WHAT") after seconds. An exception
    from condition counts as not yet (windows come and go under a query)."""
    deadline = time.monotonic() + seconds
    last_error = None
    while True:
        try:
            found = condition()
            if found:
                return found
        except Exception as error:  # pylint: disable=broad-except
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise Timeout(f"timed out waiting for {what}{detail}")
        time.sleep(interval)


def poll(seconds, condition, interval=0.1):
    """Like wait_for, but returns False instead of raising."""
    try:
        return wait_for(seconds, condition, "", interval)
    except Timeout:
        return False
