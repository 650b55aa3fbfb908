#!/usr/bin/env bash
# Soak: the real program under Xvfb with openbox and all eleven rows running
# for a number of minutes (default 10). Prints resident memory at the start
# and the end, and row 0's time label against the wall time since its click,
# once a minute. Fails when memory grows by more than 256 KiB, or when the
# label is off the whole seconds of wall time by more than the one second a
# once-a-second refresh may trail.
# Usage: bench/soak.sh [MINUTES] [PROGRAM]
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
minutes=${1:-10}
program=${2:-$root/build/app/vantrel}
source "$root/tests/blackbox/lib.sh"

[[ -x "$program" ]] || fail "no program at $program (build it with scripts/build)"
start_desktop
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xprop -root -remove AT_SPI_BUS 2>/dev/null || true
start_program
wait_for_window Vantrel
# Tall enough to show every row, so that each run box can be clicked.
xdotool windowsize "$window" 275 240
sleep 1
for row in $(seq 0 10); do
  xdotool mousemove --window "$window" 174 $((20 * row + 10)) click 1
  [[ $row -eq 0 ]] && clicked=$(date +%s.%N)
done

resident() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }
# Row 0's label as a screen reader reads it, in seconds.
row0_seconds() {
  local label
  label=$(/usr/bin/python3 "$root/tests/blackbox/read_rows.py" vantrel |
    awk -F'\t' '$1 == "label" && $2 == "Row 1 time" { print $3; exit }')
  IFS=: read -r h m s <<<"$label"
  echo $((10#$h * 3600 + 10#$m * 60 + 10#$s))
}

sleep 5
start_kb=$(resident)
echo "start: resident ${start_kb} KiB"
for ((minute = 1; minute <= minutes; minute++)); do
  sleep 59
  before=$(date +%s.%N)
  shown=$(row0_seconds)
  after=$(date +%s.%N)
  # Whole seconds of wall time since the click, when the reading began and ended.
  low=$(awk -v a="$clicked" -v b="$before" 'BEGIN { printf "%d", b - a }')
  high=$(awk -v a="$clicked" -v b="$after" 'BEGIN { printf "%d", b - a }')
  echo "minute $minute: row 0 shows ${shown} s; wall time ${low}-${high} s"
  # The label refreshes once a second, so it may trail by one whole second.
  if ((shown < low - 1 || shown > high)); then
    worst=$((shown < low - 1 ? low - 1 - shown : shown - high))
    fail "row 0 is ${worst} s off the wall clock"
  fi
done
end_kb=$(resident)
echo "end: resident ${end_kb} KiB (grew by $((end_kb - start_kb)) KiB)"
((end_kb - start_kb <= 256)) || fail "memory grew"
echo "soak: passed"
