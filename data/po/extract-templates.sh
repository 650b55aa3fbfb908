#!/usr/bin/env bash
# Extracts the English texts to translate from the sources in data/: the menu
# entry's generic name, comment and keywords and the metainfo's summary and
# description into OUT_DIR/vantrel.pot (the name, Vantrel, is the product's
# and is not translated), the manual page into OUT_DIR/vantrel.1.pot.
# scripts/update-data-po and the translations check both extract with it.
# Usage: extract-templates.sh OUT_DIR
set -euo pipefail
out=$(realpath "$1")
cd "$(dirname "${BASH_SOURCE[0]}")/.."
xgettext --package-name=vantrel --from-code=UTF-8 --keyword= --keyword=GenericName \
  --keyword=Comment --keyword=Keywords --output="$out/desktop.pot" com.orbisk.Vantrel.desktop
xgettext --package-name=vantrel --from-code=UTF-8 --its=po/metainfo.its \
  --output="$out/metainfo.pot" com.orbisk.Vantrel.metainfo.xml
msgcat --use-first --output-file="$out/vantrel.pot" "$out/desktop.pot" "$out/metainfo.pot"
rm "$out/desktop.pot" "$out/metainfo.pot"
rm -f "$out/vantrel.1.pot"
# po4a-updatepo says it is deprecated in favour of a po4a.cfg; it is the one
# command that extracts a template alone, the same with po4a 0.69 and 0.73.
po4a-updatepo --format man --master vantrel.1 --master-charset UTF-8 \
  --package-name vantrel --po "$out/vantrel.1.pot" 2>&1 | { grep -v 'is deprecated' || true; } >&2
