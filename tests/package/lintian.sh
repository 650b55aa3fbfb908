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
# lintian reports appstream-metadata-validation-failed whenever
# "appstreamcli validate-tree" fails on the package, and AppStream 1.0 fails
# it for one warning: no homepage (url-homepage-missing), which Orbisk does not
# publish. The tag is let through when that warning is all it reports, and
# only then; with any other finding it fails the test as before.
suppress=()
debs=("$dir"/vantrel_*_*.deb)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "${debs[0]}" "$tree/package"
findings=$(appstreamcli validate-tree --no-net "$tree/package" 2>&1 | grep -E '^ *[EW]: ' || true)
if [[ -n $findings ]] && ! grep -Evq '^ *W: [^:]+:~: url-homepage-missing$' <<<"$findings"; then
  echo "lintian: accepting appstream-metadata-validation-failed: appstreamcli reports only" \
    "url-homepage-missing (Orbisk publishes no homepage)"
  suppress=(--suppress-tags appstream-metadata-validation-failed)
fi
# As root lintian first says it would rather not be; the tags are the same.
# Its temporary files (some of which it leaves behind) go to the folder
# removed on exit, not the machine's /tmp.
mkdir "$tree/tmp"
TMPDIR=$tree/tmp lintian --display-info --pedantic --display-experimental --fail-on error,warning \
  "${suppress[@]}" "${changes[0]}" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian: no error, no warning"
