"""What the end-to-end cases stand on: a virtual X display, a Wine prefix,
scripted fake servers on 127.0.0.1, the running Zeigwerk.exe, its windows
read through their accessible trees and photographed, and its files.

Every wait here is bounded, every process is ended by its PID, and only a
prefix's own Wine server is ever shut down. conftest.py turns these into
fixtures; the cases use them through those.

Sections: waiting · processes · display · prefix · fake servers · files ·
the accessible tree · pictures · windows · the program
"""
import collections
import json
import os
import select
import shutil
import socket
import subprocess
import time
import urllib.request
from pathlib import Path

import ini

ROOT = Path(__file__).resolve().parents[2]
FAKESERVER = ROOT / "tests" / "fakeserver.py"
MAIN_CLASS, PANEL_CLASS, STATS_CLASS = "ZeigwerkMain", "ZeigwerkPanel", "ZeigwerkStats"
PANEL_TITLE, STATS_TITLE = "Optionen \u2013 Zeigwerk", "Statistik \u2013 Zeigwerk"
TRAY_TITLE = "Wine System Tray"

# ---------------------------------------------------------------- waiting


def until(fn, timeout, ok=bool, interval=0.2):
    """Calls fn() every interval seconds until ok(value), for at most timeout
    seconds, and returns the last value, so that a case can assert on it and
    a failure shows what was there instead."""
    end = time.monotonic() + timeout
    while True:
        value = fn()
        if ok(value) or time.monotonic() >= end:
            return value
        time.sleep(interval)


def until_eq(fn, want, timeout, interval=0.2):
    return until(fn, timeout, lambda v: v == want, interval)


def never(fn, seconds, interval=0.3):
    """True when fn() stayed falsy for all of that time."""
    return not until(fn, seconds, bool, interval)


# ---------------------------------------------------------------- processes


def read_line(f, timeout):
    """The first line a child writes to a pipe, or b"" after timeout seconds."""
    line = b""
    end = time.monotonic() + timeout
    while not line.endswith(b"\n") and select.select([f], [], [], max(end - time.monotonic(), 0))[0]:
        chunk = os.read(f.fileno(), 64)
        if not chunk:
            break
        line += chunk
    return line


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(args, timeout, env=None, check=False):
    """Runs a command to its end, at most timeout seconds; its output as text."""
    try:
        r = subprocess.run([str(a) for a in args], env=env, timeout=timeout, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        if check:
            raise
        return ""
    if check and r.returncode != 0:
        raise RuntimeError("%s ended with %d" % (args[0], r.returncode))
    return r.stdout.decode("utf-8", "replace").replace("\r", "")


def end_process(p, grace=5):
    """Ends a child started here (a Popen) by its PID: politely, then for sure."""
    if p.poll() is not None:
        return
    p.terminate()
    try:
        p.wait(grace)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait(grace)


# ---------------------------------------------------------------- display


class Display:
    """An Xvfb server of its own, at the size given, on the first free number."""

    def __init__(self, size, logdir):
        r, w = os.pipe()
        self.log = open(logdir / ("xvfb-%s.log" % size), "wb")
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", size + "x24", "-nolisten", "tcp"],
                                     pass_fds=[w], stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r, "rb", buffering=0) as f:
            number = read_line(f, 10)
        if not number.strip():
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.width, self.height = (int(v) for v in size.split("x"))

    def stop(self):
        end_process(self.proc)
        self.log.close()


# ---------------------------------------------------------------- prefix


def wine_settings():
    """The Wine settings of scripts/wine-env.sh and its template prefix
    (made once, in the cache folder), as the shell scripts have them."""
    out = subprocess.run(["bash", "-c", 'source "$1" && tpl=$(zw_wine_template) && '
                          'printf "%s\\n" "$tpl" "$WINE" "$WINEDEBUG" "$WINEDLLOVERRIDES" "$WINEARCH"',
                          "-", str(ROOT / "scripts" / "wine-env.sh")],
                         stdout=subprocess.PIPE, timeout=300, check=True).stdout.decode().splitlines()
    template, wine, debug, overrides, arch = out[:5]
    return Path(template), wine, {"WINEDEBUG": debug, "WINEDLLOVERRIDES": overrides, "WINEARCH": arch}


RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"


class Prefix:
    """A copy of the template prefix at one screen DPI, used with one display.
    Web addresses the program hands the shell are written to opened.txt in it
    instead of going to a browser."""

    def __init__(self, template, wine, wine_env, path, display, dpi, managed=False):
        self.path, self.wine_exe, self.display, self.dpi = path, wine, display, dpi
        if path.exists():
            shutil.rmtree(path)
        shutil.copytree(template, path, symlinks=True)
        self.env = dict(os.environ, **wine_env, WINEPREFIX=str(path), DISPLAY=display.name)
        self.appdir = path / "drive_c" / "users" / os.environ.get("USER", "root") / "AppData" / "Roaming" / "Zeigwerk"
        if not self.appdir.parent.exists():
            self.appdir = next((path / "drive_c" / "users").glob("*/AppData/Roaming")) / "Zeigwerk"
        self.opened = path / "drive_c" / "opened.txt"
        # Without a window manager, Wine waits 2 s for one to withdraw every
        # managed window that closes or hides; unmanaged windows go at once,
        # but Wine then draws a frame around its own notification area.
        self.wine(["reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "Y" if managed else "N",
                   "/f"], check=True)
        for scheme in ("http", "https"):
            self.wine(["reg", "add", "HKCR\\%s\\shell\\open\\command" % scheme, "/ve", "/d",
                       r"C:\windows\system32\cmd.exe /c echo %1>C:\opened.txt", "/f"], check=True)
        self.wine(["reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                   "/d", str(dpi), "/f"], check=True)
        # The desktop process read the settings when the first command started it.
        self.stop()
        self.wine(["wineboot", "-r"], timeout=120, check=True)

    def wine(self, args, timeout=60, check=False, env=None):
        return run([self.wine_exe] + args, timeout, env or self.env, check)

    def winpath(self, unix_path):
        return self.wine(["winepath", "-w", str(unix_path)]).strip()

    def reset(self):
        """A fresh data folder, and no address handed to the shell yet."""
        shutil.rmtree(self.appdir, ignore_errors=True)
        self.appdir.mkdir(parents=True)
        self.opened.unlink(missing_ok=True)

    def run_value(self, name="Zeigwerk"):
        """The autostart value in the registry ("Zeigwerk NAME": a profile's), or None."""
        for line in self.wine(["reg", "query", RUN_KEY, "/v", name]).splitlines():
            parts = line.strip().split("    ")
            if len(parts) == 3 and parts[0] == name and parts[1] == "REG_SZ":
                return parts[2]
        return None

    def set_run_value(self, data, name="Zeigwerk"):
        self.wine(["reg", "add", RUN_KEY, "/v", name, "/t", "REG_SZ", "/d", data, "/f"], check=True)

    def delete_run_value(self, name="Zeigwerk"):
        self.wine(["reg", "delete", RUN_KEY, "/v", name, "/f"])

    def stop(self):
        """Ends this prefix's Wine server, and only this one's."""
        for flag in ("-k", "-w"):
            run(["wineserver", flag], 60, self.env)


def prefix_maker(scratch, displays, managed=False):
    """Makes one prefix per screen DPI when a case first asks for it, the
    higher ones on a screen large enough for the options panel at twice the
    size; and ends their Wine servers."""
    made, settings = {}, []

    def prefix(dpi):
        if dpi not in made:
            if not settings:
                settings.append(wine_settings())
            template, wine, wine_env = settings[0]
            display = displays("1280x800" if dpi == 96 else "3200x1800")
            made[dpi] = Prefix(template, wine, wine_env, scratch / ("prefix-%d" % dpi), display, dpi, managed)
        return made[dpi]

    def stop():
        for p in made.values():
            p.stop()
    return prefix, stop


# ---------------------------------------------------------------- fake servers


class FakeServer:
    """tests/fakeserver.py on 127.0.0.1 with routes the case may replace while
    the program runs, logging every request."""

    def __init__(self, name, workdir, routes=()):
        self.name, self.log = name, workdir / ("%s-requests.jsonl" % name)
        self.err = workdir / ("%s-server.err" % name)
        self.port, self.proc = free_port(), None
        self.start(list(routes))

    @property
    def url(self):
        return "http://127.0.0.1:%d" % self.port

    def start(self, routes=None):
        """(Re)starts it on its port; a restart keeps the routes last set."""
        if routes is not None:
            self._routes = routes
        script = self.log.with_suffix(".routes.json")
        script.write_text(json.dumps({"routes": self._routes}))
        with open(self.err, "ab") as err:
            self.proc = subprocess.Popen(
                ["python3", str(FAKESERVER), "--port", str(self.port), "--control", "--script", str(script),
                 "--log", str(self.log), "--max-seconds", "900"],
                stdout=subprocess.PIPE, stderr=err, stdin=subprocess.DEVNULL)
        if not read_line(self.proc.stdout, 10).strip():
            self.stop()
            raise RuntimeError("the fake %s server did not start: %s" % (self.name, self.err.read_text()))

    def stop(self):
        if self.proc:
            end_process(self.proc)
            self.proc.stdout.close()
            self.proc = None

    def routes(self, routes):
        """What the next requests get, their answer counts started afresh."""
        self._routes = routes
        req = urllib.request.Request(self.url + "/_fake/routes", json.dumps({"routes": routes}).encode(),
                                     method="PUT")
        urllib.request.urlopen(req, timeout=30).read()

    def requests(self, path=None, prefix=None):
        """The logged requests, oldest first; those to one path or path prefix."""
        try:
            lines = self.log.read_text(encoding="utf-8").splitlines()
        except FileNotFoundError:
            return []
        rs = [json.loads(l) for l in lines if l.strip()]
        return [r for r in rs if (path is None or r["path"] == path) and
                (prefix is None or r["path"].startswith(prefix))]


USAGE_PATH = "/api/oauth/usage"


def iso(t):
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(t))


def route(path, *answers, method="*"):
    """A route of the fake server: the n-th request gets the n-th answer, the last repeats."""
    return {"method": method, "path": path, "answers": list(answers)}


def usage_answer(session, resets, week=62, opus=85):
    """A good answer of the usage endpoint; resets are (session, week) in Unix seconds."""
    j = {"five_hour": {"utilization": session, "resets_at": iso(resets[0])},
         "seven_day": {"utilization": week, "resets_at": iso(resets[1])}}
    if opus is not None:
        j["seven_day_opus"] = {"utilization": opus, "resets_at": iso(resets[1])}
    return {"json": j}


RELEASE_PAGES = {"1.6.0": "http://127.0.0.1:9/zeigwerk/v1.6.0", "1.7.0": "http://127.0.0.1:9/zeigwerk/tag/v1.7.0"}
VERSION_FILE = "/downloads/Zeigwerk.json"  # under the site's origin
GITHUB_PATH = "/gh/repos/zeigwerk/zeigwerk/releases/latest"


def write_login(folder, token, expires_in=86400, subscription="max"):
    """A Claude Code config folder whose login expires that many seconds from now."""
    folder.mkdir(parents=True, exist_ok=True)
    oauth = {"accessToken": token, "expiresAt": int((time.time() + expires_in) * 1000)}
    if subscription:
        oauth["subscriptionType"] = subscription
    (folder / ".credentials.json").write_text(json.dumps({"claudeAiOauth": oauth}))
    return folder


def headers_of(request):
    """A logged request's headers: lower-case name -> every value sent."""
    got = {}
    for k, v in request["headers"]:
        got.setdefault(k.lower(), []).append(v)
    return got


# ---------------------------------------------------------------- files


class Settings:
    """Zeigwerk.ini as sections of keys, in whatever encoding the
    private-profile functions chose; written only while the program is stopped."""

    def __init__(self, path):
        self.path = path

    def read(self):
        return ini.read(self.path)

    def get(self, section, key):
        return self.read().get(section, {}).get(key)

    def set(self, section, values):
        ini.write(self.path, section, {k: str(v) for k, v in values.items()})


History = collections.namedtuple("History", "at session week session_reset week_reset credits")


def history_rows(path):
    """verlauf.csv as rows, numbers as the file writes them (text)."""
    try:
        text = path.read_text(encoding="ascii")
    except FileNotFoundError:
        return []
    return [History(*line.split(",")) for line in text.splitlines() if line.strip()]


# ---------------------------------------------------------------- the accessible tree

ROLES = {10: "client", 17: "chart", 20: "grouping", 37: "pagetab", 40: "graphic", 41: "text", 42: "field",
         43: "button", 44: "checkbox", 45: "radio", 48: "progressbar", 60: "pagetablist"}
SELECTED, FOCUSED, CHECKED = 0x2, 0x4, 0x10  # STATE_SYSTEM_*
CHART = ("graphic", "chart")  # the statistics chart: a picture, or a chart whose bars are its children


class Element(collections.namedtuple("Element", "path role state name value description rect")):
    """One element of a window's accessible tree; rect is (x, y, w, h) on the screen."""

    @property
    def kind(self):
        return ROLES.get(self.role, str(self.role))

    @property
    def centre(self):
        x, y, w, h = self.rect
        return x + w // 2, y + h // 2

    def has(self, state):
        """Whether the element has that STATE_SYSTEM_* bit."""
        return bool(self.state & state)

    def __str__(self):
        return "%s %r%s at %s" % (self.kind, self.name, " = %r" % self.value if self.value else "", self.rect)


class Tree:
    """A window's elements in reading order, the object itself first."""

    def __init__(self, elements):
        self.elements = elements
        self.by_path = {tuple(e.path): e for e in elements}
        self.flat = all(len(e.path) <= 1 for e in elements)

    @property
    def root(self):
        return self.elements[0]

    def ancestors(self, e):
        return [self.by_path[tuple(e.path[:i])] for i in range(len(e.path) - 1, 0, -1)
                if tuple(e.path[:i]) in self.by_path]

    def find(self, name, within=None, role=None, nth=0):
        """The nth element of that name (and role), inside the grouping named
        `within`. In a flat list there are no groupings; there an element is
        within the element of that name when it follows it in reading order
        (a choice's label comes before its options, a field before its buttons)."""
        def inside(e):
            if within is None:
                return True
            if not self.flat:
                return any(a.name == within for a in self.ancestors(e))
            starts = [i for i, a in enumerate(self.elements) if a.name == within]
            return bool(starts) and self.elements.index(e) > starts[0]
        hits = [e for e in self.elements[1:] if e.name == name and inside(e) and (role is None or e.kind == role)]
        return hits[nth] if len(hits) > nth else None

    def first(self, *kinds):
        """The first element of one of those roles (see ROLES), in reading order."""
        return next((e for e in self.elements[1:] if e.kind in kinds), None)

    def before(self, e):
        """The element's previous sibling, or None."""
        sib = e.path[:-1] + (e.path[-1] - 1,)
        return self.by_path.get(sib) if e.path and e.path[-1] > 0 else None

    def __str__(self):
        return "\n".join("  " * (len(e.path) - 1) + str(e) for e in self.elements[1:])


# ---------------------------------------------------------------- pictures

# The program's colours where a case looks at them.
HEADER, ACCENT, SURFACE, PANEL_BG = "101214", "D97757", "23262B", "17191C"
GREEN, AMBER, RED, TRACK = "3FB950", "E3B341", "F85149", "353A41"
CLOSE_HOVER, PRESSED, BRIGHT, DIM = "C42B1C", "2F343A", "F2F3F5", "6E747C"
CHART_BLUE, TOOLTIP = "3987E5", "0E1012"


def title_band(tree):
    """The screen rectangle of a window's title band left of its title buttons."""
    x, y, _, _ = tree.root.rect
    b = tree.first("button")
    return x, b.rect[1], b.rect[0] - x, b.rect[3]


def header_problems(shot, tree):
    """What is wrong with the title band and the accent line under it; empty when nothing."""
    band = title_band(tree)
    got = shot.main_colour(band)
    if got != HEADER:
        return "the title band is mostly #%s, want #%s" % (got, HEADER)
    under = (band[0], band[1] + band[3], band[2], band[3])
    if shot.row_of(ACCENT, under) is None:
        return "no accent line (#%s) under the title band" % ACCENT
    return ""


class Shot:
    """A window's picture as the X server holds it, pixels in window
    coordinates; places come from element rectangles on the screen and are
    taken relative to the window's own top-left corner (origin)."""

    def __init__(self, ppm, origin, path):
        # The header is four words; one whitespace byte ends it, whatever the pixels are.
        words, at = [], 0
        while len(words) < 4:
            while ppm[at:at + 1].isspace():
                at += 1
            end = at
            while not ppm[end:end + 1].isspace():
                end += 1
            words.append(ppm[at:end])
            at = end
        assert words[0] == b"P6" and words[3] == b"255", "not a picture: %r" % ppm[:20]
        self.width, self.height = int(words[1]), int(words[2])
        self.data, self.origin, self.path = ppm[at + 1:], origin, path

    def box(self, place):
        """Window pixels (x, y, w, h) of an element or a screen rectangle, cut to the picture."""
        x, y, w, h = place.rect if isinstance(place, Element) else place
        x, y = x - self.origin[0], y - self.origin[1]
        x0, y0 = max(x, 0), max(y, 0)
        return x0, y0, max(min(x + w, self.width) - x0, 0), max(min(y + h, self.height) - y0, 0)

    def at(self, x, y):
        """The colour of a window pixel as RRGGBB."""
        i = (y * self.width + x) * 3
        return self.data[i:i + 3].hex().upper()

    def colours(self, place):
        """How often each colour occurs in the place."""
        x, y, w, h = self.box(place)
        counts = collections.Counter()
        for row in range(y, y + h):
            i = (row * self.width + x) * 3
            line = self.data[i:i + w * 3]
            counts.update(line[j:j + 3].hex().upper() for j in range(0, len(line), 3))
        return counts

    def main_colour(self, place):
        c = self.colours(place).most_common(1)
        return c[0][0] if c else None

    def has(self, place, colour):
        return self.colours(place)[colour.upper()] > 0

    def row_of(self, colour, place):
        """The first window row of the place whose most common colour is that one, or None."""
        x, y, w, h = self.box(place)
        for row in range(y, y + h):
            if self.main_colour((x + self.origin[0], row + self.origin[1], w, 1)) == colour.upper():
                return row
        return None

    def fill(self, place, fill, track):
        """A bar inside the place: the share of its fill along the row that
        shows most of both colours, or None when there is no such row."""
        x, y, w, h = self.box(place)
        best = None
        for row in range(y, y + h):
            line = [self.at(col, row) for col in range(x, x + w)]
            f, t = line.count(fill.upper()), line.count(track.upper())
            if f + t and (best is None or f + t > sum(best)):
                best = (f, t)
        return best and best[0] / sum(best)

    def save_png(self, path):
        """A copy as PNG, for a look at a failure."""
        head = b"P6 %d %d 255\n" % (self.width, self.height)
        subprocess.run(["convert", "ppm:-", str(path)], input=head + self.data, timeout=30)


# ---------------------------------------------------------------- windows


def x11(display, *args, timeout=10):
    """An X client (xdotool, xwininfo, xclip) run on that display."""
    return run(list(args), timeout, dict(os.environ, DISPLAY=display.name))


class Window:
    """One of the program's windows: its X window for geometry, pictures and
    input, its Wine class for the accessible tree and the probe."""

    def __init__(self, program, xid, cls):
        self.program, self.xid, self.cls = program, xid, cls
        self.display = program.prefix.display

    def _x(self, *args, timeout=10):
        return x11(self.display, *args, timeout=timeout)

    def geometry(self):
        """(x, y, w, h) of the window on the screen, or None once it is gone."""
        out = self._x("xwininfo", "-id", self.xid, timeout=5)
        v = {}
        for line in out.splitlines():
            k, _, val = line.strip().partition(":")
            v[k] = val.strip()
        try:
            return (int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"]), int(v["Width"]),
                    int(v["Height"]))
        except (KeyError, ValueError):
            return None

    def size(self):
        g = self.geometry()
        return g and g[2:]

    def position(self):
        g = self.geometry()
        return g and g[:2]

    def title(self):
        return self._x("xdotool", "getwindowname", self.xid).strip()

    def tree(self):
        """The accessible tree as it is now (None when it cannot be read)."""
        out = self.program.probe("tree", self.cls)
        elements = []
        for line in out.splitlines():
            try:
                j = json.loads(line)
            except ValueError:
                continue
            elements.append(Element(tuple(j["path"]), j["role"], j["state"], j["name"], j["value"],
                                    j["description"], tuple(j["rect"])))
        if not elements:
            self.program.unread.append(out)
            return None
        return Tree(elements)

    def uia(self):
        """The UI Automation tree as a client in another process reads it: one
        dict per element below the window ("depth", "type", "id", "name"),
        members after their group; empty when it cannot be read."""
        out = self.program.probe("uia", self.cls, timeout=60)
        elements = []
        for line in out.splitlines():
            try:
                elements.append(json.loads(line))
            except ValueError:
                continue
        return elements

    def element(self, name, within=None, role=None, nth=0, timeout=10):
        """The element of that name once the tree holds it; fails showing the tree."""
        trees = []

        def look():
            t = self.tree()
            trees.append(t)
            return t and t.find(name, within, role, nth)
        e = until(look, timeout)
        said = trees[-1] if trees and trees[-1] else "(unread; the probe said %r)" % self.program.unread[-1:]
        assert e, "no element %r%s in the tree of %s:\n%s" % (
            name, " within %r" % within if within else "", self.cls, said)
        return e

    def click(self, name, within=None, role=None, nth=0):
        """A left click at the centre of the named element."""
        e = self.element(name, within, role, nth)
        self.click_at(*e.centre)
        return e

    def click_at(self, x, y):
        self._x("xdotool", "mousemove", x, y, "click", 1)
        time.sleep(0.3)

    def hover(self, name, within=None):
        """The mouse to the centre of the named element."""
        e = self.element(name, within)
        self.point_at(*e.centre)
        return e

    def point_at(self, x, y):
        """The mouse to a point on the screen."""
        self._x("xdotool", "mousemove", x, y)

    def drag(self, start, dx, dy):
        """Presses at a screen point, moves by (dx, dy), lets go; never longer than 10 s."""
        try:
            subprocess.run(["xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1",
                            "mousemove_relative", "--sync", "--", str(dx), str(dy), "sleep", "0.3", "mouseup", "1"],
                           env=dict(os.environ, DISPLAY=self.display.name), timeout=10,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            self._x("xdotool", "mouseup", "1")

    def key(self, key):
        """A key press; without a window manager nothing gives focus, so the window is focused first."""
        self._x("xdotool", "windowfocus", "--sync", self.xid, timeout=5)
        self._x("xdotool", "key", key)
        time.sleep(0.3)

    def type(self, text):
        """Typed characters, as from the keyboard, into the focused window."""
        self._x("xdotool", "windowfocus", "--sync", self.xid, timeout=5)
        self._x("xdotool", "type", "--delay", "40", text, timeout=30)
        time.sleep(0.3)

    def shot(self):
        """A picture of the window now (None when it cannot be taken)."""
        g = self.geometry()
        if not g:
            return None
        try:
            ppm = subprocess.run(["import", "-window", self.xid, "-depth", "8", "ppm:-"], timeout=10,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 env=dict(os.environ, DISPLAY=self.display.name)).stdout
        except subprocess.TimeoutExpired:
            return None
        if not ppm:
            return None
        self.program.shot_count += 1
        s = Shot(ppm, g[:2], self.program.shots / ("%02d-%s.png" % (self.program.shot_count, self.cls)))
        self.program.taken.append(s)
        return s

    def shot_until(self, ok, timeout=15):
        """Pictures every 0.3 s until ok(picture) holds, for at most timeout
        seconds; a busy machine may paint late. The last picture."""
        return until(self.shot, timeout, lambda s: s is not None and ok(s), 0.3)

    def gone(self):
        return self.geometry() is None


# ---------------------------------------------------------------- the program


class Program:
    """Zeigwerk.exe in a prefix: started with a login (a config folder),
    arguments and environment, its windows found, ended by its close button's
    message or else by its PID."""

    def __init__(self, exe, prefix, workdir, env):
        self.exe, self.probe_exe, self.prefix, self.workdir = exe, exe.parent / "zw_probe.exe", prefix, workdir
        self.env = env
        self.procs = []
        self.log = workdir / "wine.log"
        self.shots = workdir / "shots"
        self.shots.mkdir(exist_ok=True)
        self.shot_count, self.taken = 0, collections.deque(maxlen=12)  # the latest pictures
        self.unread = []  # what the probe said when a tree could not be read
        self.settings = Settings(prefix.appdir / "Zeigwerk.ini")
        self.history_file = prefix.appdir / "verlauf.csv"

    # -- processes

    def launch(self, login, *args, env=None):
        """Starts another instance; returns its process."""
        e = {**self.prefix.env, **self.env, **(env or {})}
        if login is not None:
            e["CLAUDE_CONFIG_DIR"] = str(login)
        with open(self.log, "ab") as log:
            p = subprocess.Popen([self.prefix.wine_exe, str(self.exe)] + list(args), env=e, stdout=log, stderr=log,
                                 stdin=subprocess.DEVNULL)
        self.procs.append(p)
        return p

    def start(self, login, *args, env=None, timeout=30):
        """Starts the program and waits for its main window."""
        self.proc = self.launch(login, *args, env=env)
        w = until(self.find_main, timeout)
        assert w, "no window appeared; Wine said:\n" + self.wine_said()
        return w

    def wine_said(self, lines=20):
        try:
            return "\n".join(self.log.read_text(errors="replace").splitlines()[-lines:])
        except FileNotFoundError:
            return ""

    def crashed(self):
        """Wine prints this where a crash would have ended the program."""
        return "Unhandled" in self.wine_said(10000)

    def alive(self):
        return self.proc.poll() is None

    def wait_end(self, timeout=15):
        try:
            self.proc.wait(timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    def close(self):
        """Asks the main window to close, as its close button does, and waits:
        a killed program leaves its notification icon behind, which slows every
        later start in the same Wine server."""
        if any(p.poll() is None for p in self.procs):
            self.probe("close")
        for p in self.procs:
            try:
                p.wait(15)
            except subprocess.TimeoutExpired:
                end_process(p)

    # -- windows

    def _search(self, *how):
        out = x11(self.prefix.display, "xdotool", "search", "--onlyvisible", *how)
        return [l for l in out.split() if l.strip()]

    def windows(self):
        """The program's visible X windows (main window and popups)."""
        return self._search("--classname", r"^zeigwerk\.exe$")

    def find_main(self):
        popups = set(self._search("--name", "^%s$" % PANEL_TITLE)) | set(self._search("--name", "^%s$" % STATS_TITLE))
        for xid in self.windows():
            if xid not in popups:
                return Window(self, xid, MAIN_CLASS)
        return None

    def find_profile(self, name):
        """The main window of profile NAME: the one whose title ends in "· NAME"
        and is no panel or statistics window's."""
        ids = set(self._search("--name", " \u00b7 %s$" % name))
        others = set(self._search("--name", "^(Optionen|Statistik) \u2013 Zeigwerk"))
        ids = sorted(ids - others)
        return Window(self, ids[0], "%s@%s" % (MAIN_CLASS, name)) if ids else None

    def start_profile(self, login, name, *args, env=None, timeout=30):
        """Starts the program for profile NAME and waits for that profile's main window."""
        p = self.launch(login, "--profile", name, *args, env=env)
        w = until(lambda: self.find_profile(name), timeout)
        assert w, "no window of profile %r appeared; Wine said:\n%s" % (name, self.wine_said())
        return p, w

    def profile_dir(self, name):
        return self.prefix.appdir / "Profile" / name

    def find_titled(self, title, cls):
        ids = self._search("--name", "^%s$" % title)
        return Window(self, ids[0], cls) if ids else None

    def panel(self, timeout=10, title=PANEL_TITLE):
        return until(lambda: self.find_titled(title, PANEL_CLASS), timeout)

    def stats(self, timeout=10, title=STATS_TITLE):
        return until(lambda: self.find_titled(title, STATS_CLASS), timeout)

    def count(self, title):
        return len(self._search("--name", "^%s$" % title))

    def tray(self):
        ids = self._search("--name", "^%s$" % TRAY_TITLE)
        return Window(self, ids[0], "tray") if ids else None

    # -- what X cannot tell

    def probe(self, *args, timeout=20):
        return self.prefix.wine([str(self.probe_exe)] + list(args), timeout)

    def state(self, window=None):
        """The main window's state as Windows keeps it: {"iconic": 0|1, "topmost": 0|1}
        (without a window manager a minimised window stays mapped on X); that of
        one profile's with window "ZeigwerkMain@NAME"."""
        out = (self.probe("state", window) if window else self.probe()).split()
        return {k: int(v) for k, _, v in (w.partition("=") for w in out) if v}

    def balloons(self):
        return [l for l in self.probe("balloons").splitlines() if l.strip()]

    def top_class(self):
        z = self.probe("zorder").split()
        return z[0] if z else None

    def protect(self, token):
        return self.probe("protect", token).strip()

    # -- files

    def history(self):
        return history_rows(self.history_file)
