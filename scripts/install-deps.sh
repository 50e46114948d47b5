#!/usr/bin/env bash
# Installs what building and testing Zeigwerk needs on Debian 12. Idempotent:
# packages already present are not fetched again.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ python3 clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev
  wine wine64 xvfb xdotool x11-utils imagemagick icoutils librsvg2-bin
  fonts-dejavu-core
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
