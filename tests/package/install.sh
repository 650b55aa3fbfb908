#!/usr/bin/env bash
# Installs the built package with apt, as a user would, so that the
# package's own test runs against the installed program. Waits a while for
# apt's lock, which someone else on the machine may hold.
# Usage: install.sh PACKAGE_DIR
set -euo pipefail
dir=$1
debs=("$dir"/vantrel_*.deb)
[[ -e ${debs[0]} ]] || {
  echo "FAIL: no package in $dir" >&2
  exit 1
}
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=120 --reinstall "${debs[0]}" </dev/null
installed=$(dpkg-query -W -f='${Status} ${Version}' vantrel)
[[ $installed == "install ok installed 2.0~beta1" ]] || {
  echo "FAIL: vantrel is '$installed'" >&2
  exit 1
}
echo "install: vantrel 2.0~beta1 is installed"
