#!/usr/bin/env bash
# End-to-end tests of Zeigwerk.exe at 120, 144 and 192 DPI: the prefix's
# screen DPI is set (LogPixels, then a Wine restart), and the three windows
# must open at their layout sizes times the scale, answer clicks on their
# controls at the scaled places, and draw their colours where the scaled
# layout puts them. Wine runs every monitor at the one DPI and sends no
# WM_DPICHANGED, so a change while running is tested in the Windows-layer
# tests (tests/win/dpi_test.cpp); the screenshots stay in the shots folder
# (ZW_E2E_SHOTS) for a look at the text.
#
# Usage: tests/e2e/dpi.sh path/to/Zeigwerk.exe
# Ends with "N% tests passed, F tests failed out of T".
set -uo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/wine-env.sh"

source "$here/lib.sh"

# A screen large enough for the options panel at twice the size.
e2e_begin dpi 3200x1800
ini="$appdir/Zeigwerk.ini"
mkdir -p "$tmp/claude" "$appdir"
python3 - "$tmp" <<'PY'
import json, sys, time
tmp = sys.argv[1]
now = time.time()
iso = lambda t: time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(t))
json.dump({"claudeAiOauth": {"accessToken": "e2e-token", "expiresAt": int((now + 86400) * 1000)}},
          open(tmp + "/claude/.credentials.json", "w"))
usage = {"five_hour": {"utilization": 37.5, "resets_at": iso(now + 2 * 3600 + 14 * 60)},
         "seven_day": {"utilization": 62, "resets_at": iso(now + 3 * 86400)},
         "seven_day_opus": {"utilization": 85, "resets_at": iso(now + 3 * 86400)}}
json.dump({"routes": [{"method": "GET", "path": "/api/oauth/usage", "answers": [{"json": usage}]}]},
          open(tmp + "/routes.json", "w"))
PY
usage_server || { echo "fake server did not start"; failed=1; finish; }

ini_set() { python3 "$here/ini.py" set "$ini" "$1" "$2" "$3"; }
# S: layout units to pixels as the program rounds (halves away from zero).
S() { python3 -c "import math, sys; v = float(sys.argv[1]) * int(sys.argv[2]) / 96; print(int(math.floor(v + 0.5)))" "$1" "$dpi"; }
# The pixel under the centre of a layout unit.
P() { python3 -c "import math, sys; print(int(math.floor((float(sys.argv[1]) + 0.5) * int(sys.argv[2]) / 96)))" "$1" "$dpi"; }
find_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
titled_gone() { [ -z "$(find_titled "$1")" ]; }
popup=
find_popup() { popup=$(find_titled "$1"); [ -n "$popup" ]; }
popup_size_is() { [ "$(win=$popup geometry | cut -d' ' -f3-4)" = "$1 $2" ] ||
                    { echo "  $(win=$popup geometry | cut -d' ' -f3-4), want $1 $2"; return 1; }; }

for dpi in 120 144 192; do
  check "$dpi DPI: set in the prefix" set_dpi "$dpi"
  ini_set Optionen Kompakt 0
  ini_set Optionen Hinweise 0
  # Each run starts at the same stored place, in pixels as ever; the last
  # run's place at a smaller scale could leave the larger window past the edge.
  ini_set Fenster X 200
  ini_set Fenster Y 100
  check "$dpi DPI: window appears" start "$tmp/claude"
  check "$dpi DPI: at the stored place" until_ok 10 position_is 200 100
  # The large layout with one extra window is 340 x 300 units.
  check "$dpi DPI: main window $(S 340)x$(S 300)" until_ok 20 size_is "$(S 340)" "$(S 300)"
  check "$dpi DPI: numbers in the title" until_ok 10 title_is "Claude 38 % · Woche 62 %"
  check "$dpi DPI: header band, accent line, session bar and track at their scaled places" \
    shot_until "main-$dpi" 15 pixel_is "main-$dpi" "$(P 5)" "$(P 30)" 101214 "$(P 5)" "$(P 43)" D97757 \
    "$(P 40)" "$(P 96)" 3FB950 "$(P 300)" "$(P 96)" 353A41

  # The gear (102 units from the right, 30 wide, 7 to 35 high) opens the panel.
  click "$(P $((340 - 102 + 15)))" "$(P 21)"
  check "$dpi DPI: the gear at its scaled place opens the panel" until_ok 10 find_popup 'Optionen – Zeigwerk'
  check "$dpi DPI: the panel is $(S 798)x$(S 676)" until_ok 10 popup_size_is "$(S 798)" "$(S 676)"
  win=$popup shot "panel-$dpi"
  check "$dpi DPI: panel header and background at their scaled places" \
    pixel_is "panel-$dpi" "$(P 5)" "$(P 30)" 101214 "$(P 5)" "$(P 60)" 17191C
  win=$popup click "$(P 775)" "$(P 21)"  # its close button
  check "$dpi DPI: the panel's close button closes it" until_ok 10 titled_gone 'Optionen – Zeigwerk'

  # The chart glyph of the large layout's footer opens the statistics.
  click "$(P 195)" "$(P 280)"
  check "$dpi DPI: the chart glyph opens the statistics" until_ok 10 find_popup 'Statistik – Zeigwerk'
  check "$dpi DPI: the statistics window is $(S 640)x$(S 486)" until_ok 10 popup_size_is "$(S 640)" "$(S 486)"
  win=$popup shot "stats-$dpi"
  win=$popup click "$(P $((640 - 38 + 15)))" "$(P 21)"
  check "$dpi DPI: its close button closes it" until_ok 10 titled_gone 'Statistik – Zeigwerk'

  click "$(P $((340 - 38 + 15)))" "$(P 21)"
  check "$dpi DPI: the close button at its scaled place ends the program" wait_end 15
done

finish
