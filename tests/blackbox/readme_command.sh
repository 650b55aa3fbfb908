#!/usr/bin/env bash
# Runs the README's single-case black-box command as a user types it, from
# the source folder, with the program the README names (build/app/vantrel)
# replaced by the one given. Usage: readme_command.sh README PROGRAM
set -euo pipefail
readme=$1
program=$2
commands=$(grep -E '^ {4}pytest-3 tests/blackbox/' "$readme" || true)
[[ $(grep -c . <<<"$commands") -eq 1 ]] ||
  { echo "FAIL: the README gives not one single-case command: '$commands'" >&2; exit 1; }
command=${commands#    }
[[ $command == *" build/app/vantrel"* ]] ||
  { echo "FAIL: the README's command names no build/app/vantrel: $command" >&2; exit 1; }
command=${command/ build\/app\/vantrel/ $(printf '%q' "$program")}
echo "+ $command"
cd "$(dirname "$readme")"
eval "$command"
