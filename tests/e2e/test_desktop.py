"""At home on the desktop: the notification-area icon's menu, portable mode
beside the exe, and the light theme chosen or taken from Windows' app mode."""
import shutil

import pytest

from harness import SURFACE, Settings, never, until, until_eq, x11

NUMBERS = "Claude 38 % \u00b7 Woche 62 %"
MENU = ["Anzeigen", "Aktualisieren", "Statistik", "Optionen", "Neues Profil \u2026", "Beenden"]
PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
LIGHT_SURFACE = "FFFFFF"


def open_icon_menu(zw):
    """A right click on the program's icon in the notification area; the menu's X window.

    Under Wine without a window manager the click's focus change can reach
    the program after the menu opened: x11drv then sends WM_CANCELMODE to
    the foreground window, and the menu ends at once. A user would click
    again; so does the case, up to five times (on a loaded machine
    three tries in a row were seen to find no menu)."""
    tray = until(zw.tray, 10)
    assert tray, "the gauge icon stands in the notification area"
    # The first icon is the square at the tray's lower left, below the frame
    # Wine draws around an unmanaged tray window.
    tx, ty, _, th = tray.geometry()
    for _ in range(5):
        before = set(zw.windows())
        x11(tray.display, "xdotool", "mousemove", tx + 12, ty + th - 12, "click", "3")
        new = until(lambda: [w for w in zw.windows() if w not in before], 4)
        if new and never(lambda: new[0] not in zw.windows(), 0.6):  # and it stays
            return new[0]
    assert False, "a right click on the icon opens a menu"


def choose(zw, menu_xid, item):
    """A click on a menu item: the menu's rows are as many as its items, of one height."""
    out = x11(zw.prefix.display, "xwininfo", "-id", menu_xid)
    v = dict(l.strip().split(":", 1) for l in out.splitlines() if ":" in l)
    x, y = int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"])
    w, h = int(v["Width"]), int(v["Height"])
    row = h / len(MENU)
    x11(zw.prefix.display, "xdotool", "mousemove", x + w // 2, int(y + row * (MENU.index(item) + 0.5)), "click", "1")


def test_the_icons_menu_opens_the_statistics_and_quits(zw, login):
    zw.settings.set("Optionen", {"Hinweise": 1})
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    choose(zw, open_icon_menu(zw), "Statistik")
    assert zw.stats(), "\u201eStatistik\u201c opens the statistics window"
    choose(zw, open_icon_menu(zw), "Beenden")
    assert zw.wait_end(15), "\u201eBeenden\u201c ends the program"
    assert zw.settings.get("Fenster", "X"), "and keeps its place, as the close button does"


def test_a_settings_file_beside_the_exe_keeps_everything_there(zw, login, tmp_path):
    stick = tmp_path / "stick"
    stick.mkdir()
    shutil.copy(zw.exe, stick)
    (stick / "Zeigwerk.ini").write_text("[Optionen]\r\nKompakt=0\r\n")
    zw.exe = stick / "Zeigwerk.exe"
    zw.settings, zw.history_file = Settings(stick / "Zeigwerk.ini"), stick / "verlauf.csv"
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    assert len(until(zw.history, 5)) == 1, "the history lies beside the exe"
    main.click("Schlie\u00dfen")
    assert zw.wait_end(15)
    assert zw.settings.get("Fenster", "X"), "so do the settings"
    assert zw.settings.get("Optionen", "Kompakt") == "0"
    assert not zw.prefix.appdir.exists() or not any(zw.prefix.appdir.iterdir()), \
        "nothing is written under %APPDATA%"


@pytest.fixture
def app_mode(zw):
    """Sets Windows' app mode (AppsUseLightTheme; None: no value) and takes it away after the case."""
    def set_mode(mode):
        if mode is None:
            zw.prefix.wine(["reg", "delete", PERSONALIZE, "/v", "AppsUseLightTheme", "/f"])
        else:
            zw.prefix.wine(["reg", "add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t", "REG_DWORD", "/d", str(mode),
                            "/f"], check=True)
    yield set_mode
    set_mode(None)


@pytest.mark.parametrize("design, mode, surface", [
    ("hell", 0, LIGHT_SURFACE),
    ("system", 1, LIGHT_SURFACE),
    ("system", None, LIGHT_SURFACE),  # a missing value counts as light
    ("system", 0, SURFACE),
    ("dunkel", 1, SURFACE),
])
def test_the_design_and_windows_app_mode_choose_the_palette(zw, login, app_mode, design, mode, surface):
    app_mode(mode)
    zw.settings.set("Optionen", {"Design": design, "Kompakt": 0})
    main = zw.start(login)
    until_eq(main.title, NUMBERS, 20)
    card = main.element("Session, 5 Stunden")
    shot = main.shot_until(lambda s: s.main_colour(card) == surface)
    assert shot.main_colour(card) == surface, "the session card's surface"
