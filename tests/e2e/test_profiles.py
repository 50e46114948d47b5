"""Profiles: one account per profile, side by side. Two profiles with two
logins run at once against one fake server, each showing and recording its
own account's numbers in its own folder, neither on top of the other, while
the default profile's files stay as they were, byte for byte; a second start
of one profile raises that one only; a profile's own Claude Code folder, its
own autostart value, its folder beside the exe in portable mode; a new
profile from the icon's menu; a name the rule refuses is told and nothing is
made."""
import shutil

import pytest

from test_desktop import choose, open_icon_menu

from harness import (USAGE_PATH, Settings, Window, history_rows, headers_of, route, until, until_eq, usage_answer,
                     write_login)

NUMBERS = "Claude 38 % \u00b7 Woche 62 %"
PROMPT_TITLE = "Neues Profil \u2013 Zeigwerk"


def account(token, session, week, resets):
    """The usage endpoint's answer for requests carrying that token only."""
    r = route(USAGE_PATH, usage_answer(session, resets, week=week, opus=None), method="GET")
    r["header"] = ["Authorization", "Bearer " + token]
    return r


def files_of(folder, leave_out="Profile"):
    """Every file below folder (but the profiles' folder) and its bytes."""
    return {str(p.relative_to(folder)): p.read_bytes() for p in folder.rglob("*")
            if p.is_file() and p.relative_to(folder).parts[0] != leave_out}


def overlap(g, h):
    return g[0] < h[0] + h[2] and h[0] < g[0] + g[2] and g[1] < h[1] + h[3] and h[1] < g[1] + g[3]


def test_two_profiles_side_by_side_each_with_its_own_account(zw, login, usage, resets, tmp_path):
    usage.routes([account("tok-a", 21, 11, resets), account("tok-b", 64, 33, resets),
                  route(USAGE_PATH, usage_answer(37.5, resets), method="GET")])
    main = zw.start(login)
    assert until_eq(main.title, NUMBERS, 20) == NUMBERS
    default_place = main.geometry()
    zw.close()
    before = files_of(zw.prefix.appdir)
    assert "Zeigwerk.ini" in before and "verlauf.csv" in before
    zw.profile_dir("Arbeit").mkdir(parents=True)
    Settings(zw.profile_dir("Arbeit") / "Zeigwerk.ini").set("Optionen", {"Kompakt": 0})  # wider than the others
    _, a = zw.start_profile(write_login(tmp_path / "a", "tok-a"), "Arbeit")
    _, b = zw.start_profile(write_login(tmp_path / "b", "tok-b"), "Kunde 2")
    want_a, want_b = "Claude 21 % \u00b7 Woche 11 % \u00b7 Arbeit", "Claude 64 % \u00b7 Woche 33 % \u00b7 Kunde 2"
    assert until_eq(a.title, want_a, 20) == want_a
    assert until_eq(b.title, want_b, 20) == want_b
    # The band names the profile, beside „Zeigwerk“ or in the compact one alone;
    # screen readers hear it with the window's name.
    assert a.element("Zeigwerk \u00b7 Arbeit")
    assert b.element("Claude \u00b7 Kunde 2")

    ra = until(lambda: history_rows(zw.profile_dir("Arbeit") / "verlauf.csv"), 10)
    rb = until(lambda: history_rows(zw.profile_dir("Kunde 2") / "verlauf.csv"), 10)
    assert [(r.session, r.week) for r in ra] == [("21.00", "11.00")]
    assert [(r.session, r.week) for r in rb] == [("64.00", "33.00")]
    tokens = {v for r in usage.requests(USAGE_PATH) for v in headers_of(r)["authorization"]}
    assert tokens == {"Bearer e2e-token", "Bearer tok-a", "Bearer tok-b"}

    # Without a place of their own, beside the default window's place and beside each other.
    ga, gb = a.geometry(), b.geometry()
    assert not overlap(ga, default_place), (ga, default_place)
    assert not overlap(gb, default_place) and not overlap(ga, gb), (ga, gb, default_place)

    zw.close()
    assert files_of(zw.prefix.appdir) == before, "the default profile's files are untouched"
    for name in ("Arbeit", "Kunde 2"):
        assert Settings(zw.profile_dir(name) / "Zeigwerk.ini").get("Fenster", "X"), \
            "each profile keeps its own settings and place"


def test_a_second_start_raises_only_its_own_profile(zw, login):
    _, a = zw.start_profile(login, "Arbeit")
    _, b = zw.start_profile(login, "Kunde 2")
    assert until_eq(a.title, NUMBERS + " \u00b7 Arbeit", 20)
    for w in (a, b):
        w.click("Minimieren")
    iconic = lambda w: zw.state(w.cls).get("iconic")
    assert until_eq(lambda: (iconic(a), iconic(b)), (1, 1), 10) == (1, 1)

    again = zw.launch(login, "--profile", "ARBEIT")  # the same profile in another letter case
    assert again.wait(20) == 0, "the second copy ends"
    assert until_eq(lambda: iconic(a), 0, 10) == 0, "and brings its profile's window up"
    assert iconic(b) == 1, "the other profile's window stays as it was"
    assert len(zw._search("--name", " \u00b7 Arbeit$")) == 1


def test_a_profile_reads_the_login_in_its_own_claude_code_folder(zw, nologin, usage, resets, tmp_path):
    usage.routes([account("tok-a", 21, 11, resets)])
    work = write_login(tmp_path / "konto a", "tok-a")
    folder = zw.profile_dir("Arbeit")
    folder.mkdir(parents=True)
    Settings(folder / "Zeigwerk.ini").set("Optionen", {"ClaudeConfigDir": zw.prefix.winpath(work)})
    # The environment names a folder without a login: the profile's own folder counts.
    _, a = zw.start_profile(nologin, "Arbeit")
    want = "Claude 21 % \u00b7 Woche 11 % \u00b7 Arbeit"
    assert until_eq(a.title, want, 20) == want

    a.click("Optionen")
    panel = zw.panel(title="Optionen \u2013 Zeigwerk \u00b7 Arbeit")
    assert panel, "the panel's title names the profile"
    field = panel.element("Claude Code: Ordner", role="field")
    assert field.value == zw.prefix.winpath(work)
    panel.click("Standard", within="Claude Code: Ordner")
    panel.click("Speichern")
    assert until(panel.gone, 5)
    assert Settings(folder / "Zeigwerk.ini").get("Optionen", "ClaudeConfigDir") == ""
    # Claude Code's own folder again: the environment's, without a login.
    assert until_eq(a.title, "Zeigwerk \u00b7 Arbeit", 20) == "Zeigwerk \u00b7 Arbeit"


def test_the_folder_picker_chooses_a_profiles_login(zw, nologin, usage, resets, tmp_path):
    usage.routes([account("tok-a", 21, 11, resets)])
    work = write_login(tmp_path / "konto a", "tok-a")
    _, a = zw.start_profile(nologin, "Arbeit")
    assert until_eq(a.title, "Zeigwerk \u00b7 Arbeit", 10) == "Zeigwerk \u00b7 Arbeit", "no login yet"
    a.click("Optionen")
    panel = zw.panel(title="Optionen \u2013 Zeigwerk \u00b7 Arbeit")
    before = set(zw.windows())
    panel.click("W\u00e4hlen \u2026", within="Claude Code: Ordner")
    picker = until(lambda: [w for w in zw.windows() if w not in before], 20)
    assert picker, "the system's folder picker opens"
    dialog = Window(zw, picker[0], "picker")
    dialog.type(zw.prefix.winpath(work))
    dialog.key("Return")
    assert until(lambda: picker[0] not in zw.windows(), 10), "and closes with the folder chosen"
    assert until_eq(lambda: panel.element("Claude Code: Ordner", role="field").value, zw.prefix.winpath(work), 5) \
        == zw.prefix.winpath(work)
    panel.click("Speichern")
    want = "Claude 21 % \u00b7 Woche 11 % \u00b7 Arbeit"
    assert until_eq(a.title, want, 20) == want, "another folder is another login, fetched at once"


@pytest.fixture
def run_values(prefix):
    """No autostart values, the default's and the profile's, before the case, and none left after it."""
    names = ("Zeigwerk", "Zeigwerk Arbeit")
    for n in names:
        prefix.delete_run_value(n)
    yield prefix
    for n in names:
        prefix.delete_run_value(n)


def test_mit_windows_starten_in_a_profile_writes_its_own_value(zw, login, run_values, exe):
    _, a = zw.start_profile(login, "Arbeit")
    assert until_eq(a.title, NUMBERS + " \u00b7 Arbeit", 20)
    a.click("Optionen")
    panel = zw.panel(title="Optionen \u2013 Zeigwerk \u00b7 Arbeit")
    panel.click("Mit Windows starten")
    panel.click("Speichern")
    assert until(panel.gone, 5)
    want = '"%s" --autostart --profile "Arbeit"' % run_values.winpath(exe)
    assert until_eq(lambda: run_values.run_value("Zeigwerk Arbeit"), want, 10) == want
    assert run_values.run_value() is None, "the default profile's autostart stays as it was"


def test_a_profile_beside_the_exe_in_portable_mode(zw, login, tmp_path):
    stick = tmp_path / "stick"
    stick.mkdir()
    shutil.copy(zw.exe, stick)
    (stick / "Zeigwerk.ini").write_bytes(b"")
    zw.exe = stick / "Zeigwerk.exe"
    _, a = zw.start_profile(login, "Arbeit")
    assert until_eq(a.title, NUMBERS + " \u00b7 Arbeit", 20)
    assert until(lambda: history_rows(stick / "Profile" / "Arbeit" / "verlauf.csv"), 10), \
        "the profile's folder lies beside the exe"
    zw.close()
    assert Settings(stick / "Profile" / "Arbeit" / "Zeigwerk.ini").get("Fenster", "X")
    assert (stick / "Zeigwerk.ini").read_bytes() == b"", "the default profile's settings are untouched"
    assert not any(zw.prefix.appdir.iterdir()), "nothing is written under %APPDATA%"


def test_a_new_profile_from_the_icons_menu(zw, login):
    zw.settings.set("Optionen", {"Hinweise": 1})
    main = zw.start(login)
    assert until_eq(main.title, NUMBERS, 20) == NUMBERS
    choose(zw, open_icon_menu(zw), "Neues Profil \u2026")
    prompt = until(lambda: zw.find_titled(PROMPT_TITLE, "ZeigwerkPrompt"), 10)
    assert prompt, "the menu asks for the name in a window of its own"
    # A UI Automation client in another process finds its elements by their ids.
    ids = until(lambda: [u["id"] for u in prompt.uia()], 20)
    assert ids == ["title", "close", "label", "text:name", "rule", "start", "cancel"], ids
    prompt.type("con")
    prompt.key("Return")
    refused = "\u201econ\u201c taugt nicht als Profilname."

    def said():
        tree = prompt.tree()
        return tree and [e for e in tree.elements if e.name.startswith(refused)]
    assert until(said, 10), "a refused name is said in the window, which stays"
    assert not zw.profile_dir("con").exists(), "a refused name starts nothing"
    for _ in range(3):
        prompt.key("BackSpace")
    prompt.type("Kunde 2")
    prompt.key("Return")
    w = until(lambda: zw.find_profile("Kunde 2"), 30)
    assert w, "Enter starts the new profile's copy"
    assert until(prompt.gone, 5), "and the name window closes"
    want = NUMBERS + " \u00b7 Kunde 2"
    assert until_eq(w.title, want, 20) == want
    assert main.title() == NUMBERS, "the default profile's window runs on as it was"


@pytest.mark.parametrize("args", [["--profile", "nul"], ["--profile", "a\\b"], ["--profile", " x"], ["--profile"]])
def test_a_name_the_rule_refuses_is_told_and_nothing_is_made(zw, login, args):
    p = zw.launch(login, *args)
    box = until(lambda: zw._search("--name", "^Zeigwerk$"), 20)
    assert box, "a message box says why"
    Window(zw, box[0], "box").key("Return")
    assert p.wait(15) == 2
    assert not any(zw.prefix.appdir.iterdir()), "nothing is created"
