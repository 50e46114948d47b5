#!/usr/bin/env bash
# Builds Zeigwerk.exe and starts it. On Linux it runs under Wine in a prefix
# of its own (kept between runs, so settings and history stay); without a
# display it starts a virtual one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
source "$root/scripts/wine-env.sh"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-posix.cmake \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win --target Zeigwerk
prefix=${ZW_WINEPREFIX:-$ZW_CACHE/run-prefix}
if [ ! -d "$prefix" ]; then cp -a "$(zw_wine_template)" "$prefix"; fi
export WINEPREFIX=$prefix
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: starting Xvfb on :77 (take screenshots with: DISPLAY=:77 import -window root shot.png)"
  Xvfb :77 -screen 0 1280x800x24 >/dev/null 2>&1 &
  export DISPLAY=:77
  sleep 1
fi
exec $WINE "$root/build-win/Zeigwerk.exe" "$@"
