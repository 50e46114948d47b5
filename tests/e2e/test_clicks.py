"""Clicks on the main window's title buttons and footer, dragging it, and
the single instance: a second start ends by itself and brings the first
window up."""
from harness import (CLOSE_HOVER, HEADER, PRESSED, TOOLTIP, USAGE_PATH, title_band, until, until_eq)

NUMBERS = "Claude 38 % \u00b7 Woche 62 %"
CLOSE, PIN, MINIMISE = "Schlie\u00dfen", "Immer im Vordergrund", "Minimieren"


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def test_close_ends_the_program_and_the_next_start_opens_where_it_was(zw, nologin, login):
    main = zw.start(nologin)
    until_eq(main.size, (340, 268), 20)
    x, y, _, _ = main.geometry()
    main.click(CLOSE)
    assert zw.wait_end(15), "the close button ends the program"
    assert (zw.settings.get("Fenster", "X"), zw.settings.get("Fenster", "Y")) == (str(x), str(y))
    main = zw.start(login)
    assert main.position() == (x, y), "opens at the stored place"


def test_a_second_start_ends_by_itself_and_leaves_one_window(zw, login):
    zw.start(login)
    second = zw.launch(None)
    assert until(lambda: second.poll() is not None, 20), "the second start ends by itself"
    assert len(zw.windows()) == 1


def test_the_close_button_turns_red_under_the_mouse_and_the_pin_stays_plain(zw, login):
    main = zw.start(login)
    close, pin = main.element(CLOSE), main.element(PIN)
    main.hover(CLOSE)
    # Near the buttons' top-left corner: inside the background, clear of the glyph.
    corner = lambda e: (e.rect[0] + 2 - main.geometry()[0], e.rect[1] + 3 - main.geometry()[1])
    shot = main.shot_until(lambda s: s.at(*corner(close)) == CLOSE_HOVER, 10)
    assert shot.at(*corner(close)) == CLOSE_HOVER
    assert shot.at(*corner(pin)) == HEADER, "the pin button has no background at rest"


def test_the_pin_resting_under_the_mouse_shows_its_name_until_the_mouse_moves_off(zw, login):
    main = zw.start(login)
    # The tooltip's box stands 4 pixels below the button, as wide as the name.
    x, y, w, h = main.element(PIN).rect
    under = (x, y + h + 8, w, 12)
    assert main.shot().main_colour(under) != TOOLTIP, "no tooltip before the mouse comes"
    main.hover(PIN)
    shot = main.shot_until(lambda s: s.main_colour(under) == TOOLTIP, 10)
    assert shot.main_colour(under) == TOOLTIP, "the pin's tooltip below it"
    main.hover("Statusleiste")
    shot = main.shot_until(lambda s: not s.has(under, TOOLTIP), 10)
    assert not shot.has(under, TOOLTIP), "gone once the mouse is elsewhere"


def test_the_pin_keeps_the_window_on_top_until_pressed_again(zw, login):
    main = zw.start(login)
    pin = main.click(PIN)
    assert until_eq(lambda: zw.settings.get("Optionen", "Vordergrund"), "1", 5) == "1"
    assert until_eq(lambda: zw.state().get("topmost"), 1, 5) == 1
    assert until(lambda: main.element(PIN), 5, lambda e: e.has(0x10)), "the pin reads as pressed"
    main.hover(CLOSE)  # off the pin: what shows is the pressed state, not the hover
    spot = (pin.rect[0] + 2 - main.geometry()[0], pin.rect[1] + 3 - main.geometry()[1])
    shot = main.shot_until(lambda s: s.at(*spot) == PRESSED, 10)
    assert shot.at(*spot) == PRESSED, "the pin stays dark grey while on top"
    main.click(PIN)
    assert until_eq(lambda: zw.settings.get("Optionen", "Vordergrund"), "0", 5) == "0"
    assert until_eq(lambda: zw.state().get("topmost"), 0, 5) == 0


def test_refresh_asks_the_server_again(zw, login, usage):
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    main.click("Aktualisieren")
    assert len(until(lambda: usage.requests(USAGE_PATH), 15, lambda r: len(r) >= 2)) >= 2


def test_minimise_and_a_second_start_brings_the_window_up(zw, login):
    main = zw.start(login)
    main.click(MINIMISE)
    assert until_eq(lambda: zw.state().get("iconic"), 1, 10) == 1
    second = zw.launch(None)
    assert until_eq(lambda: zw.state().get("iconic"), 0, 20) == 0, "the second start restores the window"
    until(lambda: second.poll() is not None, 20)
    assert len(zw.windows()) == 1


def test_dragging_by_the_header_moves_the_window_and_the_next_start_opens_there(zw, login):
    main = zw.start(login)
    x, y = main.position()
    band = title_band(main.tree())
    main.drag(centre(band), -200, 60)
    assert until_eq(main.position, (x - 200, y + 60), 10) == (x - 200, y + 60)
    assert until_eq(lambda: zw.settings.get("Fenster", "X"), str(x - 200), 5) == str(x - 200)
    main.click(CLOSE)
    assert zw.wait_end(15)
    assert (zw.settings.get("Fenster", "X"), zw.settings.get("Fenster", "Y")) == (str(x - 200), str(y + 60))
    main = zw.start(login)
    assert main.position() == (x - 200, y + 60)
