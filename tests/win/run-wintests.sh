#!/usr/bin/env bash
# Runs the Windows-layer test program under Wine against a fake HTTP server
# on 127.0.0.1 (tests/fakeserver.py with routes.json beside this script).
# The server's port reaches the tests as ZW_PORT, its request log as
# ZW_FAKELOG, a port nobody listens on as ZW_DEADPORT. A second server
# without routes (ZW_PEERPORT, ZW_PEERLOG) is where the first one's
# redirects point, so tests can see that nothing arrives there. WINEPREFIX
# must be exported by the caller. Usage: run-wintests.sh zw_wintests.exe [gtest args]
set -uo pipefail
: "${WINEPREFIX:?export WINEPREFIX first}"
exe=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$tmp"
}
trap cleanup EXIT

# serve NAME ARGS...: starts a fake server logging to $tmp/NAME.jsonl and
# waits until its port stands in $tmp/NAME.port.
serve() {
  local name=$1; shift
  python3 "$here/../fakeserver.py" --log "$tmp/$name.jsonl" --max-seconds 900 "$@" \
    > "$tmp/$name.port" 2> "$tmp/$name.err" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$tmp/$name.port" ] && break; sleep 0.1; done
  [ -s "$tmp/$name.port" ] || { echo "fake server $name did not start"; cat "$tmp/$name.err"; return 1; }
}
serve peer || exit 1
peer=$(head -1 "$tmp/peer.port")
serve requests --script "$here/routes.json" --var "peer=$peer" || exit 1
port=$(head -1 "$tmp/requests.port")
dead=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# The release sources point at the dead port unless a test says otherwise,
# so that nothing here reaches beyond 127.0.0.1.
export ZEIGWERK_RELEASE_URL=http://127.0.0.1:$dead ZEIGWERK_GITHUB_API_URL=http://127.0.0.1:$dead
# Bounded, so that a hung test ends the run (and this script's clean-up runs)
# instead of holding ctest, which sets no time limit of its own here.
ZW_PORT=$port ZW_DEADPORT=$dead ZW_FAKELOG=$tmp/requests.jsonl ZW_PEERPORT=$peer ZW_PEERLOG=$tmp/peer.jsonl \
  timeout --kill-after=10 600 "${ZW_WINE:-/usr/lib/wine/wine64}" "$exe" "$@" | tee "$tmp/out"
rc=${PIPESTATUS[0]}
# A run that passed but skipped tests reports 77, which ctest shows as
# skipped (SKIP_RETURN_CODE), so that the skips never count as passes.
[ "$rc" -eq 0 ] && grep -q '^\[  SKIPPED \]' "$tmp/out" && exit 77
exit "$rc"
