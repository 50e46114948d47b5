#!/usr/bin/env bash
# Builds a release into dist/: Zeigwerk.exe (Release build, stripped), its
# SHA-256 checksum, and the version file Zeigwerk.json that the program's
# release check reads from the maker's site under /downloads/. Version and
# page come from the top of CMakeLists.txt, through the same generator the
# native tests read the file from.
# Usage: scripts/release.sh   (build tree build-release/, replaces dist/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-posix.cmake \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target Zeigwerk
rm -rf dist
mkdir dist
x86_64-w64-mingw32-strip -o dist/Zeigwerk.exe "$build/Zeigwerk.exe"
cp "$build/Zeigwerk.json" dist/Zeigwerk.json
(cd dist && sha256sum Zeigwerk.exe > Zeigwerk.exe.sha256)
echo "dist/: $(cat dist/Zeigwerk.json)"
ls -l dist
