"""The statistics window: opened by the chart glyph beside the main window,
its tabs and ranges chosen and kept while the program runs, the charts
drawn from the recorded history, brought to the front, dragged and closed."""
import time

import pytest

from harness import (ACCENT, CHART, CHART_BLUE, MAIN_CLASS, PRESSED, SELECTED, STATS_CLASS, STATS_TITLE, until,
                     until_eq)


@pytest.fixture
def six_days(zw):
    """Six days of samples every 20 minutes: the session climbs in five-hour steps."""
    now = int(time.time())
    with open(zw.history_file, "w", newline="") as f:
        for t in range(now - 6 * 86400, now - 600, 1200):
            f.write("%d,%.2f,%.2f,0,0,-1.00\r\n" % (t, (t // 1200) % 15 * 6, 40))


def open_stats(zw, login):
    zw.settings.set("Optionen", {"Kompakt": 0})
    main = zw.start(login)
    until_eq(main.size, (340, 300), 20)
    main.click("Statistik")
    stats = zw.stats()
    assert stats, "the chart glyph opens the statistics window"
    return main, stats


def chosen(stats, tab, span):
    """The tab and the range read as selected and are drawn so: the tab
    orange, the range dark grey."""
    t, r = stats.element(tab), stats.element(span)
    shot = stats.shot_until(lambda s: s.main_colour(t) == ACCENT and s.main_colour(r) == PRESSED, 10)
    return (t.has(SELECTED), r.has(SELECTED), shot.main_colour(t), shot.main_colour(r)) == \
        (True, True, ACCENT, PRESSED)


def chart_drawn(stats):
    """The chart's lines or bars in its place."""
    tree = until(stats.tree, 10, lambda t: t and t.first(*CHART))
    chart = tree and tree.first(*CHART)
    assert chart, "a chart in the tree:\n%s" % tree
    return stats.shot_until(lambda s: s.has(chart, CHART_BLUE), 15).has(chart, CHART_BLUE)


def test_it_opens_beside_the_main_window_on_verlauf_and_7_tage(zw, login, six_days):
    main, stats = open_stats(zw, login)
    mx, my, mw, _ = main.geometry()
    sx = mx - 640 - 12 if mx - 640 - 12 >= 0 else mx + mw + 12
    if sx + 640 > 1280:
        sx = (1280 - 640) // 2
    assert stats.geometry() == (sx, my, 640, 486)
    assert chosen(stats, "Verlauf", "7 Tage")
    assert chart_drawn(stats), "the session line is drawn in the plot area"


@pytest.mark.parametrize("tab, span", [("Wochentage", "30 Tage"), ("Tageszeit", "24 Stunden")])
def test_a_tab_and_a_range_are_chosen_and_drawn(zw, login, six_days, tab, span):
    _, stats = open_stats(zw, login)
    stats.click(tab)
    stats.click(span)
    assert chosen(stats, tab, span)
    assert chart_drawn(stats), "the bars are drawn"


def test_escape_closes_it_and_it_opens_again_as_it_was(zw, login, six_days):
    main, stats = open_stats(zw, login)
    stats.click("Wochentage")
    stats.click("30 Tage")
    stats.key("Escape")
    assert until(stats.gone, 5), "Escape closes the statistics window"
    main.click("Statistik")
    stats = zw.stats()
    assert chosen(stats, "Wochentage", "30 Tage")


def test_a_second_click_on_the_glyph_brings_it_to_the_front(zw, login):
    main, stats = open_stats(zw, login)
    zw.probe("raise", MAIN_CLASS)
    assert until_eq(zw.top_class, MAIN_CLASS, 10) == MAIN_CLASS, "the main window can be put above it"
    main.click("Statistik")
    assert zw.count(STATS_TITLE) == 1
    assert until_eq(zw.top_class, STATS_CLASS, 10) == STATS_CLASS


def test_the_tile_row_drags_the_window(zw, login, six_days):
    # The tiles are no controls: they drag the window like its header.
    _, stats = open_stats(zw, login)
    x, y = stats.position()
    stats.drag(stats.element("Heute verbraucht").centre, 0, 30)
    assert until_eq(stats.position, (x, y + 30), 10) == (x, y + 30)


def test_its_close_button_closes_it(zw, login):
    _, stats = open_stats(zw, login)
    stats.click("Schlie\u00dfen")
    assert until(stats.gone, 5)
    assert zw.alive()
