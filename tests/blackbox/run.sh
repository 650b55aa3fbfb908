#!/usr/bin/env bash
# Black-box tests of the built program. Usage: run.sh CASE PROGRAM
# Each case runs on its own private X server and leaves nothing running.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case_name=$1
program=$2
source "$here/lib.sh"

# Waits until the main window has mapped and taken its final frame and place.
wait_for_main_window() {
  wait_for_window Vantrel
  wait_for 5 has_outer_size "$window" 275 126 ||
    fail "outer size is ${width}x${height}, not 275x126"
  wait_for 5 is_centred "$window" || fail "not centred: at $left,$top, ${width}x${height}"
  # Painted at that size: some window managers (KWin) take a moment between
  # settling the frame and letting the window draw and take clicks.
  wait_for 5 painted_and_still "$window" || fail "the window does not stop changing"
}

# Whether window $1 shows the same buttons, boxes and times twice, 0.3 s
# apart (the name boxes are left out: the caret blinks there).
painted_and_still() {
  local before
  before=$(pixels "$1" 130x85+145+0)
  sleep 0.3
  [[ $(pixels "$1" 130x85+145+0) == "$before" ]]
}

# Rows are 20 px apart; a row's run box and time label, in client coordinates.
run_box_point() { echo "174 $((20 * $1 + 10))"; }
time_label_rect() { echo "44x12+185+$((20 * $1 + 4))"; }
# Whether row $1's time label no longer shows the pixels fingerprinted as $2.
label_differs() { [[ $(pixels "$window" "$(time_label_rect "$1")") != "$2" ]]; }

case_window() {
  start_desktop
  start_program
  wait_for_main_window
  local state type
  state=$(xprop -id "$window" _NET_WM_STATE)
  type=$(xprop -id "$window" _NET_WM_WINDOW_TYPE)
  grep -q _NET_WM_STATE_ABOVE <<<"$state" || fail "not kept on top: $state"
  ! grep -q SKIP_TASKBAR <<<"$state" || fail "skipped by taskbars: $state"
  grep -q _NET_WM_WINDOW_TYPE_NORMAL <<<"$type" || fail "not a normal window: $type"
  ! grep -q UTILITY <<<"$type" || fail "a utility window, which taskbars skip: $type"
  echo "window: mapped, 275x126, centred, on top, in the taskbar"
}

case_click_counts() {
  start_desktop
  start_program
  wait_for_main_window
  local row3 row4
  row3=$(pixels "$window" "$(time_label_rect 3)")
  row4=$(pixels "$window" "$(time_label_rect 4)")
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(run_box_point 3) click 1
  wait_for 5 label_differs 3 "$row3" || fail "row 3 does not count after a click on its run box"
  [[ $(pixels "$window" "$(time_label_rect 4)") == "$row4" ]] || fail "row 4 changed too"
  echo "click: row 3 counts, row 4 stays"
}

case_close() {
  start_desktop
  start_program "$@"
  wait_for_main_window
  close_and_wait "$window"
  [[ $status -eq 0 ]] || fail "exit status $status after closing (stderr: $(cat "$workdir/stderr"))"
  echo "close: ended with status 0 ${*:+(arguments: $*)}"
}

case_close_with_arguments() { case_close --help -x "two words" /nonexistent; }

case_no_display() {
  local status=0
  # No Wayland display either, not even one of the user's own session.
  export XDG_RUNTIME_DIR=$workdir
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$program" \
    >"$workdir/stdout" 2>"$workdir/stderr" || status=$?
  [[ $status -eq 1 ]] || fail "exit status $status with no display, not 1"
  grep -q '^vantrel: cannot open display' "$workdir/stderr" ||
    fail "unclear message: $(cat "$workdir/stderr")"
  [[ $(wc -l <"$workdir/stderr") -eq 1 ]] || fail "more than one line: $(cat "$workdir/stderr")"
  status=0
  DISPLAY=:1999 WAYLAND_DISPLAY= timeout 10 "$program" >"$workdir/stdout" 2>"$workdir/stderr" || status=$?
  [[ $status -eq 1 ]] || fail "exit status $status with an unreachable display, not 1"
  grep -q "^vantrel: cannot open display ':1999'" "$workdir/stderr" ||
    fail "unclear message: $(cat "$workdir/stderr")"
  echo "no display: one clear line, status 1"
}

case_no_helper_left() {
  # Outside any session bus the program must not start a bus daemon of its own.
  start_desktop
  unset DBUS_SESSION_BUS_ADDRESS
  start_watched_program
  wait_for_window Vantrel
  close_and_wait "$window"
  [[ $status -eq 0 ]] || fail "exit status $status"
  [[ -z $(leftovers) ]] || fail "left running: $(leftovers | tr '\n' ' ')"
  echo "no helper: nothing left behind"
}

# Presses Esc in window $1, activating it first: the key goes to whichever
# window has the focus.
press_escape_in() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key --clearmodifiers Escape
}

# Whether no About window is shown. Asked afresh on each try of wait_for.
about_closed() { [[ -z $(find_window "About Vantrel") ]]; }

# Clicks "?" and waits for the About window; sets about.
open_about() {
  xdotool mousemove --window "$main" 239 8 click 1
  wait_for_window "About Vantrel"
  about=$window
  window=$main
}

# Whether window $1 stands above window $2 in the window manager's stacking.
stacked_above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ',')
  local position=0 upper=-1 lower=-1 id
  for id in $order; do
    [[ $((id)) -eq $(($1)) ]] && upper=$position
    [[ $((id)) -eq $(($2)) ]] && lower=$position
    position=$((position + 1))
  done
  ((upper > lower && lower >= 0))
}

case_about() {
  start_desktop
  start_program
  wait_for_main_window
  main=$window
  open_about
  wait_for 5 is_centred "$about" || fail "About not centred: at $left,$top, ${width}x${height}"
  grep -q _NET_WM_STATE_ABOVE <<<"$(xprop -id "$about" _NET_WM_STATE)" || fail "About not on top"
  wait_for 15 stacked_above "$about" "$main" ||
    fail "About is not above the main window: about $about, main $main," \
      "$(xprop -root _NET_CLIENT_LIST_STACKING)"
  # It belongs to the main window, so the window manager keeps it above
  # that window even when the main window is clicked (which raises it).
  local owner
  owner=$(xprop -id "$about" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
  [[ -n $owner ]] && (($owner == main)) ||
    fail "About is not transient for the main window ($main): WM_TRANSIENT_FOR ${owner:-unset}"
  xdotool mousemove --window "$main" 70 50 click 1
  sleep 0.5
  stacked_above "$about" "$main" ||
    fail "a click on the main window put it above About:" "$(xprop -root _NET_CLIENT_LIST_STACKING)"
  press_escape_in "$about"
  wait_for 5 about_closed || fail "Esc did not close About"
  kill -0 "$app_pid" || fail "the program ended with the About window"
  close_and_wait "$main"
  [[ $status -eq 0 ]] || fail "exit status $status after About"
  echo "about: centred, transient for the main window and kept above it, Esc closes it, exit 0"
}

case_close_while_about_is_open() {
  start_desktop
  start_program
  wait_for_main_window
  main=$window
  open_about
  wmctrl -i -c "$main"
  sleep 1
  if kill -0 "$app_pid" 2>/dev/null; then
    # Ignored while the dialog is modal: the dialog still answers.
    [[ -n $(find_window "About Vantrel") ]] || fail "the About window vanished"
    press_escape_in "$about"
    wait_for 5 about_closed || fail "Esc did not close About"
    close_and_wait "$main"
  else
    wait_for_exit 10
  fi
  [[ $status -eq 0 ]] || fail "exit status $status"
  echo "close while About is open: no crash, exit 0"
}

case_long_session() {
  # Every row toggled, the About window opened and closed a hundred times,
  # then closed while rows run. In the sanitizer build a leak at exit, or any
  # other fault, changes the exit status.
  start_desktop
  start_program
  wait_for_main_window
  main=$window
  local row
  for row in 0 1 2 3 4; do
    # shellcheck disable=SC2046
    xdotool mousemove --window "$main" $(run_box_point "$row") click 1
  done
  local i
  for ((i = 0; i < 100; i++)); do
    open_about
    press_escape_in "$about"
    wait_for 5 about_closed || fail "About $i did not close"
  done
  close_and_wait "$main"
  [[ $status -eq 0 ]] || fail "exit status $status (stderr: $(head -c 3000 "$workdir/stderr"))"
  echo "long session: 100 About windows, rows running at close, exit 0"
}

case_screen_reader() {
  # Every row, those scrolled out of view included, as a screen reader finds
  # it over AT-SPI.
  start_desktop
  xprop -root -remove AT_SPI_BUS 2>/dev/null || true
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program
  wait_for_main_window
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(run_box_point 3) click 1
  sleep 2.5
  local found=$workdir/accessible
  /usr/bin/python3 "$here/read_rows.py" vantrel >"$found" || fail "no screen reader view"
  local row
  # A row's "R" button and run box carry its time as their description; its
  # label reads as the time itself.
  local time='[0-9][0-9]:[0-9][0-9]:[0-9][0-9]'
  for row in $(seq 1 11); do
    grep -q $'^text\tRow '"$row"$' name\t' "$found" || fail "no name box for row $row"
    grep -Eq $'^push button\tReset row '"$row"$'\t'"$time"$'\t' "$found" ||
      fail "no reset button with a time for row $row"
    grep -Eq $'^check box\tRun row '"$row"$'\t'"$time"$'\t' "$found" ||
      fail "no run box with a time for row $row"
  done
  [[ $(grep -Ec $'^label\t'"$time"$'\t' "$found") -eq 11 ]] || fail "not eleven times: $(grep ^label "$found")"
  grep -q $'^check box\tRun row 4\t00:00:0[1-3]\t' "$found" ||
    fail "row 4 does not count: $(grep 'Run row 4' "$found")"
  [[ $(grep -c $'^label\t00:00:00\t' "$found") -eq 10 ]] || fail "other rows count too"
  grep -q $'^push button\tAbout Vantrel\t' "$found" || fail "the help button has no name"
  echo "screen reader: all eleven rows named, row 4 counting"
}

case_platform_choice() {
  # In a Wayland session with an X server beside it (XWayland), the program
  # runs on X11, where it can stay on top; a platform the user forces is
  # respected.
  start_desktop
  touch "$XDG_RUNTIME_DIR/wayland-test"
  WAYLAND_DISPLAY=wayland-test XDG_SESSION_TYPE=wayland start_program
  wait_for_main_window
  grep -q _NET_WM_STATE_ABOVE <<<"$(xprop -id "$window" _NET_WM_STATE)" || fail "not on top"
  close_and_wait "$window"
  [[ $status -eq 0 ]] || fail "exit status $status"
  QT_QPA_PLATFORM=offscreen start_program
  sleep 2
  kill -0 "$app_pid" || fail "the program did not run on the platform it was given"
  [[ -z $(find_window Vantrel) ]] || fail "QT_QPA_PLATFORM=offscreen was not respected"
  kill "$app_pid"
  echo "platform: X11 preferred under Wayland, a forced platform respected"
}

# Whether row 1's name box shows none of the fingerprints in $1 (the empty
# box with the caret on and off).
name_box_differs() {
  [[ $1 != *"$(pixels "$window" 121x19+2+1)"* ]]
}

case_keyboard() {
  # A name typed into row 1, then Tab to its run box and Space: it counts.
  start_desktop
  start_program
  wait_for_main_window
  local empty="" i row0
  row0=$(pixels "$window" "$(time_label_rect 0)")
  xdotool mousemove --window "$window" 60 10 click 1
  for ((i = 0; i < 12; i++)); do
    empty+=" $(pixels "$window" 121x19+2+1)"
    sleep 0.1
  done
  xdotool type --delay 50 "lap"
  wait_for 5 name_box_differs "$empty" || fail "typing did not reach row 1's name box"
  [[ $(pixels "$window" "$(time_label_rect 0)") == "$row0" ]] || fail "typing started the row"
  xdotool key Tab Tab space
  wait_for 5 label_differs 0 "$row0" || fail "Tab, Tab, Space did not start row 1"
  close_and_wait "$window"
  [[ $status -eq 0 ]] || fail "exit status $status"
  echo "keyboard: typed a name, Tab, Tab, Space starts the row"
}

# Whether window $1 stands centred on the work area within 3 px, with the
# client size $2 x $3.
placed_as_designed() {
  local info
  info=$(xwininfo -id "$1")
  client_width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  client_height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  [[ $client_width -eq $2 && $client_height -eq $3 ]] && is_centred "$1" 3
}

case_placement_stress() {
  # Both cores kept busy by two loops of this test's own, the main window
  # started 20 times and About opened 50 times: every one centred, at its
  # designed size.
  start_desktop
  local busy i
  for busy in 1 2; do
    (while :; do :; done) &
    pids+=($!)
  done
  for ((i = 1; i <= ${STARTS:-20}; i++)); do
    start_program
    wait_for_window Vantrel
    wait_for 10 has_outer_size "$window" 275 126 ||
      fail "start $i: outer size ${width}x${height}, not 275x126"
    wait_for 5 is_centred "$window" 3 || fail "start $i: not centred: at $left,$top, ${width}x${height}"
    close_and_wait "$window"
    [[ $status -eq 0 ]] || fail "start $i: exit status $status"
  done
  start_program
  wait_for_main_window
  main=$window
  for ((i = 1; i <= ${ABOUTS:-50}; i++)); do
    open_about
    wait_for 10 placed_as_designed "$about" 257 87 ||
      fail "About $i: at $left,$top, outer ${width}x${height}, inner ${client_width}x${client_height}" \
        "(program stderr: $(tail -c 1500 "$workdir/stderr"))"
    press_escape_in "$about"
    wait_for 5 about_closed || fail "About $i did not close"
  done
  close_and_wait "$main"
  [[ $status -eq 0 ]] || fail "exit status $status"
  echo "placement under load on $desktop: ${STARTS:-20} starts and ${ABOUTS:-50} About windows centred at their designed sizes"
}

program_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# Closes the native Wayland window with the compositor's close key, asked
# again if the key came before the window had the focus; sets status.
close_native_window() {
  local attempt
  for attempt in 1 2 3; do
    "${drive[@]}" close >/dev/null || fail "could not ask mutter to close the window"
    wait_for 5 program_ended && break
  done
  wait_for_exit 5
}

case_native_wayland() {
  # The program on Qt's Wayland platform under mutter's headless session,
  # with no X display at all: xdotool cannot reach it, AT-SPI can.
  start_desktop wayland
  drive=(/usr/bin/python3 "$here/drive_atspi.py")
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program
  "${drive[@]}" counts || fail "rows do not count (stderr: $(tail -c 2000 "$workdir/stderr"))"
  "${drive[@]}" about || fail "About did not open and close"
  kill -0 "$app_pid" || fail "the program ended with the About window"
  echo "SKIP centred, on top: a Wayland client neither places itself nor keeps itself above"
  close_native_window
  [[ $status -eq 0 ]] || fail "exit status $status after closing"
  # Nothing forced and no X display: the program chooses Wayland itself.
  unset QT_QPA_PLATFORM
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program
  "${drive[@]}" counts || fail "with no platform forced (stderr: $(tail -c 2000 "$workdir/stderr"))"
  close_native_window
  [[ $status -eq 0 ]] || fail "exit status $status after closing, no platform forced"
  echo "native Wayland: maps, counts, About opens and closes, exit 0; chosen with nothing forced"
}

"case_$case_name"
