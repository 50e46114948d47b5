// The main window's large layout, its title buttons, sizes, error
// explanations and hit test.
#include "mainwindow.h"

#include <algorithm>

#include "access.h"
#include "compact.h"
#include "options.h"
#include "texts.h"

// ================================================================ geometry

const titleButton titleButtons[4] = {
    {"pin", 134, 96, "Immer im Vordergrund"},
    {"opt", 102, 72, "Optionen"},
    {"min", 70, 48, "Minimieren"},
    {"close", 38, 24, closeName},
};

int titleLeft(const titleButton& b, int w, bool small) { return w - (small ? b.fromRightCompact : b.fromRightLarge); }

//                          width top  h   w   k    pin     footer refresh stats glyph  status
const layoutGeo geoLarge = {340, 7, 28, 30, 1.0, 8, 13, 40, 130, 156, 6, 27, 14, 172};
const layoutGeo geoCompact = {184, 4, 22, 22, 0.8, 4, 7, 24, 34, 58, 6, 17, 12, 68};

int extraTop(const usage& u) { return cardTop + cardStep * (u.credits ? 3 : 2) - 2; }

area statusArea(const mainView& v, int w, int h) {
    const layoutGeo& g = geo(v);
    return {g.statusX, h - g.footerH, w - g.statusFromRight, g.footerH};
}

area statsButton(const mainView& v, int w, int h) {
    const layoutGeo& g = geo(v);
    return {w - g.statsZoneFromRight, h - g.footerH, 24, g.footerH};
}

area refreshButton(const mainView& v, int w, int h) {
    const layoutGeo& g = geo(v);
    return {w - g.refreshZoneW, h - g.footerH, g.refreshZoneW, g.footerH};
}

statusLine mainStatus(const mainView& v) {
    statusLine st = statusText({v.fetching, v.lastUsage.get(), v.lastErr, v.lastPlan});
    const bool small = compact(v);
    // The short footer names only the time; the error and fetch notices stay.
    if (small && v.lastUsage && !v.lastErr && st.text.rfind("Aktual", 0) != 0)
        st.text = "Stand " + clockText(v.lastUsage->at);
    if (v.updAvail)
        st = {"\u2b06 Update v" + v.latest + (small ? "" : " verf\u00fcgbar"),
              v.hover == "update" ? lighter(colAccent) : colAccent};
    return st;
}

// ================================================================ sizes

bool compact(const mainView& v) { return v.compactOpt && !(!v.lastUsage && v.lastErr); }

int winW(const mainView& v) { return geo(v).width; }

int winHeight(const mainView& v) {
    const usage* u = v.lastUsage.get();
    bool cr = u && u->credits;
    int n = u ? int(u->extra.size()) : 0;
    if (compact(v)) return (cr ? 202 : 156) + (n > 0 ? 18 * n + 4 : 0);
    return (cr ? 356 : 268) + (n > 0 ? 26 * n + 6 : 0);
}

winPos startPos(std::string_view xs, std::string_view ys, int width, int screenW, double scale,
                const std::function<bool(int x, int y)>& onScreen) {
    constexpr int64_t unset = -99999;
    // A hand-edited value far beyond any screen must not overflow the test point.
    auto sane = [](int64_t v) { return v > -1'000'000'000 && v < 1'000'000'000; };
    int64_t x = iniInt(xs), y = iniInt(ys);
    if (x != unset && sane(x) && sane(y) && onScreen(int(x) + S(40, scale), int(y) + S(20, scale)))
        return {int(x), int(y)};
    return {screenW - width - S(40, scale), S(60, scale)};
}

namespace {

bool inFarHalf(int lo, int hi, int workLo, int workHi) { return int64_t(lo) + hi > int64_t(workLo) + workHi; }

// One axis of growInside: keep the anchored edge, and keep a window that lay
// inside the work area inside it as far as it fits.
int alongAxis(int lo, int hi, int size, bool farEdge, int workLo, int workHi) {
    int p = farEdge ? hi - size : lo;
    if (hi <= workHi) p = std::min(p, workHi - size);
    if (lo >= workLo) p = std::max(p, workLo);
    return p;
}

}  // namespace

anchor anchorOf(const pxbox& b, const pxbox& work) {
    return {inFarHalf(b.left, b.right, work.left, work.right), inFarHalf(b.top, b.bottom, work.top, work.bottom)};
}

winPos growInside(const pxbox& old, int w, int h, const pxbox& work, anchor a) {
    return {alongAxis(old.left, old.right, w, a.right, work.left, work.right),
            alongAxis(old.top, old.bottom, h, a.bottom, work.top, work.bottom)};
}

winPos dpiPlace(const pxbox& old, int w, int h, const pxbox& work, anchor a) {
    winPos p = growInside(old, w, h, work, a);
    p.x = std::max(std::min(p.x, work.right - w), work.left);
    p.y = std::max(std::min(p.y, work.bottom - h), work.top);
    return p;
}

winPos besideMain(const pxbox& main, int w, int h, int gap, const pxbox& work) {
    winPos p{main.left - w - gap, main.top};
    if (p.x < work.left) p.x = main.right + gap;
    if (work.right < p.x + w) p.x = work.left + (work.right - work.left - w) / 2;
    if (work.bottom < p.y + h) p.y = work.top + (work.bottom - work.top - h) / 2;
    // Its title bar stays reachable: below a taskbar at the top, and at the
    // top-left of a work area smaller than the popup.
    p.x = std::max(p.x, work.left);
    p.y = std::max(p.y, work.top);
    return p;
}

// ================================================================ error explanations

std::string errHelp(const error& e, bool ownSource) {
    static const char* const relogin =
        "Starte Claude Code einmal (Terminal: \u201eclaude\u201c), dann erneuert es die Anmeldung. Zeigwerk "
        "schaut jede Minute nach und macht von selbst weiter.";
    static const struct {
        const errKind* kind;
        const char* text;
    } table[] = {
        {&errHANoToken,
         "In den Optionen (\u2699) unter \u201eHome Assistant\u201c ein langlebiges Zugangstoken einf\u00fcgen.\n\n"
         "Erstellen in HA: Profil (unten links) \u2192 Sicherheit \u2192 Langlebige Zugangstoken \u2192 Token "
         "erstellen."},
        {&errHAAuth,
         "Das Zugangstoken ist ung\u00fcltig oder wurde gel\u00f6scht. Bitte in HA ein neues erstellen und in den "
         "Optionen einf\u00fcgen."},
        {&errHANoSensor,
         "In Home Assistant ist die Integration \u201eClaude Usage\u201c nicht eingerichtet, oder die Sensoren "
         "hei\u00dfen anders."},
        {&errHANoValue,
         "Die Claude-Usage-Sensoren in HA sind gerade \u201enicht verf\u00fcgbar\u201c (z. B. direkt nach einem "
         "Neustart). Neuer Versuch automatisch."},
        {&errExpired, relogin},
        {&errAuth, relogin},
        {&errRate, "Der Server bremst zu h\u00e4ufige Abfragen. Zeigwerk wartet automatisch l\u00e4nger."},
        {&errForbidden, "Dieser Token darf die Nutzung nicht abfragen. Probier die Anmeldung \u00fcber Claude Code."},
        {&errFormat,
         "Anthropic hat vermutlich die (inoffizielle) Schnittstelle ge\u00e4ndert. Dann braucht Zeigwerk ein "
         "Update."},
        {&errInsecure,
         "Die Umgebungsvariable ANTHROPIC_BASE_URL zeigt auf eine unverschl\u00fcsselte http-Adresse. Zeigwerk "
         "sendet den Token nur \u00fcber https:// oder an diesen Rechner (localhost, 127.0.0.1, ::1)."},
    };
    if (e == errHANet)
        return std::string("Adresse in den Optionen pr\u00fcfen (Standard: ") + haDefaultURL +
               "). Neuer Versuch automatisch.";
    if (e == errNoToken)
        return ownSource ? "In den Optionen (\u2699) ist noch kein eigener Token hinterlegt."
                         : "Zeigwerk nutzt die Anmeldung von Claude Code. \u00d6ffne ein Terminal, starte "
                           "\u201eclaude\u201c und melde dich mit deinem Claude-Konto an. Die Anzeige erscheint "
                           "dann von selbst.\n\nAlternativ in den Optionen (\u2699) einen eigenen Token eintragen.";
    for (const auto& row : table)
        if (e == *row.kind) return row.text;
    // A status wrapped in errNet is an answer: the server is there.
    if (errIs(e, errNet) && e.status != 0) return "Der Server meldet einen Fehler. Neuer Versuch automatisch.";
    return "Keine Verbindung zum Server. Neuer Versuch automatisch.";
}

// ================================================================ painters

void card(canvas& c, int x, int y, int w, const timept& now, std::string_view label, double pct,
          const timept& resets, bool hasData) {
    c.round(x, y, w, cardH, 12, colSurface);
    c.line(x + 14, y + 8, w - 110, 24, label, ui(false, 9), colDim);
    c.line(x + w - 110, y + 4, 96, 32, hasData ? pctText(pct) : "\u2013", ui(true, 17), colText, align::right);
    c.bar(x + 14, y + 40, w - 28, 8, levelColor(pct), pct);
    c.line(x + 14, y + 52, w - 28, 22, resetLine(now, pct, resets, hasData), ui(false, 8), colMuted);
}

std::string resetLine(const timept& now, double pct, const timept& resets, bool hasData) {
    if (!resets.zero()) return "Reset in " + untilText(resets, now) + " \u00b7 " + whenText(resets, now);
    if (hasData && pct > 0) return "Reset-Zeit unbekannt";
    return "Zur\u00fcckgesetzt \u2013 noch nicht wieder genutzt";
}

void drawTitleButtons(canvas& c, int w, bool small, const mainView& v) {
    const layoutGeo& g = small ? geoCompact : geoLarge;
    const double k = g.glyphK;
    for (const titleButton& b : titleButtons) {
        const std::string_view id = b.id;
        const int left = titleLeft(b, w, small);
        if (id == "close" && v.hover == "close")
            c.round(left, g.btnTop, g.btnW, g.btnH, 6, colClose);
        else if (v.hover == id || (id == "pin" && v.onTop))
            c.round(left, g.btnTop, g.btnW, g.btnH, 6, colHover);

        if (id == "min")
            c.line(left, g.btnTop, g.btnW, g.btnH - 2, "\u2013", ui(false, 11 * k), colDim, align::center);
        else if (id == "opt")
            c.line(left, g.btnTop, g.btnW, g.btnH - 1, "\u2699", font(false, "Segoe UI Symbol", 11 * k), colDim,
                   align::center);
        else if (id == "pin")
            c.pin(left + g.pinDx, g.pinY, v.onTop ? colAccent : colDim);
        else
            c.line(left, g.btnTop, g.btnW, g.btnH, "\u2715", ui(false, 9 * k), colDim, align::center);
    }
}

namespace {

// The explanation box of the states without data: loading, first start, errors.
area explanationArea(int w) { return {12, 52, w - 24, 168}; }
std::string explanationTitle(const mainView& v) { return v.lastErr ? errText(v.lastErr) : "Lade Nutzungsdaten \u2026"; }
std::string explanationBody(const mainView& v) {
    return v.lastErr ? errHelp(v.lastErr, v.ownSource) : "Einen Moment bitte.";
}

void paintExplanation(canvas& c, int w, const mainView& v) {
    const area a = explanationArea(w);
    c.round(a.x, a.y, a.w, a.h, 12, colSurface);
    c.line(26, 66, w - 52, 24, explanationTitle(v), ui(true, 10), colText);
    c.text(26, 96, w - 52, 110, explanationBody(v), ui(false, 8.5), colDim, dtWrap);
}

void paintCards(canvas& c, int w, const usage& u, const timept& now) {
    int y = cardTop;
    for (const window* win : {&u.session, &u.week}) {
        card(c, cardX, y, w - 2 * cardX, now, win->label, win->pct, win->resets, win->hasData);
        y += cardStep;
    }
    if (u.credits) {
        card(c, cardX, y, w - 2 * cardX, now, creditLabel, u.credits->pct, zeroTime(), true);
        // The credit card has no reset line: its third line carries the budget.
        c.rect(26, y + 52, w - 52, 22, colSurface);
        c.line(26, y + 52, w - 52, 22, creditSub(*u.credits, false), ui(false, 8), colMuted);
        y += cardStep;
    }
    y = extraTop(u);
    for (const window& x : u.extra) {
        c.line(24, y, 150, extraRowH, x.label, ui(false, 8.5), colDim);
        c.line(w - 72, y, 48, extraRowH, pctText(x.pct), ui(true, 8.5), colText, align::right);
        c.bar(174, y + 10, w - 254, 6, levelColor(x.pct), x.pct);
        y += extraRowH;
    }
}

void paintFooter(canvas& c, int w, int h, const mainView& v) {
    const layoutGeo& g = geoLarge;
    c.rect(0, h - g.footerH, w, 1, colSep);
    const statusLine st = mainStatus(v);
    const area sa = statusArea(v, w, h);
    c.line(sa.x, sa.y, sa.w, sa.h, st.text, ui(v.updAvail, 8), st.colour);
    c.chartGlyph(statsButton(v, w, h).x + g.glyphDx, h - g.glyphFromBottom, v.hover == "stats" ? colText : colDim);
    c.line(w - 122, h - 40, 108, 40, "\u21bb  Aktualisieren", ui(true, 8), v.hover == "refresh" ? colText : colDim,
           align::right);
}

// The forecast's tooltip lines.
std::vector<std::string> paceLines(const forecast& f, const timept& now) {
    return {"Bei diesem Tempo", "Limit " + paceAtText(f, now), paceMarginText(f) + " vor dem Reset"};
}

// The cards that carry a forecast, in order from the top.
constexpr std::string_view paceCards[2] = {"card:session", "card:week"};

// The forecast of the hovered card as a tooltip over its lower half, kept
// between the header and the footer.
void paceTooltip(canvas& c, int w, int h, const mainView& v) {
    for (int i = 0; i < 2; ++i) {
        const std::optional<forecast>& f = i == 0 ? v.sessionPace : v.weekPace;
        if (v.hover != paceCards[i] || !f) continue;
        const std::vector<std::string> lines = paceLines(*f, v.now);
        c.tooltip(cardX + 14, cardTop + i * cardStep + 56, lines, {}, cardX, w - cardX, 44, h - geoLarge.footerH);
    }
}

void paintLarge(canvas& c, int w, int h, const mainView& v) {
    c.rect(0, 0, w, h, colBg);
    c.rect(0, 0, w, 42, colBand);
    c.icon(v.icon, 12, 11, 20);
    c.line(40, 0, 150, 42, "Zeigwerk", ui(true, 11), colText);
    drawTitleButtons(c, w, false, v);
    c.rect(0, 42, w, 2, colAccent);
    if (v.lastUsage)
        paintCards(c, w, *v.lastUsage, v.now);
    else
        paintExplanation(c, w, v);
    paintFooter(c, w, h, v);
    if (v.lastUsage) paceTooltip(c, w, h, v);
}

}  // namespace

void paintMain(canvas& c, int w, int h, const mainView& v) {
    if (compact(v))
        paintCompact(c, w, h, v);
    else
        paintLarge(c, w, h, v);
    if (v.cues) focusRing(c, mainAccess(v), v.focus);
}

// ================================================================ hit test

std::string_view mainHit(int x, int y, const mainView& v) {
    const layoutGeo& g = geo(v);
    const bool small = compact(v);
    const int w = winW(v), h = winHeight(v);
    if (y >= g.btnTop && y < g.btnTop + g.btnH)
        for (const titleButton& b : titleButtons) {
            const int left = titleLeft(b, w, small);
            if (x >= left && x < left + g.btnW) return b.id;
        }
    if (y < h - g.footerH) return "caption";
    const int statsLeft = statsButton(v, w, h).x;
    if (x >= refreshButton(v, w, h).x) return "refresh";
    if (x >= statsLeft && x < statsLeft + 24) return "stats";
    if (v.updAvail && x < statsLeft - 4) return "update";
    return "caption";
}

bool isControl(std::string_view id) {
    static constexpr std::string_view controls[] = {"refresh", "update", "stats", "pin", "opt", "min", "close"};
    for (std::string_view c : controls)
        if (id == c) return true;
    return false;
}

std::string_view mainHover(int x, int y, const mainView& v) {
    const std::string_view id = mainHit(x, y, v);
    if (id != "caption" || compact(v) || !v.lastUsage || x < cardX || x >= winW(v) - cardX) return id;
    for (int i = 0; i < 2; ++i) {
        const int top = cardTop + i * cardStep;
        if (y >= top && y < top + cardH) return paceCards[i];
    }
    return id;
}

// ================================================================ accessible tree

namespace {

void titleElems(std::vector<accElem>& es, const mainView& v, int w) {
    const layoutGeo& g = geo(v);
    for (const titleButton& b : titleButtons) {
        es.push_back(accAt(accRole::pushButton, b.name, {titleLeft(b, w, compact(v)), g.btnTop, g.btnW, g.btnH}, b.id));
        if (std::string_view(b.id) == "pin" && v.onTop) es.back().state = accChecked;
    }
}

accElem cardElem(std::string name, std::string value, std::string description, const area& a) {
    accElem e = accAt(accRole::progressBar, std::move(name), a);
    e.value = std::move(value);
    e.description = std::move(description);
    return e;
}

void largeElems(std::vector<accElem>& es, const mainView& v, int w) {
    const usage* u = v.lastUsage.get();
    if (!u) {
        es.push_back(accAt(accRole::staticText, explanationTitle(v), explanationArea(w)));
        es.back().description = explanationBody(v);
        return;
    }
    const int cw = w - 2 * cardX;
    int y = cardTop;
    for (int i = 0; i < 2; ++i) {
        const window* x = i == 0 ? &u->session : &u->week;
        std::string desc = resetLine(v.now, x->pct, x->resets, x->hasData);
        // The forecast the mouse finds in a tooltip; the keyboard cannot hover.
        if (const std::optional<forecast>& f = i == 0 ? v.sessionPace : v.weekPace) {
            const std::vector<std::string> p = paceLines(*f, v.now);
            desc += " \u00b7 " + p[0] + " " + p[1] + ", " + p[2];
        }
        es.push_back(cardElem(x->label, x->hasData ? pctText(x->pct) : "\u2013", desc, {cardX, y, cw, cardH}));
        y += cardStep;
    }
    if (u->credits)
        es.push_back(cardElem(std::string(creditLabel), pctText(u->credits->pct), creditSub(*u->credits, false),
                              {cardX, y, cw, cardH}));
    y = extraTop(*u);
    for (const window& x : u->extra) {
        es.push_back(cardElem(x.label, pctText(x.pct), "", {24, y, w - 48, extraRowH}));
        y += extraRowH;
    }
}

void compactElems(std::vector<accElem>& es, const mainView& v, int w, int h) {
    if (!v.lastUsage) {
        es.push_back(accAt(accRole::staticText, std::string(compactLoading), {0, 32, w, h - 32}));
        return;
    }
    for (const compactRow& r : compactRows(*v.lastUsage, v.now))
        es.push_back(cardElem(r.name, r.value, r.sub, {12, r.y, w - 24, r.bar ? compactBarH : compactLineH}));
}

void footerElems(std::vector<accElem>& es, const mainView& v, int w, int h) {
    // The update notice stands in the status line's place and opens the page.
    es.push_back(v.updAvail ? accAt(accRole::pushButton, mainStatus(v).text, statusArea(v, w, h), "update")
                            : accAt(accRole::staticText, mainStatus(v).text, statusArea(v, w, h)));
    es.push_back(accAt(accRole::pushButton, "Statistik", statsButton(v, w, h), "stats"));
    es.push_back(accAt(accRole::pushButton, "Aktualisieren", refreshButton(v, w, h), "refresh"));
}

}  // namespace

std::vector<accElem> mainAccess(const mainView& v) {
    const int w = winW(v), h = winHeight(v);
    std::vector<accElem> es;
    titleElems(es, v, w);
    if (compact(v))
        compactElems(es, v, w, h);
    else
        largeElems(es, v, w);
    // The compact layout shows no footer before the first data.
    if (!compact(v) || v.lastUsage) footerElems(es, v, w, h);
    markFocus(es, v.focus);
    return es;
}
