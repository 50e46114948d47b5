"""What a screen reader hears: Wine has none, so the probe reads the
windows' accessible trees the way one does, from another process."""
from harness import until, until_eq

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


# The control types the program's roles map to (UIA_*ControlTypeId).
CONTROL_TYPES = {50000, 50002, 50004, 50006, 50012, 50013, 50017, 50018, 50019, 50020, 50026, 50037}


def test_ui_automation_reads_the_same_trees_in_both_languages(zw, login):
    # Wine 8 has no MSAA proxy of its own: a UI Automation client finds the
    # program only through its provider. Read from another process, each
    # window's UI Automation tree holds the MSAA tree's elements in the same
    # order and nesting, named alike, and their AutomationIds stay when the
    # language changes. (Wine 8 serves no patterns and no events across
    # processes; the Windows-layer tests read those in process.)
    zw.settings.set("Optionen", {"Kompakt": 0})
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    main.click("Statistik")
    stats = zw.stats()
    main.click("Optionen")
    panel = zw.panel()

    def read(win):
        def same():
            tree, uia = win.tree(), win.uia()
            msaa = [(len(e.path) - 1, e.name) for e in tree.elements[1:]] if tree else None
            return uia if msaa and msaa == [(u["depth"], u["name"]) for u in uia] else None
        uia = until(same, 20)
        assert uia, "%s: MSAA %s\nUIA %s" % (win.cls, win.tree(), win.uia())
        assert {u["type"] for u in uia} <= CONTROL_TYPES, win.cls
        return [u["id"] for u in uia]

    german = [read(w) for w in (main, stats, panel)]
    panel.click("English")
    panel.click("Speichern")
    until_eq(main.title, "Claude 38% \u00b7 Week 62%", 10)
    main.click("Options")
    panel = zw.panel(title="Options \u2013 Zeigwerk")
    assert panel, "the panel again, in English"
    english = [read(w) for w in (main, stats, panel)]
    assert english == german
