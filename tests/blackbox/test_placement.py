"""Placement under load: both cores kept busy, the main window started 20
times and About opened 50 times; every one centred at its designed size."""

import os

from harness import wait_for
from vantrel_ui import (ABOUT_CLIENT_SIZE, OUTER_SIZE, close_about_with_escape, open_about,
                        wait_for_main_window)

STARTS = int(os.environ.get("STARTS", "20"))
ABOUTS = int(os.environ.get("ABOUTS", "50"))


def test_placement_stress(session, program):
    x = session.x
    for _ in range(2):
        session.start(["/bin/sh", "-c", "while :; do :; done"], name="busy")

    for start in range(1, STARTS + 1):
        started = session.start_program(program)
        window = started.wait_for_window()
        wait_for(10, lambda: (x.outer_geometry(window).width,
                              x.outer_geometry(window).height) == OUTER_SIZE,
                 f"start {start}: outer size 275x126 ({x.outer_geometry(window)})")
        wait_for(5, lambda: x.is_centred(window, 3),
                 f"start {start}: centred ({x.outer_geometry(window)}, work area {x.work_area()})")
        status = started.close_window(window)
        assert status == 0, f"start {start}: exit status {status}"

    started = session.start_program(program)
    main = wait_for_main_window(session, started)

    def placed_as_designed(about):
        client = x.client_geometry(about)
        return (client.width, client.height) == ABOUT_CLIENT_SIZE and x.is_centred(about, 3)

    for i in range(1, ABOUTS + 1):
        about = open_about(session, main)
        wait_for(10, lambda: placed_as_designed(about),
                 f"About {i} placed as designed: outer {x.outer_geometry(about)}, "
                 f"client {x.client_geometry(about)} (program stderr: {started.error_output(1500)})")
        close_about_with_escape(session, about, f"About {i}")
    status = started.close_window(main)
    assert status == 0, f"exit status {status}"
