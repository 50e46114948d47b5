"""Notifications and the notification-area icon: one balloon when the
session crosses 80 %, with the pace; the forecast on hovering a card; the
icon that brings the window up; the switch that turns both off."""
import time

import pytest

from harness import (ACCENT, CHECKED, GREEN, TOOLTIP, USAGE_PATH, route, until, until_eq, never, usage_answer)

SWITCH = "Benachrichtigen bei 80 %, 95 % und Limit"
UPDATE_SWITCH = "Automatisch pr\u00fcfen (beim Start, dann t\u00e4glich)"


@pytest.fixture
def climbing(zw, usage):
    """A session that climbs across 80 % between the first and the second
    fetch and stays above it at the third, after a recorded climb from 50 %
    over the last 45 minutes; the reset of its session."""
    now = int(time.time())
    resets = (now + 2 * 3600, now + 3 * 86400)
    usage.routes([route(USAGE_PATH, *(usage_answer(p, resets, week=20, opus=None) for p in (75, 82, 83)))])
    with open(zw.history_file, "w", newline="") as f:
        for i in range(9):
            f.write("%d,%.2f,20.00,%d,%d,-1.00\r\n" % (now - 45 * 60 + i * 5 * 60, 50 + 3 * i, *resets))
    zw.settings.set("Optionen", {"Quelle": "claude", "Kompakt": 0, "Hinweise": 1})
    zw.settings.set("Gemeldet", {"Session": ""})
    return resets[0]


def numbers(session):
    return "Claude %d %% \u00b7 Woche 20 %%" % session


def test_one_balloon_when_the_session_crosses_80(zw, login, climbing):
    main = zw.start(login)
    assert until_eq(main.title, numbers(75), 20) == numbers(75)
    assert until(zw.tray, 10), "the gauge icon stands in the notification area"
    assert until_eq(lambda: zw.settings.get("Gemeldet", "Session"), str(climbing), 5) == str(climbing), \
        "the first fetch above nothing new only settles the window"
    assert zw.balloons() == []
    main.click("Aktualisieren")
    assert until_eq(main.title, numbers(82), 20) == numbers(82)
    shown = until(zw.balloons, 10)
    assert len(shown) == 1 and shown[0].startswith("Session bei 82 % \u2013 bei diesem Tempo um "), shown
    assert zw.settings.get("Gemeldet", "Session") == "%d,80" % climbing, "80 % is recorded as announced"
    assert until_eq(zw.balloons, [], 40) == [], "the balloon goes away by itself"
    main.click("Aktualisieren")
    assert until_eq(main.title, numbers(83), 20) == numbers(83)
    assert never(lambda: [b for b in zw.balloons() if b.startswith("Session")], 8), "no second balloon"
    assert zw.settings.get("Gemeldet", "Session") == "%d,80" % climbing


def test_the_session_card_shows_the_forecast_on_hover_and_drags_the_window(zw, login, climbing):
    main = zw.start(login)
    until_eq(main.title, numbers(75), 20)
    whole = main.tree().root
    assert not main.shot().has(whole, TOOLTIP), "no tooltip before"
    card = main.hover("Session, 5 Stunden")
    shot = main.shot_until(lambda s: s.has(whole, TOOLTIP), 10)
    assert shot.has(whole, TOOLTIP), "hovering the session card shows the forecast"
    x, y, w, h = main.geometry()
    main.point_at(x + w // 2, y + h + 40)
    shot = main.shot_until(lambda s: not s.has(whole, TOOLTIP), 10)
    assert not shot.has(whole, TOOLTIP), "leaving the window hides it"
    main.drag(card.centre, -100, 40)
    assert until_eq(main.position, (x - 100, y + 40), 10) == (x - 100, y + 40), "the card still drags"


def test_a_click_on_the_icon_brings_the_minimised_window_up(zw, login, climbing):
    main = zw.start(login)
    main.click("Minimieren")
    assert until_eq(lambda: zw.state().get("iconic"), 1, 10) == 1
    tray = until(zw.tray, 10)
    tx, ty, _, th = tray.geometry()
    tray.click_at(tx + th // 2, ty + th // 2)  # its first icon: a square as high as the tray
    assert until_eq(lambda: zw.state().get("iconic"), 0, 10) == 0


def test_the_switch_in_the_panel_turns_notifications_and_the_icon_off(zw, login, climbing):
    main = zw.start(login)
    main.click("Optionen")
    panel = zw.panel()
    assert panel.size() == (798, 742), "the panel with its appearance rows"
    switch = panel.element(SWITCH)
    updates = panel.element(UPDATE_SWITCH)
    assert switch.has(CHECKED)
    assert switch.rect[0] == updates.rect[0] and switch.rect[1] >= updates.rect[1] + updates.rect[3], \
        "in column 1, below the update rows"
    save = panel.element("Speichern")
    shot = panel.shot_until(lambda s: s.has(switch, GREEN) and s.main_colour(save) == ACCENT)
    assert shot.has(switch, GREEN) and shot.main_colour(save) == ACCENT
    panel.click(SWITCH)
    panel.click("Speichern")
    assert until_eq(lambda: zw.settings.get("Optionen", "Hinweise"), "0", 5) == "0"
    assert until(panel.gone, 5)
    assert until(lambda: zw.tray() is None, 10), "the icon leaves the notification area"
