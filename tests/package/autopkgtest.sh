#!/usr/bin/env bash
# Installs the built package with apt, as a user would, into a throwaway
# Debian root of this machine's own release, and runs the package's own tests
# (debian/tests) there with autopkgtest's null runner. The root is made by
# mmdebstrap (as root: a chroot; as a normal user: in a user namespace, its
# unshare mode) and is gone when the run ends: nothing is installed on the
# machine that runs the tests, and no sudo is asked for. Fails unless the
# package installed and every test passed; a skipped test fails too. Where a
# normal user may not make a user namespace, it reports itself skipped.
# Usage: autopkgtest.sh PACKAGE_DIR SOURCE_TREE OUTPUT_DIR
set -euo pipefail
dir=$1
tree=$2
out=$3
debs=("$dir"/vantrel_*.deb)
[[ -e ${debs[0]} ]] || {
  echo "FAIL: no package in $dir" >&2
  exit 1
}
deb=${debs[0]}
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[[ -n $release ]] || {
  echo "FAIL: /etc/os-release names no release to make a root of" >&2
  exit 1
}

skip=77
if [[ $(id -u) -eq 0 ]]; then
  mode=root
else
  mode=unshare
  if ! unshare --user --map-root-user true 2>/dev/null; then
    echo "SKIP: the kernel lets this user make no user namespace, which a root made without" \
      "privileges needs (mmdebstrap's unshare mode); as root the test runs" >&2
    exit $skip
  fi
  if ! grep -q "^$(id -un):" /etc/subuid || ! grep -q "^$(id -un):" /etc/subgid; then
    echo "SKIP: $(id -un) has no subordinate ids in /etc/subuid and /etc/subgid, which a root" \
      "made without privileges needs (usermod --add-subuids, --add-subgids)" >&2
    exit $skip
  fi
fi

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# autopkgtest reads the tests from the source's debian/ folder; the build's
# products there are not needed.
mkdir -p "$work/src/debian"
cp -r "$tree/debian/control" "$tree/debian/changelog" "$tree/debian/tests" "$work/src/debian/"
cp "$deb" "$work/"
# In unshare mode the root's own users read these.
chmod -R a+rX "$work"
name=$(basename "$deb")

echo "autopkgtest: making a $release root ($mode mode) and installing $name there"
install='chroot "$1" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends /tmp/'"$name"' </dev/null'
installed='chroot "$1" dpkg-query -W -f="\${Status} \${Version}\n" vantrel | tee /dev/stderr | grep -qx "install ok installed 2.0~beta1"'
run_tests='chroot "$1" sh -c "autopkgtest --no-built-binaries --output-dir /tmp/out /tmp/src/ -- null; echo \$? >/tmp/out/exit-status"'
status=0
mmdebstrap --quiet --mode="$mode" --variant=apt --include=autopkgtest \
  --customize-hook="copy-in $work/src $work/$name /tmp" \
  --customize-hook="$install" --customize-hook="$installed" --customize-hook="$run_tests" \
  --customize-hook="sync-out /tmp/out $out" \
  "$release" /dev/null || status=$?
if [[ $status -ne 0 ]]; then
  echo "FAIL: the throwaway root failed (status $status): the package did not install, or" \
    "autopkgtest did not run; see above" >&2
  exit 1
fi
tests_status=$(cat "$out/exit-status" 2>/dev/null || echo none)
if [[ $tests_status != 0 ]]; then
  echo "FAIL: autopkgtest ended with status $tests_status (2: a test was skipped, 4: one" \
    "failed, 8: none ran); its log is $out/log" >&2
  exit 1
fi
grep -q ' PASS' "$out/summary" || {
  echo "FAIL: no test passed: $(cat "$out/summary")" >&2
  exit 1
}
echo "autopkgtest: in a fresh $release root: $(tr '\n' ' ' <"$out/summary")"
