// The options panel's layout table, painter, hit test and click actions.
#include "optionspanel.h"

#include <algorithm>

#include "credentials.h"
#include "texts.h"
#include "timept.h"
#include "appinfo.h"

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

// The texts of the three fields.
struct fieldText {
    const char* key;
    const std::string workCopy::*value;
};
constexpr fieldText fieldTexts[] = {
    {"tok", &workCopy::tokenEdit}, {"hatok", &workCopy::haTokenEdit}, {"haurl", &workCopy::haURLEdit}};

std::string_view fieldValue(const workCopy& w, std::string_view key) {
    for (const fieldText& f : fieldTexts)
        if (key == f.key) return w.*f.value;
    return {};
}

// A field's two buttons: left edge from the row's left, width 78.
constexpr int fieldBtnX[2] = {198, 282};
// The update row's button: left edge from the row's left, to the row's end.
constexpr int updBtnX = 204;

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

int lblW(const optRow& r) { return r.labelW < 1 ? 110 : r.labelW; }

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
    const int lw = lblW(r), u = segWidth(r);
    c.line(x, y, lw, 36, r.label, ui(false, 9), colText);
    for (size_t j = 0; j < r.values.size(); ++j) {
        const bool sel = r.values[j] == intOf(*v.work, r.key);
        const bool hov = v.hover == "seg:" + std::string(r.key) + ":" + std::to_string(j);
        const int sx = x + lw + u * int(j) + 6;
        c.round(sx, y + 5, u - 4, 26, 13, sel ? colAccent : hov ? colHover : colSurface);
        c.line(sx, y + 5, u - 4, 26, r.labels[j], ui(sel, 8.5), sel ? colText : colDim, align::center);
    }
}

void paintField(canvas& c, const optRow& r, int x, int y, const optView& v) {
    const int fy = y + 3;
    const bool on = fieldOn(*v.work, r.key), url = r.kind == urlField;
    const std::string_view value = fieldValue(*v.work, r.key);
    c.round(x, fy, 190, 30, 8, colSurface);
    // A refused paste is named in the field itself, in place of the address
    // kept, so that nothing else in the panel moves.
    if (url && v.work->haURLRefused)
        c.line(x + 12, fy, 166, 30, refusedURLHint, ui(false, 8.5), colStatusWarn);
    else
        c.line(x + 12, fy, 166, 30, url ? std::string(value) : maskToken(value), font(false, "Consolas", 8.5),
               on && !isBlank(value) ? colText : colMuted);
    const std::string ids[2] = {"paste:" + std::string(r.key), "clear:" + std::string(r.key)};
    const char* labels[2] = {"Einf\u00fcgen", url ? "Standard" : "Leeren"};
    for (int b = 0; b < 2; ++b) {
        const int bx = x + fieldBtnX[b];
        c.round(bx, fy, 78, 30, 15, on && v.hover == ids[b] ? colHover : colSurface);
        c.line(bx, fy, 78, 30, labels[b], ui(true, 8.5), on ? colText : colMuted, align::center);
    }
}

void paintNote(canvas& c, const optRow& r, int x, int y, const optView&) {
    c.text(x, y + 2, rowW, 34, r.label, ui(false, 8), colMuted, dtWrap);
}

void paintUpdateRow(canvas& c, const optRow&, int x, int y, const optView& v) {
    const int fy = y + 3;
    const updRowState& u = v.upd;
    c.line(x, fy, 196, 30, u.text, ui(u.avail, 8.5), u.colour);
    uint32_t surface = u.avail ? colAccent : colSurface;
    // The hovered neutral button takes the hover grey, not the lighter shade.
    if (v.hover == "updbtn") surface = u.avail ? lighter(colAccent) : colHover;
    c.round(x + updBtnX, fy, rowW - updBtnX, 30, 15, surface);
    c.line(x + updBtnX, fy, rowW - updBtnX, 30, u.avail ? "Zum Download" : "Jetzt pr\u00fcfen", ui(true, 8.5), colText,
           align::center);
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
    return "seg:" + std::string(r.key) + ":" + std::to_string(j);
}

std::string hitField(const optRow& r, int rx, const workCopy& w) {
    if (!fieldOn(w, r.key)) return {};  // a disabled field drags the panel
    if (rx >= fieldBtnX[0] && rx < fieldBtnX[0] + 78) return "paste:" + std::string(r.key);
    if (rx >= fieldBtnX[1]) return "clear:" + std::string(r.key);
    return {};
}

std::string hitUpdateRow(const optRow&, int rx, const workCopy&) { return rx >= updBtnX ? "updbtn" : ""; }

struct kindInfo {
    int height;
    void (*paint)(canvas&, const optRow&, int x, int y, const optView&);
    std::string (*hit)(const optRow&, int rx, const workCopy&);
};

// Indexed by rowKind.
constexpr kindInfo kinds[] = {
    {32, paintHeading, noHit},    // heading
    {34, paintToggle, hitToggle}, // toggle
    {36, paintChoice, hitChoice}, // choice
    {38, paintField, hitField},   // tokenField
    {34, paintNote, noHit},       // note
    {38, paintField, hitField},   // urlField
    {38, paintUpdateRow, hitUpdateRow},  // updateRow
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

void paintOptions(canvas& c, int w, int h, const optView& v) {
    c.rect(0, 0, w, h, colBg);
    c.rect(0, 0, w, 42, colBand);
    c.icon(v.icon, 12, 11, 20);
    c.line(40, 0, w - 100, 42, "Optionen", ui(true, 11), colText);
    if (v.hover == "close") c.round(w - 38, 7, 30, 28, 7, colClose);
    c.line(w - 38, 7, 30, 28, "\u2715", ui(false, 9), colDim, align::center);
    c.rect(0, 42, w, 2, colAccent);

    eachRow([&](const optRow& r, int x, int y) { info(r.kind).paint(c, r, x, y, v); });

    c.rect(0, h - 134, w, 1, colSep);
    c.text(24, h - 124, w - 48, 52,
           "Inoffizielles, privates Tool \u2013 keine Verbindung zu Anthropic. Liest die Nutzungswerte deines "
           "Claude-Kontos \u00fcber die Anmeldung von Claude Code. Die Schnittstelle ist nicht offiziell "
           "dokumentiert und kann sich \u00e4ndern.",
           ui(false, 7.5), colMuted, dtWrap);
    c.line(24, h - 50, 220, 32, std::string("v") + appVersion + " \u00b7 Zeigwerk f\u00fcr Windows", ui(false, 7.5),
           colMuted);
    c.pill(w - 240, h - 52, 104, 34, "Speichern", colAccent, v.hover == "save");
    c.pill(w - 128, h - 52, 104, 34, "Abbrechen", colSurface, v.hover == "cancel");
}

// ================================================================ hit test

std::string optHit(int x, int y, const workCopy& w) {
    if (x >= 760 && x < 790 && y >= 7 && y < 35) return "close";
    if (y < 42) return "caption";
    const int buttons = optHeight() + 144;
    if (y >= buttons && y < buttons + 34) {
        if (x >= 558 && x < 662) return "save";
        if (x >= 670 && x < 774) return "cancel";
    }
    std::string id;
    eachRow([&](const optRow& r, int left, int top) {
        if (id.empty() && y >= top && y < top + optRowH(r.kind) && x >= left && x < left + rowW)
            id = info(r.kind).hit(r, x - left, w);
    });
    return id.empty() ? "caption" : id;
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
