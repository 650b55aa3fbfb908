#!/usr/bin/env bash
# A session with the real Orca screen reader, as a user who cannot see the
# screen has it: the built program under Xvfb and openbox, Orca reading it,
# keys pressed as the user presses them, and what Orca says checked line by
# line. Usage: orca_session.sh PROGRAM
# Prints what Orca said at each step.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$1
source "$here/lib.sh"
source "$here/orca.sh"

# Presses keys and waits up to $1 seconds for Orca to say something matching
# the extended regular expression $2; prints what it said.
step() {
  local seconds=$1 expected=$2
  shift 2
  mark_speech
  echo "--- $*"
  "$@"
  if ! wait_for_speech "$seconds" "$expected"; then
    spoken_since_mark | sed 's/^/    /'
    fail "after '$*' Orca did not say /$expected/"
  fi
  sleep 0.4 # the rest of what it says about it
  spoken_since_mark | sed 's/^/    /'
}

# Presses Ctrl+$1 and holds Ctrl until Orca has read what the caret moved
# over: Orca tells a word move from a character move by the keys held when
# it handles the caret's move, which on a busy machine can come after a quick
# release.
press_with_ctrl() {
  xdotool keydown ctrl
  xdotool key "$1"
  wait_for 5 said_since_mark '^[[:alnum:]]+$' || true
  xdotool keyup ctrl
}

# What Orca said since the mark, as one line.
said_in_one_line() {
  spoken_since_mark | tr '\n' ' '
}

# Row 1's time as a screen reader finds it over AT-SPI, in seconds; the
# reader gives up rather than waiting on a program that hangs.
row1_seconds() {
  local line
  line=$(timeout 15 /usr/bin/python3 "$here/read_rows.py" vantrel | grep $'^check box\tRun row 1\t') ||
    fail "the program no longer answers a screen reader"
  local time
  time=$(cut -f3 <<<"$line")
  [[ $time =~ ^([0-9][0-9]):([0-9][0-9]):([0-9][0-9])$ ]] || fail "row 1 has no time: $line"
  echo $((10#${BASH_REMATCH[1]} * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
}

start_desktop
start_orca
mark_speech
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program
echo "--- the program starts"
wait_for_window Vantrel
wait_for_speech 20 '^Row 1 name text' || fail "the window's focus was not spoken: $(said_in_one_line)"
spoken_since_mark | sed 's/^/    /'
said_since_mark '^Vantrel' || fail "the window's title was not spoken: $(said_in_one_line)"

step 5 '^Vantrel$' press Insert+KP_Enter
step 5 '^Reset row 1 push button' press Tab
step 5 '^Run row 1 check box not checked' press Tab
step 5 '^checked' press space
# The time moves on the ticks, one a second from whenever the program
# started: three seconds on, the row shows at least two.
sleep 3
step 5 '^Run row 1 check box checked' press KP_Enter
said_since_mark '^00:00:(0[2-9]|[1-5][0-9])\.?$' || fail "where-am-I gave no time of 2 s or more"

step 5 '^Reset row 1 push button' press shift+Tab
step 5 '^return' press Return
step 5 '^Reset row 1 push button.*00:00:0[0-2]' press KP_Enter

step 5 '^Run row 1 check box checked' press Tab
step 8 'OK push button' press F1
said_in_one_line | grep -Eq 'About Vantrel.*Vantrel 2\.0 beta 1.*Orbisk.*OK push button' ||
  fail "About was not read as it opened: $(said_in_one_line)"
step 8 '^Run row 1 check box checked' press Escape

step 5 '^Reset row 1 push button' press shift+Tab
step 5 '^Row 1 name text' press shift+Tab
step 5 '^e $' xdotool type --delay 100 "tea time"
step 5 '^time$' press_with_ctrl Left
step 5 '^tea$' press_with_ctrl Left
step 5 '^(tea|time)$' press_with_ctrl Right
step 5 '^(tea|time)$' press_with_ctrl Right
step 5 '^tea time Reset row 1 checked Run row 1 00:00:[0-9][0-9]$' press KP_Up
step 5 'Leaving flat review' press KP_Subtract

echo "--- the row still counts after the words were read"
before=$(row1_seconds)
sleep 2
after=$(row1_seconds)
((after > before)) || fail "row 1 stopped counting: ${before} s, then ${after} s"
echo "    row 1: ${before} s, then ${after} s"

step 5 '^Reset row 1 push button' press Tab
step 5 '^Run row 1 check box checked' press Tab
echo "--- ten quiet seconds on the running row"
sleep 1
mark_speech
sleep 10
[[ -z $(spoken_since_mark) ]] || fail "Orca spoke by itself: $(said_in_one_line)"
echo "    (nothing)"

end_orca
close_and_wait "$window"
[[ $status -eq 0 ]] || fail "exit status $status (stderr: $(tail -c 2000 "$workdir/stderr"))"
echo "orca: every step heard, the rows counted throughout, exit 0"
