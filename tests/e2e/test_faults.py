"""The fault matrix: what the server answers a fetch, what the user sees,
that nothing is lost, and that the next good answer recovers. One row per
fault; each starts the program on a good answer, brings the fault with a
click on "Aktualisieren", then a good answer with another."""
import time

import pytest

from harness import AMBER, DIM, USAGE_PATH, route, until, until_eq, usage_answer

DOWN = "down"  # the server stops listening for the fetch
FORMAT = "Antwort nicht lesbar (Format ge\u00e4ndert?)"
NET = "Keine Verbindung"
RATE = "Zu viele Abrufe \u2013 n\u00e4chster Versuch sp\u00e4ter"


def probe_answer(status, session):
    """An answer of the probe request with the rate-limit headers."""
    now = int(time.time())
    return {"status": status, "json": {"type": "message"}, "headers": [
        ["anthropic-ratelimit-unified-5h-utilization", str(session / 100)],
        ["anthropic-ratelimit-unified-5h-reset", str(now + 7200)],
        ["anthropic-ratelimit-unified-7d-utilization", "0.62"],
        ["anthropic-ratelimit-unified-7d-reset", str(now + 3 * 86400)]]}


def ha_states(session, state="", pad=0):
    """The states answer of the Claude Usage integration, session at that
    percentage and week at 62 (or both at state), followed, with pad, by
    another entity whose state is that many bytes long."""
    s = lambda i, st, n: {"entity_id": i, "state": st, "last_changed": "2025-06-15T10:00:00+00:00",
                          "attributes": {"friendly_name": n}}
    states = [s("sensor.claude_session_usage", state or str(session), "Claude Session Usage"),
              s("sensor.claude_week_usage", state or "62", "Claude Week Usage"),
              s("sensor.claude_session_reset_time", "2099-01-01T00:00:00+00:00", "Claude Session reset time")]
    if pad:
        states.append(s("sensor.elsewhere", "x" * pad, "Elsewhere"))
    return {"json": states}


def cut_usage():
    """A good answer of which only the first 30 bytes come before the connection closes."""
    a = usage_answer(99, (int(time.time()) + 7200, int(time.time()) + 3 * 86400))
    a["cut"] = 30
    return a


# what, source, the fetch's answer (a function: built when the row runs),
# the probe's answer (None: 500), what the user sees: an error text, or the
# session percentage of a success
ROWS = [
    ("connection refused", "claude", lambda: DOWN, None, NET),
    ("HTTP 500", "claude", lambda: {"status": 500, "body": "oops"}, None, "Server-Fehler (HTTP 500)"),
    ("HTTP 401", "claude", lambda: {"status": 401}, None, "Anmeldung abgelaufen \u2013 Claude Code einmal starten"),
    ("HTTP 403, probe answers", "claude", lambda: {"status": 403}, lambda: probe_answer(200, 21), 21),
    ("HTTP 403, probe fails", "claude", lambda: {"status": 403}, lambda: {"status": 403},
     "Token hat keine Berechtigung"),
    ("HTTP 429 without rate-limit headers", "claude", lambda: {"status": 429}, None, RATE),
    ("HTTP 429 with rate-limit headers", "claude", lambda: {"status": 429, "headers": [
        ["retry-after", "60"], ["anthropic-ratelimit-unified-5h-utilization", "0.5"]]}, None, RATE),
    ("HTTP 403, probe 429 with rate-limit headers", "claude", lambda: {"status": 403},
     lambda: probe_answer(429, 23), 23),
    ("body dripping past the deadline", "claude", lambda: {"json": {"five_hour": {"utilization": 1}}, "drip": 1},
     None, NET),
    ("3 MiB body", "claude", lambda: {"body_size": 3 * 1024 * 1024}, None, FORMAT),
    ("garbage JSON", "claude", lambda: {"body": "<html>Bad Gateway</html>"}, None, FORMAT),
    ("truncated JSON", "claude", lambda: {"body": '{"five_hour": {"utilization": 3'}, None, FORMAT),
    # A read error ends reading unreported: what came is read, and is no answer.
    ("connection closed mid-body", "claude", cut_usage, None, FORMAT),
    # A readable answer whose end lies beyond the 32 MiB that are read: cut there, it cannot be read.
    ("Home Assistant: more than 32 MiB", "ha", lambda: ha_states(99, pad=32 * 1024 * 1024), None, FORMAT),
    ("Home Assistant: not an array", "ha", lambda: {"json": {"message": "API running."}}, None, FORMAT),
    ("Home Assistant: sensors unavailable", "ha", lambda: ha_states(0, "unavailable"), None,
     "Sensor liefert noch keinen Wert"),
]


class Source:
    """Where a fetch goes, what a good answer there is, and how many history lines a success adds."""

    def __init__(self, name, zw, usage, ha, resets):
        self.ha = name == "ha"
        self.server = ha if self.ha else usage
        self.path = "/api/states" if self.ha else USAGE_PATH
        self.added = 0 if self.ha else 1
        self.resets = resets
        if self.ha:
            zw.settings.set("Optionen", {"Quelle": "ha", "HAUrl": ha.url, "HAToken": zw.protect("fault-ha-token")})

    def answer(self, answer, probe=None):
        routes = [route(self.path, answer)]
        if not self.ha:
            routes.append(route("/v1/messages", probe or {"status": 500}))
        self.server.routes(routes)

    def good(self, session):
        return ha_states(session) if self.ha else usage_answer(session, self.resets)

    def requests(self):
        return self.server.requests(self.path)


def numbers(session):
    return "Claude %d %% \u00b7 Woche 62 %%" % session


def status_of(main):
    """The footer's status line: the status bar's value, drawn in the bar left
    of the chart glyph; None while the tree cannot be read."""
    tree = main.tree()
    bar, glyph = tree and tree.find("Statusleiste"), tree and tree.find("Statistik")
    if not (bar and glyph):
        return None
    x, y, _, h = bar.rect
    return bar._replace(rect=(x, y, glyph.rect[0] - x, h))


@pytest.mark.parametrize("source, answer, probe, sees", [r[1:] for r in ROWS], ids=[r[0] for r in ROWS])
def test_a_fault_shows_loses_nothing_and_the_next_answer_recovers(zw, login, usage, ha, resets, source, answer,
                                                                  probe, sees):
    src = Source(source, zw, usage, ha, resets)
    zw.settings.set("Optionen", {"Kompakt": 0, "IntervallMin": 60})  # only the clicks fetch
    src.answer(src.good(40))
    main = zw.start(login)
    assert until_eq(main.title, numbers(40), 30) == numbers(40), "the first answer's numbers"
    assert len(until(zw.history, 5, lambda h: len(h) == src.added)) == src.added
    if src.ha:
        assert any(r for r in src.requests() if ["Authorization", "Bearer fault-ha-token"] in r["headers"]), \
            "Home Assistant gets the token"
    kept = zw.history_file.read_bytes() if zw.history_file.exists() else b""
    asked = len(src.requests())

    # The fault.
    fault = answer()
    if fault == DOWN:
        src.server.stop()
    else:
        src.answer(fault, probe and probe())
    main.click("Aktualisieren")
    if fault != DOWN:
        assert len(until(src.requests, 15, lambda r: len(r) > asked)) > asked, "the request is made"
    if isinstance(sees, str):
        want = "\u26a0 %s \u00b7 Stand " % sees
        line = until(lambda: status_of(main), 40, lambda e: e and e.value.startswith(want))
        assert line and line.value.startswith(want), "the status line tells the failure"
        assert main.shot_until(lambda s: s.has(line, AMBER), 10).has(line, AMBER), "in amber"
        assert main.title() == numbers(40), "the title keeps the numbers on show"
        assert len(zw.history()) == src.added, "no history line for a failure"
        shown = 40
    else:
        assert until_eq(main.title, numbers(sees), 40) == numbers(sees), "the probe's numbers"
        line = status_of(main)
        shot = main.shot_until(lambda s: s.has(line, DIM) and not s.has(line, AMBER), 10)
        assert shot.has(line, DIM) and not shot.has(line, AMBER), "a calm status line"
        assert len(until(zw.history, 5, lambda h: len(h) == 2 * src.added)) == 2 * src.added
        shown = sees
    assert zw.alive() and not zw.crashed(), "the program is alive"
    assert zw.history_file.read_bytes().startswith(kept) if kept else True, "no history line lost"

    # The next good answer recovers.
    if fault == DOWN:
        src.server.start()
    lines = len(zw.history())
    src.answer(src.good(shown + 1))
    main.click("Aktualisieren")
    assert until_eq(main.title, numbers(shown + 1), 40) == numbers(shown + 1), "the next answer recovers"
    line = status_of(main)
    shot = main.shot_until(lambda s: s.has(line, DIM) and not s.has(line, AMBER), 10)
    assert shot.has(line, DIM) and not shot.has(line, AMBER), "a calm status line again"
    assert len(until(zw.history, 5, lambda h: len(h) == lines + src.added)) == lines + src.added
    assert zw.history_file.read_bytes().startswith(kept) if kept else True, "no history line lost on recovery"
