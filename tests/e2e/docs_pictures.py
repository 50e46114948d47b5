"""Pictures of every window for the README, taken with the end-to-end
fixtures (scripts/screenshots.sh runs this file; its name keeps it out of
the test run). Writes into docs/:
  main.png            the large layout          main-compact.png  the compact one
  options.png         the options panel         notification.png  the balloon at 82 %
  stats-verlauf.png, stats-wochentage.png, stats-tageszeit.png    the statistics tabs
  main-150.png        the large layout at 144 DPI (150 %)
  main-light.png, stats-light.png                                 the light theme ("Design" = "hell")
  main-en.png, stats-en.png                                       the main and statistics windows in English
"""
import subprocess
import time

import pytest

from harness import ROOT, STATS_TITLE, USAGE_PATH, prefix_maker, route, until, usage_answer

DOCS = ROOT / "docs"


@pytest.fixture(scope="module")
def prefixes(scratch, displays):
    """Prefixes whose windows Wine lets a window manager handle, as on a
    desktop: its own notification area then has no frame of its own."""
    prefix, stop = prefix_maker(scratch, displays, managed=True)
    yield prefix
    stop()


def photo(win, name):
    """The window as docs/NAME.png, once it has had time to paint, the mouse off it."""
    d = win.display
    win.point_at(d.width - 1, d.height - 1)
    time.sleep(1.5)
    subprocess.run(["import", "-window", win.xid, str(DOCS / (name + ".png"))], timeout=10, check=True,
                   env=dict(win.program.prefix.env))
    print("docs/%s.png" % name)


@pytest.fixture
def lived_in(zw, usage):
    """A session that climbs across 80 % between the first and the second
    fetch, and a history: six days of sessions that fill in five-hour windows
    during the day, a week that climbs to 62 %, and the last 45 minutes rising
    from 50 % to 74 %, so that the forecast and the balloon have a pace to tell."""
    now = int(time.time())
    sreset, wreset = now + 2 * 3600, now + 3 * 86400
    usage.routes([route(USAGE_PATH, *(usage_answer(p, (sreset, wreset), opus=41) for p in (75, 82)))])
    with open(zw.history_file, "w", newline="") as f:
        start, recent = now - 6 * 86400, now - 45 * 60
        for t in range(start, recent, 1200):
            if time.localtime(t).tm_hour < 8:
                continue  # asleep: the program was off
            window = (t - start) // (5 * 3600)
            into = (t - start) % (5 * 3600) / (5 * 3600)
            sess = min(100.0, into * (60 + 45 * (window % 3)))
            week = 62 * (t - start) / (recent - start)
            f.write("%d,%.2f,%.2f,%d,%d,-1.00\r\n" % (t, sess, week, start + (window + 1) * 5 * 3600, wreset))
        for i in range(9):
            f.write("%d,%.2f,61.50,%d,%d,-1.00\r\n" % (recent + i * 300, 50 + 3 * i, sreset, wreset))
    zw.settings.set("Optionen", {"UpdateAuto": 0, "Hinweise": 1, "Kompakt": 0})


def fetched(main):
    assert until(lambda: main.title().startswith("Claude "), 30), "no fetch"


def test_the_large_layout_its_popups_and_the_balloon(zw, login, lived_in):
    main = zw.start(login)
    fetched(main)
    photo(main, "main")
    main.click("Optionen")
    panel = zw.panel()
    photo(panel, "options")
    panel.click("Abbrechen")
    main.click("Statistik")
    stats = zw.stats()
    photo(stats, "stats-verlauf")
    for tab in ("Wochentage", "Tageszeit"):
        stats.click(tab)
        photo(stats, "stats-" + tab.lower())
    stats.click("Schlie\u00dfen")
    main.click("Aktualisieren")  # the second fetch crosses 80 %
    assert until(lambda: [b for b in zw.balloons() if b.startswith("Session bei 82")], 30), "no balloon"
    time.sleep(1)
    subprocess.run(["import", "-window", "root", "-crop", "440x110+0+0", "+repage", str(DOCS / "notification.png")],
                   timeout=10, check=True, env=dict(zw.prefix.env))
    print("docs/notification.png")


def test_the_compact_layout(zw, login, lived_in):
    zw.settings.set("Optionen", {"Kompakt": 1})
    main = zw.start(login)
    fetched(main)
    photo(main, "main-compact")


# The large layout and the statistics window once more, in English and in
# the light theme: the setting, the pictures' suffix, the statistics button's
# name and the statistics window's title.
OTHER_LOOKS = [
    ({"Sprache": "en"}, "en", "Statistics", "Statistics \u2013 Zeigwerk"),
    ({"Design": "hell"}, "light", "Statistik", STATS_TITLE),
]


@pytest.mark.parametrize("setting, suffix, button, title", OTHER_LOOKS, ids=[r[1] for r in OTHER_LOOKS])
def test_the_large_layout_and_the_statistics_in_another_look(zw, login, lived_in, setting, suffix, button, title):
    zw.settings.set("Optionen", setting)
    main = zw.start(login)
    fetched(main)
    photo(main, "main-" + suffix)
    main.click(button)
    photo(zw.stats(title=title), "stats-" + suffix)


@pytest.mark.parametrize("dpi", [144])
def test_the_large_layout_at_150_percent(zw, login, lived_in, usage):
    now = int(time.time())
    usage.routes([route(USAGE_PATH, usage_answer(82, (now + 2 * 3600, now + 3 * 86400), opus=41))])
    main = zw.start(login)
    fetched(main)
    photo(main, "main-150")

