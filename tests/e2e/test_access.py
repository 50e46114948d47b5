"""What a screen reader hears: Wine has none, so the probe reads the
windows' accessible trees the way one does, from another process."""
from harness import until_eq

NUMBERS = "Claude 38 % \u00b7 Woche 62 %"


def test_the_cards_are_heard_with_their_values(zw, login):
    zw.settings.set("Optionen", {"Kompakt": 0})
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    cards = {e.name: e.value for e in main.tree().elements if e.kind == "progressbar"}
    assert cards == {"Session, 5 Stunden": "38 %", "Woche (alle Modelle)": "62 %", "Woche \u00b7 Opus": "85 %"}
    assert main.tree().root.name == NUMBERS, "the window is named by its title"


def test_every_element_lies_inside_its_window(zw, login):
    # A click at an element's centre reaches it only if the rectangle a
    # screen reader gets is where the element is.
    zw.settings.set("Optionen", {"Kompakt": 0})
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    main.click("Optionen")
    panel = zw.panel()
    main.click("Statistik")
    stats = zw.stats()
    for win in (main, panel, stats):
        tree = win.tree()
        x, y, w, h = win.geometry()
        assert tree.root.rect == (x, y, w, h), "the client object covers the window"
        outside = [str(e) for e in tree.elements[1:]
                   if not (x <= e.rect[0] and e.rect[0] + e.rect[2] <= x + w and
                           y <= e.rect[1] and e.rect[1] + e.rect[3] <= y + h and e.rect[2] > 0 and e.rect[3] > 0)]
        assert outside == [], win.cls
    assert panel.element("Speichern").kind == "button"
    assert stats.element("Verlauf").kind == "pagetab"
