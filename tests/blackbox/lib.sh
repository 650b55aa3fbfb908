# Helpers for black-box tests of the built program: a private X server with
# a real window manager (or a Wayland compositor), the program started and
# stopped by PID, nothing left running afterwards. Source it, with no
# arguments, before the script does anything else; call start_desktop first.

# The test's shell becomes a child subreaper (re-executed under a small
# shim that asks the kernel), so that whatever its processes start, even a
# daemon that detaches itself, stays its descendant: the clean-up ends
# exactly those and nothing else on the machine.
if [[ ${VANTREL_TEST_REAPER:-} != "$$" ]]; then
  export VANTREL_TEST_REAPER=$$
  exec /usr/bin/python3 -c 'import ctypes, os, sys
if ctypes.CDLL(None).prctl(36, 1, 0, 0, 0) != 0:  # PR_SET_CHILD_SUBREAPER
    sys.exit("cannot become a child subreaper")
os.execvp(sys.argv[1], sys.argv[1:])' bash "$0" "$@"
fi
unset VANTREL_TEST_REAPER

set -euo pipefail

pids=()
workdir=$(mktemp -d)

# The living descendants of this test's shell, those of the shell asking
# (a command substitution) left out.
descendants() {
  local -A children=()
  local stat line rest pid ppid state child
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    pid=${line%% *}
    rest=${line##*) }
    read -r state ppid _ <<<"$rest"
    [[ $state == Z || $pid == "$BASHPID" ]] && continue
    children[$ppid]+=" $pid"
  done
  local queue=($$) found=()
  while ((${#queue[@]})); do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    for child in ${children[$pid]:-}; do
      found+=("$child")
      queue+=("$child")
    done
  done
  printf '%s\n' "${found[@]}"
}

cleanup() {
  local pid left deadline=$((SECONDS + 5))
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $(descendants); do
    kill "$pid" 2>/dev/null || true
  done
  while left=$(descendants) && [[ -n $left ]] && ((SECONDS < deadline)); do
    sleep 0.1
  done
  for pid in $left; do
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Starts a desktop and exports what its programs need (DISPLAY, or
# WAYLAND_DISPLAY and QT_QPA_PLATFORM); sets desktop. $1, else
# VANTREL_DESKTOP, else openbox:
#   openbox, xfwm4, mutter, kwin   an X11 window manager on Xvfb
#   gnome-wayland, kde-wayland     mutter's or KWin's headless Wayland session,
#                                  the program on its Xwayland
#   wayland                        mutter's headless Wayland session, the
#                                  program on native Wayland (no xdotool there)
start_desktop() {
  desktop=${1:-${VANTREL_DESKTOP:-openbox}}
  export XDG_RUNTIME_DIR=$workdir/runtime
  export XDG_CONFIG_HOME=$workdir/config XDG_CACHE_HOME=$workdir/cache
  export XDG_DATA_HOME=$workdir/data
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM DISPLAY
  # Servers started at the same moment can take the same display number, and
  # the loser exits: desktops come up one at a time, machine-wide.
  local lock
  exec {lock}>/tmp/.vantrel-xvfb-start.lock
  flock "$lock"
  case $desktop in
  openbox | xfwm4 | mutter | kwin) start_x11_desktop "$lock" ;;
  gnome-wayland | kde-wayland | wayland) start_wayland_desktop "$lock" ;;
  *) fail "unknown desktop '$desktop'" ;;
  esac
  flock -u "$lock"
  exec {lock}>&-
}

# The window manager's command for an X11 desktop.
window_manager_command() {
  case $desktop in
  openbox) echo openbox --sm-disable ;;
  xfwm4) echo xfwm4 --compositor=off --sm-client-disable ;;
  mutter) echo mutter --x11 --replace --sm-disable ;;
  kwin) echo kwin_x11 --replace ;;
  esac
}

wm_is_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }

start_x11_desktop() {
  local lock=$1 attempt number="" server manager
  for attempt in 1 2 3 4 5; do
    local fifo=$workdir/displayfd.$attempt
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" {lock}>&- >/dev/null 2>&1 &
    server=$!
    number=""
    read -r -t 10 number <"$fifo" || true
    if [[ -n $number ]]; then
      export DISPLAY=":$number"
      # mutter, KWin and xfwm4's settings want a session bus, as in a session.
      start_session_bus
      # shellcheck disable=SC2046
      $(window_manager_command) {lock}>&- >"$workdir/manager.log" 2>&1 &
      manager=$!
      if wait_for 20 wm_is_up && sleep 0.3 && kill -0 "$server" 2>/dev/null &&
        kill -0 "$manager" 2>/dev/null; then
        pids+=("$server" "$manager")
        return 0
      fi
      kill "$manager" 2>/dev/null || true
      kill "${pids[-1]}" 2>/dev/null || true  # the session bus
      unset 'pids[-1]'
    fi
    kill "$server" 2>/dev/null || true
  done
  fail "no X server with $desktop could be started ($(tail -c 1000 "$workdir/manager.log" 2>/dev/null))"
}

# A Wayland compositor in a session bus of its own, with its Xwayland; the
# compositor starts a small helper that reports the X display it made and
# the key to it.
start_wayland_desktop() {
  local lock=$1 compositor ready=$workdir/session-ready
  start_session_bus
  export WAYLAND_DISPLAY=wayland-vantrel
  local report=$workdir/report-display
  printf '#!/bin/sh\necho "$DISPLAY $XAUTHORITY" >"%s.tmp" && mv "%s.tmp" "%s" && exec sleep 100000\n' \
    "$ready" "$ready" "$ready" >"$report"
  chmod +x "$report"
  case $desktop in
  gnome-wayland | wayland)
    mutter --headless --wayland --wayland-display "$WAYLAND_DISPLAY" \
      --virtual-monitor 1280x800 -- "$report" {lock}>&- >"$workdir/manager.log" 2>&1 &
    ;;
  kde-wayland)
    # Debian's binary carries a file capability that containers refuse to
    # execute; a plain copy runs.
    cp /usr/bin/kwin_wayland "$workdir/kwin_wayland"
    "$workdir/kwin_wayland" --virtual --xwayland --width 1280 --height 800 \
      --socket "$WAYLAND_DISPLAY" "$report" {lock}>&- >"$workdir/manager.log" 2>&1 &
    ;;
  esac
  compositor=$!
  pids+=("$compositor")
  wait_for 30 test -s "$ready" ||
    fail "$desktop did not start ($(tail -c 1000 "$workdir/manager.log" 2>/dev/null))"
  if [[ $desktop == wayland ]]; then
    export QT_QPA_PLATFORM=wayland
  else
    read -r DISPLAY XAUTHORITY <"$ready"
    export DISPLAY XAUTHORITY
    [[ -n $DISPLAY ]] || fail "$desktop started no Xwayland"
    wait_for 20 wm_is_up ||
      fail "$desktop manages no X11 windows on $DISPLAY ($(tail -c 1000 "$workdir/manager.log"))"
  fi
}

# Starts a private session bus for this test, as a desktop session has one.
start_session_bus() {
  rm -f "$workdir/bus"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$workdir/bus" >/dev/null 2>&1 &
  pids+=($!)
  wait_for 10 test -s "$workdir/bus" || fail "dbus-daemon did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$workdir/bus")
  export DBUS_SESSION_BUS_ADDRESS
}

# Starts the program with the given arguments; sets app_pid.
start_program() {
  "$program" "$@" >"$workdir/stdout" 2>"$workdir/stderr" &
  app_pid=$!
  pids+=("$app_pid")
}

# Starts the program as start_program does, watched: once it has ended,
# leftovers lists what it left running (its own descendants only).
start_watched_program() {
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/watch_children.py" "$workdir/leftovers" \
    "$program" "$@" >"$workdir/stdout" 2>"$workdir/stderr" &
  app_pid=$!
  pids+=("$app_pid")
}

leftovers() { cat "$workdir/leftovers" 2>/dev/null || echo "no report of what the program left"; }

# The visible window whose title is exactly $1; prints its id.
find_window() {
  { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | head -n 1
}

# Waits for a window titled $1 to map; sets window.
wait_for_window() {
  window=""
  local deadline=$((SECONDS + 30))
  while [[ -z "$window" ]]; do
    ((SECONDS < deadline)) ||
      fail "no window titled '$1' appeared (program stderr: $(tail -c 2000 "$workdir/stderr" 2>/dev/null))"
    sleep 0.1
    window=$(find_window "$1")
  done
}

# Sets left, top, width, height to the outer bounds of window $1, frame
# included.
outer_geometry() {
  local info extents
  info=$(xwininfo -id "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  local fl fr ft fb
  IFS=, read -r fl fr ft fb <<<"${extents:-0,0,0,0}"
  local x y w h
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  left=$((x - fl))
  top=$((y - ft))
  width=$((w + fl + fr))
  height=$((h + ft + fb))
}

# Sets area_left, area_top, area_width, area_height to the work area: the
# screen less the panels, as the window manager reports it.
work_area() {
  local info
  info=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r area_left area_top area_width area_height _ <<<"$info"
  if [[ -z ${area_height:-} ]]; then
    info=$(xwininfo -root)
    area_left=0 area_top=0
    area_width=$(sed -n 's/^ *Width: *//p' <<<"$info")
    area_height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  fi
}

# Whether window $1 is centred on the work area, to $2 pixels (default 1).
is_centred() {
  outer_geometry "$1"
  work_area
  local slack=$((2 * ${2:-1}))
  local dx=$((2 * (left - area_left) + width - area_width))
  local dy=$((2 * (top - area_top) + height - area_height))
  ((dx >= -slack && dx <= slack && dy >= -slack && dy <= slack))
}

has_outer_size() {
  outer_geometry "$1"
  [[ $width -eq $2 && $height -eq $3 ]]
}

# A fingerprint of the pixels in a rectangle of window $1 (client coordinates).
pixels() {
  import -window "$1" -crop "$2" +repage rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Asks the window manager to close window $1, as its close button does, and
# waits for the program to end; sets status. A request that reaches a window
# the manager has not finished taking on is lost, so it is asked again.
close_and_wait() {
  local deadline=$((SECONDS + 20))
  while kill -0 "$app_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end within 20 s of a close request" \
      "(windows: $(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
        xdotool getwindowname "$w"; done | tr '\n' ','))"
    wmctrl -i -c "$1" 2>/dev/null || true
    local until=$((SECONDS + 3))
    while kill -0 "$app_pid" 2>/dev/null && ((SECONDS < until)); do
      sleep 0.1
    done
  done
  status=0
  wait "$app_pid" || status=$?
}

# Waits for the program to end; sets status.
wait_for_exit() {
  local seconds=$1
  local deadline=$((SECONDS + seconds))
  while kill -0 "$app_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end within $seconds s"
    sleep 0.1
  done
  status=0
  wait "$app_pid" || status=$?
}
