#!/usr/bin/env bash
# Checks the built Debian package's control fields and contents: what it
# depends on and recommends, a long description that apt shows as written,
# and every file a desktop and a packager look for.
# Usage: check_contents.sh PACKAGE_DIR
set -euo pipefail
dir=$1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

debs=("$dir"/vantrel_*.deb)
[[ -e ${debs[0]} ]] || {
  echo "FAIL: no package in $dir" >&2
  exit 1
}
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == vantrel ]] || fail "package name: $(field Package)"
[[ $(field Version) == 2.0~beta1 ]] || fail "version: $(field Version)"
# Qt's own translations of its standard texts, for the program's languages.
[[ $(field Recommends) == "qt6-wayland, qt6-translations-l10n" ]] ||
  fail "recommends: $(field Recommends)"
[[ -n $(field Architecture) ]] || fail "no architecture"
depends=$(field Depends)
# The libraries' packages as this release names them (Debian 13 renamed some
# for 64-bit time: libqt6core6t64 for libqt6core6): those that hold the
# libraries on the machine that built the package.
library_packages=()
for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6 libc.so.6; do
  owner=$(dpkg-query -S "*/$library" 2>/dev/null | head -n 1 | cut -d: -f1)
  [[ -n $owner ]] || fail "no installed package holds $library"
  library_packages+=("$owner")
done
for needed in "${library_packages[@]}" fonts-liberation2; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# Each line of the long description starts with one space; apt shows a line
# that starts with two verbatim, apart from the paragraph it belongs to.
description=$(dpkg-deb -f "$deb" Description | sed 1d)
[[ -n $description ]] || fail "no long description"
if grep -q '^  ' <<<"$description"; then
  fail "a description line starts with two spaces:
$description"
fi

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/vantrel \
  ./usr/share/applications/com.orbisk.Vantrel.desktop \
  ./usr/share/icons/hicolor/scalable/apps/vantrel.svg \
  ./usr/share/metainfo/com.orbisk.Vantrel.metainfo.xml \
  ./usr/share/man/man1/vantrel.1.gz \
  ./usr/share/doc/vantrel/copyright \
  ./usr/share/doc/vantrel/changelog.gz; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
# The manual page of each language the catalogues translate it into.
languages=$(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../../data/po/LINGUAS")
for language in $languages; do
  path=./usr/share/man/$language/man1/vantrel.1.gz
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
# The program's catalogues, one for each catalogue of the sources it was
# built from, where the program looks for them from /usr/bin.
sources=("$dir"/vantrel/translations/vantrel_*.ts)
[[ -e ${sources[0]} ]] || fail "no catalogues in the package's sources $dir/vantrel/translations"
for source in "${sources[@]}"; do
  path=./usr/share/vantrel/translations/$(basename "$source" .ts).qm
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
metainfo=$root/usr/share/metainfo/com.orbisk.Vantrel.metainfo.xml
if [[ -e $metainfo ]]; then
  grep -q '<release version="2.0~beta1"' "$metainfo" ||
    fail "the metainfo's release is not the package's version"
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  [[ -n $launchable && -e $root/usr/share/applications/$launchable ]] ||
    fail "the metainfo launches '$launchable', which the package does not hold"
fi
# The menu entry and the metainfo installed are the translated ones.
for language in $languages; do
  grep -q "^Comment\[$language\]=" "$root/usr/share/applications/com.orbisk.Vantrel.desktop" ||
    fail "the packaged menu entry has no Comment[$language]"
  grep -Eq "<summary xml:lang=\"$language\"|<summary xml:lang=\"${language%_*}-" "$metainfo" ||
    fail "the packaged metainfo has no summary in $language"
done
page_file=$root/usr/share/man/man1/vantrel.1.gz
if [[ -e $page_file ]]; then
  page=$(MANWIDTH=80 man -l "$page_file" 2>/dev/null | col -b)
  for word in Tab Space Enter F1 Esc QT_QPA_PLATFORM QT_SCALE_FACTOR; do
    grep -qw "$word" <<<"$page" || fail "the manual page does not mention $word"
  done
fi

((failures == 0)) || exit 1
echo "package: fields, description and contents are right"
