"""The first start and the first fetch: without a login the explanation box
and no request; with one the numbers in the title and on the bars, one
history line, and a request that carries the login's token and the API's
headers."""
import time

import pytest

from harness import (AMBER, GREEN, RED, SURFACE, TRACK, USAGE_PATH, header_problems, headers_of, route, title_band, until,
                     until_eq, usage_answer)

NUMBERS = "Claude 38 % \u00b7 Woche 62 %"


def test_without_a_login_the_explanation_box_and_no_request(zw, nologin, usage):
    main = zw.start(nologin)
    assert until_eq(main.size, (340, 268), 20) == (340, 268), "the loading window grows into the explanation box"
    x, _, w, _ = main.geometry()
    assert x + w <= 1280, "the grown window stays on the screen"
    box = main.element("Kein Claude-Code-Login gefunden")
    tree = main.tree()
    shot = main.shot_until(lambda s: s.main_colour(box) == SURFACE and not header_problems(s, tree))
    assert shot.main_colour(box) == SURFACE, "the explanation box's surface"
    assert not header_problems(shot, tree)
    assert usage.requests(USAGE_PATH) == [], "no request without a login"
    assert zw.history() == [], "no history without a fetch"


def test_the_first_fetch_shows_records_and_asks_once(zw, login, usage, resets):
    zw.settings.set("Optionen", {"Kompakt": 0})
    started = int(time.time())
    main = zw.start(login)
    assert until_eq(main.size, (340, 300), 20) == (340, 300), "one extra window below the two cards"
    assert until_eq(main.title, NUMBERS, 10) == NUMBERS
    # The title is set after the history line is written, in the same step.
    rows = zw.history()
    assert [r[1:] for r in rows] == [("37.50", "62.00", str(resets[0]), str(resets[1]), "-1.00")]
    assert started <= int(rows[0].at) <= time.time()
    reqs = usage.requests(USAGE_PATH)
    assert len(reqs) == 1, "one request so far"
    assert {k: v for k, v in headers_of(reqs[0]).items()
            if k in ("authorization", "anthropic-beta", "accept", "user-agent")} == {
        "authorization": ["Bearer e2e-token"], "anthropic-beta": ["oauth-2025-04-20"],
        "accept": ["application/json"], "user-agent": ["Zeigwerk/1.5.1"]}


# card name, fill colour, share of the bar filled
BARS = [("Session, 5 Stunden", GREEN, 0.375), ("Woche (alle Modelle)", AMBER, 0.62), ("Woche \u00b7 Opus", RED, 0.85)]


def test_bars_take_the_colour_and_length_of_their_numbers(zw, login):
    zw.settings.set("Optionen", {"Kompakt": 0})
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    cards = [(main.element(name), fill, share) for name, fill, share in BARS]

    def drawn(s):
        return all(abs((s.fill(card, fill, TRACK) or 0) - share) < 0.04 for card, fill, share in cards)
    shot = main.shot_until(drawn)
    shares = {card.name: shot.fill(card, fill, TRACK) or 0 for card, fill, _ in cards}
    assert shares == pytest.approx({name: share for name, _, share in BARS}, abs=0.04)
    assert shot.has(title_band(main.tree()), GREEN), "the header shows the generated icon with a green gauge"


def test_the_window_thread_is_in_a_com_apartment_from_the_start(zw, login):
    # "Zum Download" hands an address to the shell, which wants COM on the
    # calling thread: it is there before any click.
    zw.start(login)
    assert until_eq(lambda: zw.probe("com").strip(), "com=1", 10) == "com=1"


@pytest.mark.parametrize("window", ["session", "week"])
def test_a_reset_beyond_the_windows_length_is_shown_recorded_and_read_again(zw, login, usage, window):
    # A server that rounds its resets up, or a clock running slow: no sample
    # lies in the stretch a window's length before its reset, the newest one
    # included. The program shows the numbers, records the sample, keeps
    # painting, and starts again with that history.
    now = int(time.time())
    resets = (now + 5 * 3600 + 30 * 60, now + 3 * 86400) if window == "session" else \
        (now + 2 * 3600, now + 7 * 86400 + 2 * 3600)
    usage.routes([route(USAGE_PATH, usage_answer(12, resets, week=40, opus=None), method="GET")])
    zw.settings.set("Optionen", {"Kompakt": 0})
    title = "Claude 12 % \u00b7 Woche 40 %"
    for start in ("first", "again"):
        main = zw.start(login)
        assert until_eq(main.title, title, 20) == title, start
        asked = len(usage.requests(USAGE_PATH))
        main.click("Aktualisieren")
        assert len(until(lambda: usage.requests(USAGE_PATH), 15, lambda r: len(r) > asked)) > asked, \
            "%s start: the window still answers after painting the sample" % start
        assert not zw.crashed(), zw.wine_said()
        rows = until(zw.history, 5, lambda r: len(r) >= (2 if start == "first" else 4))
        assert all(r[1:] == ("12.00", "40.00", str(resets[0]), str(resets[1]), "-1.00") for r in rows), rows
        main.click("Schlie\u00dfen")
        assert zw.wait_end(15), "%s start: the close button ends it" % start
