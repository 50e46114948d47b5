// The options panel's layout table, painter, hit test and click actions.
#include "optionspanel.h"

#include <algorithm>

#include "credentials.h"
#include "texts.h"
#include "timept.h"
#include "appinfo.h"
#include "access.h"

// ================================================================ layout

using enum rowKind;

const std::vector<optRow> optLayout[2] = {
    {
        {heading, 0, "AKTUALISIERUNG"},
        {choice, 0, "Abruf alle", "interval", {2, 5, 10, 15}, {"2 Min", "5 Min", "10 Min", "15 Min"}},
        {heading, 0, "ANZEIGE"},
        {choice, 0, "Icon zeigt", "icon", {0, 1, 2}, {"Session", "Woche", "Beides"}},
        {choice, 0, "Fenster", "size", {1, 0}, {"Kompakt", "Gro\u00df"}},
        {toggle, 0, "Fortschrittsbalken im Taskleisten-Knopf", "taskbar"},
        {toggle, 0, "Immer im Vordergrund", "top"},
        {heading, 0, "EINBLENDEN"},
        {toggle, 0, "Bei neuer Nutzung automatisch einblenden", "popup"},
        {choice, 0, "Danach minimieren", "hide", {0, 1, 5, 15}, {"nie", "1 Min", "5 Min", "15 Min"}},
        {note, 0, "Gilt f\u00fcr alle Ger\u00e4te (App, Handy, Web) \u2013 erkannt beim n\u00e4chsten Abruf."},
        {heading, 0, "UPDATES"},
        {toggle, 0, "Automatisch pr\u00fcfen (beim Start, dann t\u00e4glich)", "upd"},
        {updateRow, 0, "", "updnow"},
    },
    {
        {heading, 0, "START"},
        {toggle, 0, "Mit Windows starten", "auto"},
        {toggle, 0, "Beim Autostart minimiert (nur Icon)", "startmin"},
        {heading, 0, "DATENQUELLE"},
        // Not in the order of the source numbers: Home Assistant comes first.
        {choice, 56, "Quelle", "src", {2, 0, 1}, {"Home Assistant", "Claude Code", "Token"}},
        {heading, 0, "HOME ASSISTANT"},
        {urlField, 0, "", "haurl"},
        {tokenField, 0, "", "hatok"},
        {note, 0, "Token in HA: Profil \u2192 Sicherheit \u2192 Langlebige Zugangstoken \u2192 Erstellen."},
        {heading, 0, "EIGENER TOKEN"},
        {tokenField, 0, "", "tok"},
        {note, 0, "Im Terminal \u201eclaude setup-token\u201c ausf\u00fchren und hier einf\u00fcgen (ungepr\u00fcft)."},
        // In the 66 units this column had free, so that the panel keeps its size.
        {heading, 0, "HINWEISE"},
        {toggle, 0, "Benachrichtigen bei 80 %, 95 % und Limit", "notify"},
    },
};

namespace {

constexpr int colX0 = 24, colStep = 390, rowsTop = 52, rowW = 360;

// Calls f(row, left, top) for every row of both columns where it is drawn.
template <class F>
void eachRow(F&& f) {
    for (int col = 0; col < 2; ++col) {
        int y = rowsTop;
        for (const optRow& r : optLayout[col]) {
            f(r, colX0 + colStep * col, y);
            y += optRowH(r.kind);
        }
    }
}

// Segment geometry of a choice row: the label, then n segments of width u.
int segWidth(const optRow& r) { return (356 - lblW(r)) / int(r.values.size()); }
std::string segId(const optRow& r, size_t j) { return "seg:" + std::string(r.key) + ":" + std::to_string(j); }
area segArea(const optRow& r, int x, int y, size_t j) {
    const int u = segWidth(r);
    return {x + lblW(r) + u * int(j) + 6, y + 5, u - 4, 26};
}

// The texts of the three fields, and what a screen reader calls them: the
// rows carry no label of their own, their heading names them.
struct fieldText {
    const char* key;
    const std::string workCopy::*value;
    const char* name;
};
constexpr fieldText fieldTexts[] = {{"tok", &workCopy::tokenEdit, "Eigener Token"},
                                    {"hatok", &workCopy::haTokenEdit, "Home Assistant: Zugangstoken"},
                                    {"haurl", &workCopy::haURLEdit, "Home Assistant: Adresse"}};

const fieldText* fieldOf(std::string_view key) {
    for (const fieldText& f : fieldTexts)
        if (key == f.key) return &f;
    return nullptr;
}

std::string_view fieldValue(const workCopy& w, std::string_view key) {
    const fieldText* f = fieldOf(key);
    return f ? std::string_view(w.*f->value) : std::string_view();
}

// A field's two buttons: left edge from the row's left, width 78.
constexpr int fieldBtnX[2] = {198, 282};
constexpr int fieldBtnW = 78;
// A field's box and the update row's status text, from the row's left; all
// of a field row's parts are fieldH high, from 3 below the row's top.
constexpr int fieldBoxW = 190, updTextW = 196, fieldH = 30, fieldDy = 3;
// The update row's button: left edge from the row's left, to the row's end.
constexpr int updBtnX = 204;

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

int lblW(const optRow& r) { return r.labelW < 1 ? 110 : r.labelW; }

area optCloseArea() { return {optWidth - 38, 7, 30, 28}; }
area optPillArea(int i) { return {optWidth - 240 + 112 * i, optHeight() + 144, 104, 34}; }

// ================================================================ painter

namespace {

void paintHeading(canvas& c, const optRow& r, int x, int y, const optView&) {
    c.line(x, y + 10, rowW, 20, r.label, ui(true, 8), colAccent);
}

void paintToggle(canvas& c, const optRow& r, int x, int y, const optView& v) {
    const bool on = flagOf(*v.work, r.key);
    c.line(x, y, 300, 34, r.label, ui(false, 9), colText);
    c.round(x + 314, y + 6, 44, 22, 11, on ? colGreen : colTrack);
    c.circle(on ? x + 339 : x + 317, y + 9, 16, colText);
}

void paintChoice(canvas& c, const optRow& r, int x, int y, const optView& v) {
    c.line(x, y, lblW(r), 36, r.label, ui(false, 9), colText);
    for (size_t j = 0; j < r.values.size(); ++j) {
        const bool sel = r.values[j] == intOf(*v.work, r.key);
        const bool hov = v.hover == segId(r, j);
        const area b = segArea(r, x, y, j);
        c.round(b.x, b.y, b.w, b.h, 13, sel ? colAccent : hov ? colHover : colSurface);
        c.line(b.x, b.y, b.w, b.h, r.labels[j], ui(sel, 8.5), sel ? colText : colDim, align::center);
    }
}

// What a field shows: the address as it is, a token only masked; a field
// names a refused paste instead.
std::string shownText(const optRow& r, const workCopy& w) {
    if (const char* note = refusedNote(w, r.key)) return note;
    const std::string_view value = fieldValue(w, r.key);
    return r.kind == urlField ? std::string(value) : maskToken(value);
}

// A field's buttons: "Einfügen" (0) and "Leeren" or "Standard" (1).
struct fieldButton {
    std::string id;
    const char* label;
};
fieldButton fieldButtonOf(const optRow& r, int b) {
    if (b == 0) return {"paste:" + std::string(r.key), "Einf\u00fcgen"};
    return {"clear:" + std::string(r.key), r.kind == urlField ? "Standard" : "Leeren"};
}

void paintField(canvas& c, const optRow& r, int x, int y, const optView& v) {
    const int fy = y + fieldDy;
    const bool on = fieldOn(*v.work, r.key);
    const std::string_view value = fieldValue(*v.work, r.key);
    c.round(x, fy, fieldBoxW, fieldH, 8, colSurface);
    // A refused paste is named in the field itself, in place of the value
    // kept, so that nothing else in the panel moves.
    if (const char* note = refusedNote(*v.work, r.key))
        c.line(x + 12, fy, 166, fieldH, note, ui(false, 8.5), colStatusWarn);
    else
        c.line(x + 12, fy, 166, fieldH, shownText(r, *v.work), font(false, "Consolas", 8.5),
               on && !isBlank(value) ? colText : colMuted);
    for (int b = 0; b < 2; ++b) {
        const fieldButton fb = fieldButtonOf(r, b);
        const int bx = x + fieldBtnX[b];
        c.round(bx, fy, fieldBtnW, fieldH, 15, on && v.hover == fb.id ? colHover : colSurface);
        c.line(bx, fy, fieldBtnW, fieldH, fb.label, ui(true, 8.5), on ? colText : colMuted, align::center);
    }
}

void paintNote(canvas& c, const optRow& r, int x, int y, const optView&) {
    c.text(x, y + 2, rowW, 34, r.label, ui(false, 8), colMuted, dtWrap);
}

const char* updLabel(const updRowState& u) { return u.avail ? "Zum Download" : "Jetzt pr\u00fcfen"; }

void paintUpdateRow(canvas& c, const optRow&, int x, int y, const optView& v) {
    const int fy = y + fieldDy;
    const updRowState& u = v.upd;
    c.line(x, fy, updTextW, fieldH, u.text, ui(u.avail, 8.5), u.colour);
    uint32_t surface = u.avail ? colAccent : colSurface;
    // The hovered neutral button takes the hover grey, not the lighter shade.
    if (v.hover == "updbtn") surface = u.avail ? lighter(colAccent) : colHover;
    c.round(x + updBtnX, fy, rowW - updBtnX, fieldH, 15, surface);
    c.line(x + updBtnX, fy, rowW - updBtnX, fieldH, updLabel(u), ui(true, 8.5), colText, align::center);
}

// ================================================================ accessible rows

// Each appends the elements of one row drawn at (x, y); group is the row's
// own number, for the options of a choice.
void accText(std::vector<accElem>& es, const optRow& r, int x, int y, const optView&, int) {
    es.push_back(accAt(accRole::staticText, r.label, {x, y, rowW, optRowH(r.kind)}));
}

void accToggle(std::vector<accElem>& es, const optRow& r, int x, int y, const optView& v, int) {
    es.push_back(accAt(accRole::checkBox, r.label, {x, y, rowW, optRowH(r.kind)}, "tog:" + std::string(r.key)));
    if (flagOf(*v.work, r.key)) es.back().state = accChecked;
}

void accChoice(std::vector<accElem>& es, const optRow& r, int x, int y, const optView& v, int group) {
    es.push_back(accAt(accRole::staticText, r.label, {x, y, lblW(r), optRowH(r.kind)}));
    for (size_t j = 0; j < r.values.size(); ++j) {
        accElem e = accAt(accRole::radioButton, r.labels[j], segArea(r, x, y, j), segId(r, j));
        e.description = r.label;
        if (r.values[j] == intOf(*v.work, r.key)) e.state = accSelected;
        e.group = group;
        es.push_back(std::move(e));
    }
}

void accField(std::vector<accElem>& es, const optRow& r, int x, int y, const optView& v, int) {
    const int fy = y + fieldDy;
    const bool on = fieldOn(*v.work, r.key);
    const char* name = fieldOf(r.key)->name;
    // Never the token itself: a screen reader gets what the panel shows.
    es.push_back(accAt(accRole::text, name, {x, fy, fieldBoxW, fieldH}));
    es.back().value = shownText(r, *v.work);
    es.back().state = accReadOnly | (on ? 0u : accDisabled);
    for (int b = 0; b < 2; ++b) {
        fieldButton fb = fieldButtonOf(r, b);
        // A disabled field's buttons do nothing: they drag the panel.
        es.push_back(accAt(accRole::pushButton, fb.label, {x + fieldBtnX[b], fy, fieldBtnW, fieldH},
                           on ? std::move(fb.id) : std::string()));
        es.back().description = name;
        es.back().state = on ? 0u : accDisabled;
    }
}

void accUpdateRow(std::vector<accElem>& es, const optRow&, int x, int y, const optView& v, int) {
    const int fy = y + fieldDy;
    es.push_back(accAt(accRole::staticText, v.upd.text, {x, fy, updTextW, fieldH}));
    es.push_back(accAt(accRole::pushButton, updLabel(v.upd), {x + updBtnX, fy, rowW - updBtnX, fieldH}, "updbtn"));
}

// ================================================================ hit test of one row

// rx is x from the row's left edge, 0 <= rx < 360. Empty: no control there.
std::string noHit(const optRow&, int, const workCopy&) { return {}; }

std::string hitToggle(const optRow& r, int, const workCopy&) { return "tog:" + std::string(r.key); }

std::string hitChoice(const optRow& r, int rx, const workCopy&) {
    const int lw = lblW(r);
    if (rx < lw + 4) return {};
    const size_t j = size_t((rx - lw - 4) / segWidth(r));
    if (j >= r.values.size()) return {};
    return segId(r, j);
}

std::string hitField(const optRow& r, int rx, const workCopy& w) {
    if (!fieldOn(w, r.key)) return {};  // a disabled field drags the panel
    if (rx >= fieldBtnX[0] && rx < fieldBtnX[0] + fieldBtnW) return fieldButtonOf(r, 0).id;
    if (rx >= fieldBtnX[1]) return fieldButtonOf(r, 1).id;
    return {};
}

std::string hitUpdateRow(const optRow&, int rx, const workCopy&) { return rx >= updBtnX ? "updbtn" : ""; }

struct kindInfo {
    int height;
    void (*paint)(canvas&, const optRow&, int x, int y, const optView&);
    std::string (*hit)(const optRow&, int rx, const workCopy&);
    void (*access)(std::vector<accElem>&, const optRow&, int x, int y, const optView&, int group);
};

// Indexed by rowKind.
constexpr kindInfo kinds[] = {
    {32, paintHeading, noHit, accText},               // heading
    {34, paintToggle, hitToggle, accToggle},          // toggle
    {36, paintChoice, hitChoice, accChoice},          // choice
    {38, paintField, hitField, accField},             // tokenField
    {34, paintNote, noHit, accText},                  // note
    {38, paintField, hitField, accField},             // urlField
    {38, paintUpdateRow, hitUpdateRow, accUpdateRow}, // updateRow
};

const kindInfo& info(rowKind k) { return kinds[int(k)]; }

}  // namespace

int optRowH(rowKind k) { return info(k).height; }

int optHeight() {
    int tallest = 0;
    for (const auto& col : optLayout) {
        int h = 0;
        for (const optRow& r : col) h += optRowH(r.kind);
        tallest = std::max(tallest, h);
    }
    return tallest;
}

std::string maskToken(std::string_view token) {
    const std::string_view t = trimBlank(token);
    if (t.empty()) return "kein Token hinterlegt";
    if (t.size() <= 16) {
        std::string dots;
        for (size_t i = 0; i < t.size(); ++i) dots += "\u2022";
        return dots;
    }
    // Counted in bytes, but never cut inside a character: a broken character
    // would leave the whole text unprintable.
    size_t head = 12, tail = t.size() - 4;
    while (head > 0 && isContinuation(t[head])) --head;
    while (tail < t.size() && isContinuation(t[tail])) ++tail;
    return std::string(t.substr(0, head)) + "\u2026" + std::string(t.substr(tail));
}

namespace {

constexpr const char* disclaimer =
    "Inoffizielles, privates Tool \u2013 keine Verbindung zu Anthropic. Liest die Nutzungswerte deines "
    "Claude-Kontos \u00fcber die Anmeldung von Claude Code. Die Schnittstelle ist nicht offiziell "
    "dokumentiert und kann sich \u00e4ndern.";

std::string versionLine() { return std::string("v") + appVersion + " \u00b7 Zeigwerk f\u00fcr Windows"; }

area disclaimerArea() { return {24, optPanelH() - 124, optWidth - 48, 52}; }
area versionArea() { return {24, optPanelH() - 50, 220, 32}; }

// The pills at the foot, left to right.
constexpr struct {
    const char* id;
    const char* label;
} pills[2] = {{"save", "Speichern"}, {"cancel", "Abbrechen"}};

}  // namespace

void paintOptions(canvas& c, int w, int h, const optView& v) {
    c.rect(0, 0, w, h, colBg);
    c.rect(0, 0, w, 42, colBand);
    c.icon(v.icon, 12, 11, 20);
    c.line(40, 0, w - 100, 42, "Optionen", ui(true, 11), colText);
    const area x = optCloseArea();
    if (v.hover == "close") c.round(x.x, x.y, x.w, x.h, 7, colClose);
    c.line(x.x, x.y, x.w, x.h, "\u2715", ui(false, 9), colDim, align::center);
    c.rect(0, 42, w, 2, colAccent);

    eachRow([&](const optRow& r, int x, int y) { info(r.kind).paint(c, r, x, y, v); });

    c.rect(0, h - 134, w, 1, colSep);
    const area d = disclaimerArea(), ver = versionArea();
    c.text(d.x, d.y, d.w, d.h, disclaimer, ui(false, 7.5), colMuted, dtWrap);
    c.line(ver.x, ver.y, ver.w, ver.h, versionLine(), ui(false, 7.5), colMuted);
    for (int i = 0; i < 2; ++i) {
        const area p = optPillArea(i);
        c.pill(p.x, p.y, p.w, p.h, pills[i].label, i == 0 ? colAccent : colSurface, v.hover == pills[i].id);
    }
    if (v.cues) focusRing(c, optAccess(v), v.focus);
}

// ================================================================ hit test

std::string optHit(int x, int y, const workCopy& w) {
    if (optCloseArea().contains(x, y)) return "close";
    if (y < 42) return "caption";
    for (int i = 0; i < 2; ++i)
        if (optPillArea(i).contains(x, y)) return pills[i].id;
    std::string id;
    eachRow([&](const optRow& r, int left, int top) {
        if (id.empty() && y >= top && y < top + optRowH(r.kind) && x >= left && x < left + rowW)
            id = info(r.kind).hit(r, x - left, w);
    });
    return id.empty() ? "caption" : id;
}

// ================================================================ accessible tree

std::vector<accElem> optAccess(const optView& v) {
    std::vector<accElem> es;
    es.push_back(accAt(accRole::pushButton, closeName, optCloseArea(), "close"));
    int n = 0;
    eachRow([&](const optRow& r, int left, int top) { info(r.kind).access(es, r, left, top, v, ++n); });
    es.push_back(accAt(accRole::staticText, disclaimer, disclaimerArea()));
    es.push_back(accAt(accRole::staticText, versionLine(), versionArea()));
    for (int i = 0; i < 2; ++i) {
        es.push_back(accAt(accRole::pushButton, pills[i].label, optPillArea(i), pills[i].id));
    }
    markFocus(es, v.focus);
    return es;
}

// ================================================================ clicks

namespace {

// The row of a choice key, in either column.
const optRow* rowOf(std::string_view key) {
    for (const auto& col : optLayout)
        for (const optRow& r : col)
            if (key == r.key) return &r;
    return nullptr;
}

void choose(workCopy& w, std::string_view arg) {
    const size_t colon = arg.rfind(':');
    if (colon == std::string_view::npos) return;
    const optRow* r = rowOf(arg.substr(0, colon));
    const int64_t j = iniInt(arg.substr(colon + 1));
    auto it = w.optInts.find(arg.substr(0, colon));
    if (!r || it == w.optInts.end() || j < 0 || j >= int64_t(r->values.size())) return;
    it->second = r->values[size_t(j)];
}

void paste(workCopy& w, std::string_view key, const panelHost& h) {
    std::string clip = h.clipboardText();
    pasteField(w, key, clip);
    secureWipe(clip);
}

}  // namespace

void optClick(std::string_view id, workCopy& w, const panelHost& h) {
    // Prefixed ids: the rest names the key (and for "seg:" the segment).
    static const struct {
        std::string_view prefix;
        void (*run)(workCopy&, std::string_view rest, const panelHost&);
    } prefixed[] = {
        {"tog:",
         [](workCopy& w, std::string_view key, const panelHost&) {
             if (auto it = w.optFlags.find(key); it != w.optFlags.end()) it->second = !it->second;
         }},
        {"seg:", [](workCopy& w, std::string_view arg, const panelHost&) { choose(w, arg); }},
        {"paste:", paste},
        {"clear:", [](workCopy& w, std::string_view key, const panelHost&) { clearField(w, key); }},
    };
    for (const auto& p : prefixed)
        if (id.starts_with(p.prefix)) return p.run(w, id.substr(p.prefix.size()), h);
    if (id == "save") {
        h.save();
        h.close();
    } else if (id == "cancel" || id == "close") {
        h.close();
    } else if (id == "updbtn") {
        h.updStatus().avail ? h.updOpenPage() : h.updCheck();
    }
}
