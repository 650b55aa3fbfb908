#!/usr/bin/env bash
# The program that cannot start says why in the user's language, from the
# catalogues found beside its own folder: with no display at all, each
# language of the table gives its one line, a language without a catalogue
# the next one asked for, and English after the last or in the C locale.
# Usage: check_start_up_language.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
failures=0
# LANGUAGE, LANG, what the line must hold.
cases=(
  "de|C.UTF-8|DISPLAY ist nicht gesetzt, und keine Wayland-Anzeige antwortet auf „wayland-0“"
  "ru|C.UTF-8|переменная DISPLAY не задана"
  "zh_CN|C.UTF-8|未设置 DISPLAY"
  "pt_BR:de|C.UTF-8|não foi possível abrir a tela"
  "ja:de|C.UTF-8|Anzeige kann nicht geöffnet werden"
  "ja|C.UTF-8|cannot open display: DISPLAY is not set, and no Wayland display answers on 'wayland-0'"
  "de|C|cannot open display: DISPLAY is not set"
)
for case in "${cases[@]}"; do
  IFS='|' read -r language lang expected <<<"$case"
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES LANGUAGE="$language" LANG="$lang" \
    XDG_RUNTIME_DIR="$work/runtime" "$program" 2>"$work/stderr" || status=$?
  line=$(cat "$work/stderr")
  if [[ $status -ne 1 || $(wc -l <"$work/stderr") -ne 1 || $line != *"$expected"* ]]; then
    echo "FAIL: LANGUAGE=$language LANG=$lang: status $status, said: $line (expected: $expected)"
    failures=$((failures + 1))
  else
    echo "LANGUAGE=$language LANG=$lang: $line"
  fi
done
exit $((failures > 0))
