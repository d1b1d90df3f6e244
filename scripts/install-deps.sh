#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test KivoEdit, and
# only those that are missing, so a second run installs nothing.
# Usage: scripts/install-deps.sh [extra-package...]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache libpcre2-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-webengine-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick openbox
  fonts-ipafont-gothic
  desktop-file-utils appstream dpkg-dev file lintian
  libglib2.0-bin trash-cli
  acl
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
