"""The harness itself: a session ends what it started and whatever that
left behind, and nothing of another session's, also when its caller dies,
and leaves no display held."""

import glob
import json
import os
import re
import signal
import subprocess
import sys
import textwrap
import time

import pytest

import ctest_cases
from harness import Desktop, Session, poll
from harness.geometry import listed_monitors
from harness.keeper import descendants
from harness.processes import Keeper
from harness.session import StartFailed

DESKTOPS = ["openbox"]
CTEST_NAME = "harness"
# Twenty seconds alone; 35 to 50 s in full runs on 8 cores, where it starts
# beside the Debian 13 builds.
TIMEOUT = 90
# A dozen sessions one after another, some on purpose slow to start: two of
# ctest -j's slots.
PROCESSORS = 2

HERE = os.path.dirname(os.path.abspath(__file__))


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def detached_sleeper(keeper, folder):
    """Starts a shell that leaves a sleep running on its own (its parent
    gone); the sleep's pid."""
    pid_file = os.path.join(folder, "sleeper")
    shell = keeper.start(["/bin/sh", "-c", f"sleep 300 & echo $! >{pid_file}"])
    assert shell.wait(10) == 0
    return int(open(pid_file).read())


def test_keeper_ends_what_it_started_and_what_that_left(tmp_path):
    keeper = Keeper()
    direct = keeper.start(["sleep", "300"])
    stray = detached_sleeper(keeper, tmp_path)
    assert [pid for pid, _ in keeper.strays()] == [stray]
    keeper.end()
    assert not alive(direct.pid) and not alive(stray)


def test_an_ended_process_is_signalled_no_more():
    # Reaped, its pid is free, and may be another process's by now: any
    # other session's. Stopping it then sends nothing.
    keeper = Keeper()
    try:
        ended = keeper.start(["true"])
        assert ended.wait(10) == 0
        assert not ended.signal(signal.SIGTERM)
        assert ended.stop() == 0
        running = keeper.start(["sleep", "300"])
        assert running.signal(signal.SIGTERM)
        assert running.wait(10) == -signal.SIGTERM
    finally:
        keeper.end()
    assert not running.signal(signal.SIGKILL), "signalled after the keeper ended it"


def test_sessions_side_by_side_leave_each_other_running(tmp_path, program):
    with Session("openbox") as first:
        with Session("openbox") as second:
            assert first.env["DISPLAY"] != second.env["DISPLAY"]
            kept = second.start_program(program)
            kept.wait_for_window()
            ended = first.start_program(program)
            ended.wait_for_window()
            stray = detached_sleeper(second.keeper, tmp_path)
            first.close()
            assert not ended.alive()
            assert alive(kept.pid) and alive(stray), "closing one session ended the other's"
            assert second.x.find_window("Vantrel"), "the other session's window went"
        assert not alive(kept.pid) and not alive(stray)


def test_what_outlives_a_session_cannot_reach_the_next_on_its_display(tmp_path):
    # The next X server takes the first free number, the one just left: a
    # process of the closed session still running (KWin restarting itself
    # after a crash, say, keeping its environment and the cookie it read)
    # is refused there, where it would take over the screen.
    def reaches(env):
        return subprocess.run(["xdotool", "getmouselocation"], env=env, timeout=20,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    with Session("openbox") as first:
        kept_cookie = tmp_path / "kept-cookie"
        kept_cookie.write_bytes(open(first.env["XAUTHORITY"], "rb").read())
        outliving = dict(first.env, XAUTHORITY=str(kept_cookie))
        assert reaches(outliving)
    with Session("openbox") as second:
        assert reaches(second.env)
        assert not reaches(dict(outliving, DISPLAY=second.env["DISPLAY"])), \
            "a closed session's process reached the next session's display"
        assert second.x.window_manager_name() == "Openbox"


def test_a_dead_caller_leaves_nothing_running(tmp_path):
    # A caller killed outright (as a timeout does) cannot clean up; its
    # sessions' keepers end everything by themselves.
    pid_file = tmp_path / "pids"
    caller = subprocess.Popen([sys.executable, "-c", textwrap.dedent(f"""
        import sys, time
        sys.path.insert(0, {HERE!r})
        from harness.processes import Keeper
        keeper = Keeper()
        process = keeper.start(["sleep", "300"])
        open({str(pid_file)!r}, "w").write(f"{{keeper.process.pid}} {{process.pid}}")
        time.sleep(300)
        """)])
    assert poll(20, lambda: pid_file.exists() and pid_file.read_text())
    keeper_pid, sleeper = map(int, pid_file.read_text().split())
    caller.send_signal(signal.SIGKILL)
    caller.wait()
    assert poll(10, lambda: not alive(sleeper) and not alive(keeper_pid)), \
        "the keeper of a dead caller left its processes running"


def test_no_caller_is_run_again(tmp_path):
    # Starting sessions from a subshell of a script must not run the script
    # again (as the sourced shell helpers once did).
    counter = tmp_path / "runs"
    script = tmp_path / "caller.py"
    script.write_text(textwrap.dedent(f"""
        import os, sys
        sys.path.insert(0, {HERE!r})
        with open({str(counter)!r}, "a") as runs:
            runs.write("run\\n")
        from harness.processes import Keeper
        for _ in range(3):
            if os.fork() == 0:
                keeper = Keeper()
                keeper.start(["true"]).wait(10)
                keeper.end()
                os._exit(0)
            os.wait()
        """))
    subprocess.run([sys.executable, str(script)], check=True, timeout=60)
    time.sleep(0.5)
    assert counter.read_text() == "run\n"


# Window managers that do not keep the screen: one gives up at once, one
# takes the screen and then is ended by a signal.
GIVES_UP = ("/bin/sh", "-c", "echo no screen for me >&2; exit 3")
TAKEN_THEN_ENDED = (sys.executable, "-c", textwrap.dedent("""
    import os, signal, sys, time
    from Xlib import Xatom, display
    x = display.Display()
    root = x.screen().root
    root.change_property(x.intern_atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [root.id])
    x.sync()
    print("took the screen", file=sys.stderr, flush=True)
    time.sleep(0.1)
    os.kill(os.getpid(), signal.SIGTERM)
    """))


# One that takes the screen and is replaced by another (a process it
# leaves behind): it ends well, with nothing to say.
REPLACED = (sys.executable, "-c", textwrap.dedent("""
    import os, sys, time
    from Xlib import Xatom, display

    def take_screen(name):
        x = display.Display()
        root = x.screen().root
        check = root.create_window(-1, -1, 1, 1, 0, 0)
        check.change_property(x.intern_atom("_NET_WM_NAME"), x.intern_atom("UTF8_STRING"), 8,
                              name.encode())
        root.change_property(x.intern_atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32,
                             [check.id])
        x.sync()
        return x

    x = take_screen("First")
    print("took the screen", file=sys.stderr, flush=True)
    time.sleep(0.5)
    taken, theirs = os.pipe()
    if os.fork() == 0:
        take_screen("Intruder")
        print(f"intruder {os.getpid()}", file=sys.stderr, flush=True)
        os.write(theirs, b"taken")
        time.sleep(300)
    os.read(taken, 5)
    """))


@pytest.mark.parametrize("manager, said, ending, holder", [
    (GIVES_UP, "no screen for me", "exited with status 3", None),
    (TAKEN_THEN_ENDED, "took the screen", "ended by SIGTERM", None),
    (REPLACED, "took the screen", "exited with status 0", "Intruder"),
], ids=["gives_up", "ended_by_a_signal", "replaced"])
def test_a_session_that_cannot_start_leaves_why(tmp_path, manager, said, ending, holder):
    # As a failing case does: the X server's log, the window manager's
    # output and how it ended, and the display it was given, in a folder
    # the error names; and nothing of the session left running. One
    # replaced: the error names the manager that holds the screen now, and
    # the process that connected.
    session = Session(Desktop("quitting", "xvfb", manager), artifacts=str(tmp_path),
                      name="test_start")
    with pytest.raises(StartFailed) as failed:
        session.__enter__()
    folders = list(tmp_path.iterdir())
    assert len(folders) == 1 and folders[0].name.startswith("test_start-quitting-"), folders
    folder = folders[0]
    assert str(folder) in str(failed.value), f"the error names no folder: {failed.value}"
    assert ending in str(failed.value), f"the error does not say how it ended: {failed.value}"
    facts = (folder / "session.txt").read_text()
    told = (folder / "Xvfb.display").read_text().strip()
    assert f"DISPLAY=:{told}\n" in facts, f"not the display Xvfb told ({told}): {facts}"
    assert re.search(r"^  window-manager \(pid \d+\): " + ending + ":", facts, re.M), facts
    assert re.search(r"^  Xvfb \(pid \d+\): running:", facts, re.M), facts
    told_by_manager = (folder / "window-manager.stderr").read_text()
    assert said in told_by_manager
    if holder:
        intruder = re.search(r"^intruder (\d+)$", told_by_manager, re.M)[1]
        assert re.search(rf"the screen now held by {holder}, X clients: .*\b{intruder} ",
                         str(failed.value)), f"the error does not name the intruder: {failed.value}"
    assert (folder / "Xvfb.stderr").exists(), "no X server log"
    assert not [name for name, _, process in session.processes if alive(process.pid)]


# openbox held still just after it has taken the screen, as a loaded machine
# may hold it: a window mapped then is never managed.
HELD_STILL = (sys.executable, "-c", textwrap.dedent("""
    import signal, subprocess, sys, time
    from Xlib import Xatom, display
    x = display.Display()
    check = x.intern_atom("_NET_SUPPORTING_WM_CHECK")
    manager = subprocess.Popen(["openbox", "--sm-disable"])
    while x.screen().root.get_full_property(check, Xatom.WINDOW) is None:
        time.sleep(0.001)
    manager.send_signal(signal.SIGSTOP)
    time.sleep(6)  # longer than the program takes to map its window
    manager.send_signal(signal.SIGCONT)
    sys.exit(manager.wait())
    """))


def test_a_started_session_manages_the_first_window(program):
    # A session is started once its window manager takes on windows, not
    # once it has taken the screen.
    with Session(Desktop("held-openbox", "xvfb", HELD_STILL)) as session:
        started = session.start_program(program)
        window = started.wait_for_window(seconds=15)
        assert started.close_window(window) == 0


def lock_holder(path):
    """The pid an X display lock file (/tmp/.X<n>-lock) names, or None.
    (sway's ends it with a NUL where the X servers put a newline.)"""
    try:
        with open(path) as lock:
            return int(lock.read().strip(" \n\0"))
    except (OSError, ValueError):
        return None


def display_locks_held(pid):
    """{path: pid} of the X display lock files whose pid is pid or one of
    its descendants."""
    mine = {pid, *descendants(pid)}
    holders = {path: lock_holder(path) for path in glob.glob("/tmp/.X*-lock")}
    return {path: holder for path, holder in holders.items() if holder in mine}


# The compositors write their Xwayland's lock files themselves. (Each in a
# process of its own: python-xlib takes one server's extension layout per
# process.)
@pytest.mark.parametrize("desktop", ["gnome-wayland", "wayland", "kde-wayland", "sway"])
def test_a_closed_session_leaves_no_display_lock(desktop):
    # A lock left behind with its server gone holds the display for every
    # other user, who may not remove it.
    script = textwrap.dedent(f"""
        import json, sys
        sys.path.insert(0, {HERE!r})
        from harness import Session
        from test_harness import display_locks_held
        with Session({desktop!r}) as session:
            held = display_locks_held(session.keeper.process.pid)
        print(json.dumps(held))
        """)
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         timeout=60, check=True)
    held = json.loads(run.stdout.splitlines()[-1])
    assert held, f"the {desktop} session held no display lock"
    left = {path: pid for path, pid in held.items() if lock_holder(path) == pid}
    assert not left, f"closing the {desktop} session left {sorted(left)}"


def case(function, desktops, case_id=None, **facts):
    found = {"file": "test_x.py", "function": function, "id": case_id,
             "nodeid": f"test_x.py::{function}" + (f"[{case_id}]" if case_id else ""),
             "desktops": desktops, "timeout": 90, "ctest_name": None, "case_name": None,
             "sanitizer_build": True, "run_alone": False, "resource_lock": [], "processors": 1}
    found.update(facts)
    return found


SHARED = "PROCESSORS 1"  # an entry that shares the machine as any other does


@pytest.mark.parametrize("cases, sanitize, expected", [
    ([case("test_a", ["openbox", "kwin"], timeout={"openbox": 60, "default": 90})], False,
     [("blackbox.a", "test_x.py::test_a", "openbox", 60, SHARED),
      ("blackbox.kwin.a", "test_x.py::test_a", "kwin", 90, SHARED)]),
    # A table case by its id, or by its own name.
    ([case("test_a", ["openbox"], "with_x"), case("test_a", ["openbox"], "plain",
                                                  case_name="a")], False,
     [("blackbox.a_with_x", "test_x.py::test_a[with_x]", "openbox", 90, SHARED),
      ("blackbox.a", "test_x.py::test_a[plain]", "openbox", 90, SHARED)]),
    # Table cases of one name: one entry for them all.
    ([case("test_a", ["openbox"], "1", case_name="a"),
      case("test_a", ["openbox"], "2", case_name="a")], False,
     [("blackbox.a", "test_x.py::test_a", "openbox", 90, SHARED)]),
    # One entry for a whole module, on each of its cases' desktops.
    ([case("test_a", ["kwin"], ctest_name="{desktop}.x"),
      case("test_b", ["kwin", "mutter"], ctest_name="{desktop}.x")], False,
     [("blackbox.kwin.x", "test_x.py", "kwin", 90, SHARED),
      ("blackbox.mutter.x", "test_x.py", "mutter", 90, SHARED)]),
    # The sanitizer build: openbox only, and not what a module keeps from it.
    ([case("test_a", ["openbox", "kwin"]),
      case("test_b", ["openbox"], sanitizer_build=False)], True,
     [("blackbox.a", "test_x.py::test_a", "openbox", 90, SHARED)]),
    # How an entry shares the machine: alone, holding a lock, taking slots.
    ([case("test_a", ["openbox"], run_alone=True, processors=2),
      case("test_b", ["openbox"], resource_lock=["xorg", "orca"])], False,
     [("blackbox.a", "test_x.py::test_a", "openbox", 90, "PROCESSORS 2 RUN_SERIAL TRUE"),
      ("blackbox.b", "test_x.py::test_b", "openbox", 90,
       'PROCESSORS 1 RESOURCE_LOCK "xorg;orca"')]),
    # KWin's Wayland session runs alone, whatever its module says.
    ([case("test_a", ["kde-wayland"])], False,
     [("blackbox.kde-wayland.a", "test_x.py::test_a", "kde-wayland", 90,
       "PROCESSORS 1 RUN_SERIAL TRUE")]),
], ids=["desktops", "table_ids", "table_shared", "module", "sanitizer", "sharing", "kwin_alone"])
def test_cases_become_ctest_entries(cases, sanitize, expected):
    assert ctest_cases.entries(cases, sanitize) == expected


@pytest.mark.parametrize("listed, expected", [
    # Xorg's dummy driver, the right one the primary.
    ("Monitors: 2\n 0: +DUMMY0 1920/508x1080/286+0+0  DUMMY0\n"
     " 1: +*DUMMY1 1680/444x1050/278+1920+0  DUMMY1\n",
     ([(0, 0, 1920, 1080), (1920, 0, 1680, 1050)], (1920, 0, 1680, 1050))),
    # mutter's Xwayland, listed right to left, the primary not marked yet.
    ("Monitors: 2\n 0: +XWAYLAND1 1680/444x1050/278+1920+0  XWAYLAND1\n"
     " 1: +XWAYLAND0 1920/508x1080/286+0+0  XWAYLAND0\n",
     ([(0, 0, 1920, 1080), (1920, 0, 1680, 1050)], None)),
    # KWin's Xwayland gives no physical size.
    ("Monitors: 2\n 0: +*XWAYLAND0 1920/-1x1080/-1+0+0  XWAYLAND0\n"
     " 1: +XWAYLAND1 1920/-1x1080/-1+1920+0  XWAYLAND1\n",
     ([(0, 0, 1920, 1080), (1920, 0, 1920, 1080)], (0, 0, 1920, 1080))),
])
def test_monitors_as_xrandr_lists_them(listed, expected):
    assert listed_monitors(listed) == expected
