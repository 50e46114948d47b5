# Helpers shared by the end-to-end scripts (run.sh, faults.sh): the run's
# setting (temporary folder, clean-up, Xvfb, Wine prefix), counting cases,
# bounded waiting, and starting, finding, clicking and photographing
# Zeigwerk.exe's main window under Xvfb. The sourcing script sets exe and
# WINE (scripts/wine-env.sh), then calls e2e_begin.

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# The release check asks these at every start; here nobody listens there.
dead_port=$(free_port)
export ZEIGWERK_RELEASE_URL=http://127.0.0.1:$dead_port ZEIGWERK_GITHUB_API_URL=http://127.0.0.1:$dead_port

# ---------------------------------------------------------------- results

passed=0 failed=0
check() {  # check NAME COMMAND...: one test case
  local name=$1; shift
  if "$@"; then echo "PASS $name"; passed=$((passed + 1)); else echo "FAIL $name"; failed=$((failed + 1)); fi
}
finish() {
  local n=$((passed + failed)) pct=0
  [ "$n" -gt 0 ] && pct=$((passed * 100 / n))
  echo
  echo "$pct% tests passed, $failed tests failed out of $n"
  [ "$failed" -eq 0 ]
  exit
}

# until SECONDS COMMAND...: retries the command every 0.2 s for at most SECONDS.
until_ok() {
  local end=$((SECONDS + $1)); shift
  while ! "$@"; do [ $SECONDS -ge $end ] && return 1; sleep 0.2; done
}

# ---------------------------------------------------------------- the run's setting

# e2e_begin NAME [SCREEN]: a temporary folder tmp (/tmp/zw-NAME.*) with the screenshots
# in shots (or ZW_E2E_SHOTS); on exit every PID in pids, the prefix's Wine,
# the fake server srv and Xvfb are ended and tmp removed; a virtual X display
# of its own (DISPLAY, SCREEN pixels, 1280x800 unless given) and a fresh Wine
# prefix, whose data folder is appdir.
e2e_begin() {
  tmp=$(mktemp -d "/tmp/zw-$1.XXXXXX")
  shots=${ZW_E2E_SHOTS:-$tmp/shots}
  mkdir -p "$shots"
  pids=()
  xvfb= srv=
  trap e2e_cleanup EXIT
  exec 5>"$tmp/display"
  Xvfb -displayfd 5 -screen 0 "${2:-1280x800}x24" -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
  xvfb=$!
  exec 5>&-
  until_ok 10 test -s "$tmp/display" || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; failed=1; finish; }
  export DISPLAY=:$(head -1 "$tmp/display")
  zw_wine_prefix "$tmp/prefix" >/dev/null
  appdir="$tmp/prefix/drive_c/users/$(whoami)/AppData/Roaming/Zeigwerk"
}
e2e_cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "${WINEPREFIX:-}" ] && zw_wine_stop
  [ -n "$srv" ] && { kill "$srv" 2>/dev/null; wait "$srv" 2>/dev/null; }
  [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  rm -rf "$tmp"
}

# usage_server: the fake usage server answering from $tmp/routes.json and
# logging to $tmp/requests.jsonl, as srv (ended by e2e_cleanup), with
# ANTHROPIC_BASE_URL pointing at it; fails, showing why, when it does not start.
usage_server() {
  python3 "$root/tests/fakeserver.py" --script "$tmp/routes.json" --log "$tmp/requests.jsonl" --max-seconds 600 \
    >"$tmp/port" 2>"$tmp/server.err" &
  srv=$!
  until_ok 10 test -s "$tmp/port" || { cat "$tmp/server.err"; return 1; }
  export ANTHROPIC_BASE_URL=http://127.0.0.1:$(head -1 "$tmp/port")
}

# set_dpi DPI: the prefix's screen DPI (LogPixels), which the next program
# reads after Wine's restart.
set_dpi() {
  zw_wine_stop
  timeout 60 $WINE reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 &&
    timeout 120 $WINE wineboot -r >/dev/null 2>&1
}

# ---------------------------------------------------------------- the main window

app=  # PID of the running Zeigwerk.exe
win=  # its X window
start() {  # start CONFIGDIR [ARGS]: starts the program and waits for its window
  local dir=$1; shift
  CLAUDE_CONFIG_DIR=$dir $WINE "$exe" "$@" >>"$tmp/wine.log" 2>&1 &
  app=$!
  pids+=("$app")
  win=
  until_ok 30 find_window && return 0
  echo "  no window appeared; Wine said:"; tail -20 "$tmp/wine.log" | sed 's/^/    /'; return 1
}
find_window() { win=$(xdotool search --onlyvisible --classname '^zeigwerk\.exe$' 2>/dev/null | head -1); [ -n "$win" ]; }
window_count() { xdotool search --onlyvisible --classname '^zeigwerk\.exe$' 2>/dev/null | wc -l; }
# Without a window xwininfo would wait for a click, so it is never asked then.
geometry() { [ -n "$win" ] || return 1; timeout 5 xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                                          /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'; }
size_is() { [ "$(geometry | cut -d' ' -f3-4)" = "$1 $2" ]; }
position_is() { [ "$(geometry | cut -d' ' -f1-2)" = "$1 $2" ]; }
title_is() { [ "$(xdotool getwindowname "$win" 2>/dev/null)" = "$1" ]; }
ended() { ! kill -0 "$app" 2>/dev/null; }
wait_end() { until_ok "$1" ended; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }
shot() { [ -n "$win" ] && timeout 10 import -window "$win" "$shots/$1.png" 2>/dev/null; }
pixel() { convert "$shots/$1.png" -format "%[hex:u.p{$2,$3}]" info: 2>/dev/null | cut -c1-6; }
pixel_is() {  # pixel_is SHOT X Y RRGGBB [X Y RRGGBB]...
  local s=$1 got; shift
  while [ $# -ge 3 ]; do
    got=$(pixel "$s" "$1" "$2")
    [ "${got^^}" = "${3^^}" ] || { echo "  pixel ($1,$2) of $s is #$got, want #$3"; return 1; }
    shift 3
  done
}
has_colour() {  # has_colour SHOT X Y W H RRGGBB: the colour occurs in that box
  convert "$shots/$1.png" -crop "$4x$5+$2+$3" +repage -unique-colors txt:- 2>/dev/null | grep -qi "#$6" ||
    { echo "  no #$6 in ($2,$3,$4,$5) of $1"; return 1; }
}
# shot_until NAME SECONDS CHECK...: captures the window as NAME and runs the
# check on it, both again every 0.3 s until the check passes, for at most
# SECONDS; a busy machine may paint late. Only the last failure is shown.
shot_until() {
  local name=$1 end=$((SECONDS + $2)) out; shift 2
  while :; do
    out=$(shot "$name" && "$@") && return 0
    [ $SECONDS -ge $end ] && { [ -z "$out" ] || echo "$out"; return 1; }
    sleep 0.3
  done
}
