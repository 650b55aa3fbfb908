"""The black-box cases as ctest entries, collected by pytest itself when ctest
starts (tests/CMakeLists.txt includes what this writes), so that every
test_* pytest collects runs under ctest, and adding one needs no CMake edit.

    ctest_cases.py OUT.cmake PYTEST PROGRAM ARTIFACTS SANITIZE

writes add_test and set_tests_properties lines to OUT.cmake, again only when
a file here is newer than it or the arguments changed. What a test module
says (none of it needed):

    DESKTOPS = [...]        the desktops its cases are for (default: openbox);
                            @pytest.mark.desktops(...) for a case of its own
    TIMEOUT = 90            ctest's limit, seconds (or {desktop: s, "default": s});
                            @pytest.mark.ctest_timeout(s) for a case of its own
    CTEST_NAME = "orca"     one entry for the whole module on each desktop,
                            blackbox.NAME ({desktop} in it is the desktop's
                            name); without it, one entry per case
    @pytest.mark.ctest_name("close")  a case's own name (for CASE below);
                            table cases of one name share one entry
    SANITIZER_BUILD = False not in the sanitizer build, which runs the
                            openbox cases only
    RUN_ALONE = "why"       ctest runs its entries with no other entry beside
                            them (RUN_SERIAL): for what measures time or CPU
    RESOURCE_LOCK = [...]   what its entries share with other entries that
                            name it, so that ctest never runs two at once
    PROCESSORS = 2          how many of ctest -j's slots an entry takes
                            (default 1): a session heavier than one display,
                            one window manager and the program

An entry's COST is its timeout, so that ctest -j starts the longest first.
Its labels are blackbox and its desktop's name (ctest -L '^kwin$').

A case's entry is blackbox.CASE on openbox and blackbox.DESKTOP.CASE on the
others, CASE its name without test_, a table case's id after an _
(test_close[plain]: close_plain).

As a pytest plugin (-p ctest_cases, VANTREL_CTEST_CASES naming a file), it
writes what it collected to that file as JSON, one case a line."""

import json
import os
import re
import subprocess
import sys

try:
    import pytest
    FIRST = pytest.hookimpl(tryfirst=True)
except ImportError:  # run as a script, by any Python
    def FIRST(hook):
        return hook

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TIMEOUT = 90
SKIPPED = 77  # what a ctest entry whose cases were all skipped exits with


# The plugin: runs inside pytest's collection, before any case is deselected.

@FIRST
def pytest_collection_modifyitems(session, config, items):
    with open(os.environ["VANTREL_CTEST_CASES"], "w", encoding="utf-8") as out:
        for item in items:
            module = item.module
            desktops = item.get_closest_marker("desktops")
            timeout = item.get_closest_marker("ctest_timeout")
            own_name = item.get_closest_marker("ctest_name")
            out.write(json.dumps({
                "file": os.path.basename(module.__file__),
                "function": item.originalname,
                "id": item.callspec.id if hasattr(item, "callspec") else None,
                "nodeid": item.nodeid,
                "desktops": list(desktops.args) if desktops else
                list(getattr(module, "DESKTOPS", ["openbox"])),
                "timeout": timeout.args[0] if timeout else getattr(module, "TIMEOUT",
                                                                   DEFAULT_TIMEOUT),
                "ctest_name": getattr(module, "CTEST_NAME", None),
                "case_name": own_name.args[0] if own_name else None,
                "sanitizer_build": getattr(module, "SANITIZER_BUILD", True),
                "run_alone": bool(getattr(module, "RUN_ALONE", None)),
                "resource_lock": list(getattr(module, "RESOURCE_LOCK", [])),
                "processors": int(getattr(module, "PROCESSORS", 1)),
            }) + "\n")


# The script.

def timeout_on(timeout, desktop):
    if isinstance(timeout, dict):
        return int(timeout.get(desktop, timeout.get("default", DEFAULT_TIMEOUT)))
    return int(timeout)


def case_name(case):
    if case["case_name"]:
        return case["case_name"]
    name = re.sub(r"^test_", "", case["function"])
    if case["id"]:
        name += "_" + re.sub(r"[^A-Za-z0-9_]+", "_", case["id"])
    return name


# Desktops whose every entry runs alone. KWin's Wayland session takes its
# Xwayland's display number by the lock files alone and replaces the socket
# file it finds there, but an Xvfb started with -displayfd makes no lock
# file: beside it, KWin took the number of another session's Xvfb, and that
# session's window manager was gone as it started.
# FIXME: give KWin a display number free by every socket instead.
DESKTOPS_ALONE = {"kde-wayland"}


def sharing(case, desktop):
    """The ctest properties that say how an entry shares the machine."""
    properties = [f"PROCESSORS {case['processors']}"]
    if case["run_alone"] or desktop in DESKTOPS_ALONE:
        properties.append("RUN_SERIAL TRUE")
    if case["resource_lock"]:
        for lock in case["resource_lock"]:
            if not re.fullmatch(r"[A-Za-z0-9_.-]+", lock):
                raise ValueError(f"{case['file']}: a lock's name is a plain word: {lock!r}")
        properties.append(f'RESOURCE_LOCK "{";".join(case["resource_lock"])}"')
    return " ".join(properties)


def entries(cases, sanitize):
    """[(ctest name, selection, desktop, timeout, sharing)], in the cases' order."""
    found, seen = [], {}
    for case in cases:
        for desktop in case["desktops"]:
            if sanitize and (desktop != "openbox" or not case["sanitizer_build"]):
                continue
            if case["ctest_name"]:
                name = case["ctest_name"].format(desktop=desktop)
                selection = case["file"]
            else:
                name = case_name(case) if desktop == "openbox" else \
                    f"{desktop}.{case_name(case)}"
                selection = case["nodeid"]
            if name in seen:
                if not case["ctest_name"]:  # table cases of one name: all of them
                    index = seen[name]
                    found[index] = (found[index][0], f"{case['file']}::{case['function']}",
                                    *found[index][2:])
                continue
            seen[name] = len(found)
            found.append((f"blackbox.{name}", selection, desktop,
                          timeout_on(case["timeout"], desktop), sharing(case, desktop)))
    return found


def cmake_quote(text):
    return '"' + re.sub(r'([\\"$;])', r"\\\1", text) + '"'


def collect(pytest, workdir):
    listing = os.path.join(workdir, "blackbox_cases.json")
    env = dict(os.environ, VANTREL_CTEST_CASES=listing, PYTHONDONTWRITEBYTECODE="1",
               PYTHONPATH=os.pathsep.join([HERE, os.environ.get("PYTHONPATH", "")]))
    result = subprocess.run([pytest, "-p", "no:cacheprovider", "-p", "ctest_cases",
                             "--collect-only", "-q", HERE], cwd=HERE, env=env,
                            capture_output=True, text=True, timeout=120)
    if result.returncode not in (0, 5) or not os.path.exists(listing):
        raise RuntimeError(f"pytest could not collect the black-box cases:\n"
                           f"{result.stdout[-3000:]}{result.stderr[-3000:]}")
    with open(listing, encoding="utf-8") as listed:
        return [json.loads(line) for line in listed if line.strip()]


def write(out, pytest, program, artifacts, sanitize):
    cases = collect(pytest, os.path.dirname(out))
    lines = []
    for name, selection, desktop, timeout, shares in entries(cases, sanitize):
        command = [pytest, "-p", "no:cacheprovider", "-q", "-rfEs",
                   os.path.join(HERE, selection), "--desktop", desktop, "--program", program,
                   "--artifacts", artifacts, "--case-timeout", str(timeout - 10)]
        lines.append(f"add_test({cmake_quote(name)} {' '.join(map(cmake_quote, command))})")
        lines.append(f"set_tests_properties({cmake_quote(name)} PROPERTIES "
                     f'LABELS "blackbox;{desktop}" TIMEOUT {timeout} COST {timeout} {shares} '
                     f"SKIP_RETURN_CODE {SKIPPED} ENVIRONMENT "
                     f'"PYTHONDONTWRITEBYTECODE=1;PYTHONUNBUFFERED=1;'
                     f'VANTREL_ALL_SKIPPED={SKIPPED}")')
    return lines


def up_to_date(out, stamp):
    if not os.path.exists(out):
        return False
    with open(out, encoding="utf-8") as written:
        if written.readline().rstrip("\n") != stamp:
            return False
    made = os.path.getmtime(out)
    for folder, _, files in os.walk(HERE):
        for name in files:
            if name.endswith(".py") and os.path.getmtime(os.path.join(folder, name)) > made:
                return False
    return True


def main(out, pytest, program, artifacts, sanitize):
    stamp = "# " + json.dumps([pytest, program, artifacts, sanitize])
    if up_to_date(out, stamp):
        return
    lines = write(out, pytest, program, artifacts, sanitize.upper() in ("ON", "1", "TRUE"))
    with open(out + ".tmp", "w", encoding="utf-8") as cmake:
        cmake.write("\n".join([stamp, *lines]) + "\n")
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main(*sys.argv[1:6])
