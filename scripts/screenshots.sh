#!/usr/bin/env bash
# Pictures of every window for the README: the real Zeigwerk.exe under Wine
# on a virtual X display, against a fake usage server on 127.0.0.1, with six
# days of recorded history in its data folder, taken with the end-to-end
# tests' fixtures (tests/e2e/docs_pictures.py names the pictures in docs/).
# Usage: scripts/screenshots.sh [Zeigwerk.exe]   (default build-win/; zw_probe.exe beside it)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build-win/Zeigwerk.exe}")
exec pytest-3 "$root/tests/e2e/docs_pictures.py" --exe "$exe" -q -s
