"""pytest options and fixtures of the black-box tests: the program under
test, the desktop it runs on, a session on that desktop that is ended after
each test and, when the test fails, leaves what shows why (harness.failures),
and the program started in it, whose exit status is checked at the end.

A test module says which desktops its cases are for (ctest_cases.py reads
it): DESKTOPS = [...] (default: openbox), a case of its own with
@pytest.mark.desktops(...). A module may name the display kind its session
runs on per desktop, DISPLAYS = {desktop: kind}: a case on a desktop not
named there is skipped."""

import os
import signal

import pytest

from harness import DESKTOPS, Session, Unavailable, failures
from vantrel_ui import MainWindow


def pytest_addoption(parser):
    parser.addoption("--desktop", default="openbox", choices=sorted(DESKTOPS),
                     help="the desktop the program runs on")
    parser.addoption("--program", default=os.environ.get("VANTREL_PROGRAM", "build/app/vantrel"),
                     help="the built program")
    parser.addoption("--artifacts", default=failures.DEFAULT_BASE,
                     help="where a failing test leaves its screenshot, logs and tree")
    parser.addoption("--case-timeout", type=int, default=0,
                     help="fail a test still running after this many seconds, leaving what "
                          "shows why (0: no limit)")


def pytest_configure(config):
    config.addinivalue_line("markers", "desktops(*names): the desktops this case is for "
                            "(instead of its module's DESKTOPS)")
    config.addinivalue_line("markers", "ctest_timeout(seconds): this case's ctest timeout")
    config.addinivalue_line("markers", "ctest_name(name): this case's name under ctest")


def case_desktops(item):
    """The desktops a collected case is for: its desktops marker, else its
    module's DESKTOPS, else openbox alone."""
    marker = item.get_closest_marker("desktops")
    if marker is not None:
        return list(marker.args)
    return list(getattr(item.module, "DESKTOPS", ["openbox"]))


def pytest_collection_modifyitems(config, items):
    """A case runs on its own desktops only: the others are deselected."""
    desktop = config.getoption("--desktop")
    chosen = [item for item in items if desktop in case_desktops(item)]
    if len(chosen) != len(items):
        config.hook.pytest_deselected(items=[i for i in items if i not in chosen])
        items[:] = chosen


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
def session(request, desktop):
    displays = getattr(request.module, "DISPLAYS", None)
    if displays is not None and desktop not in displays:
        pytest.skip(f"no display of this kind for {desktop}")
    try:
        with Session(desktop, display=displays and displays[desktop],
                     artifacts=request.config.getoption("--artifacts"),
                     name=request.node.nodeid.split("::")[-1]) as started:
            yield started
    except Unavailable as refused:
        pytest.skip(str(refused))


@pytest.fixture
def vantrel(request, session, program):
    """Starts the program in the session: vantrel(*arguments,
    accessible=False, settle=True, env=None, unset=(), watched=False) gives
    its MainWindow (harness.vantrel_ui), once its window has settled (on
    X11). When the case ends, a program still running is closed with the
    close button; each must have exited with status 0 (one ended with
    stop() is not asked)."""
    started = []

    def start(*arguments, **options):
        window = MainWindow.start(session, program, *arguments, **options)
        started.append(window)
        return window

    yield start
    report = getattr(request.node, "report_call", None)
    if report is None or report.failed:
        return  # the case's own failure tells; the session ends the rest

    def fail(why):
        # With what the desktop showed at the end of the case.
        where = failures.leave(session, request.node.nodeid.split("::")[-1],
                               request.config.getoption("--artifacts"))
        pytest.fail(f"{why}\n\n{where}")

    for window in started:
        if window.stopped:
            continue
        try:
            status = window.close() if window.alive() else window.program.status()
        except AssertionError as failed:
            fail(f"the program could not be closed: {failed}")
        if status != 0:
            fail(f"the program exited with status {status}: "
                 f"{window.program.error_output(2000)}")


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
    if call.when == "call":
        item.report_call = report
    started = item.funcargs.get("session") if hasattr(item, "funcargs") else None
    if report.failed and isinstance(started, Session) and call.when == "call":
        where = failures.leave(started, item.nodeid.split("::")[-1],
                               item.config.getoption("--artifacts"))
        report.longrepr = f"{report.longrepr}\n\n{where}"


OUTCOMES = {"passed": 0, "failed": 0, "skipped": 0}


def pytest_runtest_logreport(report):
    if report.when == "call" or report.outcome != "passed":
        OUTCOMES[report.outcome] += 1


def pytest_sessionfinish(session, exitstatus):
    """Under ctest (VANTREL_ALL_SKIPPED set), a run whose every case was
    skipped (the platform refused what they need) exits with that status,
    which ctest reports as skipped, not passed."""
    status = os.environ.get("VANTREL_ALL_SKIPPED")
    if status and exitstatus == 0 and OUTCOMES["skipped"] and not OUTCOMES["passed"] \
            and not OUTCOMES["failed"]:
        session.exitstatus = int(status)
