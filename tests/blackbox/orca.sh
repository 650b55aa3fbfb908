# Helpers for running the Orca screen reader against the program, headless:
# Orca writes what it would say to a log (lines "SPEECH OUTPUT: '...'")
# instead of a speech synthesiser. Source it after lib.sh, once start_desktop
# has brought up the X server and the session bus.
#
# Orca, the accessibility bus and whatever they start run in process groups
# of their own, which end_orca (also run at exit) ends by their IDs.

orca_groups=()
orca_log=$workdir/orca.log

end_orca() {
  local group
  for group in "${orca_groups[@]}"; do
    kill -TERM -- "-$group" 2>/dev/null || true
  done
  for group in "${orca_groups[@]}"; do
    local deadline=$((SECONDS + 2))
    while kill -0 -- "-$group" 2>/dev/null && ((SECONDS < deadline)); do
      sleep 0.1
    done
    kill -KILL -- "-$group" 2>/dev/null || true
  done
  orca_groups=()
}

# Ends the Orca processes before the rest of the test's clean-up runs.
orca_previous_exit_trap=$(trap -p EXIT | sed -e "s/^trap -- '//" -e "s/' EXIT\$//")
trap 'end_orca; eval "$orca_previous_exit_trap"' EXIT

# Starts the command after it in a process group of its own; sets last_group.
start_group() {
  setsid "$@" </dev/null >>"$workdir/orca-stderr" 2>&1 &
  last_group=$!
  orca_groups+=("$last_group")
  disown "$last_group" # ended by end_orca, without the shell's notice
}

# Starts the accessibility bus and Orca reading the desktop, with fresh
# settings of its own.
start_orca() {
  export XDG_CONFIG_HOME=$workdir/config XDG_DATA_HOME=$workdir/data XDG_CACHE_HOME=$workdir/cache
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  # No speech synthesiser: Orca's speech goes only to its log.
  export SPEECHD_CMD=/bin/false
  export GSETTINGS_BACKEND=memory
  xprop -root -remove AT_SPI_BUS 2>/dev/null || true
  start_group /usr/libexec/at-spi-bus-launcher --launch-immediately
  wait_for 10 sh -c 'xprop -root AT_SPI_BUS | grep -q unix' ||
    fail "the accessibility bus did not start"
  # Orca 43 writes its log in 8 KB blocks and refuses to run beside another
  # user's Orca; this copy writes it a line at a time and runs beside any.
  sed -e "s/open(args.debug_file, 'w')/open(args.debug_file, 'w', buffering=1)/" \
    -e 's/^    if otherOrcas():/    if False:/' /usr/bin/orca >"$workdir/orca"
  grep -q 'buffering=1' "$workdir/orca" || fail "this Orca cannot be made to log line by line"
  : >"$orca_log"
  start_group /usr/bin/python3 "$workdir/orca" --debug-file "$orca_log"
  wait_for 20 grep -q 'SPEECH OUTPUT' "$orca_log" ||
    fail "Orca did not start: $(tail -c 2000 "$workdir/orca-stderr")"
}

# What Orca has said so far, one utterance a line.
spoken() {
  sed -n -E "s/.*SPEECH OUTPUT: '(.*)'( ?\{.*\}|\[\{.*\}\]|None)\$/\1/p" "$orca_log" 2>/dev/null
}

# Marks the start of what the next step should make Orca say.
spoken_mark=0
mark_speech() {
  spoken_mark=$(spoken | wc -l)
}

# What Orca has said since the last mark_speech.
spoken_since_mark() {
  spoken | tail -n "+$((spoken_mark + 1))"
}

# Whether Orca has said, since the mark, a line matching the extended
# regular expression $1.
said_since_mark() {
  spoken_since_mark | grep -Eq -- "$1"
}

# Waits up to $1 seconds for Orca to say, since the mark, a line matching $2.
wait_for_speech() {
  wait_for "$1" said_since_mark "$2"
}

# Presses keys as a user does, to the focused window (XTest).
press() {
  xdotool key --delay 80 "$@"
}
