#!/usr/bin/env bash
# Writes the package-manager manifests of an exe: the winget manifest set
# (OUT/winget/) and the Scoop manifest (OUT/scoop/zeigwerk.json), from the
# templates that CMake configured in BUILD/packaging/ (version, addresses,
# publisher) with the exe's SHA-256 filled in. Called by scripts/release.sh
# after signing, so the hash is that of the file users download.
# Usage: scripts/manifests.sh EXE BUILD OUT
set -euo pipefail
exe=$1 build=$2 out=$3
sha=$(sha256sum "$exe" | cut -d' ' -f1)
mkdir -p "$out/winget" "$out/scoop"
for f in "$build"/packaging/*.yaml; do
  sed "s/\${SHA256}/${sha^^}/" "$f" >"$out/winget/$(basename "$f")"
done
sed "s/\${sha256}/$sha/" "$build/packaging/zeigwerk.json" >"$out/scoop/zeigwerk.json"
