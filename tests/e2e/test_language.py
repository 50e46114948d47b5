"""English beside German: with "Sprache" set to "en" the windows' titles and
what a screen reader hears are English; saving the language in the panel
turns the running program English at once."""
import re

from harness import until, until_eq

GERMAN = "Claude 38 % \u00b7 Woche 62 %"
ENGLISH = "Claude 38% \u00b7 Week 62%"
BUTTONS = ("Always on top", "Options", "Minimize", "Close", "Statistics", "Refresh")


def names(win):
    tree = win.tree()
    return {e.name for e in tree.elements} if tree else set()


def test_english_titles_and_names(zw, login):
    zw.settings.set("Optionen", {"Sprache": "en", "Kompakt": 0})
    main = zw.start(login)
    until_eq(main.title, ENGLISH, 20)
    assert re.fullmatch(r"Claude \d+% \u00b7 Week \d+%", main.title())
    heard = names(main)
    assert set(BUTTONS) <= heard, heard
    assert {"Session, 5 hours", "Week (all models)"} <= heard
    main.click("Options")
    panel = zw.panel(title="Options \u2013 Zeigwerk")
    assert panel, "the panel's title in English"
    assert {"Save", "Cancel", "Language", "Deutsch", "English", "Theme"} <= names(panel)
    panel.click("Cancel")
    main.click("Statistics")
    stats = zw.stats(title="Statistics \u2013 Zeigwerk")
    assert stats, "the statistics window's title in English"
    assert {"History", "Weekdays", "Time of day", "Close"} <= names(stats)


def test_saving_english_turns_every_window_english(zw, login):
    zw.settings.set("Optionen", {"Kompakt": 0})
    main = zw.start(login)
    until_eq(main.title, GERMAN, 20)
    main.click("Statistik")
    stats = zw.stats()
    main.click("Optionen")
    panel = zw.panel()
    panel.click("English")
    panel.click("Speichern")
    until_eq(main.title, ENGLISH, 10)
    assert until(lambda: set(BUTTONS) <= names(main), 10), names(main)
    assert until(lambda: "Week (all models)" in names(main), 10), "the shown record relabelled"
    assert until(lambda: stats.title() == "Statistics \u2013 Zeigwerk", 10), stats.title()
    assert until(lambda: "History" in names(stats), 10)
    assert zw.settings.get("Optionen", "Sprache") == "en"
