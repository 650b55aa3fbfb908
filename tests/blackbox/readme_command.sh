#!/usr/bin/env bash
# Runs the single-case black-box command the documentation gives, as a user
# types it, from the source folder, with the program it names
# (build/app/vantrel) replaced by the one given. The pages are read together
# (the README and CONTRIBUTING.md), so the command is found wherever it
# stands, and exactly one of them must give it.
# Usage: readme_command.sh PROGRAM PAGE...
set -euo pipefail
program=$1
shift
commands=$(cat -- "$@" | grep -E '^ {4}pytest-3 tests/blackbox/' || true)
[[ $(grep -c . <<<"$commands") -eq 1 ]] ||
  { echo "FAIL: not one single-case command in $*: '$commands'" >&2; exit 1; }
command=${commands#    }
[[ $command == *" build/app/vantrel"* ]] ||
  { echo "FAIL: the single-case command names no build/app/vantrel: $command" >&2; exit 1; }
command=${command/ build\/app\/vantrel/ $(printf '%q' "$program")}
echo "+ $command"
cd "$(dirname "$1")"
eval "$command"
