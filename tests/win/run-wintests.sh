#!/usr/bin/env bash
# Runs the Windows-layer test program under Wine against a fake HTTP server
# on 127.0.0.1 (tests/fakeserver.py with routes.json beside this script).
# The server's port reaches the tests as ZW_PORT, its request log as
# ZW_FAKELOG, a port nobody listens on as ZW_DEADPORT. WINEPREFIX must be
# exported by the caller. Usage: run-wintests.sh zw_wintests.exe [gtest args]
set -uo pipefail
: "${WINEPREFIX:?export WINEPREFIX first}"
exe=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
srv=
cleanup() {
  if [ -n "$srv" ]; then kill "$srv" 2>/dev/null; wait "$srv" 2>/dev/null; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

python3 "$here/../fakeserver.py" --script "$here/routes.json" --log "$tmp/requests.jsonl" \
  --max-seconds 900 > "$tmp/port" 2> "$tmp/server.err" &
srv=$!
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.1; done
port=$(head -1 "$tmp/port")
[ -n "$port" ] || { echo "fake server did not start"; cat "$tmp/server.err"; exit 1; }
dead=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# The release sources point at the dead port unless a test says otherwise,
# so that nothing here reaches beyond 127.0.0.1.
export ZEIGWERK_RELEASE_URL=http://127.0.0.1:$dead ZEIGWERK_GITHUB_API_URL=http://127.0.0.1:$dead
# Bounded, so that a hung test ends the run (and this script's clean-up runs)
# instead of holding ctest, which sets no time limit of its own here.
ZW_PORT=$port ZW_DEADPORT=$dead ZW_FAKELOG=$tmp/requests.jsonl \
  timeout --kill-after=10 600 "${ZW_WINE:-/usr/lib/wine/wine64}" "$exe" "$@" | tee "$tmp/out"
rc=${PIPESTATUS[0]}
# A run that passed but skipped tests reports 77, which ctest shows as
# skipped (SKIP_RETURN_CODE), so that the skips never count as passes.
[ "$rc" -eq 0 ] && grep -q '^\[  SKIPPED \]' "$tmp/out" && exit 77
exit "$rc"
