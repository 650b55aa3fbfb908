#!/usr/bin/env bash
# Runs lintian, as Debian's archive would, on what scripts/package built (the
# package, its debug symbols and its build record): fails on any error or
# warning, and prints the pedantic and informational tags too.
# Usage: lintian.sh PACKAGE_DIR
set -euo pipefail
dir=$1
changes=("$dir"/vantrel_*.changes)
[[ -e ${changes[0]} ]] || {
  echo "FAIL: nothing built in $dir" >&2
  exit 1
}
# As root lintian first says it would rather not be; the tags are the same.
lintian --display-info --pedantic --display-experimental --fail-on error,warning "${changes[0]}" \
  2> >(grep -v 'running with root privileges' >&2)
echo "lintian: no error, no warning"
