"""Placement under load: both cores kept busy, the main window started 20
times and About opened 50 times; every one centred at its designed size."""

import os

from harness import wait_for
from vantrel_ui import ABOUT_CLIENT_SIZE, OUTER_SIZE

DESKTOPS = ["openbox", "xfwm4", "mutter", "kwin"]
CTEST_NAME = "{desktop}.placement_stress"
TIMEOUT = 400
# It loads the machine itself (two busy loops) and checks each window's place
# under that load: entries beside it would add load of their own and slow.
RUN_ALONE = "it makes the load it measures under"
# It tests the program against the desktops, not the code the sanitizers watch.
SANITIZER_BUILD = False

STARTS = int(os.environ.get("STARTS", "20"))
ABOUTS = int(os.environ.get("ABOUTS", "50"))


def test_placement_stress(session, vantrel):
    x = session.x
    for _ in range(2):
        session.start(["/bin/sh", "-c", "while :; do :; done"], name="busy")

    for start in range(1, STARTS + 1):
        window = vantrel(settle=False)
        wait_for(10, lambda: window.outer_size() == OUTER_SIZE,
                 f"start {start}: outer size 275x126 ({window.outer_geometry()})")
        wait_for(5, lambda: x.is_centred(window.xid, 3),
                 f"start {start}: centred ({window.outer_geometry()}, work area {x.work_area()})")
        status = window.close()
        assert status == 0, f"start {start}: exit status {status}"

    main = vantrel()

    def placed_as_designed(about):
        client = x.client_geometry(about)
        return (client.width, client.height) == ABOUT_CLIENT_SIZE and x.is_centred(about, 3)

    for i in range(1, ABOUTS + 1):
        about = main.open_about()
        wait_for(10, lambda: placed_as_designed(about.xid),
                 f"About {i} placed as designed: outer {x.outer_geometry(about.xid)}, "
                 f"client {x.client_geometry(about.xid)} "
                 f"(program stderr: {main.program.error_output(1500)})")
        about.close_with_escape(f"About {i}")
    status = main.close()
    assert status == 0, f"exit status {status}"
