#!/usr/bin/env bash
# Runs the package's own tests (debian/tests) against the installed package
# with autopkgtest's null runner, on this machine. --no-built-binaries: the
# package under test is the installed one, nothing is built again. Fails
# unless every test passed; a skipped test fails too.
# Usage: autopkgtest.sh SOURCE_TREE OUTPUT_DIR
set -euo pipefail
tree=$1
out=$2
rm -rf "$out"
# It installs the tests' dependencies, as root.
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
status=0
"${sudo[@]}" autopkgtest --no-built-binaries --output-dir "$out" "$tree/" -- null || status=$?
if [[ $status -ne 0 ]]; then
  echo "FAIL: autopkgtest ended with status $status (2: a test was skipped, 4: one failed, 8: none ran); its log is $out/log" >&2
  exit 1
fi
grep -q ' PASS' "$out/summary" || {
  echo "FAIL: no test passed: $(cat "$out/summary")" >&2
  exit 1
}
echo "autopkgtest: $(tr '\n' ' ' <"$out/summary")"
