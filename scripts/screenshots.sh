#!/usr/bin/env bash
# Pictures of every window for the README: the real Zeigwerk.exe under Wine
# on a virtual X display, against a fake usage server on 127.0.0.1, with six
# days of recorded history in its data folder. Writes into docs/:
#   main.png            the large layout          main-compact.png  the compact one
#   options.png         the options panel         notification.png  the balloon at 82 %
#   stats-verlauf.png, stats-wochentage.png, stats-tageszeit.png    the statistics tabs
#   main-150.png        the large layout at 144 DPI (150 %)
# Usage: scripts/screenshots.sh [Zeigwerk.exe]   (default build-win/; zw_probe.exe beside it)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:-$root/build-win/Zeigwerk.exe}")
probe_exe=$(dirname "$exe")/zw_probe.exe
source "$root/scripts/wine-env.sh"
source "$root/tests/e2e/lib.sh"
e2e_begin screenshots
ini="$appdir/Zeigwerk.ini"
ini_set() { python3 "$root/tests/e2e/ini.py" set "$ini" "$1" "$2" "$3"; }  # only while the program is stopped
fail() { echo "$1"; tail -5 "$tmp/wine.log"; exit 1; }
# A picture of X window W as docs/NAME.png, once it has had time to paint.
photo() { sleep 1.5; timeout 10 import -window "$1" "$root/docs/$2.png" && echo "docs/$2.png"; }

# A login, a session that climbs across 80 % between the first and the second
# fetch, and a history: six days of sessions that fill in five-hour windows
# during the day, a week that climbs to 62 %, and the last 45 minutes rising
# from 50 % to 74 %, so that the forecast and the balloon have a pace to tell.
mkdir -p "$tmp/claude" "$appdir"
python3 - "$tmp" "$appdir/verlauf.csv" <<'PY'
import json, sys, time
tmp, hist = sys.argv[1], sys.argv[2]
now = int(time.time())
iso = lambda t: time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(t))
sreset, wreset = now + 2 * 3600, now + 3 * 86400
json.dump({"claudeAiOauth": {"accessToken": "screenshot-token", "expiresAt": (now + 86400) * 1000,
                             "subscriptionType": "max"}}, open(tmp + "/claude/.credentials.json", "w"))
answer = lambda pct: {"json": {"five_hour": {"utilization": pct, "resets_at": iso(sreset)},
                               "seven_day": {"utilization": 62, "resets_at": iso(wreset)},
                               "seven_day_opus": {"utilization": 41, "resets_at": iso(wreset)}}}
json.dump({"routes": [{"method": "GET", "path": "/api/oauth/usage", "answers": [answer(p) for p in (75, 82)]}]},
          open(tmp + "/routes.json", "w"))
with open(hist, "w", newline="") as f:
    start, recent = now - 6 * 86400, now - 45 * 60
    for t in range(start, recent, 1200):
        hour = time.localtime(t).tm_hour
        if hour < 8:
            continue  # asleep: the program was off
        window = (t - start) // (5 * 3600)
        into = (t - start) % (5 * 3600) / (5 * 3600)
        sess = min(100.0, into * (60 + 45 * (window % 3)))
        week = 62 * (t - start) / (recent - start)
        f.write("%d,%.2f,%.2f,%d,%d,-1.00\r\n" % (t, sess, week, start + (window + 1) * 5 * 3600, wreset))
    for i in range(9):
        f.write("%d,%.2f,61.50,%d,%d,-1.00\r\n" % (recent + i * 300, 50 + 3 * i, sreset, wreset))
PY
usage_server || fail "the fake server did not start"
ini_set Optionen UpdateAuto 0
ini_set Optionen Hinweise 1
ini_set Optionen Kompakt 0

close_main() { $WINE "$probe_exe" close >/dev/null 2>&1; wait_end 15 || fail "the program did not end"; }
fetched() { [[ "$(xdotool getwindowname "$win" 2>/dev/null)" == "Claude "* ]]; }
titled() { local w; w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1); [ -n "$w" ] && echo "$w"; }

# ---- the large layout, the options panel, the statistics tabs, the balloon
start "$tmp/claude" || fail "no main window"
until_ok 30 fetched || fail "no fetch"
xdotool mousemove 1000 700
photo "$win" main
click $(($(geometry | cut -d' ' -f3) - 102 + 15)) 20
until_ok 10 titled "Optionen – Zeigwerk" >/dev/null || fail "no options panel"
panel=$(titled "Optionen – Zeigwerk")
xdotool mousemove 1000 790
photo "$panel" options
xdotool mousemove --window "$panel" 720 641 click 1  # "Abbrechen"
click 195 $(($(geometry | cut -d' ' -f4) - 20))      # the chart glyph
until_ok 10 titled "Statistik – Zeigwerk" >/dev/null || fail "no statistics window"
stats=$(titled "Statistik – Zeigwerk")
xdotool mousemove 1000 790
photo "$stats" stats-verlauf
for tab in "172 wochentage" "278 tageszeit"; do
  xdotool mousemove --window "$stats" "${tab% *}" 68 click 1 mousemove 1000 790
  photo "$stats" "stats-${tab#* }"
done
xdotool mousemove --window "$stats" $((640 - 38 + 15)) 20 click 1
click 300 $(($(geometry | cut -d' ' -f4) - 20))      # "refresh": the second fetch crosses 80 %
balloon() { timeout 20 $WINE "$probe_exe" balloons 2>/dev/null | grep -q "Session bei 82"; }
until_ok 30 balloon || fail "no balloon"
sleep 1
timeout 10 import -window root -crop 440x110+0+0 +repage "$root/docs/notification.png" && echo docs/notification.png
close_main

# ---- the compact layout
ini_set Optionen Kompakt 1
start "$tmp/claude" || fail "no main window"
until_ok 30 fetched || fail "no fetch"
xdotool mousemove 1000 700
photo "$win" main-compact
close_main

# ---- the large layout at 144 DPI
set_dpi 144
ini_set Optionen Kompakt 0
ini_set Fenster X -99999  # the place saved at 96 DPI would leave part of the wider window off screen
start "$tmp/claude" || fail "no main window"
until_ok 30 fetched || fail "no fetch"
xdotool mousemove 1000 700
photo "$win" main-150
close_main
