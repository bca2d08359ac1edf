#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when they are missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libexpat1-dev zlib1g-dev libfontconfig-dev libicu-dev
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools
  fonts-dejavu-core fonts-dejavu-extra
  xvfb xdotool imagemagick libx11-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
