# Helpers for black-box tests of the built program: a private X server with
# a real window manager, the program started and stopped by PID, nothing
# left running afterwards. Source it; call start_desktop first.

set -euo pipefail

pids=()
workdir=$(mktemp -d)

# Processes other than ours that carry this test's display in their
# environment: whatever the program, or a service activated on our session
# bus, started.
strays() {
  [[ -n ${DISPLAY:-} ]] || return 0
  local file pid
  for file in /proc/[0-9]*/environ; do
    pid=${file#/proc/}
    pid=${pid%/environ}
    [[ $pid == "$$" || $pid == "$BASHPID" || " ${pids[*]} " == *" $pid "* ]] && continue
    if { tr '\0' '\n' <"$file"; } 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
      echo "$pid"
    fi
  done
}

cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $(strays); do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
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

# Starts Xvfb on a free display, and openbox on it.
start_desktop() {
  # Servers started at the same moment can report the same display number,
  # and the loser then exits: desktops come up one at a time, and each is
  # checked to be ours (our server and our window manager still alive).
  local lock attempt number="" server manager
  exec {lock}>/tmp/.vantrel-xvfb-start.lock
  flock "$lock"
  export XDG_RUNTIME_DIR=$workdir/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  for attempt in 1 2 3 4 5; do
    local fifo=$workdir/displayfd.$attempt
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" {lock}>&- >/dev/null 2>&1 &
    server=$!
    number=""
    read -r -t 10 number <"$fifo" || true
    if [[ -n $number ]]; then
      DISPLAY=":$number" openbox --sm-disable {lock}>&- >/dev/null 2>&1 &
      manager=$!
      if DISPLAY=":$number" wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' &&
        sleep 0.3 && kill -0 "$server" 2>/dev/null && kill -0 "$manager" 2>/dev/null; then
        break
      fi
      kill "$manager" 2>/dev/null || true
    fi
    kill "$server" 2>/dev/null || true
    number=""
  done
  flock -u "$lock"
  exec {lock}>&-
  [[ -n $number ]] || fail "no X server with a window manager could be started"
  pids+=("$server" "$manager")
  export DISPLAY=":$number"
  start_session_bus
}

# Starts a private session bus for this test, as a desktop session has one.
start_session_bus() {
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

screen_size() {
  local info
  info=$(xwininfo -root)
  screen_width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  screen_height=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# Whether window $1 is centred on the screen, to a pixel.
is_centred() {
  outer_geometry "$1"
  screen_size
  local dx=$((2 * left + width - screen_width))
  local dy=$((2 * top + height - screen_height))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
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
