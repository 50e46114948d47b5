// The main window's large layout, its title buttons and footer, sizes and
// error explanations.
#include "mainwindow.h"

#include <algorithm>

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

// At 340 units "pin" covers 206 to 236 and "opt" starts at 238, so neighbouring buttons keep a gap
// of 2. drawTitleButtons, mainHit and titleElems all take the left edge from here.
int titleLeft(const titleButton& b, int w, bool small) { return w - (small ? b.fromRightCompact : b.fromRightLarge); }

//                          width top  h   w   k    pin     footer refresh stats glyph  status
const layoutGeo geoLarge = {340, 7, 28, 30, 1.0, 8, 13, 40, 130, 156, 6, 27, 14, 172};
// Both rows fill layoutGeo by position, so a field added to the struct needs its value at the same
// place in each of them.
const layoutGeo geoCompact = {184, 4, 22, 22, 0.8, 4, 7, 24, 34, 58, 6, 17, 12, 68};

// Gives 226 with two cards and 314 with the credits card. The last card ends at 220 or 308, so the
// list begins 6 units below it.
int extraTop(const usage& u) { return cardTop + cardStep * (u.credits ? 3 : 2) - 2; }

// The third value is a width, not a right edge: in the large layout the text runs from 14 to 182
// and stops 2 units before the stats zone at 184.
area statusArea(const mainView& v, int w, int h) {
    const layoutGeo& g = geo(v);
    return {g.statusX, h - g.footerH, w - g.statusFromRight, g.footerH};
}

// The width of 24 is repeated as a number in mainHit, which takes only the left edge from here.
area statsButton(const mainView& v, int w, int h) {
    const layoutGeo& g = geo(v);
    return {w - g.statsZoneFromRight, h - g.footerH, 24, g.footerH};
}

area refreshButton(const mainView& v, int w, int h) {
    const layoutGeo& g = geo(v);
    return {w - g.refreshZoneW, h - g.footerH, g.refreshZoneW, g.footerH};
}

statusLine mainStatus(const mainView& v) {
    statusLine st = statusText({v.fetching, v.lastUsage.get(), v.lastErr, v.lastPlan, v.waitingNet});
    const bool small = compact(v);
    // The short footer names only the time; the error and fetch notices stay.
    if (small && v.lastUsage && !v.lastErr && !v.fetching && !v.waitingNet)
        st = oneLine(tr("Stand {1}", clockText(v.lastUsage->at)), colStatus);
    if (v.updAvail)
        // The arrow is for the eye; a voice would say "up arrow".
        st = oneLine((speaking() ? "" : "\u2b06 ") + (small ? tr("Update v{1}", v.latest) : tr("Update v{1} verf\u00fcgbar", v.latest)),
                     colAccent);
    return st;
}

// ================================================================ sizes

bool compact(const mainView& v) { return v.compactOpt && !(!v.lastUsage && v.lastErr); }

// Follows compact(v), so an error before the first data widens a compact window from 184 to 340
// units, and the first data narrows it again.
int winW(const mainView& v) { return geo(v).width; }

int winHeight(const mainView& v) {
    const usage* u = v.lastUsage.get();
    const int cards = u && u->credits ? 3 : 2, n = u ? int(u->extra.size()) : 0;
    // The rows end a little above the footer: more with further windows,
    // whose lines have no card around them. Before the first data the
    // explanation box takes the two cards' place.
    if (compact(v)) return compactTop + compactBarStep * cards + compactLineH * n + (n > 0 ? 6 : 2) + geoCompact.footerH;
    const int body = n > 0 ? extraTop(*u) + extraRowH * n + 8 : cardTop + cardStep * cards;
    return body + geoLarge.footerH;
}

// ================================================================ error explanations

std::string errHelp(const error& e, bool ownSource) {
    static constexpr txt<0> relogin =
        "Starte Claude Code einmal (Terminal: \u201eclaude\u201c), dann erneuert es die Anmeldung. Zeigwerk "
        "schaut jede Minute nach und macht von selbst weiter.";
    static constexpr struct {
        const errKind* kind;
        txt<0> text;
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
    if (e == errHANet) return tr("Adresse in den Optionen pr\u00fcfen (Standard: {1}). Neuer Versuch automatisch.", haDefaultURL);
    if (e == errNoToken)
        return std::string(ownSource ? tr("In den Optionen (\u2699) ist noch kein eigener Token hinterlegt.")
                                     : tr("Zeigwerk nutzt die Anmeldung von Claude Code. \u00d6ffne ein Terminal, starte "
                                          "\u201eclaude\u201c und melde dich mit deinem Claude-Konto an. Die Anzeige "
                                          "erscheint dann von selbst.\n\nAlternativ in den Optionen (\u2699) einen "
                                          "eigenen Token eintragen."));
    for (const auto& row : table)
        if (e == *row.kind) return std::string(tr(row.text));
    // A status wrapped in errNet is an answer: the server is there.
    if (errIs(e, errNet) && e.status != 0) return std::string(tr("Der Server meldet einen Fehler. Neuer Versuch automatisch."));
    return std::string(tr("Keine Verbindung zum Server. Neuer Versuch automatisch."));
}

// ================================================================ painters

void card(canvas& c, const area& b, const timept& now, std::string_view label, double pct, const timept& resets,
          bool hasData) {
    const int x = b.x, y = b.y, w = b.w;
    c.round(x, y, w, b.h, 12, colSurface);
    c.line(x + 14, y + 8, w - 110, 24, label, ui(false, 9), colDim);
    c.line(x + w - 110, y + 4, 96, 32, hasData ? pctText(pct) : "\u2013", ui(true, 17), colText, align::right);
    c.bar(x + 14, y + 40, w - 28, 8, levelColor(pct), pct);
    c.line(x + 14, y + 52, w - 28, 22, resetLine(now, pct, resets, hasData), ui(false, 8), colMuted);
}

std::string resetLine(const timept& now, double pct, const timept& resets, bool hasData) {
    if (!resets.zero()) return tr("Reset in {1} \u00b7 {2}", untilText(resets, now), whenText(resets, now));
    if (hasData && pct > 0) return std::string(tr("Reset-Zeit unbekannt"));
    return std::string(tr("Zur\u00fcckgesetzt \u2013 noch nicht wieder genutzt"));
}

namespace {

// ================================================================ title bar and footer

// The band of each layout: height, icon and name.
constexpr bandStyle bandLarge{42, 12, 11, 20, {40, 0, 150, 42}, 11};
constexpr bandStyle bandCompact{30, 8, 7, 16, {30, 0, 70, 30}, 9};

// What a title button's glyph takes from its layout: its scale, and the
// pin's place from the button's corner.
struct glyphLook {
    double k;
    int pinDx, pinDy;
};

// A title button: lit under the mouse (the close button red), the pin also
// while the window is kept on top; then its glyph.
void drawTitleButton(canvas& c, const elem& e, const glyphLook& g) {
    const area& b = e.box;
    const double k = g.k;
    const bool hot = e.state & stHot;
    // Lit under the mouse, it is the glyph that shows the button; kept on
    // top, the surface shows the pin's state as well.
    if (e.id == "close" && hot)
        c.round(b.x, b.y, b.w, b.h, 6, colClose);
    else if (e.state & accChecked)
        c.control(b.x, b.y, b.w, b.h, 6, colHover);
    else if (hot)
        c.round(b.x, b.y, b.w, b.h, 6, colHover);

    if (e.id == "min")
        c.line(b.x, b.y, b.w, b.h - 2, "\u2013", ui(false, 11 * k), colDim, align::center);
    else if (e.id == "opt")
        c.line(b.x, b.y, b.w, b.h - 1, "\u2699", font(false, "Segoe UI Symbol", 11 * k), colDim, align::center);
    else if (e.id == "pin")
        c.pin(b.x + g.pinDx, b.y + g.pinDy, (e.state & accChecked) ? colAccent : colDim);
    else
        c.line(b.x, b.y, b.w, b.h, "\u2715", ui(false, 9 * k), colDim, align::center);
}

// The footer's lit controls draw in the main text colour, else dimmed.
uint32_t footerInk(const elem& e) { return (e.state & stHot) ? colText : colDim; }

}  // namespace

void titleElems(scene& s, const mainView& v, bool small) {
    const layoutGeo& g = small ? geoCompact : geoLarge;
    const std::string name = small ? "Claude" : "Zeigwerk";
    s.elems.push_back(titleBar({name, name}, s.w, s.h, v.icon, small ? bandCompact : bandLarge, v.profile));
    for (const titleButton& b : titleButtons) {
        const bool pin = std::string_view(b.id) == "pin";
        elem e = element(b.id, pin ? accRole::toggleButton : accRole::pushButton, inBoth(b.name),
                         {titleLeft(b, s.w, small), g.btnTop, g.btnW, g.btnH}, b.id);
        e.parent = "title";
        if (pin && v.onTop) e.state = accChecked;
        e.draw = [look = glyphLook{g.glyphK, g.pinDx, g.pinY - g.btnTop}](canvas& c, const elem& x) {
            drawTitleButton(c, x, look);
        };
        nameTipOf(e, s.w, s.h);
        s.elems.push_back(std::move(e));
    }
}

void footerElems(scene& s, const mainView& v, bool small) {
    const layoutGeo& g = small ? geoCompact : geoLarge;
    const int w = s.w, h = s.h;
    // The status line is the bar's value; the update notice stands in its
    // place as a button that opens the page.
    const statusLine st = mainStatus(v);
    const std::string spoken = said([&] { return mainStatus(v); }).text;
    const area sa = statusArea(v, w, h);
    const double pt = small ? 7.5 : 8;
    elem bar = element("footer", accRole::statusBar, inBoth("Statusleiste"), {0, h - g.footerH, w, g.footerH});
    if (!v.updAvail) {
        setText(bar, textField::value, {st.text, spoken});
        // Short of room, the line keeps its facts and shows the rest in a tooltip.
        wholeLineTip(bar, partsOf(st), sa, ui(false, pt), w, h);
    }
    bar.draw = [status = partOf(bar.box, sa), colour = st.colour, pt, upd = v.updAvail, parts = partsOf(st)](canvas& c, const elem& e) {
        c.rect(e.box.x, e.box.y, e.box.w, 1, colSep);
        if (!upd) fittedLine(c, parts, placed(e.box, status), ui(false, pt), colour);
    };
    s.elems.push_back(std::move(bar));
    if (v.updAvail) {
        // Pressed up to 4 units before the statistics button, which the
        // compact layout's status line reaches into.
        const int end = statsButton(v, w, h).x - 4;
        elem upd = element("update", accRole::pushButton, twoForms{st.text, spoken}, {sa.x, sa.y, std::min(sa.w, end - sa.x), sa.h},
                           "update");
        upd.parent = "footer";
        // Drawn over the whole status line: a long notice runs on under the
        // statistics button, as the status line does.
        upd.draw = [textW = sa.w, pt](canvas& c, const elem& e) {
            c.line(e.box.x, e.box.y, textW, e.box.h, shownName(e), ui(true, pt), (e.state & stHot) ? lighter(colAccent) : colAccent);
        };
        s.elems.push_back(std::move(upd));
    }

    elem stats = element("stats", accRole::pushButton, inBoth("Statistik"), statsButton(v, w, h), "stats");
    stats.parent = "footer";
    stats.draw = [dx = g.glyphDx, dy = g.footerH - g.glyphFromBottom](canvas& c, const elem& e) {
        c.chartGlyph(e.box.x + dx, e.box.y + dy, footerInk(e));
    };
    nameTipOf(stats, w, h);
    s.elems.push_back(std::move(stats));

    elem refresh = element("refresh", accRole::pushButton, inBoth("Aktualisieren"), refreshButton(v, w, h), "refresh");
    refresh.parent = "footer";
    if (small) {
        refresh.draw = [](canvas& c, const elem& e) {
            c.line(e.box.x + 2, e.box.y, 22, e.box.h, "\u21bb", font(false, "Segoe UI Symbol", 10), footerInk(e), align::center);
        };
        nameTipOf(refresh, w, h);
    } else {
        refresh.draw = [](canvas& c, const elem& e) {
            c.line(e.box.x + 8, e.box.y, e.box.w - 22, e.box.h, "\u21bb  " + shownName(e), ui(true, 8), footerInk(e), align::right);
        };
    }
    s.elems.push_back(std::move(refresh));
}

// ================================================================ large layout

namespace {

// The explanation box of the states without data: loading, first start, errors.
area explanationArea(int w) { return {12, 52, w - 24, 168}; }

void explanationElem(scene& s, const mainView& v) {
    elem e = element("explain", accRole::staticText, inBoth([&] {
                         return v.lastErr ? errText(v.lastErr) : std::string(tr("Lade Nutzungsdaten \u2026"));
                     }),
                     explanationArea(s.w));
    setText(e, textField::description, inBoth([&] {
                return v.lastErr ? errHelp(v.lastErr, v.ownSource) : std::string(tr("Einen Moment bitte."));
            }));
    e.draw = [](canvas& c, const elem& x) {
        const area& b = x.box;
        c.round(b.x, b.y, b.w, b.h, 12, colSurface);
        c.line(b.x + 14, b.y + 14, b.w - 28, 24, shownName(x), ui(true, 10), colText);
        c.text(b.x + 14, b.y + 44, b.w - 28, 110, shownDescription(x), ui(false, 8.5), colDim, dtWrap);
    };
    s.elems.push_back(std::move(e));
}

// The forecast's tooltip lines.
std::vector<std::string> paceLines(const forecast& f, const timept& now) {
    return {std::string(tr("Bei diesem Tempo")), paceLimitText(f, now), tr("{1} vor dem Reset", paceMarginText(f))};
}

elem cardElem(std::string id, twoForms name, std::string value, twoForms description, const area& a) {
    elem e = element(std::move(id), accRole::progressBar, std::move(name), a);
    e.value = std::move(value);
    setText(e, textField::description, std::move(description));
    return e;
}

// A window's label as the card shows it and in words.
twoForms labelForms(const window& x) { return {x.label, said([&] { return labelOf(x); })}; }

// The session and weekly cards: the reset line, and where a forecast is
// known, the forecast in the description and, under the mouse, as a
// tooltip over the card's lower half, kept between the header and the footer.
void limitCards(scene& s, const mainView& v, const usage& u) {
    const int cw = s.w - 2 * cardX;
    const struct {
        const char* id;
        const window* win;
        const std::optional<forecast>* pace;
    } cards[] = {{"card:session", &u.session, &v.sessionPace}, {"card:week", &u.week, &v.weekPace}};
    int y = cardTop;
    for (const auto& k : cards) {
        const window& x = *k.win;
        const std::optional<forecast>& f = *k.pace;
        // The forecast the mouse finds in a tooltip is one sentence after
        // the reset line; the keyboard cannot hover.
        const twoForms description = inBoth([&] {
            std::string d = resetLine(v.now, x.pct, x.resets, x.hasData);
            if (!f) return d;
            const std::vector<std::string> p = paceLines(*f, v.now);
            return d + " \u00b7 " + p[0] + " " + p[1] + ", " + p[2];
        });
        elem e = cardElem(k.id, labelForms(x), x.hasData ? pctText(x.pct) : "\u2013", description, {cardX, y, cw, cardH});
        if (x.hasData) e.pct = x.pct;
        e.mouse = mouseUse::hover;
        e.draw = [now = v.now, x](canvas& c, const elem& el) {
            card(c, el.box, now, shownName(el), x.pct, x.resets, x.hasData);
        };
        if (f) {
            const std::vector<std::string> p = paceLines(*f, v.now);
            const area room{cardX, 44, s.w - 2 * cardX, s.h - geoLarge.footerH - 44};
            e.tooltip = [p, room](canvas& c, const elem& el) {
                c.tooltip(el.box.x + 14, el.box.y + 56, p, {}, room.x, room.x + room.w, room.y, room.y + room.h);
            };
        }
        s.elems.push_back(std::move(e));
        y += cardStep;
    }
}

void largeElems(scene& s, const mainView& v) {
    const usage* u = v.lastUsage.get();
    if (!u) return explanationElem(s, v);
    limitCards(s, v, *u);
    const int cw = s.w - 2 * cardX, w = s.w;
    if (u->credits) {
        const int y = cardTop + 2 * cardStep;
        elem e = cardElem("card:credits", inBoth(creditLabel), pctText(u->credits->pct),
                          inBoth([&] { return creditSub(*u->credits, false); }), {cardX, y, cw, cardH});
        e.pct = u->credits->pct;
        e.draw = [now = v.now, pct = u->credits->pct](canvas& c, const elem& el) {
            const area& b = el.box;
            card(c, b, now, shownName(el), pct, zeroTime(), true);
            // The credit card has no reset line: its third line carries the budget.
            c.rect(b.x + 14, b.y + 52, b.w - 28, 22, colSurface);
            c.line(b.x + 14, b.y + 52, b.w - 28, 22, shownDescription(el), ui(false, 8), colMuted);
        };
        s.elems.push_back(std::move(e));
    }
    int y = extraTop(*u);
    for (const window& x : u->extra) {
        elem e = cardElem("card:" + x.key, labelForms(x), pctText(x.pct), {}, {24, y, w - 48, extraRowH});
        e.pct = x.pct;
        e.draw = [pct = x.pct](canvas& c, const elem& el) {
            const area& b = el.box;
            c.line(b.x, b.y, 150, b.h, shownName(el), ui(false, 8.5), colDim);
            c.line(b.x + b.w - 48, b.y, 48, b.h, el.value, ui(true, 8.5), colText, align::right);
            c.bar(b.x + 150, b.y + 10, b.w - 206, 6, levelColor(pct), pct);
        };
        s.elems.push_back(std::move(e));
        y += extraRowH;
    }
}

}  // namespace

// ================================================================ scene

scene mainScene(const mainView& v) {
    const bool small = compact(v);
    scene s{winW(v), winHeight(v), {}};
    titleElems(s, v, small);
    if (small)
        compactElems(s, v);
    else
        largeElems(s, v);
    // The compact layout shows no footer before the first data.
    if (!small || v.lastUsage) footerElems(s, v, small);
    sceneMark(s, v.hover, v.focus, v.tip, v.cues);
    return s;
}
