"""The two layouts of the main window and their sizes: the large one grows
by the extra windows an answer carries, the compact one by a line."""
import pytest

from harness import AMBER, GREEN, TRACK, USAGE_PATH, route, until_eq, usage_answer

# what differs, Kompakt, the Opus window's share (None: none in the answer), size
SIZES = [
    ("large-two-cards", 0, None, (340, 268)),
    ("large-one-extra-window", 0, 85, (340, 300)),
    ("compact-one-extra-line", 1, 85, (184, 178)),
]


@pytest.mark.parametrize("kompakt, opus, size", [s[1:] for s in SIZES], ids=[s[0] for s in SIZES])
def test_the_window_takes_the_size_of_its_layout(zw, login, usage, resets, kompakt, opus, size):
    usage.routes([route(USAGE_PATH, usage_answer(37.5, resets, opus=opus))])
    zw.settings.set("Optionen", {"Kompakt": kompakt})
    main = zw.start(login)
    assert until_eq(main.size, size, 20) == size


def test_the_compact_layout_draws_its_bars_and_closes(zw, login):
    zw.settings.set("Optionen", {"Kompakt": 1})
    main = zw.start(login)
    until_eq(main.size, (184, 178), 20)
    tree = main.tree()
    bars = [e for e in tree.elements[1:] if e.kind == "progressbar"]
    session, week = bars[0], bars[1]
    shot = main.shot_until(lambda s: s.has(session, GREEN) and s.has(week, AMBER))
    assert shot.fill(session, GREEN, TRACK) == pytest.approx(0.375, abs=0.05), "the session bar, green"
    assert shot.fill(week, AMBER, TRACK) == pytest.approx(0.62, abs=0.05), "the week bar, amber"
    main.click("Schlie\u00dfen")
    assert zw.wait_end(15), "its close button ends the program"
