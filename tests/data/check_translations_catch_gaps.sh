#!/usr/bin/env bash
# The translations check fails, naming the language and the string, on a
# copy of data/ where a German string of the manual page has lost its
# translation, a French one its B<vantrel>, and the Polish keywords their
# closing ';'; and passes on the copy left as it is.
# Usage: check_translations_catch_gaps.sh DATA_DIR
set -euo pipefail
checker=$(dirname "${BASH_SOURCE[0]}")/check_translations.py
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$1" "$copy/data"
python3 "$checker" "$copy/data" >/dev/null

german='Öffnet das Informationsfenster von überall im Hauptfenster aus.'
grep -qF "msgstr \"$german\"" "$copy/data/man-po/de.po"
sed -i "s/^msgstr \"$german\"\$/msgstr \"\"/" "$copy/data/man-po/de.po"
sed -i 's/^"B<vantrel> n.accepte aucune option/"vantrel n\x27accepte aucune option/' "$copy/data/man-po/fr.po"
sed -i 's/;zegar;"$/;zegar"/' "$copy/data/po/pl.po"

status=0
report=$(python3 "$checker" "$copy/data" 2>&1 >/dev/null) || status=$?
echo "$report"
failures=0
for expected in "de: man-po/de.po: untranslated: 'Open the About window from anywhere in the main window.'" \
  "fr: man-po/fr.po: B<vantrel> is missing or changed: 'B<vantrel> takes no options" \
  "pl: po/pl.po: keywords must be a list of words each ending in ';'"; do
  if ! grep -qF "FAIL: $expected" <<<"$report"; then
    echo "FAIL: the check does not report: $expected" >&2
    failures=$((failures + 1))
  fi
done
[[ $status -eq 1 ]] || {
  echo "FAIL: the check ended with status $status, not 1" >&2
  failures=$((failures + 1))
}
((failures == 0)) || exit 1
echo "the translations check names each gap"
