"""pytest options and fixtures of the black-box tests: the program under
test, the desktop it runs on, and a session on that desktop that is ended
after each test and, when the test fails, leaves what shows why."""

import os
import re
import signal
import time

import pytest

from harness import DESKTOPS, Session


def pytest_addoption(parser):
    parser.addoption("--desktop", default="openbox", choices=sorted(DESKTOPS),
                     help="the desktop the program runs on")
    parser.addoption("--program", default=os.environ.get("VANTREL_PROGRAM", "build/app/vantrel"),
                     help="the built program")
    parser.addoption("--artifacts", default="/tmp/vantrel-blackbox-failures",
                     help="where a failing test leaves its screenshot, logs and tree")
    parser.addoption("--case-timeout", type=int, default=0,
                     help="fail a test still running after this many seconds, leaving what "
                          "shows why (0: no limit)")


@pytest.fixture(scope="session")
def program(request):
    path = os.path.abspath(request.config.getoption("--program"))
    if not os.access(path, os.X_OK):
        pytest.fail(f"no program at {path}: build first (scripts/build)")
    return path


@pytest.fixture(scope="session")
def desktop(request):
    return request.config.getoption("--desktop")


@pytest.fixture
def session(desktop):
    with Session(desktop) as started:
        yield started


class CaseTimeout(AssertionError):
    pass


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    """A hung test fails while its session still runs, so that what it was
    waiting on is left to see, before ctest's own timeout ends everything."""
    seconds = item.config.getoption("--case-timeout")

    def expire(*_):
        raise CaseTimeout(f"still running after {seconds} s")

    if seconds:
        previous = signal.signal(signal.SIGALRM, expire)
        signal.alarm(seconds)
    try:
        yield
    finally:
        if seconds:
            signal.alarm(0)
            signal.signal(signal.SIGALRM, previous)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    started = item.funcargs.get("session") if hasattr(item, "funcargs") else None
    if report.failed and isinstance(started, Session) and call.when == "call":
        name = re.sub(r"[^A-Za-z0-9_.-]+", "_", item.nodeid.split("::")[-1])
        folder = os.path.join(item.config.getoption("--artifacts"),
                              f"{name}-{started.desktop.name}-{time.strftime('%Y%m%dT%H%M%S')}"
                              f"-{os.getpid()}")
        try:
            started.dump(folder)
            message = f"screenshot, standard error and accessibility tree in {folder}"
        except Exception as error:  # pylint: disable=broad-except
            message = f"could not leave what shows why in {folder}: {error}"
        report.longrepr = f"{report.longrepr}\n\n{message}"
