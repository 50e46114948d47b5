#!/usr/bin/env bash
# Builds a release into dist/: Zeigwerk.exe (Release build, stripped, signed
# when a certificate is given), its SHA-256 checksum, the version file
# Zeigwerk.json that the program's release check reads from the maker's site
# under /downloads/, and the package-manager manifests (winget/, scoop/).
# Version and addresses come from the top of CMakeLists.txt. It also prints
# the ten largest contributors to the exe, from the link map.
#
# Usage: scripts/release.sh            build tree build-release/, replaces dist/
#        scripts/release.sh --verify   builds twice, from copies of the sources in
#                                      two different folders, and compares the exes
# Signing (scripts/sign.sh): ZEIGWERK_SIGN_CERT (PKCS#12 file), ZEIGWERK_SIGN_PASS,
# and ZEIGWERK_SIGN_TS (a time-stamp server) if a time stamp is wanted.
set -euo pipefail
# The password goes to the signing step alone, never into the environment of
# the tools before it (CMake, Ninja, the compilers, apt).
sign_pass=${ZEIGWERK_SIGN_PASS-}
unset ZEIGWERK_SIGN_PASS
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
# Nothing in the program reads the build time; set for any tool that would.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || echo 0)
export SOURCE_DATE_EPOCH

build_exe() {  # build_exe SRC BUILD: the Release exe of the sources in SRC
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-posix.cmake \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$2" --target Zeigwerk
}

if [ "${1:-}" = --verify ]; then
  # The sources as they are now (tracked and new files, not the ignored build
  # trees), copied to two folders whose names differ in length too.
  tmp=$(mktemp -d "$root/build-verify.XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
  exes=()
  for d in a/zeigwerk elsewhere/much/deeper/src; do
    mkdir -p "$tmp/$d"
    git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$tmp/$d"
    (cd "$tmp/$d" && build_exe . build)
    exes+=("$tmp/$d/build/Zeigwerk.exe")
  done
  sha256sum "${exes[@]}" | sed "s|$tmp/||"
  if cmp "${exes[@]}"; then echo "identical: $(stat -c %s "${exes[0]}") bytes"; else echo "the two builds differ"; exit 1; fi
  exit 0
fi

build=build-release
build_exe . "$build"
echo "largest contributors (bytes in the exe, by object file):"
python3 scripts/sizes.py "$build/Zeigwerk.map" 10
rm -rf dist
mkdir dist
x86_64-w64-mingw32-strip -o dist/Zeigwerk.exe "$build/Zeigwerk.exe"
if [ -n "${ZEIGWERK_SIGN_CERT:-}" ]; then
  ZEIGWERK_SIGN_PASS=$sign_pass scripts/sign.sh dist/Zeigwerk.exe dist/Zeigwerk.signed.exe
  mv dist/Zeigwerk.signed.exe dist/Zeigwerk.exe
  echo "signed with $ZEIGWERK_SIGN_CERT"
fi
cp "$build/Zeigwerk.json" dist/Zeigwerk.json
(cd dist && sha256sum Zeigwerk.exe > Zeigwerk.exe.sha256)
scripts/manifests.sh dist/Zeigwerk.exe "$build" dist
echo "dist/: $(cat dist/Zeigwerk.json), $(stat -c %s dist/Zeigwerk.exe) bytes (limit 1048576)"
ls -lR dist
