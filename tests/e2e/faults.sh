#!/usr/bin/env bash
# The fault matrix of Zeigwerk.exe: one running program under Wine on its own
# virtual X display, against the fake server on 127.0.0.1, which is told
# before each row what the next usage fetch gets. Each row: a refresh click
# brings the fault, the program stays alive and shows it (the amber status
# line of a failure, or the numbers of a success), the last good numbers stay
# in the title, verlauf.csv gains no line for a failure and loses none, and
# the next good answer recovers (new numbers, one new line). Then the same
# with Home Assistant as the source, whose answers add no history lines.
#
# Usage: tests/e2e/faults.sh path/to/Zeigwerk.exe
# Ends with "N% tests passed, F tests failed out of T". Every wait is
# bounded; every process started here is ended by its PID.
set -uo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/wine-env.sh"

source "$here/lib.sh"
e2e_begin faults
hist="$appdir/verlauf.csv"

port=$(free_port)
serve() {  # (re)starts the fake server on $port
  python3 "$root/tests/fakeserver.py" --port "$port" --control --log "$tmp/requests.jsonl" --max-seconds 900 \
    >"$tmp/port" 2>>"$tmp/server.err" &
  srv=$!
  until_ok 10 test -s "$tmp/port"
}
serve || { echo "fake server did not start"; cat "$tmp/server.err"; failed=1; finish; }
export ANTHROPIC_BASE_URL=http://127.0.0.1:$port

mkdir -p "$tmp/claude" "$appdir"
python3 - "$tmp" <<'EOF'
import json, sys, time
now = time.time()
json.dump({"claudeAiOauth": {"accessToken": "fault-token", "expiresAt": int((now + 86400) * 1000)}},
          open(sys.argv[1] + "/claude/.credentials.json", "w"))
EOF
ini_set() { python3 "$here/ini.py" set "$appdir/Zeigwerk.ini" "$1" "$2" "$3"; }

# routes USAGE-ANSWER [PROBE-ANSWER]: what the next requests get (JSON answers
# of tests/fakeserver.py); the probe answers 500 unless given.
routes() {
  local probe=${2:-'{"status": 500}'}
  python3 - "$1" "$probe" "$port" <<'EOF'
import json, sys, urllib.request
script = {"routes": [{"path": "/api/oauth/usage", "answers": [json.loads(sys.argv[1])]},
                     {"path": "/v1/messages", "answers": [json.loads(sys.argv[2])]}]}
req = urllib.request.Request("http://127.0.0.1:%s/_fake/routes" % sys.argv[3], json.dumps(script).encode(),
                             method="PUT")
urllib.request.urlopen(req, timeout=5).read()
EOF
}
# usage PCT: a good answer with the session at PCT and the week at 62.
usage() {
  python3 -c 'import json, sys, time
iso = lambda t: time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(t))
now = time.time()
print(json.dumps({"json": {"five_hour": {"utilization": float(sys.argv[1]), "resets_at": iso(now + 7200)},
                           "seven_day": {"utilization": 62, "resets_at": iso(now + 3 * 86400)},
                           "seven_day_opus": {"utilization": 85, "resets_at": iso(now + 3 * 86400)}}}))' "$1"
}
# probe_headers STATUS PCT: a probe answer with the rate-limit headers.
probe_headers() {
  python3 -c 'import json, sys, time
now = int(time.time())
print(json.dumps({"status": int(sys.argv[1]), "json": {"type": "message"}, "headers": [
    ["anthropic-ratelimit-unified-5h-utilization", str(float(sys.argv[2]) / 100)],
    ["anthropic-ratelimit-unified-5h-reset", str(now + 7200)],
    ["anthropic-ratelimit-unified-7d-utilization", "0.62"],
    ["anthropic-ratelimit-unified-7d-reset", str(now + 3 * 86400)]]}))' "$1" "$2"
}

lines() { [ -f "$hist" ] && wc -l <"$hist" || echo 0; }
fetch_path=/api/oauth/usage  # the request a fetch makes, counted in the server's log
requests() { local n; n=$(grep -c "\"$fetch_path\"" "$tmp/requests.jsonl" 2>/dev/null); echo "${n:-0}"; }
requests_above() { [ "$(requests)" -gt "$1" ]; }
alive() { kill -0 "$app" 2>/dev/null; }
height() { geometry | cut -d' ' -f4; }
refresh() { click 300 $(($(height) - 20)); }
# The footer's status line: amber text for a failure, dim grey otherwise.
status_amber() { has_colour "$1" 10 $(($(height) - 32)) 240 26 E3B341; }
status_calm() { ! status_amber "$1" >/dev/null && has_colour "$1" 10 $(($(height) - 32)) 240 26 6E747C; }
# The history file still starts with the lines it had before.
hist_kept() { [ "$(head -c "$(wc -c <"$1")" "$hist")" = "$(cat "$1")" ]; }

ini_set Optionen Kompakt 0
ini_set Optionen IntervallMin 60  # only the refresh clicks fetch
routes "$(usage 37.5)"
check "start: window appears" start "$tmp/claude"
check "start: the first answer's numbers" until_ok 30 title_is "Claude 38 % · Woche 62 %"
check "start: one history line" until_ok 5 test "$(lines)" -eq 1
shown="Claude 38 % · Woche 62 %"

# The status line's text is told apart by its picture: every row of a kind
# must show the same text as the first row of that kind, and no other kind's.
# The first pictures are these (looked at): "⚠ Keine Verbindung · Stand …",
# "⚠ Server-Fehler (HTTP 500) …", "⚠ Anmeldung abgelaufen – …", "⚠ Token hat
# keine Berechtigung …", "⚠ Zu viele Abrufe – …", "⚠ Antwort nicht lesbar
# (Format geändert?) …", each cut by the window's width.
text_of() { convert "$shots/$1.png" -crop "140x26+10+$(($(height) - 32))" +repage "$tmp/text-$2.png"; }
same_as() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
text_is() {  # text_is SHOT KIND
  local ref=$tmp/ref-$2.png other
  text_of "$1" now || return 1
  [ -f "$ref" ] || cp "$tmp/text-now.png" "$ref"
  same_as "$tmp/text-now.png" "$ref" || { echo "  the status text differs from the first of kind $2"; return 1; }
  for other in "$tmp"/ref-*.png; do
    [ "$other" = "$ref" ] && continue
    ! same_as "$tmp/text-now.png" "$other" || { echo "  the status text is that of $(basename "$other")"; return 1; }
  done
}

# name | usage answer | probe answer | outcome: the error kind shown, or ok PCT (numbers via the probe)
rows=(
  "connection refused|down||net"
  "HTTP 500|{\"status\": 500, \"body\": \"oops\"}||http500"
  "HTTP 401|{\"status\": 401}||auth"
  "HTTP 403, probe answers|{\"status\": 403}|$(probe_headers 200 21)|ok 21"
  "HTTP 403, probe fails|{\"status\": 403}|{\"status\": 403}|forbidden"
  "HTTP 429 without rate-limit headers|{\"status\": 429}||rate"
  "HTTP 429 with rate-limit headers|{\"status\": 429, \"headers\": [[\"retry-after\", \"60\"], [\"anthropic-ratelimit-unified-5h-utilization\", \"0.5\"]]}||rate"
  "HTTP 403, probe 429 with rate-limit headers|{\"status\": 403}|$(probe_headers 429 23)|ok 23"
  "body dripping past the deadline|{\"json\": {\"five_hour\": {\"utilization\": 1}}, \"drip\": 1}||net"
  "3 MiB body|{\"body_size\": 3145728}||format"
  "garbage JSON|{\"body\": \"<html>Bad Gateway</html>\"}||format"
  "truncated JSON|{\"body\": \"{\\\"five_hour\\\": {\\\"utilization\\\": 3\"}||format"
  # A read error ends reading unreported: what came is read, and is no answer.
  "connection closed mid-body|$(usage 99 | sed 's/}$/, "cut": 30}/')||format"
)
# fault_row NAME|ANSWER|PROBE|OUTCOME: one row. What a fetch gets is set by
# the function in $answer_to, a good answer with the session at PCT comes
# from $good, and a success adds $added history lines.
answer_to=routes good=usage added=1
fault_row() {
  local name answer probe outcome n0 r0 n1 shotname want
  IFS='|' read -r name answer probe outcome <<<"$1"
  n0=$(lines) r0=$(requests)
  cp "$hist" "$tmp/hist.before" 2>/dev/null || : >"$tmp/hist.before"
  shotname=$(tr -c 'a-zA-Z0-9\n' '-' <<<"$name")
  if [ "$answer" = down ]; then
    kill "$srv"; wait "$srv" 2>/dev/null; srv=
    refresh
    check "$name: the fetch fails" shot_until "$shotname" 40 status_amber "$shotname"
    check "$name: the status text of its kind" text_is "$shotname" "$outcome"
    serve
  else
    $answer_to "$answer" "$probe"
    refresh
    check "$name: the request is made" until_ok 15 requests_above "$r0"
    if [ "${outcome% *}" != ok ]; then
      check "$name: the status line shows the failure" shot_until "$shotname" 40 status_amber "$shotname"
      check "$name: the status text of its kind" text_is "$shotname" "$outcome"
    else
      want="Claude ${outcome#ok } % · Woche 62 %"
      check "$name: the probe's numbers" until_ok 40 title_is "$want"
      check "$name: a calm status line" shot_until "$shotname" 10 status_calm "$shotname"
      shown=$want
    fi
  fi
  check "$name: the program is alive" alive
  check "$name: the title keeps the numbers on show" title_is "$shown"
  if [ "${outcome% *}" != ok ]; then
    check "$name: no history line" test "$(lines)" -eq "$n0"
  else
    check "$name: $added history line(s)" until_ok 5 test "$(lines)" -eq $((n0 + added))
  fi
  check "$name: no history line lost" hist_kept "$tmp/hist.before"
  # The next good answer recovers.
  pct=$((pct + 1)) n1=$(lines)
  $answer_to "$($good $pct)"
  refresh
  shown="Claude $pct % · Woche 62 %"
  check "$name: the next answer recovers" until_ok 40 title_is "$shown"
  check "$name: recovered status line" shot_until "$shotname-recovered" 10 status_calm "$shotname-recovered"
  check "$name: recovery adds $added line(s)" until_ok 5 test "$(lines)" -eq $((n1 + added))
  check "$name: no history line lost on recovery" hist_kept "$tmp/hist.before"
}
pct=40
for row in "${rows[@]}"; do fault_row "$row"; done

# ---------------------------------------------------------------- Home Assistant

# ha_routes STATES-ANSWER: what the next "/api/states" request gets; an
# answer too large for an argument is given as @FILE.
ha_routes() {
  python3 - "$1" "$port" <<'EOF'
import json, sys, urllib.request
a = sys.argv[1]
answer = json.load(open(a[1:])) if a.startswith("@") else json.loads(a)
script = {"routes": [{"path": "/api/states", "answers": [answer]}]}
req = urllib.request.Request("http://127.0.0.1:%s/_fake/routes" % sys.argv[2], json.dumps(script).encode(),
                             method="PUT")
urllib.request.urlopen(req, timeout=30).read()
EOF
}
# ha_states PCT [SESSION-STATE [PAD]]: the states answer of the Claude Usage
# integration, session at PCT and week at 62 (or both at SESSION-STATE),
# followed, with PAD, by another entity whose state is PAD bytes long.
ha_states() {
  python3 -c 'import json, sys
pct, state, pad = sys.argv[1], sys.argv[2], int(sys.argv[3])
s = lambda i, st, n: {"entity_id": i, "state": st, "last_changed": "2025-06-15T10:00:00+00:00",
                      "attributes": {"friendly_name": n}}
states = [s("sensor.claude_session_usage", state or pct, "Claude Session Usage"),
          s("sensor.claude_week_usage", state or "62", "Claude Week Usage"),
          s("sensor.claude_session_reset_time", "2099-01-01T00:00:00+00:00", "Claude Session reset time")]
if pad:
    states.append(s("sensor.elsewhere", "x" * pad, "Elsewhere"))
print(json.dumps({"json": states}))' "$1" "${2:-}" "${3:-0}"
}

n_before_ha=$(lines)
click $((340 - 38 + 15)) 20
check "Home Assistant: the program ends for the switch" wait_end 15
probe_exe=$(dirname "$exe")/zw_probe.exe
ini_set Optionen Quelle ha
ini_set Optionen HAUrl "http://127.0.0.1:$port"
ini_set Optionen HAToken "$(timeout 20 $WINE "$probe_exe" protect fault-ha-token 2>/dev/null | tr -d '\r')"
answer_to=ha_routes good=ha_states added=0 fetch_path=/api/states
pct=70
ha_routes "$(ha_states $pct)"
check "Home Assistant: window appears" start "$tmp/claude"
shown="Claude $pct % · Woche 62 %"
check "Home Assistant: the first answer's numbers" until_ok 30 title_is "$shown"
check "Home Assistant: the token is sent" until_ok 5 grep -q 'Bearer fault-ha-token' "$tmp/requests.jsonl"
check "Home Assistant: no history line" test "$(lines)" -eq "$n_before_ha"

# The first row is a readable answer whose end lies beyond the 32 MiB that
# are read: cut there, it cannot be read.
ha_states 99 "" $((32 * 1024 * 1024)) >"$tmp/over32mib.json"
ha_rows=(
  "Home Assistant: more than 32 MiB|@$tmp/over32mib.json||format"
  "Home Assistant: not an array|{\"json\": {\"message\": \"API running.\"}}||format"
  "Home Assistant: sensors unavailable|$(ha_states 0 unavailable)||novalue"
)
for row in "${ha_rows[@]}"; do fault_row "$row"; done

click $((340 - 38 + 15)) 20
check "the program ends by its close button" wait_end 15
finish
