#!/usr/bin/env bash
# Runs a command in a time namespace whose boot-time clock is a day ahead of
# its monotonic clock, as on a machine that has been suspended for a day.
# Needs no privileges where the kernel lets users make user namespaces.
# Usage: in_time_namespace.sh COMMAND [ARGUMENTS...]
# Exits 77 (the test's "skipped" status), saying why, where no time
# namespace can be made.
set -uo pipefail
namespace=(unshare --user --map-root-user --time --boottime 86400)
if ! why=$("${namespace[@]}" true 2>&1); then
  echo "skipped: no time namespace can be made here (${why:-unshare failed})"
  exit 77
fi
exec "${namespace[@]}" "$@"
