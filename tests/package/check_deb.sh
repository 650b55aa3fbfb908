#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks its control fields
# and contents, unpacks it and starts the unpacked program under Xvfb.
# Usage: check_deb.sh BUILD_DIR
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1
source "$here/../blackbox/lib.sh"

(cd "$build" && cpack -G DEB -B "$workdir/out" >"$workdir/cpack.log" 2>&1) ||
  fail "cpack failed: $(tail -n 20 "$workdir/cpack.log")"
deb=$(ls "$workdir"/out/vantrel_*.deb)

info=$(dpkg-deb -I "$deb")
grep -q '^ Package: vantrel$' <<<"$info" || fail "package name: $info"
grep -q '^ Version: 2\.0~beta1$' <<<"$info" || fail "version: $info"
grep -q '^ Recommends: qt6-wayland$' <<<"$info" || fail "does not recommend qt6-wayland: $info"
grep -q '^ Architecture: ' <<<"$info" || fail "no architecture"
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2 libc6; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/vantrel ./usr/share/applications/vantrel.desktop \
  ./usr/share/icons/hicolor/scalable/apps/vantrel.svg \
  ./usr/share/metainfo/com.orbisk.Vantrel.metainfo.xml; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done

dpkg-deb -x "$deb" "$workdir/root"
grep -q '<release version="2.0~beta1"' "$workdir/root/usr/share/metainfo/com.orbisk.Vantrel.metainfo.xml" ||
  fail "the metainfo's release is not the package's version"
program=$workdir/root/usr/bin/vantrel
start_desktop
start_program
wait_for_window Vantrel
close_and_wait "$window"
[[ $status -eq 0 ]] || fail "the unpacked program exited with status $status"
echo "package: fields, contents and the unpacked program are right"
