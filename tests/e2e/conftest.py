"""Fixtures of the end-to-end cases: Zeigwerk.exe under Wine on a virtual X
display, against fake servers on 127.0.0.1.

Made once per run: the Xvfb displays (1280x800, and 3200x1800 for the high
DPI cases) and one Wine prefix per screen DPI, each a copy of the template.
Made per case: the fake servers, the login folder, a fresh data folder in the
prefix, and the program, which the case starts and which is ended after it.

  pytest-3 tests/e2e                         every case (build-win/Zeigwerk.exe)
  pytest-3 tests/e2e/test_stats.py -k reopen one area, some cases
  pytest-3 tests/e2e --exe path/Zeigwerk.exe another build
Pictures a failing case took are kept beside its log (the path is shown);
ZW_E2E_SHOTS=folder keeps every case's pictures there.
"""
import os
import shutil
import tempfile
import time
from pathlib import Path

import pytest

import harness
from harness import (GITHUB_PATH, RELEASE_PAGES, USAGE_PATH, VERSION_FILE, FakeServer, Program, route, usage_answer,
                     write_login)


def pytest_addoption(parser):
    parser.addoption("--exe", default=os.environ.get("ZW_EXE", str(harness.ROOT / "build-win" / "Zeigwerk.exe")),
                     help="the Zeigwerk.exe to test (zw_probe.exe beside it)")


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    # The outcome of each phase, for the program fixture to keep the pictures of a failure.
    outcome = yield
    rep = outcome.get_result()
    setattr(item, "rep_" + rep.when, rep)


# ---------------------------------------------------------------- once per run


@pytest.fixture(scope="session")
def exe(pytestconfig):
    path = Path(pytestconfig.getoption("--exe")).resolve()
    if not path.is_file() or not (path.parent / "zw_probe.exe").is_file():
        pytest.skip("%s or zw_probe.exe beside it is not built" % path)
    return path


@pytest.fixture(scope="session")
def scratch():
    """The run's folder for prefixes (about 700 MB each): removed at the end."""
    d = Path(tempfile.mkdtemp(prefix="zw-e2e."))
    yield d
    shutil.rmtree(d, ignore_errors=True)


@pytest.fixture(scope="session")
def displays(scratch):
    made = {}

    def display(size):
        if size not in made:
            made[size] = harness.Display(size, scratch)
        return made[size]
    yield display
    for d in made.values():
        d.stop()


@pytest.fixture(scope="session")
def prefixes(scratch, displays):
    prefix, stop = harness.prefix_maker(scratch, displays)
    yield prefix
    stop()


@pytest.fixture(scope="session")
def dead_port():
    """Where the release sources lie unless a case says otherwise: nobody listens there."""
    return harness.free_port()


# ---------------------------------------------------------------- per case


@pytest.fixture
def dpi():
    """The screen DPI of the case's prefix; a case parametrises it to change it."""
    return 96


@pytest.fixture
def prefix(prefixes, dpi):
    p = prefixes(dpi)
    p.reset()
    return p


@pytest.fixture
def resets():
    """When the usage answers' session and week reset, in Unix seconds."""
    now = int(time.time())
    return now + 2 * 3600 + 14 * 60, now + 3 * 86400


@pytest.fixture
def usage(tmp_path, resets):
    """The usage endpoint, answering session 37.5 %, week 62 %, Opus 85 % until told otherwise."""
    s = FakeServer("usage", tmp_path, [route(USAGE_PATH, usage_answer(37.5, resets), method="GET")])
    yield s
    s.stop()


@pytest.fixture
def ha(tmp_path):
    """A fake Home Assistant, answering 404 until told otherwise."""
    s = FakeServer("ha", tmp_path)
    yield s
    s.stop()


@pytest.fixture
def release(tmp_path):
    """Both release sources in one server: under /site a version file offering
    1.6.0, under /gh GitHub's latest release 1.7.0; any other path answers 404."""
    s = FakeServer("release", tmp_path, [
        route("/site" + VERSION_FILE, {"json": {"version": "v1.6.0", "page": RELEASE_PAGES["1.6.0"]}},
              method="GET"),
        route(GITHUB_PATH, {"json": {"tag_name": "v1.7.0", "html_url": RELEASE_PAGES["1.7.0"]}}, method="GET")])
    s.env = lambda site: {"ZEIGWERK_RELEASE_URL": "%s/%s" % (s.url, site), "ZEIGWERK_GITHUB_API_URL": s.url + "/gh"}
    yield s
    s.stop()


@pytest.fixture
def login(tmp_path):
    """A Claude Code login that expires in a day."""
    return write_login(tmp_path / "claude", "e2e-token")


@pytest.fixture
def nologin(tmp_path):
    d = tmp_path / "nologin"
    d.mkdir()
    return d


@pytest.fixture
def zw(request, exe, prefix, usage, dead_port, tmp_path):
    """The program in the case's prefix, not started yet: the case sets its
    files, then calls zw.start(login). Every instance the case started is
    ended afterwards, and the pictures it took are kept when it failed."""
    nowhere = "http://127.0.0.1:%d" % dead_port
    p = Program(exe, prefix, tmp_path, {"ANTHROPIC_BASE_URL": usage.url, "ZEIGWERK_RELEASE_URL": nowhere,
                                        "ZEIGWERK_GITHUB_API_URL": nowhere})
    yield p
    p.close()
    keep = os.environ.get("ZW_E2E_SHOTS")
    rep = getattr(request.node, "rep_call", None)
    if p.taken and (keep or (rep and rep.failed)):
        folder = Path(keep) / request.node.name if keep else tmp_path / "shots"
        folder.mkdir(parents=True, exist_ok=True)
        for s in p.taken:
            s.save_png(folder / s.path.name)
        if rep and rep.failed:
            print("pictures of the failed case:", folder)
