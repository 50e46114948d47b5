"""A laptop's day as Windows tells the program about it: a wake from sleep
after which the first requests go unanswered, the network coming back, and
the end of the session. Wine never sleeps, locks or changes networks by
itself, so the probe sends the messages Windows would send to the real
window from a second process; a server that closes the connection without
answering stands for a network that is not up yet."""
import time

from harness import USAGE_PATH, route, until, until_eq, usage_answer

CLOSE = {"close": True}
WAITING = "Warte auf Netzwerk \u2026"


def numbers(session):
    return "Claude %d %% \u00b7 Woche 62 %%" % session


def status(main):
    tree = main.tree()
    bar = tree and tree.find("Statusleiste")
    return bar.value if bar else None


def test_after_a_wake_with_unanswered_requests_the_new_numbers_come_within_two_minutes(zw, login, usage, resets):
    zw.settings.set("Optionen", {"Kompakt": 0, "IntervallMin": 15})
    usage.routes([route(USAGE_PATH, usage_answer(40, resets))])
    main = zw.start(login)
    assert until_eq(main.title, numbers(40), 30) == numbers(40)
    asked = len(usage.requests(USAGE_PATH))

    usage.routes([route(USAGE_PATH, CLOSE, CLOSE, usage_answer(41, resets))])
    woke = time.monotonic()
    zw.probe("resume")
    seen = until(lambda: status(main), 30, lambda s: s == WAITING)
    assert seen == WAITING, "the failure after the wake reads as waiting, not as an error"
    assert main.title() == numbers(40), "the numbers on show stay"
    assert until_eq(main.title, numbers(41), 120) == numbers(41), "the new numbers within two minutes"
    assert time.monotonic() - woke < 120
    assert len(usage.requests(USAGE_PATH)) - asked == 3, "two unanswered requests, then the answer"
    assert status(main).startswith("Stand "), "and the status line is calm again"
    assert len(zw.history()) == 2, "one history line per answer"
    assert zw.alive() and not zw.crashed()


def test_the_network_coming_back_is_fetched_at_once(zw, login, usage, resets):
    zw.settings.set("Optionen", {"Kompakt": 0, "IntervallMin": 15})
    usage.routes([route(USAGE_PATH, CLOSE)])
    main = zw.start(login)
    assert until(lambda: main.tree() and main.tree().find("Keine Verbindung"), 30), \
        "without a wake a failure in transport is an error"
    usage.routes([route(USAGE_PATH, usage_answer(44, resets))])
    zw.probe("netchanged")
    assert until_eq(main.title, numbers(44), 20) == numbers(44), "fetched when the network changed, not 15 min later"


def test_the_end_of_the_session_leaves_settings_and_history_whole(zw, login, usage, resets):
    zw.settings.set("Optionen", {"Kompakt": 0, "IntervallMin": 2})
    usage.routes([route(USAGE_PATH, usage_answer(40, resets))])
    main = zw.start(login)
    assert until_eq(main.title, numbers(40), 30) == numbers(40)
    x, y, _, _ = main.geometry()
    before = zw.settings.read()
    assert "X" not in before.get("Fenster", {}), "never moved: no place stored yet"

    out = zw.probe("endsession")
    assert "query=1" in out, "the program lets the session end"
    assert zw.wait_end(15), "and ends with it"
    assert not zw.crashed()
    after = zw.settings.read()
    assert (after["Fenster"]["X"], after["Fenster"]["Y"]) == (str(x), str(y)), "its place is kept"
    assert after["Optionen"] == before["Optionen"], "the options are whole"
    text = zw.history_file.read_bytes()
    assert text.endswith(b"\n") and len(zw.history()) == 1, "one whole history line"
    assert all(len(r) == 6 for r in zw.history())
