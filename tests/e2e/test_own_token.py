"""An own token as the source: pasted from the clipboard (a line break
inside dropped), shown masked, stored only as a DPAPI blob, and sent."""
import base64
import subprocess

import pytest

from harness import BRIGHT, USAGE_PATH, headers_of, until

TOKEN = "e2e-own-token-4711"
MASK = "e2e-own-toke\u20264711"


@pytest.fixture
def clipboard(prefix):
    """Puts text on the X clipboard, held by xclip until the case ends."""
    held = []

    def put(text):
        env = dict(prefix.env)
        p = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], env=env, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        held.append(p)
        p.stdin.write(text.encode())
        p.stdin.close()
        got = until(lambda: subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=env, timeout=2,
                                           stdout=subprocess.PIPE).stdout.decode(), 10, lambda t: t == text)
        assert got == text, "the text is on the X clipboard"
    yield put
    for p in held:
        p.kill()
        p.wait(5)


def test_a_pasted_token_is_stored_protected_and_sent(zw, login, usage, clipboard):
    clipboard("e2e-own-\ntoken-4711")
    main = zw.start(login)
    until(lambda: usage.requests(USAGE_PATH), 20)
    main.click("Optionen")
    panel = zw.panel()
    panel.click("Token", within="Quelle")
    panel.click("Einf\u00fcgen", within="Eigener Token")
    field = until(lambda: panel.element("Eigener Token", role="field"), 5, lambda e: e.value == MASK)
    assert field.value == MASK, "the pasted token shows masked"
    shot = panel.shot_until(lambda s: s.has(field, BRIGHT), 10)
    assert shot.has(field, BRIGHT), "in bright text"
    before = len(usage.requests(USAGE_PATH))
    panel.click("Speichern")
    assert until(panel.gone, 5)
    stored = zw.settings.get("Optionen", "Token")
    assert zw.settings.get("Optionen", "Quelle") == "eigen"
    assert stored and "token-4711" not in stored, "the settings hold a blob, not the token"
    assert b"token-4711" not in base64.b64decode(stored), "nor does the blob"
    reqs = until(lambda: usage.requests(USAGE_PATH), 15, lambda r: len(r) > before)
    assert len(reqs) > before, "saving with another source fetches at once"
    assert headers_of(reqs[-1])["authorization"] == ["Bearer " + TOKEN]


def test_the_token_field_reads_as_its_mask(zw, login):
    zw.settings.set("Optionen", {"Quelle": "eigen", "Token": zw.protect(TOKEN)})
    main = zw.start(login)
    main.click("Optionen")
    panel = zw.panel()
    assert panel.element("Eigener Token", role="field").value == MASK
    assert not [e for e in panel.tree().elements if TOKEN in e.name + e.value + e.description], \
        "no element carries the token"
