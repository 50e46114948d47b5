"""The windows by keyboard alone: Tab moves the focus over what can be
pressed, Enter and Space press it, Escape closes a popup. Keys go to the
window xdotool focuses, as no window manager gives focus here."""
from harness import CHECKED, FOCUSED, SELECTED, until, until_eq

NUMBERS = "Claude 38 % \u00b7 Woche 62 %"


def tab_to(win, name):
    """Tab until the named element has the focus, at most 40 presses."""
    for _ in range(40):
        if win.element(name).has(FOCUSED):
            return True
        win.key("Tab")
    return win.element(name).has(FOCUSED)


def started(zw, login):
    zw.settings.set("Optionen", {"Kompakt": 0, "Vordergrund": 0})
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    return main


def panel_by(zw, main, key):
    """The panel, opened by that key with the focus on Optionen."""
    assert tab_to(main, "Optionen")
    main.key(key)
    panel = zw.panel()
    assert panel, "%s on Optionen opens the panel" % key
    return panel


def test_the_options_panel_opened_changed_and_saved_by_keyboard(zw, login):
    main = started(zw, login)
    panel = panel_by(zw, main, "Return")
    assert tab_to(panel, "Immer im Vordergrund")
    panel.key("space")
    assert until(lambda: panel.element("Immer im Vordergrund"), 5, lambda e: e.has(CHECKED)).has(CHECKED), \
        "Space turns the switch on"
    assert tab_to(panel, "Speichern")
    panel.key("Return")
    assert until(panel.gone, 5), "Enter on Speichern closes the panel"
    assert until_eq(lambda: zw.settings.get("Optionen", "Vordergrund"), "1", 5) == "1"
    assert until_eq(lambda: zw.state().get("topmost"), 1, 5) == 1, "the switch keeps the window on top"


def test_space_opens_the_panel_and_escape_closes_it_with_the_focus_inside(zw, login):
    panel = panel_by(zw, started(zw, login), "space")
    panel.key("Tab")
    panel.key("Escape")
    assert until(panel.gone, 5)


def test_the_statistics_window_by_keyboard(zw, login):
    main = started(zw, login)
    assert tab_to(main, "Statistik")
    main.key("Return")
    stats = zw.stats()
    assert stats, "Enter on Statistik opens the statistics window"
    assert stats.element("Verlauf").has(SELECTED), "the selected tab reads as selected"
    stats.key("Escape")
    assert until(stats.gone, 5)
