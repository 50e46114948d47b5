#!/usr/bin/env bash
# End-to-end tests of Zeigwerk.exe: the real program under Wine on a virtual
# X display of its own, against fake servers on 127.0.0.1 (usage and release
# sources), driven with xdotool and checked through window geometry, titles,
# screenshot pixels, its settings and history files and the servers' request logs.
#
# Usage: tests/e2e/run.sh path/to/Zeigwerk.exe
# Ends with "N% tests passed, F tests failed out of T".
# Every wait is bounded; every process started here is ended by its PID, and
# only this run's Wine prefix is shut down.
set -uo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/wine-env.sh"

source "$here/lib.sh"

# ---------------------------------------------------------------- display, prefix, server

run_start=$(date +%s)
e2e_begin e2e
ini="$appdir/Zeigwerk.ini"
# Web addresses the program hands the shell are written to a file instead of
# going to a browser.
opened="$tmp/prefix/drive_c/opened.txt"
for scheme in http https; do
  timeout 60 $WINE reg add "HKCR\\$scheme\\shell\\open\\command" /ve /d 'C:\windows\system32\cmd.exe /c echo %1>C:\opened.txt' \
    /f >/dev/null 2>&1 || { echo "the browser stand-in could not be registered"; failed=1; finish; }
done

# A login that expires in a day, and usage answers whose resets lie ahead.
mkdir -p "$tmp/claude" "$tmp/nologin"
python3 - "$tmp" <<'EOF'
import json, sys, time
tmp = sys.argv[1]
now = time.time()
iso = lambda t: time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(t))
json.dump({"claudeAiOauth": {"accessToken": "e2e-token", "expiresAt": int((now + 86400) * 1000),
                             "subscriptionType": "max"}}, open(tmp + "/claude/.credentials.json", "w"))
usage = {"five_hour": {"utilization": 37.5, "resets_at": iso(now + 2 * 3600 + 14 * 60)},
         "seven_day": {"utilization": 62, "resets_at": iso(now + 3 * 86400)},
         "seven_day_opus": {"utilization": 85, "resets_at": iso(now + 3 * 86400)}}
json.dump({"routes": [{"method": "GET", "path": "/api/oauth/usage", "answers": [{"json": usage}]}]},
          open(tmp + "/routes.json", "w"))
# The reset times as Unix seconds, as the history file writes them.
print(int(now + 2 * 3600 + 14 * 60), int(now + 3 * 86400), file=open(tmp + "/resets", "w"))
EOF
read -r session_reset week_reset <"$tmp/resets"
usage_server || { echo "fake server did not start"; failed=1; finish; }
# Every start asks the release sources; unless a section says otherwise they
# lie on lib.sh's port where nothing listens.
release_nowhere() {
  export ZEIGWERK_RELEASE_URL=http://127.0.0.1:$dead_port ZEIGWERK_GITHUB_API_URL=http://127.0.0.1:$dead_port
}

# ---------------------------------------------------------------- helpers

# Settings values, in whatever encoding the private-profile functions chose.
ini_get() { python3 "$here/ini.py" get "$ini" "$1" "$2"; }
ini_set() { python3 "$here/ini.py" set "$ini" "$1" "$2" "$3"; }  # only while the program is stopped
ini_is() { [ "$(ini_get "$1" "$2")" = "$3" ]; }
# grep -c prints 0 itself (and fails) when the log holds no such line.
requests() { local n; n=$(grep -c '"/api/oauth/usage"' "$tmp/requests.jsonl" 2>/dev/null); echo "${n:-0}"; }
requests_at_least() { [ "$(requests)" -ge "$1" ]; }
# Every usage request so far carried the token of the credentials file in
# CONFIGDIR and the other headers every request to the API carries.
usage_headers_ok() {  # usage_headers_ok CONFIGDIR
  python3 - "$1/.credentials.json" "$tmp/requests.jsonl" <<'EOF'
import json, sys
token = json.load(open(sys.argv[1]))["claudeAiOauth"]["accessToken"]
want = {"authorization": "Bearer " + token, "anthropic-beta": "oauth-2025-04-20",
        "accept": "application/json", "user-agent": "Zeigwerk/1.5.1"}
seen = 0
for line in open(sys.argv[2], encoding="utf-8"):
    r = json.loads(line)
    if r["path"] != "/api/oauth/usage":
        continue
    seen += 1
    got = {}
    for k, v in r["headers"]:
        got.setdefault(k.lower(), []).append(v)
    for k, v in want.items():
        if got.get(k) != [v]:
            sys.exit("  request %d: %s is %s, want %r" % (seen, k, got.get(k), v))
if not seen:
    sys.exit("  no usage request")
EOF
}
# The history file holds one line, written during this run, with these
# percentages, the reset times of the answer and no extra credits.
history_is() {  # history_is SESSION WEEK
  local f="$appdir/verlauf.csv" t rest
  [ -f "$f" ] && [ "$(wc -l <"$f")" -eq 1 ] || { echo "  verlauf.csv: $(cat "$f" 2>/dev/null)"; return 1; }
  IFS=, read -r t rest <"$f"
  rest=${rest%$'\r'}
  [ "$rest" = "$1,$2,$session_reset,$week_reset,-1.00" ] && [ "$t" -ge "$run_start" ] && [ "$t" -le "$(date +%s)" ] ||
    { echo "  verlauf.csv: $(cat "$f"), want $run_start..now,$1,$2,$session_reset,$week_reset,-1.00"; return 1; }
}
# The main window's state as Windows keeps it (without a window manager a
# minimised window stays mapped on X).
probe_exe=$(dirname "$exe")/zw_probe.exe
probe() { timeout 20 $WINE "$probe_exe" 2>/dev/null | tr -d '\r'; }
probe_has() { probe | grep -qw "$1"; }
com_joined() { [ "$(timeout 20 $WINE "$probe_exe" com 2>/dev/null | tr -d '\r')" = com=1 ]; }

# ---------------------------------------------------------------- first start without a login

# The compact loading window grows into the explanation box and stays on screen.
check "first start: window appears" start "$tmp/nologin"
check "first start: explanation box size 340x268" until_ok 20 size_is 340 268
read -r x y w h <<<"$(geometry)"
check "first start: grown window stays on the screen" test -n "$w" -a $((x + w)) -le 1280
check "first start: explanation box surface" shot_until firststart 15 pixel_is firststart 20 200 23262B
check "first start: header band and accent line" shot_until firststart 15 pixel_is firststart 5 30 101214 5 43 D97757
check "first start: no request without a login" test "$(requests)" -eq 0
check "first start: no history without a fetch" test ! -e "$appdir/verlauf.csv"
click $((340 - 38 + 15)) 20
check "close button ends the program" wait_end 15
stored_x=$(ini_get Fenster X) stored_y=$(ini_get Fenster Y)
check "close stores the position" test "$stored_x" = "$x" -a "$stored_y" = "$y"

# ---------------------------------------------------------------- numbers in the large layout

ini_set Optionen Kompakt 0  # the large layout
check "with login: window appears" start "$tmp/claude"
read -r x y w h <<<"$(geometry)"
check "with login: opens at the stored place" test "$x $y" = "$stored_x $stored_y"
check "with login: one extra window gives 340x300" until_ok 20 size_is 340 300
check "with login: title carries the numbers" until_ok 10 title_is "Claude 38 % · Woche 62 %"
# "Zum Download" hands an address to the shell, which wants COM on the
# calling thread: it is there from the start, before any click.
check "the window thread is in a COM apartment from the start" until_ok 10 com_joined
# The title is set after the history line is written, in the same step.
check "the fetch wrote the shown numbers to verlauf.csv" history_is 37.50 62.00
check "session bar green at 37.5 %" shot_until numbers 15 pixel_is numbers 40 96 3FB950
check "session bar track beyond the fill" shot_until numbers 15 pixel_is numbers 300 96 353A41
check "week bar amber at 62 %" shot_until numbers 15 pixel_is numbers 40 184 E3B341
check "the header shows the generated icon with a green gauge" shot_until numbers 15 has_colour numbers 12 11 20 20 3FB950
check "opus bar red at 85 %" shot_until numbers 15 pixel_is numbers 180 239 F85149
check "one request so far" test "$(requests)" -eq 1
check "the request carries the login's token and the API headers" usage_headers_ok "$tmp/claude"

# ---------------------------------------------------------------- second start

$WINE "$exe" >>"$tmp/wine.log" 2>&1 &
second=$!
pids+=("$second")
check "second start ends by itself" until_ok 20 bash -c "! kill -0 $second 2>/dev/null"
check "second start leaves one window" test "$(window_count)" -eq 1

# ---------------------------------------------------------------- title buttons and refresh

xdotool mousemove --window "$win" $((340 - 38 + 15)) 20
check "the close button turns red under the mouse" shot_until hoverclose 10 pixel_is hoverclose $((340 - 38 + 2)) 10 C42B1C
check "the pin button has no background at rest" shot_until hoverclose 10 pixel_is hoverclose $((340 - 134 + 2)) 10 101214

click $((340 - 134 + 15)) 20
check "pin writes Vordergrund=1" until_ok 5 ini_is Optionen Vordergrund 1
check "pin keeps the window on top" until_ok 5 probe_has topmost=1
check "the pin button stays dark grey while on top" shot_until pinned 10 pixel_is pinned $((340 - 134 + 2)) 10 2F343A
click $((340 - 134 + 15)) 20
check "pin again writes Vordergrund=0" until_ok 5 ini_is Optionen Vordergrund 0
check "pin again releases the window" until_ok 5 probe_has topmost=0

click 300 $((300 - 20))
check "refresh asks the server again" until_ok 15 requests_at_least 2

click $((340 - 70 + 15)) 20
check "min minimises" until_ok 10 probe_has iconic=1
$WINE "$exe" >>"$tmp/wine.log" 2>&1 &
second=$!
pids+=("$second")
check "second start restores the minimised window" until_ok 20 probe_has iconic=0
until_ok 20 bash -c "! kill -0 $second 2>/dev/null"
check "still one window" test "$(window_count)" -eq 1

# ---------------------------------------------------------------- dragging and the stored position

# --sync waits for the pointer to arrive; never longer than 10 s.
timeout 10 xdotool mousemove --window "$win" 100 20 mousedown 1 mousemove_relative --sync -- -200 60 sleep 0.3 mouseup 1 ||
  xdotool mouseup 1
nx=$((stored_x - 200)) ny=$((stored_y + 60))
check "dragging by the header moves the window" until_ok 10 position_is "$nx" "$ny"
check "dragging stores the new position" until_ok 5 ini_is Fenster X "$nx"

click $((340 - 38 + 15)) 20
check "close ends the program" wait_end 15
check "close stores the dragged position" test "$(ini_get Fenster X) $(ini_get Fenster Y)" = "$nx $ny"
check "with login: starts again" start "$tmp/claude"
read -r x y w h <<<"$(geometry)"
check "the next start opens at the dragged position" test "$x $y" = "$nx $ny"
click $((340 - 38 + 15)) 20
wait_end 15

# ---------------------------------------------------------------- the compact layout

ini_set Optionen Kompakt 1
check "compact: window appears" start "$tmp/claude"
check "compact: one extra line gives 184x178" until_ok 20 size_is 184 178
check "compact: session bar green" shot_until compact 15 pixel_is compact 20 61 3FB950
check "compact: week bar amber" shot_until compact 15 pixel_is compact 20 107 E3B341
click $((184 - 24 + 11)) 15
check "compact: its close button ends the program" wait_end 15

# ---------------------------------------------------------------- started by the autostart entry

check "--autostart: window exists" start "$tmp/claude" --autostart
check "--autostart starts minimised" until_ok 10 probe_has iconic=1
kill "$app" 2>/dev/null
wait_end 10

# ---------------------------------------------------------------- the options panel

panel=  # the panel's X window while it is open
find_panel() { panel=$(xdotool search --onlyvisible --name '^Optionen – Zeigwerk$' 2>/dev/null | head -1); [ -n "$panel" ]; }
panel_count() { xdotool search --onlyvisible --name '^Optionen – Zeigwerk$' 2>/dev/null | wc -l; }
panel_gone() { [ "$(panel_count)" -eq 0 ]; }
pclick() { xdotool mousemove --window "$panel" "$1" "$2" click 1; sleep 0.3; }
panel_shot_until() { win=$panel shot_until "$@"; }
pshot() { [ -n "$panel" ] && timeout 10 import -window "$panel" "$shots/$1.png" 2>/dev/null; }
pkey() { timeout 5 xdotool windowfocus --sync "$panel"; xdotool key "$1"; sleep 0.3; }  # no window manager gives focus
gear() { click $(($(geometry | cut -d' ' -f3) - ${1:-102} + 15)) 20; until_ok 10 find_panel; }
run_value_set() {  # run_value_set DATA: writes the autostart value as another program might have
  timeout 20 $WINE reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Zeigwerk /t REG_SZ /d "$1" /f \
    >/dev/null 2>&1
}
run_value_is() {  # run_value_is DATA: the autostart value in the registry
  [ "$(timeout 20 $WINE reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Zeigwerk 2>/dev/null |
       tr -d '\r' | sed -n 's/^ *Zeigwerk *REG_SZ *//p')" = "$1" ]
}
clip_is() { [ "$(timeout 2 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
lacks() { [[ $1 != *"$2"* ]]; }
last_auth() {  # the Authorization header of the latest usage request
  python3 -c 'import json, sys
auth = ""
for line in open(sys.argv[1]):
    r = json.loads(line)
    if r["path"] == "/api/oauth/usage":
        auth = next((v for n, v in r["headers"] if n.lower() == "authorization"), "")
print(auth)' "$tmp/requests.jsonl"
}
blob_hides() {  # blob_hides BASE64 TEXT: the decoded blob does not contain the text
  python3 -c 'import base64, sys; sys.exit(sys.argv[2].encode() in base64.b64decode(sys.argv[1]))' "$1" "$2"
}

mkdir -p "$appdir"
ini_set Optionen Kompakt 1
ini_set Optionen IntervallMin 5
check "options: window appears" start "$tmp/claude"
check "options: compact window" until_ok 20 size_is 184 178
read -r mx my mw mh <<<"$(geometry)"
check "the gear opens the panel" gear 72
read -r px py pw ph <<<"$(win=$panel geometry)"
check "the panel is 798x676" test "$pw $ph" = "798 676"
want_x=$((mx - 798 - 12)); [ "$want_x" -lt 0 ] && want_x=$((mx + mw + 12))
[ $((want_x + 798)) -gt 1280 ] && want_x=$(((1280 - 798) / 2))
check "the panel opens beside the main window" test "$px $py" = "$want_x $my"
sleep 1
pshot panel
check "panel: title band like the main window's" pixel_is panel 5 30 101214
check "panel: accent line under it" pixel_is panel 5 43 D97757
check "panel: background" pixel_is panel 5 60 17191C
check "panel: the generated icon in its header" has_colour panel 12 11 20 20 3FB950
check "panel: the chosen interval is orange" pixel_is panel 210 92 D97757
check "panel: the taskbar switch is on" pixel_is panel 345 241 3FB950
check "panel: Mit Windows starten is off" pixel_is panel 762 101 353A41
pclick 290 102  # "10 Min", not saved yet
click $((184 - 72 + 15)) 20
check "the gear again keeps one panel" test "$(panel_count)" -eq 1
check "the gear again keeps the unsaved choice" panel_shot_until reopened 10 pixel_is reopened 290 92 D97757 210 92 23262B

# Interval and window size, saved: the file and the main window follow at once.
pclick 290 102  # "10 Min"
pclick 320 206  # "Groß"
pclick 610 641  # "Speichern"
check "Speichern closes the panel" until_ok 5 panel_gone
check "the new interval is saved" ini_is Optionen IntervallMin 10
check "the window size is saved" ini_is Optionen Kompakt 0
check "the main window takes the large layout at once" until_ok 10 size_is 340 300

# A token from the X clipboard, with a line break inside, for the own-token source.
printf 'e2e-own-\ntoken-4711' | timeout 300 xclip -selection clipboard -quiet >/dev/null 2>&1 &
clip=$!
pids+=("$clip")
check "the token is on the X clipboard" until_ok 10 clip_is "$(printf 'e2e-own-\ntoken-4711')"
check "the gear of the large layout opens the panel" gear
pclick 724 202  # "Token"
pclick 651 412  # "Einfügen" of the own-token field
pshot pasted
check "the pasted token shows masked in bright text" has_colour pasted 426 400 166 24 F2F3F5
before=$(requests)
pclick 610 641
check "Speichern closes the panel again" until_ok 5 panel_gone
kill "$clip" 2>/dev/null
stored=$(ini_get Optionen Token)
check "the source is the own token" ini_is Optionen Quelle eigen
check "the INI holds a protected blob" test -n "$stored"
check "the INI does not hold the token" lacks "$stored" token-4711
check "the blob does not hold the token either" blob_hides "$stored" token-4711
check "saving with another source fetches at once" until_ok 15 requests_at_least $((before + 1))
check "the request carries the pasted token" test "$(last_auth)" = "Bearer e2e-own-token-4711"

# "Mit Windows starten": the Run value with the quoted path.
check "the panel opens for autostart" gear
pclick 500 100  # "Mit Windows starten"
pshot autostart
check "the autostart switch turns green" pixel_is autostart 735 101 3FB950
pclick 610 641
check "Speichern closes the panel for autostart" until_ok 5 panel_gone
winexe=$(timeout 20 $WINE winepath -w "$exe" 2>/dev/null | tr -d '\r')
check "the Run value names this program, quoted, with --autostart" until_ok 10 run_value_is "\"$winexe\" --autostart"

# An entry left by the program before it was moved starts nothing: saving
# with the switch on writes it for this program again.
run_value_set '"C:\Alt\Zeigwerk.exe" --autostart'
check "the panel opens with an entry for a moved program" gear
pclick 610 641
check "saving writes the entry for this program again" until_ok 10 run_value_is "\"$winexe\" --autostart"
# An entry for this program (its path in other case names the same file)
# stays exactly as it is through the saves below.
run_value_set "\"${winexe^^}\" --autostart"

# Escape drops the changes; Enter saves them.
check "the panel opens for the keys" gear
pclick 168 102  # "2 Min"
pkey Escape
check "Escape closes the panel" until_ok 5 panel_gone
check "Escape saves nothing" ini_is Optionen IntervallMin 10
check "the panel opens once more" gear
pclick 168 376  # "Danach minimieren: nie"
pkey Return
check "Enter closes the panel" until_ok 5 panel_gone
check "Enter saves" ini_is Optionen EinblendenMin 0
check "saving with autostart on leaves this program's entry untouched" run_value_is "\"${winexe^^}\" --autostart"
click $((340 - 38 + 15)) 20
check "options: the program ends" wait_end 15

# ---------------------------------------------------------------- the release check

# A second fake server stands in for both release sources: under "/site" a
# version file offering 1.6.0, under "/gh" GitHub's latest release 1.7.0;
# any other path (so "/nosite/downloads/Zeigwerk.json") answers 404.
page160=http://127.0.0.1:9/zeigwerk/v1.6.0 page170=http://127.0.0.1:9/zeigwerk/tag/v1.7.0
python3 - "$tmp/release-routes.json" "$page160" "$page170" <<'EOF'
import json, sys
path, page160, page170 = sys.argv[1:4]
json.dump({"routes": [
    {"method": "GET", "path": "/site/downloads/Zeigwerk.json",
     "answers": [{"json": {"version": "v1.6.0", "page": page160}}]},
    {"method": "GET", "path": "/gh/repos/zeigwerk/zeigwerk/releases/latest",
     "answers": [{"json": {"tag_name": "v1.7.0", "html_url": page170}}]}]}, open(path, "w"))
EOF
python3 "$root/tests/fakeserver.py" --script "$tmp/release-routes.json" --log "$tmp/release.jsonl" --max-seconds 600 \
  >"$tmp/release-port" 2>"$tmp/release-server.err" &
pids+=("$!")
until_ok 10 test -s "$tmp/release-port" || echo "  the release server did not start: $(cat "$tmp/release-server.err")"
rel=http://127.0.0.1:$(head -1 "$tmp/release-port")
release_at() { export ZEIGWERK_RELEASE_URL=$rel/$1 ZEIGWERK_GITHUB_API_URL=$rel/gh; }  # release_at SITEPATH
asked() { local n; n=$(grep -c "\"$1\"" "$tmp/release.jsonl" 2>/dev/null); echo "${n:-0}"; }  # asked PATH
asked_is() { [ "$(asked "$1")" -eq "$2" ]; }
all_asked() { local n; n=$(cat "$tmp/release.jsonl" 2>/dev/null | wc -l); echo "${n:-0}"; }
github=/gh/repos/zeigwerk/zeigwerk/releases/latest
# Every release request so far carried both headers, once each.
release_headers_ok() {
  python3 - "$tmp/release.jsonl" <<'EOF'
import json, sys
want = {"accept": ["application/vnd.github+json"], "user-agent": ["Zeigwerk/1.5.1"]}
for n, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
    got = {}
    for k, v in json.loads(line)["headers"]:
        got.setdefault(k.lower(), []).append(v)
    for k, v in want.items():
        if got.get(k) != v:
            sys.exit("  release request %d: %s is %s, want %s" % (n, k, got.get(k), v))
EOF
}
forget_release() { ini_set Update Zuletzt 0; ini_set Update Neueste ""; ini_set Update Seite ""; }  # program stopped
zuletzt_since() {  # zuletzt_since T: "Zuletzt" lies between T and now
  local z; z=$(ini_get Update Zuletzt)
  [ -n "$z" ] && [ "$z" -ge "$1" ] && [ "$z" -le "$(date +%s)" ] || { echo "  Zuletzt=$z, want $1..now"; return 1; }
}
opened_is() { [ "$(tr -d '\r ' 2>/dev/null <"$opened")" = "$1" ]; }  # the address the shell was handed
footer_hint() { shot_until "$1" 15 has_colour "$1" 14 262 160 36 D97757; }  # large layout, 340x300
# The program has shown its numbers and run through a few timer ticks.
settled() { until_ok 20 size_is 340 300 && sleep 3; }

# The first start with no check on record asks the version file at once.
forget_release
ini_set Optionen UpdateAuto 1
release_at site
t0=$(date +%s)
check "release: window appears" start "$tmp/claude"
check "release: the version file is asked" until_ok 20 asked_is /site/downloads/Zeigwerk.json 1
check "release: Zeigwerk.ini holds Neueste 1.6.0" until_ok 10 ini_is Update Neueste 1.6.0
check "release: and its page" ini_is Update Seite "$page160"
check "release: and Zuletzt" zuletzt_since "$t0"
check "release: GitHub is not asked when the version file answers" asked_is "$github" 0
check "release: both headers on the request" release_headers_ok
xdotool mousemove --window "$win" 100 120
check "release: the footer shows the update hint in the accent colour" footer_hint relhint
rm -f "$opened"
click 60 280
check "release: the hint hands the release page to the shell" until_ok 10 opened_is "$page160"
click $((340 - 38 + 15)) 20
wait_end 15

# A restart right after the check asks nothing and still shows the hint.
n=$(all_asked)
check "release: restart" start "$tmp/claude"
settled
check "release: a restart right after asks nothing" test "$(all_asked)" -eq "$n"
check "release: the stored release still shows the hint" footer_hint relrestart
click $((340 - 38 + 15)) 20
wait_end 15

# Without the version file, GitHub is asked.
forget_release
release_at nosite
check "release: start without a version file" start "$tmp/claude"
check "release: GitHub is asked" until_ok 20 asked_is "$github" 1
check "release: after the version file" asked_is /nosite/downloads/Zeigwerk.json 1
check "release: Neueste comes from GitHub" until_ok 10 ini_is Update Neueste 1.7.0
check "release: and so does the page" ini_is Update Seite "$page170"
check "release: GitHub gets both headers too" release_headers_ok
click $((340 - 38 + 15)) 20
wait_end 15

# With "UpdateAuto" 0 nothing is asked until "Jetzt prüfen".
forget_release
ini_set Optionen UpdateAuto 0
release_at site
n=$(all_asked)
check "release: start with UpdateAuto 0" start "$tmp/claude"
settled
check "release: nothing is asked by itself" test "$(all_asked)" -eq "$n"
check "release: no check on record" ini_is Update Zuletzt 0
check "release: the panel opens" gear
pshot relpanelbefore
pclick 300 512  # "Jetzt prüfen"
check "release: Jetzt prüfen asks the version file" until_ok 20 asked_is /site/downloads/Zeigwerk.json 2
check "release: Jetzt prüfen stores the release" until_ok 10 ini_is Update Neueste 1.6.0
xdotool mousemove --window "$panel" 100 600  # off the button
check "release: the panel's button becomes Zum Download" panel_shot_until relpanel 15 pixel_is relpanel 240 512 D97757
pclick 720 641  # "Abbrechen"
check "release: the panel closes" until_ok 5 panel_gone
check "release: the main window shows the hint" footer_hint relbutton
check "release: UpdateAuto stays 0" ini_is Optionen UpdateAuto 0
click $((340 - 38 + 15)) 20
check "release: the program ends" wait_end 15
release_nowhere

# ---------------------------------------------------------------- the statistics window

stats=  # its X window while it is open
find_stats() { stats=$(xdotool search --onlyvisible --name '^Statistik – Zeigwerk$' 2>/dev/null | head -1); [ -n "$stats" ]; }
stats_count() { xdotool search --onlyvisible --name '^Statistik – Zeigwerk$' 2>/dev/null | wc -l; }
stats_gone() { [ "$(stats_count)" -eq 0 ]; }
sclick() { win=$stats click "$@"; }
sshot_until() { win=$stats shot_until "$@"; }
skey() { panel=$stats pkey "$1"; }
stats_at() { [ "$(win=$stats geometry | cut -d' ' -f1-2)" = "$1 $2" ]; }
top_window_is() { [ "$(timeout 20 $WINE "$probe_exe" zorder 2>/dev/null | tr -d '\r' | head -1)" = "$1" ]; }
glyph() { click 195 $(($(geometry | cut -d' ' -f4) - 20)); until_ok 10 find_stats; }  # the large layout's chart glyph
lacks_colour() {  # lacks_colour SHOT X Y W H RRGGBB: the colour does not occur in that box
  ! convert "$shots/$1.png" -crop "$4x$5+$2+$3" +repage -unique-colors txt:- 2>/dev/null | grep -qi "#$6" ||
    { echo "  #$6 in ($2,$3,$4,$5) of $1"; return 1; }
}
# The plot area of the chart panel, and where the tabs and ranges show their state.
plot="40 200 560 200"
selected() {  # selected SHOT TAB RANGE: that tab is orange and that range dark grey
  pixel_is "$1" $((16 + 106 * $2 + 8)) 68 D97757 $((404 + 74 * $3 + 4)) 68 2F343A
}
beside_main() {  # the statistics window's place and size beside the main window
  local mx my mw mh sx
  read -r mx my mw mh <<<"$(geometry)"
  sx=$((mx - 640 - 12)); [ "$sx" -lt 0 ] && sx=$((mx + mw + 12))
  [ $((sx + 640)) -gt 1280 ] && sx=$(((1280 - 640) / 2))
  [ "$(win=$stats geometry)" = "$sx $my 640 486" ] || { echo "  at $(win=$stats geometry), want $sx $my 640 486"; return 1; }
}

# Six days of samples every 20 minutes: the session climbs in five-hour steps.
python3 - "$appdir/verlauf.csv" <<'PY'
import sys, time
now = int(time.time())
with open(sys.argv[1], "w", newline="") as f:
    for t in range(now - 6 * 86400, now - 600, 1200):
        f.write("%d,%.2f,%.2f,0,0,-1.00\r\n" % (t, (t // 1200) % 15 * 6, 40))
PY
ini_set Optionen Kompakt 0
check "statistics: main window appears" start "$tmp/claude"
check "statistics: large layout" until_ok 20 size_is 340 300
check "the chart glyph opens the statistics window" glyph
check "it opens beside the main window, 640x486" beside_main
check "Verlauf and 7 Tage are selected at first" sshot_until stats-lines 15 selected stats-lines 0 1
check "the session line is drawn in the plot area" sshot_until stats-lines 15 has_colour stats-lines $plot 3987E5
sclick 172 68  # "Wochentage"
sclick 588 68  # "30 Tage"
check "Wochentage and 30 Tage are selected" sshot_until stats-weekdays 10 selected stats-weekdays 1 2
check "the weekday bars are drawn" sshot_until stats-weekdays 10 has_colour stats-weekdays $plot 3987E5
sclick 278 68  # "Tageszeit"
check "the hour bars are drawn" sshot_until stats-hours 10 has_colour stats-hours $plot 3987E5
check "Tageszeit is selected" sshot_until stats-hours 10 selected stats-hours 2 2
sclick 172 68
skey Escape
check "Escape closes the statistics window" until_ok 5 stats_gone
check "the glyph opens it again" glyph
check "tab and range are still Wochentage and 30 Tage" sshot_until stats-reopened 10 selected stats-reopened 1 2
# With the main window put above the statistics window, a second click on
# the glyph brings the open statistics window back up.
timeout 20 $WINE "$probe_exe" raise ZeigwerkMain >/dev/null 2>&1
check "the main window can be put above the statistics window" until_ok 10 top_window_is ZeigwerkMain
click 195 280
check "a second click on the glyph leaves one statistics window" test "$(stats_count)" -eq 1
check "a second click on the glyph brings it to the front" until_ok 10 top_window_is ZeigwerkStats
# The tile row is no control: it drags the window like its header.
read -r sx sy _ <<<"$(win=$stats geometry)"
timeout 10 xdotool mousemove --window "$stats" 100 125 mousedown 1 mousemove_relative --sync -- 0 30 sleep 0.3 mouseup 1 ||
  xdotool mouseup 1
check "dragging by the tile row moves the statistics window" until_ok 10 stats_at "$sx" $((sy + 30))
sclick $((640 - 38 + 15)) 20
check "its close button closes it" until_ok 5 stats_gone
click $((340 - 38 + 15)) 20
check "statistics: the program ends" wait_end 15

# With Home Assistant as the source the window draws Home Assistant's own
# record: five days of hourly changes, answered after a pause so that the
# loading notice shows first.
python3 - "$tmp" <<'PY'
import json, sys, time
tmp, now = sys.argv[1], time.time()
iso = lambda t: time.strftime("%Y-%m-%dT%H:%M:%S+00:00", time.gmtime(t))
hours = range(5 * 24, 0, -1)
sess = [{"state": str(h % 5 * 15), "last_changed": iso(now - h * 3600)} for h in hours]
week = [{"state": str(60 - h // 4), "last_changed": iso(now - h * 3600)} for h in hours]
sess[0]["entity_id"] = "sensor.claude_session_usage"
week[0]["entity_id"] = "sensor.claude_week_usage"
states = [{"entity_id": "sensor.claude_session_usage", "state": "30", "last_changed": iso(now),
           "attributes": {"friendly_name": "Claude Session Usage"}},
          {"entity_id": "sensor.claude_week_usage", "state": "31", "last_changed": iso(now),
           "attributes": {"friendly_name": "Claude Week Usage"}}]
json.dump({"routes": [{"path": "/api/states", "answers": [{"json": states}]},
                      {"path_prefix": "/api/history/period/", "answers": [{"silent": 4, "json": [sess, week]}]}]},
          open(tmp + "/ha-routes.json", "w"))
PY
python3 "$root/tests/fakeserver.py" --script "$tmp/ha-routes.json" --log "$tmp/ha-requests.jsonl" --max-seconds 300 \
  >"$tmp/ha-port" 2>"$tmp/ha-server.err" &
pids+=($!)
check "the fake Home Assistant starts" until_ok 10 test -s "$tmp/ha-port"
ini_set Optionen Quelle ha
ini_set Optionen HAUrl "http://127.0.0.1:$(head -1 "$tmp/ha-port")"
ini_set Optionen HAToken "$(timeout 20 $WINE "$probe_exe" protect e2e-ha-token 2>/dev/null | tr -d '\r')"
# Exactly one history request, for the 31 days up to now, with the token.
ha_history_request_ok() {
  python3 - "$tmp/ha-requests.jsonl" "$run_start" <<'PY'
import calendar, json, re, sys, time
reqs = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
hist = [r for r in reqs if r["path"].startswith("/api/history/period/")]
if len(hist) != 1:
    sys.exit("  %d history requests" % len(hist))
r = hist[0]
stamp = r"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"
m = re.fullmatch("/api/history/period/" + stamp, r["path"])
q = re.fullmatch(r"end_time=(\d{4}-\d\d-\d\dT\d\d%3A\d\d%3A\d\dZ)&filter_entity_id=sensor\.claude_session_usage"
                 r"%2Csensor\.claude_week_usage&minimal_response&no_attributes", r["query"])
if not m or not q:
    sys.exit("  path %s, query %s" % (r["path"], r["query"]))
unix = lambda s: calendar.timegm(time.strptime(s, "%Y-%m-%dT%H:%M:%SZ"))
start, end = unix(m[1]), unix(q[1].replace("%3A", ":"))
if abs(end - start - 31 * 86400) > 3600 or not int(sys.argv[2]) <= end <= time.time():
    sys.exit("  from %s to %s" % (m[1], q[1]))
auth = [v for n, v in r["headers"] if n.lower() == "authorization"]
if auth != ["Bearer e2e-ha-token"]:
    sys.exit("  authorization %s" % auth)
PY
}
loading_shown() {  # the loading notice (bright text in its box), no chart yet
  has_colour "$1" 16 254 608 24 F2F3F5 && lacks_colour "$1" $plot 3987E5
}
check "Home Assistant: main window appears" start "$tmp/claude"
check "Home Assistant: the numbers arrive" until_ok 20 title_is "Claude 30 % · Woche 31 %"
check "Home Assistant: the glyph opens the statistics window" glyph
check "the loading notice shows while the history is asked for" sshot_until ha-loading 4 loading_shown ha-loading
check "then the session line from Home Assistant's record" sshot_until ha-lines 20 has_colour ha-lines $plot 3987E5
check "the history request asks for 31 days with the token" ha_history_request_ok
sclick 172 68
check "Home Assistant: the weekday bars" sshot_until ha-weekdays 10 has_colour ha-weekdays $plot 3987E5
skey Escape
check "Home Assistant: Escape closes the statistics window" until_ok 5 stats_gone
click $((340 - 38 + 15)) 20
check "Home Assistant: the program ends" wait_end 15

# ---------------------------------------------------------------- notifications and the notification-area icon

# A session that climbs across 80 % between the first and the second fetch
# and stays above it at the third, after a recorded climb from 50 % over the
# last 45 minutes: exactly one balloon, at the second fetch, with the pace.
python3 - "$tmp" <<'EOF'
import json, sys, time
tmp = sys.argv[1]
now = int(time.time())
iso = lambda t: time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(t))
sreset, wreset = now + 2 * 3600, now + 3 * 86400
answer = lambda pct: {"json": {"five_hour": {"utilization": pct, "resets_at": iso(sreset)},
                               "seven_day": {"utilization": 20, "resets_at": iso(wreset)}}}
json.dump({"routes": [{"method": "GET", "path": "/api/oauth/usage", "answers": [answer(p) for p in (75, 82, 83)]}]},
          open(tmp + "/notify-routes.json", "w"))
with open(tmp + "/notify-history.csv", "w", newline="") as f:
    for i in range(9):
        f.write("%d,%.2f,20.00,%d,%d,-1.00\r\n" % (now - 45 * 60 + i * 5 * 60, 50 + 3 * i, sreset, wreset))
print(sreset, file=open(tmp + "/notify-reset", "w"))
EOF
read -r notify_reset <"$tmp/notify-reset"
python3 "$root/tests/fakeserver.py" --script "$tmp/notify-routes.json" --log "$tmp/notify-requests.jsonl" \
  --max-seconds 300 >"$tmp/notify-port" 2>"$tmp/notify-server.err" &
pids+=($!)
check "notifications: the fake server starts" until_ok 10 test -s "$tmp/notify-port"
anthropic_before=$ANTHROPIC_BASE_URL
export ANTHROPIC_BASE_URL=http://127.0.0.1:$(head -1 "$tmp/notify-port")
balloons() { timeout 20 $WINE "$probe_exe" balloons 2>/dev/null | tr -d '\r'; }
no_balloon() { [ -z "$(balloons)" ]; }
balloon_starts() { balloons | grep -q "^$1"; }
# never SECONDS COMMAND...: the command does not succeed once in that time.
never() { ! until_ok "$@"; }
tray_window() { xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -1; }
tray_shown() { [ -n "$(tray_window)" ]; }
tooltip_shown() { has_colour "$1" 30 80 120 40 0E1012; }
tooltip_gone() { lacks_colour "$1" 30 80 120 40 0E1012; }
ini_set Optionen Quelle claude
ini_set Optionen Kompakt 0
ini_set Optionen Hinweise 1
ini_set Gemeldet Session ""
cp "$tmp/notify-history.csv" "$appdir/verlauf.csv"
check "notifications: window appears" start "$tmp/claude"
check "notifications: the first fetch" until_ok 20 title_is "Claude 75 % · Woche 20 %"
check "the gauge icon stands in the notification area" until_ok 10 tray_shown
check "the first fetch above nothing new only settles the window" until_ok 5 ini_is Gemeldet Session "$notify_reset"
check "no balloon for the first fetch" no_balloon
refresh_y=$(($(geometry | cut -d' ' -f4) - 20))  # two cards: 340x268
click 300 "$refresh_y"
check "the second fetch crosses 80 %" until_ok 20 title_is "Claude 82 % · Woche 20 %"
check "one balloon with the session and the pace" until_ok 10 balloon_starts "Session bei 82 % – bei diesem Tempo um "
timeout 10 import -window root -crop 480x110+0+0 +repage "$shots/notify-balloon.png" 2>/dev/null
check "the balloon is one" test "$(balloons | wc -l)" -eq 1
check "80 % is recorded as announced" ini_is Gemeldet Session "$notify_reset,80"
check "the balloon goes away by itself" until_ok 40 no_balloon
click 300 "$refresh_y"
check "the third fetch stays above 80 %" until_ok 20 title_is "Claude 83 % · Woche 20 %"
check "no second balloon on the next fetch" never 8 balloon_starts "Session"
check "the record is unchanged" ini_is Gemeldet Session "$notify_reset,80"

# The session card drags the window, yet shows the forecast on hover.
xdotool mousemove --window "$win" 100 100
check "hovering the session card shows the forecast" shot_until card-hover 10 tooltip_shown card-hover
xdotool mousemove 640 790
check "leaving the window hides it" shot_until card-left 10 tooltip_gone card-left
read -r cx cy _ <<<"$(geometry)"
timeout 10 xdotool mousemove --window "$win" 100 100 mousedown 1 mousemove_relative --sync -- -100 40 sleep 0.3 mouseup 1 ||
  xdotool mouseup 1
check "dragging by the session card still moves the window" until_ok 10 position_is $((cx - 100)) $((cy + 40))

# A click on the icon brings the minimised window up.
click $((340 - 70 + 15)) 20
check "notifications: min minimises" until_ok 10 probe_has iconic=1
read -r tx ty _ <<<"$(win=$(tray_window) geometry)"
xdotool mousemove $((tx + 10)) $((ty + 10)) click 1
check "a click on the notification-area icon brings the window up" until_ok 10 probe_has iconic=0

# The switch in the options panel: in column 2's free space, nothing else moved.
check "notifications: the gear opens the panel" gear
read -r px py pw ph <<<"$(win=$panel geometry)"
check "the panel keeps its size 798x676" test "$pw $ph" = "798 676"
sleep 1
pshot panel-notify
check "panel: the notifications switch is on below the own-token note" pixel_is panel-notify 734 515 3FB950
check "panel: the rows around it and the buttons stay in place" pixel_is panel-notify 345 241 3FB950 565 640 D97757
pclick 734 515
pclick 610 641  # "Speichern"
check "switched off: Hinweise=0" until_ok 5 ini_is Optionen Hinweise 0
check "switched off: the panel closes" until_ok 5 panel_gone
check "switched off: the icon leaves the notification area" until_ok 10 bash -c "[ -z \"\$(xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null)\" ]"
click $((340 - 38 + 15)) 20
check "notifications: the program ends" wait_end 15
export ANTHROPIC_BASE_URL=$anthropic_before

# ---------------------------------------------------------------- accessibility

# Wine has no screen reader: the probe reads the windows' accessible trees
# the way one does, from another process (role, name, value, state). Keys go
# to the window xdotool focuses, as no window manager gives focus here.
access() { timeout 20 $WINE "$probe_exe" access "$1" 2>/dev/null | tr -d '\r'; }
has_element() {  # has_element TITLE NAME VALUE: the window's tree holds that element
  access "$1" | cut -f2,3 | grep -qxF "$2"$'\t'"$3"
}
has_state() {  # has_state TITLE NAME BIT: the element of that name has the STATE_SYSTEM_* bit
  local state
  for state in $(access "$1" | awk -F'\t' -v n="$2" '$2 == n && $4 ~ /^[0-9a-f]+$/ { print $4 }'); do
    [ $((16#$state & $3)) -ne 0 ] && return 0
  done
  return 1
}
focused() { has_state "$1" "$2" 0x4; }  # STATE_SYSTEM_FOCUSED
wkey() { timeout 5 xdotool windowfocus --sync "$1"; xdotool key "$2"; sleep 0.3; }
tab_to() {  # tab_to XWINDOW TITLE NAME: Tab until that element has the focus, at most 40 presses
  local i
  for i in $(seq 40); do focused "$2" "$3" && return 0; wkey "$1" Tab; done
  echo "  no focus on $3 after 40 presses of Tab"; return 1
}
main_title="Claude 38 % · Woche 62 %" panel_title="Optionen – Zeigwerk" stats_title="Statistik – Zeigwerk"

ini_set Optionen Kompakt 0
ini_set Optionen Vordergrund 0
check "accessibility: main window appears" start "$tmp/claude"
check "accessibility: the title carries the fetched numbers" until_ok 20 title_is "$main_title"
check "a screen reader hears the session card's value" until_ok 10 has_element "$main_title" "Session (5 Std.)" "38 %"
check "a screen reader hears the week card's value" has_element "$main_title" "Woche (alle Modelle)" "62 %"
check "a screen reader hears the Opus card's value" has_element "$main_title" "Woche · Opus" "85 %"

# The options panel by keyboard only: opened, a switch turned on, saved.
check "Tab reaches Optionen" tab_to "$win" "$main_title" "Optionen"
wkey "$win" Return
check "Enter on Optionen opens the panel" until_ok 10 find_panel
# The own token pasted above is still stored: its field offers only the mask.
panel_tree=$(access "$panel_title")
check "a screen reader reads the panel" grep -q $'\tSpeichern\t' <<<"$panel_tree"
check "the token field reads as its mask" grep -qF "e2e-own-toke…4711" <<<"$panel_tree"
check "the panel's tree holds no token" lacks "$panel_tree" e2e-own-token-4711
check "Tab reaches the on-top switch" tab_to "$panel" "$panel_title" "Immer im Vordergrund"
wkey "$panel" space
check "Space turns the switch on" until_ok 5 has_state "$panel_title" "Immer im Vordergrund" 0x10  # CHECKED
check "Tab reaches Speichern" tab_to "$panel" "$panel_title" "Speichern"
wkey "$panel" Return
check "Enter on Speichern closes the panel" until_ok 5 panel_gone
check "Enter on Speichern saved the switch" until_ok 5 ini_is Optionen Vordergrund 1
check "the switch keeps the window on top" until_ok 5 probe_has topmost=1
check "Tab reaches Optionen again" tab_to "$win" "$main_title" "Optionen"
wkey "$win" space
check "Space on Optionen opens the panel" until_ok 10 find_panel
wkey "$panel" Tab
wkey "$panel" Escape
check "Escape closes the panel with the focus inside it" until_ok 5 panel_gone

# The statistics window by keyboard: opened, its tabs read, closed.
check "Tab reaches Statistik" tab_to "$win" "$main_title" "Statistik"
wkey "$win" Return
check "Enter on Statistik opens the statistics window" until_ok 10 find_stats
check "the selected tab reads as selected" has_state "$stats_title" "Verlauf" 0x2  # SELECTED
wkey "$stats" Escape
check "Escape closes the statistics window opened by keyboard" until_ok 5 stats_gone
click $((340 - 38 + 15)) 20
check "accessibility: the program ends" wait_end 15

# ---------------------------------------------------------------- a reset beyond the window's length

# Reset times further ahead than the windows last (the session's 5 h 30 min,
# the week's 7 days and 2 hours; a server that rounds them up, or a clock
# that runs slow): no sample of the history lies in the stretch the forecast
# reads, the newest one included. The program shows the numbers, records the
# sample, keeps running, and starts again with that sample in its history.
python3 - "$tmp" <<'EOF'
import json, sys, time
tmp, now = sys.argv[1], int(time.time())
iso = lambda t: time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(t))
sreset, wreset = now + 5 * 3600 + 30 * 60, now + 7 * 86400 + 2 * 3600
usage = {"five_hour": {"utilization": 12, "resets_at": iso(sreset)},
         "seven_day": {"utilization": 40, "resets_at": iso(wreset)}}
json.dump({"routes": [{"method": "GET", "path": "/api/oauth/usage", "answers": [{"json": usage}]}]},
          open(tmp + "/beyond-routes.json", "w"))
print(sreset, wreset, file=open(tmp + "/beyond-resets", "w"))
EOF
read -r beyond_sreset beyond_wreset <"$tmp/beyond-resets"
python3 "$root/tests/fakeserver.py" --script "$tmp/beyond-routes.json" --log "$tmp/beyond-requests.jsonl" \
  --max-seconds 300 >"$tmp/beyond-port" 2>"$tmp/beyond-server.err" &
pids+=($!)
check "beyond the length: the fake server starts" until_ok 10 test -s "$tmp/beyond-port"
anthropic_before=$ANTHROPIC_BASE_URL
export ANTHROPIC_BASE_URL=http://127.0.0.1:$(head -1 "$tmp/beyond-port")
beyond_requests() { local n; n=$(grep -c '"/api/oauth/usage"' "$tmp/beyond-requests.jsonl" 2>/dev/null); echo "${n:-0}"; }
beyond_asked() { [ "$(beyond_requests)" -ge "$1" ]; }
beyond_title="Claude 12 % · Woche 40 %"
# verlauf.csv holds N lines, each the answer's numbers and reset times.
beyond_history() {
  local f="$appdir/verlauf.csv" n
  n=$(grep -c ",12.00,40.00,$beyond_sreset,$beyond_wreset,-1.00$" "$f" 2>/dev/null)
  [ "${n:-0}" -eq "$1" ] && [ "$(wc -l <"$f")" -eq "$1" ] || { echo "  verlauf.csv: $(cat "$f" 2>/dev/null)"; return 1; }
}
# Alive after painting: the window answers a refresh click with a new fetch.
beyond_alive() {
  local before
  before=$(beyond_requests)
  sleep 2
  ! ended && find_window && click 300 $(($(geometry | cut -d' ' -f4) - 20)) && until_ok 15 beyond_asked $((before + 1)) &&
    until_ok 10 title_is "$beyond_title"
}
ini_set Optionen Quelle claude
ini_set Optionen Kompakt 0
rm -f "$appdir/verlauf.csv"
check "beyond the length: window appears" start "$tmp/claude"
check "beyond the length: the title shows the numbers" until_ok 20 title_is "$beyond_title"
check "beyond the length: the sample is in verlauf.csv" until_ok 5 beyond_history 1
check "beyond the length: the program survives painting it" beyond_alive
check "beyond the length: the refresh recorded a second sample" until_ok 5 beyond_history 2
click $((340 - 38 + 15)) 20
check "beyond the length: the program ends by its close button" wait_end 15
kill "$app" 2>/dev/null
check "beyond the length: starts again with that history" start "$tmp/claude"
check "beyond the length: the second start shows the numbers" until_ok 20 title_is "$beyond_title"
check "beyond the length: the second start survives painting" beyond_alive
click $((340 - 38 + 15)) 20
check "beyond the length: the second start ends by its close button" wait_end 15
export ANTHROPIC_BASE_URL=$anthropic_before

finish
