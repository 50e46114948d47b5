#!/usr/bin/env bash
# Measures how long Zeigwerk.exe takes to its first visible window under Wine,
# beside a minimal Win32 program (tools/minwin.c) under the same Wine, X
# display and prefix: 9 runs of each, alternating, after one warm-up run of
# each; prints every time, the medians and their ratio. A measurement, not a
# test: the figure depends on the machine and its load.
# Between runs each program ends cleanly (Zeigwerk is asked to close, as its
# close button does): under Wine a killed program's notification icon would
# slow every later start.
# With --numbers Zeigwerk's time runs to its first numbers in the title
# instead: it has a login, and a fake server on 127.0.0.1 answers at once.
# Usage: scripts/startup.sh [--numbers] [Zeigwerk.exe [zw_probe.exe]]   (default: build-win/)
# ZW_STARTUP_RUNS=N runs each program N times instead of 9 (on a busy machine).
set -uo pipefail
numbers=
[ "${1:-}" = --numbers ] && { numbers=1; shift; }
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build-win/Zeigwerk.exe}")
probe=$(realpath "${2:-$root/build-win/zw_probe.exe}")
runs=${ZW_STARTUP_RUNS:-9}
source "$root/scripts/wine-env.sh"

# A folder, an X display and a prefix of its own, all ended on exit; the
# outside services lie on a port where nobody listens.
tmp=$(mktemp -d /tmp/zw-startup.XXXXXX)
pids=() xvfb= fake=
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$fake" ] && { kill "$fake" 2>/dev/null; wait "$fake" 2>/dev/null; }
  [ -n "${WINEPREFIX:-}" ] && zw_wine_stop
  [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  rm -rf "$tmp"
}
trap cleanup EXIT
exec 5>"$tmp/display"
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
exec 5>&-
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.2; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1; }
export DISPLAY=:$(head -1 "$tmp/display")
zw_wine_prefix "$tmp/prefix" >/dev/null
dead=http://127.0.0.1:$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export ANTHROPIC_BASE_URL=$dead ZEIGWERK_RELEASE_URL=$dead ZEIGWERK_GITHUB_API_URL=$dead CLAUDE_CONFIG_DIR=$tmp
if [ -n "$numbers" ]; then
  later=$(($(date +%s) + 7200))
  mkdir -p "$tmp/login"
  echo '{"claudeAiOauth": {"accessToken": "startup", "expiresAt": '$((later * 1000))'}}' >"$tmp/login/.credentials.json"
  at=\"$(date -u -d "@$later" +%Y-%m-%dT%H:%M:%SZ)\"
  answer='{"path": "/api/oauth/usage", "answers": [{"json": {"five_hour": {"utilization": 38, "resets_at": '$at'},
          "seven_day": {"utilization": 62, "resets_at": '$at'}}}]}'
  exec 6< <(exec python3 "$root/tests/fakeserver.py" --route "$answer" --max-seconds 3600)
  fake=$!
  read -r -t 10 port <&6 || { echo "the fake server did not start"; exit 1; }
  export ANTHROPIC_BASE_URL=http://127.0.0.1:$port CLAUDE_CONFIG_DIR=$tmp/login
fi
x86_64-w64-mingw32-gcc -Os -municode -mwindows -static -o "$tmp/minwin.exe" "$root/tools/minwin.c" ||
  { echo "the minimal program did not build"; exit 1; }

# once NAME CLASS EXE: starts EXE, prints the milliseconds until a visible
# window of that X class exists, then ends the program cleanly.
once() {
  local name=$1 class=$2 prog=$3 t0 t1 pid
  t0=$(date +%s%N)
  $WINE "$prog" >>"$tmp/wine.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  local end=$((SECONDS + 30))
  local how=(--classname "^$class\$")
  [ "$name" = zeigwerk ] && [ -n "$numbers" ] && how=(--name '^Claude [0-9]')
  until xdotool search --onlyvisible "${how[@]}" >/dev/null 2>&1; do
    [ $SECONDS -ge $end ] && { echo "$name showed no window" >&2; return 1; }
  done
  t1=$(date +%s%N)
  [ "$name" = zeigwerk ] && $WINE "$probe" close >/dev/null 2>&1
  local stop=$((SECONDS + 30))
  while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $stop ]; do sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { echo "$name did not end" >&2; return 1; }
  echo $(((t1 - t0) / 1000000))
}
# Wine names a program's X windows' class after its file, in lower case.
class_of() { basename "$1" | tr 'A-Z' 'a-z' | sed 's/\./\\./g'; }
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# The prefix's first process starts the Wine server and finishes setting up
# the prefix copy; that belongs to no program's start.
timeout 120 $WINE cmd /c exit >/dev/null 2>&1
zclass=$(class_of "$exe")
once minimal 'minwin\.exe' "$tmp/minwin.exe" >/dev/null && once zeigwerk "$zclass" "$exe" >/dev/null ||
  exit 1
mins=() zws=()
for ((i = 1; i <= runs; i++)); do
  m=$(once minimal 'minwin\.exe' "$tmp/minwin.exe") || exit 1
  z=$(once zeigwerk "$zclass" "$exe") || exit 1
  mins+=("$m") zws+=("$z")
  echo "run $i: minimal $m ms, Zeigwerk $z ms"
done
mm=$(median "${mins[@]}") mz=$(median "${zws[@]}")
[ -n "$numbers" ] && echo "(Zeigwerk: to its first numbers in the title)"
echo "median: minimal $mm ms, Zeigwerk $mz ms, ratio $(awk -v a="$mz" -v b="$mm" 'BEGIN { printf "%.2f", a / b }')"
