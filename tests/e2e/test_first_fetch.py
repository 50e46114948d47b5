"""The first start and the first fetch: without a login the explanation box
and no request; with one the numbers in the title and on the bars, one
history line, and a request that carries the login's token and the API's
headers."""
import time

import pytest

from harness import AMBER, GREEN, RED, SURFACE, TRACK, USAGE_PATH, headers_of, header_problems, title_band, until_eq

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
BARS = [("Session (5 Std.)", GREEN, 0.375), ("Woche (alle Modelle)", AMBER, 0.62), ("Woche \u00b7 Opus", RED, 0.85)]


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
