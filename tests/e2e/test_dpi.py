"""High DPI: at 120, 144 and 192 DPI the three windows open at their layout
sizes times the scale, every element lies where the 96-DPI layout puts it
times the scale (edge by edge, halves rounded away from zero), the colours
are drawn there, and clicks at the elements' centres reach them. Wine runs
every monitor at the one DPI and sends no WM_DPICHANGED; a change while
running is tested in the Windows-layer tests (tests/win/dpi_test.cpp)."""
import math
import time

import pytest

from harness import (GREEN, PANEL_BG, TRACK, FakeServer, Program, USAGE_PATH, header_problems, route, until,
                     until_eq, usage_answer, write_login)

NUMBERS = "Claude 38 % \u00b7 Woche 62 %"


def scaled(v, dpi):
    """Layout units to pixels as the program rounds them."""
    return int(math.floor(v * dpi / 96 + 0.5))


def relative(tree):
    """Each element's role and rectangle from its window's corner."""
    ox, oy = tree.root.rect[:2]
    return {e.path: (e.kind, e.rect[0] - ox, e.rect[1] - oy, e.rect[2], e.rect[3]) for e in tree.elements[1:]}


def scaled_layout(layout, dpi):
    """Rectangles of the 96-DPI layout at a DPI, edge by edge as the program scales them."""
    out = {}
    for path, (kind, x, y, w, h) in layout.items():
        left, top = scaled(x, dpi), scaled(y, dpi)
        out[path] = (kind, left, top, scaled(x + w, dpi) - left, scaled(y + h, dpi) - top)
    return out


def show_all(zw, login):
    """Starts the program at the stored place and opens its three windows; their trees."""
    zw.settings.set("Optionen", {"Kompakt": 0, "Hinweise": 0})
    # Each run starts at the same place, in pixels as ever.
    zw.settings.set("Fenster", {"X": 200, "Y": 100})
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    return main


@pytest.fixture(scope="module")
def layout_96(prefixes, exe, tmp_path_factory, dead_port):
    """The three windows' element rectangles at 96 DPI."""
    work = tmp_path_factory.mktemp("layout96")
    now = int(time.time())
    server = FakeServer("usage", work, [route(USAGE_PATH, usage_answer(37.5, (now + 8040, now + 259200)))])
    prefix = prefixes(96)
    prefix.reset()
    nowhere = "http://127.0.0.1:%d" % dead_port
    zw = Program(exe, prefix, work, {"ANTHROPIC_BASE_URL": server.url, "ZEIGWERK_RELEASE_URL": nowhere,
                                     "ZEIGWERK_GITHUB_API_URL": nowhere})
    try:
        main = show_all(zw, write_login(work / "claude", "e2e-token"))
        trees = {"main": relative(main.tree())}
        main.click("Optionen")
        trees["panel"] = relative(zw.panel().tree())
        zw.panel().click("Schlie\u00dfen")
        main.click("Statistik")
        trees["stats"] = relative(zw.stats().tree())
    finally:
        zw.close()
        server.stop()
    return trees


@pytest.mark.parametrize("dpi", [120, 144, 192])
def test_the_windows_scale_with_the_screen(zw, login, dpi, layout_96):
    S = lambda v: scaled(v, dpi)
    main = show_all(zw, login)
    assert main.position() == (200, 100), "at the stored place"
    assert until_eq(main.size, (S(340), S(300)), 20) == (S(340), S(300))
    tree = main.tree()
    assert relative(tree) == scaled_layout(layout_96["main"], dpi)
    session = main.element("Session, 5 Stunden")
    shot = main.shot_until(lambda s: not header_problems(s, tree) and s.fill(session, GREEN, TRACK))
    assert not header_problems(shot, tree)
    assert shot.fill(session, GREEN, TRACK) == pytest.approx(0.375, abs=0.03), "the session bar and its track"

    main.click("Optionen")
    panel = zw.panel()
    assert panel, "the gear at its scaled place opens the panel"
    assert until_eq(panel.size, (S(798), S(742)), 10) == (S(798), S(742))
    ptree = panel.tree()
    assert relative(ptree) == scaled_layout(layout_96["panel"], dpi)
    shot = panel.shot_until(lambda s: not header_problems(s, ptree))
    assert not header_problems(shot, ptree) and shot.main_colour(ptree.root) == PANEL_BG
    panel.click("Schlie\u00dfen")
    assert until(panel.gone, 10), "the panel's close button closes it"

    main.click("Statistik")
    stats = zw.stats()
    assert stats, "the chart glyph opens the statistics"
    assert until_eq(stats.size, (S(640), S(486)), 10) == (S(640), S(486))
    assert relative(stats.tree()) == scaled_layout(layout_96["stats"], dpi)
    stats.shot()  # for a look at the text
    stats.click("Schlie\u00dfen")
    assert until(stats.gone, 10), "its close button closes it"
    main.click("Schlie\u00dfen")
    assert zw.wait_end(15), "the close button at its scaled place ends the program"
