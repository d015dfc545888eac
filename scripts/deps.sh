#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vapomatic
# need, skipping those already present. Safe to run again.
set -euo pipefail

packages=(cmake g++ make python3 libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
  qt6-svg-dev libgl-dev xvfb xauth fonts-dejavu-core poppler-utils
  pybind11-dev python3-dev python3-numpy python3-pytest python3-dask python3-distributed
  python3-pandas python3-venv python3-pip python3-setuptools
  libreoffice-calc-nogui libreoffice-dev python3-uno "$@")

missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
