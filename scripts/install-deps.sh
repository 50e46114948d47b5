#!/usr/bin/env bash
# Installs what building and testing Zeigwerk needs on Debian 12. Idempotent:
# packages already present are not fetched again.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ python3 clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  wine wine64 xvfb xdotool xclip x11-utils imagemagick icoutils librsvg2-bin
  fonts-dejavu-core locales osslsigncode openssl python3-pytest
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The native tests write and read numbers under a German locale ("1,50"), so
# that a decimal comma can never reach the history file; without the locale
# they would be skipped. Listed in locale.gen so that a later locale-gen
# keeps it.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  grep -qx 'de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
