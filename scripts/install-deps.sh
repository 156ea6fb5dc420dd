#!/usr/bin/env bash
# Installs what building, testing and running need on Debian 12, only when missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config mold
  qt6-base-dev qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite qt6-tools-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dseg fonts-dejavu-core
  libcurl4-openssl-dev python3-pyftpdlib)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
