#!/usr/bin/env bash
# The menu entry and the AppStream metainfo validate, with no warning from
# AppStream 0.16 (Debian 12) or 1.0 (Debian 13), and no tag that it calls
# deprecated (1.0 reports those as hints, and a later one drops them), with
# one exception:
# AppStream 1.0 warns that the metainfo names no homepage
# (url-homepage-missing), and Orbisk publishes none, so none is named; that
# one warning is accepted, and any other warning or error fails.
# Usage: validate_desktop_files.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail
desktop=$1
metainfo=$2
desktop-file-validate "$desktop"
status=0
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || status=$?
echo "$report"
# Lines like "W: com.orbisk.Vantrel:~: url-homepage-missing" (E: errors, W:
# warnings; I: and P: are hints, such as "I: ...:8: developer-name-tag-deprecated").
findings=$(grep -E '^([EW]: |[IP]: .*-deprecated( |$))' <<<"$report" || true)
others=$(grep -Ev '^W: [^:]+:~: url-homepage-missing$' <<<"$findings" || true)
if [[ -n $others ]]; then
  echo "FAIL: appstreamcli reports:" >&2
  echo "$others" >&2
  exit 1
fi
# appstreamcli exits 3 on a warning; any other failing status is a fault of
# its own run.
if [[ $status -ne 0 && ( $status -ne 3 || -z $findings ) ]]; then
  echo "FAIL: appstreamcli validate ended with status $status" >&2
  exit 1
fi
echo "desktop files: valid${findings:+ (accepted: no homepage, as Orbisk publishes none)}"
