"""The options panel: where it opens and what it shows, choices kept until
saved, Speichern, Escape and Enter; and the autostart entry it writes, which
starts the program minimised."""
import subprocess

import pytest

from harness import (ACCENT, BRIGHT, CHECKED, GREEN, PANEL_BG, PANEL_TITLE, SELECTED, SURFACE, TRACK, header_problems,
                     title_band, until, until_eq)


@pytest.fixture
def autostart(prefix):
    """No autostart entry before the case, and none left after it."""
    prefix.delete_run_value()
    yield prefix
    prefix.delete_run_value()


def open_panel(zw, main):
    main.click("Optionen")
    panel = zw.panel()
    assert panel, "the gear opens the panel"
    return panel


def test_the_panel_opens_beside_the_main_window_with_the_stored_choices(zw, login, autostart):
    zw.settings.set("Optionen", {"Kompakt": 1, "IntervallMin": 5})
    main = zw.start(login)
    until_eq(main.size, (184, 178), 20)
    mx, my, mw, _ = main.geometry()
    panel = open_panel(zw, main)
    px, py, pw, ph = panel.geometry()
    assert (pw, ph) == (798, 742)
    want_x = mx - 798 - 12 if mx - 798 - 12 >= 0 else mx + mw + 12
    if want_x + 798 > 1280:
        want_x = (1280 - 798) // 2
    want_y = my if my + 742 <= 800 else (800 - 742) // 2
    assert (px, py) == (want_x, want_y), "left of the main window, else right of it, else centred; level with it where it fits"
    tree = panel.tree()
    five = panel.element("5 Minuten", within="Abruf alle")
    taskbar = panel.element("Fortschrittsbalken im Taskleisten-Knopf")
    autorun = panel.element("Mit Windows starten")
    assert five.has(SELECTED) and taskbar.has(CHECKED) and not autorun.has(CHECKED)
    shot = panel.shot_until(lambda s: not header_problems(s, tree) and s.main_colour(five) == ACCENT)
    assert not header_problems(shot, tree)
    assert shot.main_colour(tree.root) == PANEL_BG
    assert shot.has(title_band(tree), GREEN), "the generated icon in its header"
    assert shot.main_colour(five) == ACCENT, "the chosen interval is orange"
    assert shot.has(taskbar, GREEN), "the taskbar switch is drawn on"
    assert shot.has(autorun, TRACK) and not shot.has(autorun, GREEN), "Mit Windows starten is drawn off"


def test_the_gear_again_keeps_one_panel_and_its_unsaved_choice(zw, login):
    zw.settings.set("Optionen", {"Kompakt": 1, "IntervallMin": 5})
    main = zw.start(login)
    panel = open_panel(zw, main)
    panel.click("10 Minuten", within="Abruf alle")
    main.click("Optionen")
    assert zw.count(PANEL_TITLE) == 1
    ten, five = panel.element("10 Minuten", within="Abruf alle"), panel.element("5 Minuten", within="Abruf alle")
    shot = panel.shot_until(lambda s: s.main_colour(ten) == ACCENT and s.main_colour(five) == SURFACE, 10)
    assert (shot.main_colour(ten), shot.main_colour(five)) == (ACCENT, SURFACE)
    assert ten.has(SELECTED) and not five.has(SELECTED)
    assert zw.settings.get("Optionen", "IntervallMin") == "5", "nothing saved yet"


def test_speichern_saves_the_choices_and_the_main_window_follows_at_once(zw, login):
    zw.settings.set("Optionen", {"Kompakt": 1, "IntervallMin": 5})
    main = zw.start(login)
    panel = open_panel(zw, main)
    panel.click("10 Minuten", within="Abruf alle")
    panel.click("Gro\u00df", within="Fenster")
    panel.click("Speichern")
    assert until(panel.gone, 5), "Speichern closes the panel"
    assert zw.settings.get("Optionen", "IntervallMin") == "10"
    assert zw.settings.get("Optionen", "Kompakt") == "0"
    assert until_eq(main.size, (340, 300), 10) == (340, 300), "the large layout at once"


def test_escape_drops_the_changes_and_enter_saves_them(zw, login):
    zw.settings.set("Optionen", {"IntervallMin": 10, "EinblendenMin": 5})
    main = zw.start(login)
    panel = open_panel(zw, main)
    panel.click("2 Minuten", within="Abruf alle")
    panel.key("Escape")
    assert until(panel.gone, 5), "Escape closes the panel"
    assert zw.settings.get("Optionen", "IntervallMin") == "10", "Escape saves nothing"
    panel = open_panel(zw, main)
    panel.click("nie", within="Danach minimieren")
    panel.key("Return")
    assert until(panel.gone, 5), "Enter closes the panel"
    assert zw.settings.get("Optionen", "EinblendenMin") == "0", "Enter saves"


def test_the_home_assistant_address_is_typed_and_saved(zw, login):
    """A click in the address field gives it the keyboard: Ctrl+A, typed
    characters, Backspace, Ctrl+C onto the clipboard; Speichern stores the
    typed address by the rule of a pasted one."""
    zw.settings.set("Optionen", {"Quelle": "ha", "HAUrl": "http://127.0.0.1:9"})
    main = zw.start(login)
    panel = open_panel(zw, main)
    field = panel.click("Home Assistant: Adresse", role="field")
    assert not field.has(0x40), "editable, not read-only"  # STATE_SYSTEM_READONLY
    panel.key("ctrl+a")
    panel.type("127.0.0.1:8123/hax")
    panel.key("BackSpace")
    panel.key("ctrl+a")
    panel.key("ctrl+c")
    typed = until(lambda: panel.element("Home Assistant: Adresse", role="field"), 10,
                  lambda e: e.value == "127.0.0.1:8123/ha")
    assert typed.value == "127.0.0.1:8123/ha", "the typed text is the field's value"
    shot = panel.shot_until(lambda s: s.has(typed, ACCENT) and s.has(typed, BRIGHT), 10)
    assert shot.has(typed, ACCENT) and shot.has(typed, BRIGHT), "the selected address, bright on the accent colour"
    env = dict(zw.prefix.env)
    copied = until(lambda: subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=env, timeout=2,
                                          stdout=subprocess.PIPE).stdout.decode(), 10,
                   lambda t: t == "127.0.0.1:8123/ha")
    assert copied == "127.0.0.1:8123/ha", "Ctrl+C copies the address"
    panel.click("Speichern")
    assert until(panel.gone, 5), "Speichern closes the panel"
    assert zw.settings.get("Optionen", "HAUrl") == "http://127.0.0.1:8123/ha"


def test_the_address_field_takes_the_editing_keys_of_windows_fields(zw, login):
    """The keys as the keyboard sends them through Wine's TranslateMessage:
    Ctrl+Backspace (a DEL character) removes a word and Ctrl+Z brings it
    back, Ctrl+Shift+Left selects a word, Shift+Delete cuts it and
    Shift+Insert pastes it back, Ctrl+X cuts everything; a typed address
    the rule completes says so in the field once it is left."""
    zw.settings.set("Optionen", {"Quelle": "ha", "HAUrl": "http://127.0.0.1:9/eins/zwei"})
    main = zw.start(login)
    panel = open_panel(zw, main)
    panel.click("Home Assistant: Adresse", role="field")
    env = dict(zw.prefix.env)

    def field():
        return panel.element("Home Assistant: Adresse", role="field")

    def clipboard():
        return subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=env, timeout=2,
                              stdout=subprocess.PIPE).stdout.decode()

    for keys, value, clip in [
        ("End", "http://127.0.0.1:9/eins/zwei", None),
        ("ctrl+BackSpace", "http://127.0.0.1:9/eins/", None),
        ("ctrl+z", "http://127.0.0.1:9/eins/zwei", None),
        ("ctrl+shift+Left shift+Delete", "http://127.0.0.1:9/eins/", "zwei"),
        ("shift+Insert", "http://127.0.0.1:9/eins/zwei", None),
        ("ctrl+a ctrl+x", "", "http://127.0.0.1:9/eins/zwei"),
    ]:
        for k in keys.split():
            panel.key(k)
        got = until(field, 10, lambda e: e.value == value)
        assert got.value == value, keys
        if clip is not None:
            assert until_eq(clipboard, clip, 10) == clip, keys + " puts it on the clipboard"
    panel.type("127.0.0.1:8123")
    panel.key("Tab")
    said = until(field, 10, lambda e: e.description.startswith("Angepasst"))
    assert said.value == "http://127.0.0.1:8123", "the scheme added"
    assert said.description == "Angepasst: http://127.0.0.1:8123", "and the field says so"


def test_mit_windows_starten_writes_the_run_value_for_this_program(zw, login, autostart, exe):
    main = zw.start(login)
    panel = open_panel(zw, main)
    switch = panel.click("Mit Windows starten")
    shot = panel.shot_until(lambda s: s.has(switch, GREEN), 10)
    assert shot.has(switch, GREEN), "the switch turns green"
    panel.click("Speichern")
    assert until(panel.gone, 5)
    want = '"%s" --autostart' % autostart.winpath(exe)
    assert until_eq(autostart.run_value, want, 10) == want, "this program, quoted, with --autostart"


def test_saving_rewrites_the_entry_of_a_moved_program(zw, login, autostart, exe):
    # An entry left by the program before it was moved starts nothing.
    autostart.set_run_value('"C:\\Alt\\Zeigwerk.exe" --autostart')
    main = zw.start(login)
    panel = open_panel(zw, main)
    assert panel.element("Mit Windows starten").has(CHECKED)
    panel.click("Speichern")
    want = '"%s" --autostart' % autostart.winpath(exe)
    assert until_eq(autostart.run_value, want, 10) == want


def test_saving_leaves_this_programs_entry_in_other_case_untouched(zw, login, autostart, exe):
    # Its path in other case names the same file.
    entry = '"%s" --autostart' % autostart.winpath(exe).upper()
    autostart.set_run_value(entry)
    main = zw.start(login)
    panel = open_panel(zw, main)
    panel.click("nie", within="Danach minimieren")
    panel.click("Speichern")
    assert until(panel.gone, 5)
    assert until_eq(lambda: zw.settings.get("Optionen", "EinblendenMin"), "0", 5) == "0"
    assert autostart.run_value() == entry


def test_the_autostart_argument_starts_minimised(zw, login):
    zw.start(login, "--autostart")
    assert until_eq(lambda: zw.state().get("iconic"), 1, 10) == 1
