"""The release check: the version file first, GitHub when it does not
answer, at most once a day by itself or at once by "Jetzt prüfen"; a newer
release is recorded and offered in the footer, which hands its page to the
shell."""
import time

import pytest

from harness import ACCENT, GITHUB_PATH, RELEASE_PAGES, VERSION_FILE, headers_of, until, until_eq

HINT = "Update auf Version 1.6.0 verf\u00fcgbar"


@pytest.fixture
def no_release_known(zw):
    zw.settings.set("Update", {"Zuletzt": 0, "Neueste": "", "Seite": ""})
    zw.settings.set("Optionen", {"Kompakt": 0, "UpdateAuto": 1})


def headers_problem(requests):
    """Every release request carries both headers, once each."""
    for n, r in enumerate(requests, 1):
        got = headers_of(r)
        for k, v in {"accept": ["application/vnd.github+json"], "user-agent": ["Zeigwerk/1.5.1"]}.items():
            if got.get(k) != v:
                return "request %d: %s is %s, want %s" % (n, k, got.get(k), v)
    return ""


def hint_shown(main):
    """The update hint stands in the footer in the accent colour (the mouse elsewhere)."""
    hint = main.element(HINT)
    main.hover("Woche (alle Modelle)")
    return main.shot_until(lambda s: s.has(hint, ACCENT), 15).has(hint, ACCENT)


def test_the_first_start_asks_the_version_file_and_offers_its_release(zw, login, release, no_release_known, prefix):
    since = int(time.time())
    main = zw.start(login, env=release.env("site"))
    assert len(until(lambda: release.requests("/site" + VERSION_FILE), 20)) == 1
    assert until_eq(lambda: zw.settings.get("Update", "Neueste"), "1.6.0", 10) == "1.6.0"
    assert zw.settings.get("Update", "Seite") == RELEASE_PAGES["1.6.0"]
    assert since <= int(zw.settings.get("Update", "Zuletzt")) <= time.time()
    assert release.requests(GITHUB_PATH) == [], "GitHub is not asked when the version file answers"
    assert headers_problem(release.requests()) == ""
    assert hint_shown(main)
    main.click(HINT)
    page = until(lambda: prefix.opened.exists() and prefix.opened.read_text().replace("\r", "").strip(), 10)
    assert page == RELEASE_PAGES["1.6.0"], "the hint hands the release page to the shell"


def test_a_restart_right_after_the_check_asks_nothing_and_still_offers_it(zw, login, release):
    zw.settings.set("Update", {"Zuletzt": int(time.time()) - 60, "Neueste": "1.6.0", "Seite": RELEASE_PAGES["1.6.0"]})
    zw.settings.set("Optionen", {"Kompakt": 0, "UpdateAuto": 1})
    main = zw.start(login, env=release.env("site"))
    until_eq(main.size, (340, 300), 20)
    time.sleep(3)  # a few timer ticks
    assert release.requests() == []
    assert hint_shown(main)


def test_without_the_version_file_github_is_asked(zw, login, release, no_release_known):
    zw.start(login, env=release.env("nosite"))
    assert len(until(lambda: release.requests(GITHUB_PATH), 20)) == 1
    assert len(release.requests("/nosite" + VERSION_FILE)) == 1, "after the version file"
    assert until_eq(lambda: zw.settings.get("Update", "Neueste"), "1.7.0", 10) == "1.7.0"
    assert zw.settings.get("Update", "Seite") == RELEASE_PAGES["1.7.0"]
    assert headers_problem(release.requests()) == ""


def test_without_the_automatic_check_only_jetzt_pruefen_asks(zw, login, release, no_release_known):
    zw.settings.set("Optionen", {"UpdateAuto": 0})
    main = zw.start(login, env=release.env("site"))
    until_eq(main.size, (340, 300), 20)
    time.sleep(3)
    assert release.requests() == [], "nothing is asked by itself"
    assert zw.settings.get("Update", "Zuletzt") == "0"
    main.click("Optionen")
    panel = zw.panel()
    panel.click("Jetzt pr\u00fcfen")
    assert len(until(lambda: release.requests("/site" + VERSION_FILE), 20)) == 1
    assert until_eq(lambda: zw.settings.get("Update", "Neueste"), "1.6.0", 10) == "1.6.0"
    button = panel.element("Zum Download")
    panel.hover("Abbrechen")  # off the button
    assert panel.shot_until(lambda s: s.has(button, ACCENT), 15).has(button, ACCENT), \
        "the panel's button becomes Zum Download"
    panel.click("Abbrechen")
    assert until(panel.gone, 5)
    assert hint_shown(main)
    assert zw.settings.get("Optionen", "UpdateAuto") == "0"
