#!/usr/bin/env bash
# The program's entry with a main window that cannot be built: it must exit
# with status 1 and say why in exactly one line on standard error.
# Usage: check_start_up_failure.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
err=$work/stderr
# A desktop session has a private runtime folder; without one Qt says so.
mkdir -m 700 "$work/runtime"
status=0
XDG_RUNTIME_DIR=$work/runtime "$program" 2>"$err" || status=$?
cat "$err"
[[ $status -eq 1 ]] || { echo "FAIL: exit status $status, not 1"; exit 1; }
[[ $(wc -l <"$err") -eq 1 ]] || { echo "FAIL: $(wc -l <"$err") lines on standard error, not 1"; exit 1; }
expected="broken_start: TForm1 description: object Form1: property Widht (line 3): no such property of TForm"
[[ $(cat "$err") == "$expected" ]] || { echo "FAIL: not the line expected: $expected"; exit 1; }
echo "start-up failure: one line, status 1"
