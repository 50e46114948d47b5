// The options panel's layout table, scene and click actions.
#include "optionspanel.h"

#include <algorithm>

#include "credentials.h"
#include "texts.h"
#include "timept.h"
#include "utf8.h"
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
        {updateRow, 0, {}, "updnow"},
        // Below the last rows, so that nothing above moves; here rather than
        // in the right column, so that the panel grows by as little as it
        // can and still fits a screen 800 high.
        {heading, 0, "HINWEISE"},
        {toggle, 0, "Benachrichtigen bei 80 %, 95 % und Limit", "notify"},
    },
    {
        {heading, 0, "START"},
        {toggle, 0, "Mit Windows starten", "auto"},
        {toggle, 0, "Beim Autostart minimiert (nur Icon)", "startmin"},
        {heading, 0, "DATENQUELLE"},
        // Not in the order of the source numbers: Home Assistant comes first.
        {choice, 56, "Quelle", "src", {2, 0, 1}, {"Home Assistant", "Claude Code", "Token"}},
        // A named profile's own login: where Claude Code keeps it for that account.
        {folderField, 0, {}, "cfgdir"},
        {heading, 0, "HOME ASSISTANT"},
        {urlField, 0, {}, "haurl"},
        {tokenField, 0, {}, "hatok"},
        {note, 0, "Token in HA: Profil \u2192 Sicherheit \u2192 Langlebige Zugangstoken \u2192 Erstellen."},
        {heading, 0, "EIGENER TOKEN"},
        {tokenField, 0, {}, "tok"},
        {note, 0, "Im Terminal \u201eclaude setup-token\u201c ausf\u00fchren und hier einf\u00fcgen (ungepr\u00fcft)."},
        // How the program looks and speaks, together under a heading of
        // their own below the last rows. Each language is named in its own.
        {heading, 0, "DARSTELLUNG"},
        {choice, 0, "Sprache", "lang", {0, 1}, {"Deutsch", "English"}},
        {choice, 0, "Design", "design", {0, 1, 2}, {"Dunkel", "Hell", "System"}},
    },
};

namespace {

constexpr int colX0 = 24, colStep = 390, rowsTop = 52, rowW = 360;

// Whether a panel shows the row: a named profile's has all of them.
bool shows(const optRow& r, bool named) { return named || r.kind != folderField; }

// Calls f(row, left, top) for every row of both columns where it is drawn.
template <class F>
void eachRow(F&& f, bool named) {
    for (int col = 0; col < 2; ++col) {
        int y = rowsTop;
        for (const optRow& r : optLayout[col]) {
            if (!shows(r, named)) continue;
            f(r, colX0 + colStep * col, y);
            y += optRowH(r.kind);
        }
    }
}

// Segment geometry of a choice row: the label, then n segments of width u,
// each drawn 4 units narrower and 10 lower than its slot.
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
    txt<0> name;
};
constexpr fieldText fieldTexts[] = {{"tok", &workCopy::tokenEdit, "Eigener Token"},
                                    {"hatok", &workCopy::haTokenEdit, "Home Assistant: Zugangstoken"},
                                    {"haurl", &workCopy::haURLEdit, "Home Assistant: Adresse"},
                                    {"cfgdir", &workCopy::configDirEdit, "Claude Code: Ordner"}};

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
// A field's text: fieldPad in from the box's left, fieldTextW wide, as a
// typed field draws it (typedfield.h).
constexpr int fieldPad = typedPad, fieldTextW = typedTextW(fieldBoxW);
fontKey fieldFont() { return typedFont(); }
// The update row's button: left edge from the row's left, to the row's end.
constexpr int updBtnX = 204;

}  // namespace

int lblW(const optRow& r) { return r.labelW < 1 ? 110 : r.labelW; }

area optPillArea(int i, bool named) { return {optWidth - 240 + 112 * i, optHeight(named) + 144, 104, 34}; }

// ================================================================ rows

namespace {

// Each appends the elements of one row drawn at (x, y); n counts the rows
// without a key of their own (headings and notes), for their ids.

void headingRow(scene& s, const optRow& r, int x, int y, const optView&, int n) {
    elem e = element("row:" + std::to_string(n), accRole::staticText, inBoth(r.label), {x, y, rowW, optRowH(r.kind)});
    e.draw = [](canvas& c, const elem& h) { c.line(h.box.x, h.box.y + 10, h.box.w, 20, shownName(h), ui(true, 8), colAccent); };
    s.elems.push_back(std::move(e));
}

void noteRow(scene& s, const optRow& r, int x, int y, const optView&, int n) {
    elem e = element("row:" + std::to_string(n), accRole::staticText, inBoth(r.label), {x, y, rowW, optRowH(r.kind)});
    e.draw = [](canvas& c, const elem& t) { c.text(t.box.x, t.box.y + 2, t.box.w, 34, shownName(t), ui(false, 8), colMuted, dtWrap); };
    s.elems.push_back(std::move(e));
}

void toggleRow(scene& s, const optRow& r, int x, int y, const optView& v, int) {
    const std::string id = "tog:" + std::string(r.key);
    elem e = element(id, accRole::checkBox, inBoth(r.label), {x, y, rowW, optRowH(r.kind)}, id);
    if (flagOf(*v.work, r.key)) e.state = accChecked;
    e.draw = [](canvas& c, const elem& t) {
        const bool on = t.state & accChecked;
        const int tx = t.box.x, ty = t.box.y;
        c.line(tx, ty, 300, 34, shownName(t), ui(false, 9), colText);
        c.control(tx + 314, ty + 6, 44, 22, 11, on ? colGreen : colTrack);
        c.circle(on ? tx + 339 : tx + 317, ty + 9, 16, colText);
    };
    s.elems.push_back(std::move(e));
}

// A choice: a group named by its row label, of radio buttons.
void choiceRow(scene& s, const optRow& r, int x, int y, const optView& v, int) {
    const std::string group = "choice:" + std::string(r.key);
    elem g = element(group, accRole::grouping, inBoth(r.label), {x, y, rowW, optRowH(r.kind)});
    g.draw = [lw = lblW(r)](canvas& c, const elem& e) { c.line(e.box.x, e.box.y, lw, 36, shownName(e), ui(false, 9), colText); };
    s.elems.push_back(std::move(g));
    for (size_t j = 0; j < r.values.size(); ++j) {
        elem e = element(segId(r, j), accRole::radioButton, inBoth(r.labels[j]), segArea(r, x, y, j), segId(r, j));
        e.parent = group;
        if (r.values[j] == intOf(*v.work, r.key)) e.state = accChecked | accSelected;
        e.draw = [](canvas& c, const elem& o) {
            const bool sel = o.state & accSelected;
            const area& b = o.box;
            c.control(b.x, b.y, b.w, b.h, 13, sel ? colAccent : (o.state & stHot) ? colHover : colSurface);
            c.line(b.x, b.y, b.w, b.h, shownName(o), ui(sel, 8.5), sel ? colText : colDim, align::center);
        };
        s.elems.push_back(std::move(e));
    }
}

// What a field shows: the address as it is, a token only masked, the
// folder as it is or, while it is empty, that Claude Code's own counts
// (the row has no label of its own); a field names a refused paste instead.
std::string fieldShows(const optRow& r, const workCopy& w) {
    if (const char* note = refusedNote(w, r.key)) return note;
    const std::string_view value = fieldValue(w, r.key);
    if (r.kind == folderField) return value.empty() ? std::string(tr("Claude Code: Standard")) : std::string(value);
    return r.kind == urlField ? std::string(value) : maskToken(value);
}

// A typed field (the address, the folder) while it is on: it takes the
// keyboard. While it is typed in it shows the typed text from where its
// view starts, the selection behind it and the caret, unless its blink is
// dark.
void typedElement(elem& t, std::string_view key, const workCopy& w, bool caretOff) {
    t.action = t.id;
    t.state = 0;
    if (!w.urlTyping || w.urlTyping->key != key) return;
    const typing& ty = *w.urlTyping;
    t.value = ty.edit.text;
    t.draw = typedDraw(ty, caretOff);
}

// A field's buttons: "Einfügen" (0) and "Leeren" or "Standard" (1); the
// folder field's "Wählen …" (0) opens the folder picker.
struct fieldButton {
    std::string id;
    txt<0> label;
};
fieldButton fieldButtonOf(const optRow& r, int b) {
    if (b == 0 && r.kind == folderField) return {"pick:" + std::string(r.key), "W\u00e4hlen \u2026"};
    if (b == 0) return {"paste:" + std::string(r.key), "Einf\u00fcgen"};
    return {"clear:" + std::string(r.key), r.kind == tokenField ? txt<0>("Leeren") : txt<0>("Standard")};
}

// A field: a group named as its heading names it, of its text (read-only
// but for the address while it is on) and its two buttons, which do
// nothing while the field is off.
void fieldRow(scene& s, const optRow& r, int x, int y, const optView& v, int) {
    const int fy = y + fieldDy;
    const bool on = fieldOn(*v.work, r.key);
    const std::string name(tr(fieldOf(r.key)->name));
    const std::string group = "field:" + std::string(r.key);
    s.elems.push_back(element(group, accRole::grouping, name, {x, y, rowW, optRowH(r.kind)}));

    // Never the token itself: a screen reader gets what the panel shows.
    elem t = element("text:" + std::string(r.key), accRole::text, name, {x, fy, fieldBoxW, fieldH});
    t.parent = group;
    t.value = fieldShows(r, *v.work);
    t.state = accReadOnly | (on ? 0u : accDisabled);
    const bool hint = refusedNote(*v.work, r.key) != nullptr;
    const bool blank = isBlank(fieldValue(*v.work, r.key));
    // An address the rule changed says so in its place; its value stays the
    // address, the notice is what the field describes. Short of room the
    // notice gives way to the address it names.
    if (r.kind == urlField) t.description = adjustedNote(*v.work);
    std::vector<linePart> notice;
    if (!t.description.empty()) notice = {{t.description, std::string(fieldValue(*v.work, r.key))}};
    const area noticeBox{x + fieldPad, fy, fieldTextW, fieldH};
    if (!notice.empty()) wholeLineTip(t, notice, noticeBox, ui(false, 8.5), s.w, s.h);
    t.draw = [hint, on, blank, notice](canvas& c, const elem& e) {
        const area& b = e.box;
        c.control(b.x, b.y, b.w, b.h, 8, colSurface, on);
        // A refused paste is named in the field itself, in place of the
        // value kept, so that nothing else in the panel moves.
        if (hint)
            c.line(b.x + fieldPad, b.y, fieldTextW, b.h, e.value, ui(false, 8.5), colStatusWarn);
        else if (!notice.empty())
            fittedLine(c, notice, {b.x + fieldPad, b.y, fieldTextW, b.h}, ui(false, 8.5), colText);
        else
            c.line(b.x + fieldPad, b.y, fieldTextW, b.h, e.value, fieldFont(), on && !blank ? colText : colMuted);
    };
    if ((r.kind == urlField || r.kind == folderField) && on) typedElement(t, r.key, *v.work, v.caretOff);
    s.elems.push_back(std::move(t));

    for (int i = 0; i < 2; ++i) {
        const fieldButton fb = fieldButtonOf(r, i);
        elem b = element(fb.id, accRole::pushButton, inBoth(fb.label), {x + fieldBtnX[i], fy, fieldBtnW, fieldH},
                         on ? fb.id : std::string());
        b.parent = group;
        b.state = on ? 0u : accDisabled;
        b.draw = [on](canvas& c, const elem& e) {
            const area& a = e.box;
            c.control(a.x, a.y, a.w, a.h, 15, on && (e.state & stHot) ? colHover : colSurface, on);
            c.line(a.x, a.y, a.w, a.h, shownName(e), ui(true, 8.5), on ? colText : colMuted, align::center);
        };
        s.elems.push_back(std::move(b));
    }
}

twoForms updLabel(const updRowState& u) { return u.avail ? inBoth("Zum Download") : inBoth("Jetzt pr\u00fcfen"); }

void updateRow(scene& s, const optRow&, int x, int y, const optView& v, int) {
    const int fy = y + fieldDy;
    const updRowState u = v.upd;
    const area box{x, fy, updTextW, fieldH};
    elem t = element("updtext", accRole::staticText, twoForms{u.text, u.spoken.empty() ? u.text : u.spoken}, box);
    // Short of room the version and the time stay, the rest shows in a tooltip.
    std::vector<linePart> parts = u.parts.empty() ? std::vector<linePart>{{u.text, ""}} : u.parts;
    wholeLineTip(t, parts, box, ui(u.avail, 8.5), optWidth, optPanelH());
    t.draw = [parts, font = ui(u.avail, 8.5), colour = u.colour](canvas& c, const elem& e) {
        fittedLine(c, parts, e.box, font, colour);
    };
    s.elems.push_back(std::move(t));
    elem b = element("updbtn", accRole::pushButton, updLabel(u), {x + updBtnX, fy, rowW - updBtnX, fieldH}, "updbtn");
    b.draw = [avail = u.avail](canvas& c, const elem& e) {
        uint32_t surface = avail ? colAccent : colSurface;
        // The hovered neutral button takes the hover grey, not the lighter shade.
        if (e.state & stHot) surface = avail ? lighter(colAccent) : colHover;
        const area& a = e.box;
        c.control(a.x, a.y, a.w, a.h, 15, surface);
        c.line(a.x, a.y, a.w, a.h, shownName(e), ui(true, 8.5), colText, align::center);
    };
    s.elems.push_back(std::move(b));
}

struct kindInfo {
    int height;
    void (*build)(scene&, const optRow&, int x, int y, const optView&, int n);
};

// Indexed by rowKind.
constexpr kindInfo kinds[] = {
    {32, headingRow},  // heading
    {34, toggleRow},   // toggle
    {36, choiceRow},   // choice
    {38, fieldRow},    // tokenField
    {34, noteRow},     // note
    {38, fieldRow},    // urlField
    {38, updateRow},   // updateRow
    {38, fieldRow},    // folderField
};

const kindInfo& info(rowKind k) { return kinds[int(k)]; }

}  // namespace

int optRowH(rowKind k) { return info(k).height; }

int optHeight(bool named) {
    int tallest = 0;
    for (const auto& col : optLayout) {
        int h = 0;
        for (const optRow& r : col)
            if (shows(r, named)) h += optRowH(r.kind);
        tallest = std::max(tallest, h);
    }
    return tallest;
}

std::string maskToken(std::string_view token) {
    const std::string_view t = trimBlank(token);
    if (t.empty()) return std::string(tr("kein Token hinterlegt"));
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

constexpr txt<0> disclaimer =
    "Inoffizielles, privates Tool \u2013 keine Verbindung zu Anthropic. Liest die Nutzungswerte deines "
    "Claude-Kontos \u00fcber die Anmeldung von Claude Code. Die Schnittstelle ist nicht offiziell "
    "dokumentiert und kann sich \u00e4ndern.";

twoForms versionLine() {
    return inBoth([] { return tr("v{1} \u00b7 Zeigwerk f\u00fcr Windows", appVersion); });
}

area disclaimerArea(bool named) { return {24, optPanelH(named) - 124, optWidth - 48, 52}; }
area versionArea(bool named) { return {24, optPanelH(named) - 50, 220, 32}; }

// The pills at the foot, left to right.
constexpr struct {
    const char* id;
    txt<0> label;
} pills[2] = {{"save", "Speichern"}, {"cancel", "Abbrechen"}};

}  // namespace

scene optScene(const optView& v) {
    const bool named = v.work->named;
    const int w = optWidth, h = optPanelH(named);
    scene s{w, h, {}};
    s.elems.push_back(titleBar(inBoth("Optionen"), w, h, v.icon, popupBand(w - 100), v.profile));
    s.elems.push_back(closeButton(w, h));
    int n = 0;
    eachRow([&](const optRow& r, int left, int top) { info(r.kind).build(s, r, left, top, v, ++n); }, named);

    elem d = element("disclaimer", accRole::staticText, inBoth(disclaimer), disclaimerArea(named));
    // The rule above it spans the panel.
    d.draw = [rule = partOf(d.box, {0, h - 134, w, 1})](canvas& c, const elem& e) {
        const area r = placed(e.box, rule);
        c.rect(r.x, r.y, r.w, r.h, colSep);
        c.text(e.box.x, e.box.y, e.box.w, e.box.h, shownName(e), ui(false, 7.5), colMuted, dtWrap);
    };
    s.elems.push_back(std::move(d));
    elem ver = element("version", accRole::staticText, versionLine(), versionArea(named));
    ver.draw = [](canvas& c, const elem& e) { c.line(e.box.x, e.box.y, e.box.w, e.box.h, shownName(e), ui(false, 7.5), colMuted); };
    s.elems.push_back(std::move(ver));
    for (int i = 0; i < 2; ++i) {
        elem p = element(pills[i].id, accRole::pushButton, inBoth(pills[i].label), optPillArea(i, named), pills[i].id);
        p.draw = [fill = i == 0 ? colAccent : colSurface](canvas& c, const elem& e) {
            c.pill(e.box.x, e.box.y, e.box.w, e.box.h, shownName(e), fill, e.state & stHot);
        };
        s.elems.push_back(std::move(p));
    }
    sceneMark(s, v.hover, v.focus, v.tip, v.cues);
    return s;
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
    if (typedKeyOf(id)) return;  // the window places the caret
    // Leaving the field: the typed address first, so that what the press
    // does (a paste, "Standard", saving) acts on it.
    if (w.urlTyping && !endTyping(w) && id == "save") return;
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
        {"pick:",
         [](workCopy& w, std::string_view key, const panelHost& h) {
             if (key != "cfgdir" || !h.pickFolder) return;
             if (std::optional<std::string> dir = h.pickFolder(w.configDirEdit)) w.configDirEdit = folderText(*dir);
         }},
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

// ================================================================ typing

namespace {

// The caret in view again after a change.
void rescroll(typing& t, const panelHost& h) { typedScroll(t, fieldBoxW, h.measure); }

// The box of the field of that key in the scene the panel shows.
std::optional<area> typedBox(const scene& s, std::string_view key) {
    const elem* e = sceneFind(s, "text:" + std::string(key));
    return e ? std::optional<area>(e->box) : std::nullopt;
}

}  // namespace

const char* typedKeyOf(std::string_view id) {
    if (id == typedField) return "haurl";
    if (id == typedFolder) return "cfgdir";
    return nullptr;
}

void typingFollows(workCopy& w, std::string_view focus, const panelHost& h) {
    const char* key = typedKeyOf(focus);
    const bool wanted = key && fieldOn(w, key);
    if (w.urlTyping && (!wanted || w.urlTyping->key != key)) endTyping(w);
    if (!wanted || w.urlTyping) return;
    startTyping(w, key);
    rescroll(*w.urlTyping, h);
}

std::optional<area> typingCaret(const workCopy& w, const scene& s, const panelHost& h) {
    const std::optional<area> box = w.urlTyping ? typedBox(s, w.urlTyping->key) : std::nullopt;
    if (!box) return std::nullopt;
    return typedCaretAt(*box, *w.urlTyping, h.measure);
}

void typingClick(workCopy& w, const scene& s, int x, const panelHost& h, bool word, std::string_view key) {
    const std::optional<area> box = typedBox(s, key);
    if (!box) return;
    if (w.urlTyping && w.urlTyping->key != key) endTyping(w);
    if (!w.urlTyping) {
        if (!fieldOn(w, key)) return;
        startTyping(w, key);  // its view from the text's start, where the field showed it
    }
    typing& t = *w.urlTyping;
    typedClick(t, *box, x, h.measure);
    if (word) editSelectWord(t.edit);
    rescroll(t, h);
}

bool typingKey(workCopy& w, typedKey k, const panelHost& h, bool extend) {
    if (!w.urlTyping) return false;
    typing& t = *w.urlTyping;
    typedPress(t.edit, k, extend, h.setClipboardText, [&] {
        std::string clip = h.clipboardText();
        typingPaste(w, clip);
        secureWipe(clip);
    });
    rescroll(t, h);
    return true;
}

bool typingText(workCopy& w, std::string_view s, const panelHost& h) {
    if (!w.urlTyping) return false;
    editInsert(w.urlTyping->edit, s);
    rescroll(*w.urlTyping, h);
    return true;
}

void typingSet(workCopy& w, std::string_view s, const panelHost& h, std::string_view key) {
    if (w.urlTyping && w.urlTyping->key != key) endTyping(w);
    const bool typed = w.urlTyping.has_value();
    if (!typed) startTyping(w, key);
    editPress(w.urlTyping->edit, editKey::selectAll);
    editPress(w.urlTyping->edit, editKey::del);
    typingText(w, s, h);
    if (!typed) endTyping(w);
}
