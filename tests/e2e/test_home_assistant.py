"""Home Assistant as the source: the numbers from its sensors' states, and
the statistics window drawn from its own record, asked once for 31 days."""
import calendar
import re
import time

from harness import BRIGHT, CHART, CHART_BLUE, headers_of, until, until_eq

HA_TOKEN = "e2e-ha-token"
LOADING = "Lade Verlauf aus Home Assistant \u2026"


def ha_iso(t):
    return time.strftime("%Y-%m-%dT%H:%M:%S+00:00", time.gmtime(t))


def ha_record(ha):
    """The states answer, and five days of hourly changes answered after a
    pause, so that the loading notice shows first."""
    now = time.time()
    hours = range(5 * 24, 0, -1)
    sess = [{"state": str(h % 5 * 15), "last_changed": ha_iso(now - h * 3600)} for h in hours]
    week = [{"state": str(60 - h // 4), "last_changed": ha_iso(now - h * 3600)} for h in hours]
    sess[0]["entity_id"] = "sensor.claude_session_usage"
    week[0]["entity_id"] = "sensor.claude_week_usage"
    states = [{"entity_id": "sensor.claude_session_usage", "state": "30", "last_changed": ha_iso(now),
               "attributes": {"friendly_name": "Claude Session Usage"}},
              {"entity_id": "sensor.claude_week_usage", "state": "31", "last_changed": ha_iso(now),
               "attributes": {"friendly_name": "Claude Week Usage"}}]
    ha.routes([{"path": "/api/states", "answers": [{"json": states}]},
               {"path_prefix": "/api/history/period/", "answers": [{"silent": 4, "json": [sess, week]}]}])


def history_request_problem(r, since):
    """What is wrong with the history request: one for the 31 days up to now, with the token."""
    stamp = r"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"
    m = re.fullmatch("/api/history/period/" + stamp, r["path"])
    q = re.fullmatch(r"end_time=(\d{4}-\d\d-\d\dT\d\d%3A\d\d%3A\d\dZ)&filter_entity_id=sensor\.claude_session_usage"
                     r"%2Csensor\.claude_week_usage&minimal_response&no_attributes", r["query"])
    if not m or not q:
        return "path %s, query %s" % (r["path"], r["query"])
    unix = lambda s: calendar.timegm(time.strptime(s, "%Y-%m-%dT%H:%M:%SZ"))
    start, end = unix(m[1]), unix(q[1].replace("%3A", ":"))
    if abs(end - start - 31 * 86400) > 3600 or not since <= end <= time.time():
        return "from %s to %s" % (m[1], q[1])
    if headers_of(r).get("authorization") != ["Bearer " + HA_TOKEN]:
        return "authorization %s" % headers_of(r).get("authorization")
    return ""


def test_statistics_from_home_assistants_record(zw, login, ha):
    ha_record(ha)
    zw.settings.set("Optionen", {"Kompakt": 0, "Quelle": "ha", "HAUrl": ha.url, "HAToken": zw.protect(HA_TOKEN)})
    since = int(time.time())
    main = zw.start(login)
    title = "Claude 30 % \u00b7 Woche 31 %"
    assert until_eq(main.title, title, 20) == title, "the numbers from the sensors"
    main.click("Statistik")
    stats = zw.stats()
    notice = stats.element(LOADING, timeout=4)
    assert not stats.tree().first(*CHART), "no chart while the history is asked for"
    shot = stats.shot_until(lambda s: s.has(notice, BRIGHT), 4)
    assert shot.has(notice, BRIGHT), "the loading notice shows"
    tree = until(stats.tree, 20, lambda t: t and t.first(*CHART))
    chart = tree.first(*CHART)
    assert stats.shot_until(lambda s: s.has(chart, CHART_BLUE), 10).has(chart, CHART_BLUE), \
        "then the session line from Home Assistant's record"
    hist = ha.requests(prefix="/api/history/period/")
    assert len(hist) == 1
    assert history_request_problem(hist[0], since) == ""
    stats.click("Wochentage")
    chart = until(stats.tree, 10, lambda t: t and t.first(*CHART)).first(*CHART)
    assert stats.shot_until(lambda s: s.has(chart, CHART_BLUE), 10).has(chart, CHART_BLUE), "the weekday bars"
    stats.key("Escape")
    assert until(stats.gone, 5)
