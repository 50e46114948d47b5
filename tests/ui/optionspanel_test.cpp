// The options panel without Windows: its size, the token mask, the hit test
// of every row kind, the click actions on the working copy, that every
// control is painted where the hit test finds it, and where the panel opens.
#include "optionspanel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "appinfo.h"
#include "drawfind.h"
#include "mainwindow.h"
#include "scenecheck.h"
#include "texts.h"
#include "textstyle.h"

namespace {

// What a press at (x, y) runs in the panel over w.
std::string optHitAt(int x, int y, const workCopy& w) {
    optView v;
    v.work = &w;
    return std::string(hitAction(optScene(v), x, y));
}

workCopy copyWithSource(int src) {
    workCopy w = workFrom(options{}, false, "", "");
    w.optInts["src"] = src;
    return w;
}

TEST(optLayout, SizesFollowTheTable) {
    EXPECT_EQ(optHeight(), 546);
    EXPECT_EQ(optPanelH(), 742);
    const struct {
        rowKind k;
        int h;
    } rows[] = {{rowKind::heading, 32}, {rowKind::toggle, 34},   {rowKind::choice, 36},   {rowKind::tokenField, 38},
                {rowKind::note, 34},    {rowKind::urlField, 38}, {rowKind::updateRow, 38}};
    for (const auto& r : rows) EXPECT_EQ(optRowH(r.k), r.h) << int(r.k);
    optRow r{rowKind::choice};
    EXPECT_EQ(lblW(r), 110);
    r.labelW = 56;
    EXPECT_EQ(lblW(r), 56);
}

std::string dots(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\u2022";
    return s;
}

TEST(maskToken, BytesNotCharacters) {
    const std::string ae = "\u00e4";  // two bytes
    const struct {
        std::string in, want;
    } rows[] = {
        {"", "kein Token hinterlegt"},
        {" \t\r\n ", "kein Token hinterlegt"},
        {"abcdefghijklmnop", dots(16)},
        {"abcdefghijklmnopq", "abcdefghijkl\u2026nopq"},
        {"  abcdefghijklmnopq\n", "abcdefghijkl\u2026nopq"},
        {ae + ae + ae + ae + ae + ae, dots(12)},
        {ae + ae + ae + ae + ae + ae + ae + ae + ae, ae + ae + ae + ae + ae + ae + "\u2026" + ae + ae},
        // Where a cut would fall inside a character, the head ends before it
        // and the tail starts after it.
        {"a" + ae + ae + ae + ae + ae + ae + ae + ae, "a" + ae + ae + ae + ae + ae + "\u2026" + ae + ae},
        {"abcdefghijklmnop\u20acxy", "abcdefghijkl\u2026xy"},
        // White space beyond ASCII is white space too.
        {"\u00a0\u3000\u200b\u2028\u2029", "kein Token hinterlegt"},
        {"\u3000abcdefghijklmnopq\u00a0", "abcdefghijkl\u2026nopq"},
    };
    for (const auto& r : rows) EXPECT_EQ(maskToken(r.in), r.want) << '"' << r.in << '"';
}

TEST(optHit, EveryRowKindAndTheFrame) {
    const struct {
        int x, y, src;
        const char* id;
    } rows[] = {
        // frame: close button, title band, button row (optHeight 546: 690..723)
        {760, 7, 0, "close"}, {789, 34, 0, "close"}, {759, 20, 0, "caption"}, {790, 20, 0, "caption"},
        {760, 35, 0, "caption"}, {400, 41, 0, "caption"},
        {558, 690, 0, "save"}, {661, 723, 0, "save"}, {662, 706, 0, "caption"}, {670, 706, 0, "cancel"},
        {773, 706, 0, "cancel"}, {774, 706, 0, "caption"}, {600, 689, 0, "caption"}, {600, 724, 0, "caption"},
        // the right column's last rows under their heading 466..497: language 498..533 (two
        // segments of 119 from x = 530), design 534..569 (three of 78 from x = 530, 82 apart)
        {500, 480, 0, "caption"}, {530, 510, 0, "seg:lang:0"}, {653, 510, 0, "seg:lang:1"}, {500, 510, 0, "caption"},
        {530, 550, 0, "seg:design:0"}, {612, 550, 0, "seg:design:1"}, {694, 550, 0, "seg:design:2"},
        {690, 550, 0, "caption"}, {530, 580, 0, "caption"},
        // headings and notes are not controls
        {100, 60, 0, "caption"}, {100, 400, 0, "caption"}, {500, 340, 2, "caption"},
        // choice "Abruf alle" 84..119: label 110 wide, segments drawn 57 wide from x = 140, 61 apart,
        // 89..114; the gaps between them drag
        {139, 100, 0, "caption"}, {140, 89, 0, "seg:interval:0"}, {196, 114, 0, "seg:interval:0"},
        {197, 100, 0, "caption"}, {200, 100, 0, "caption"}, {201, 100, 0, "seg:interval:1"},
        {323, 100, 0, "seg:interval:3"}, {379, 100, 0, "seg:interval:3"}, {380, 100, 0, "caption"},
        {140, 88, 0, "caption"}, {140, 115, 0, "caption"}, {100, 120, 0, "caption"},
        // choice "Fenster" 188..223: two segments of 119 from 140 and 263
        {140, 200, 0, "seg:size:0"}, {260, 200, 0, "caption"}, {263, 200, 0, "seg:size:1"},
        // choice "Quelle" (label 56) 184..219 in the right column: segments of 96 from x = 476, 100 apart
        {475, 200, 0, "caption"}, {476, 200, 0, "seg:src:0"}, {676, 200, 0, "seg:src:2"}, {771, 200, 0, "seg:src:2"},
        {772, 200, 0, "caption"},
        // toggles: the whole row
        {24, 224, 0, "tog:taskbar"}, {383, 257, 0, "tog:taskbar"}, {384, 240, 0, "caption"}, {23, 240, 0, "caption"},
        {24, 258, 0, "tog:top"}, {414, 84, 0, "tog:auto"}, {773, 151, 0, "tog:startmin"}, {200, 470, 0, "tog:upd"},
        // the notifications heading 532..563 and switch 564..597 below the update row of column 1
        {100, 540, 0, "caption"}, {24, 564, 0, "tog:notify"}, {383, 597, 0, "tog:notify"}, {100, 598, 0, "caption"},
        {23, 580, 0, "caption"}, {384, 580, 0, "caption"},
        // the update row 494..531: button from x = 228, drawn 497..526
        {227, 510, 0, "caption"}, {228, 510, 0, "updbtn"}, {383, 526, 0, "updbtn"}, {383, 527, 0, "caption"},
        // own-token field 394..431, its parts drawn 397..426: paste 612..689, clear from 696, only with the own token
        {612, 410, 1, "paste:tok"}, {689, 410, 1, "paste:tok"}, {690, 410, 1, "caption"}, {695, 410, 1, "caption"},
        {696, 410, 1, "clear:tok"}, {773, 426, 1, "clear:tok"}, {773, 427, 1, "caption"}, {500, 410, 1, "caption"},
        {612, 410, 0, "caption"}, {696, 410, 2, "caption"},
        // Home Assistant fields: address 252..289, token 290..327
        {650, 260, 2, "paste:haurl"}, {700, 260, 2, "clear:haurl"}, {650, 300, 2, "paste:hatok"},
        {700, 322, 2, "clear:hatok"}, {650, 260, 1, "caption"}, {700, 300, 0, "caption"},
    };
    for (const auto& r : rows) EXPECT_EQ(optHitAt(r.x, r.y, copyWithSource(r.src)), r.id) << r.x << "," << r.y;
}

// A host that records what the clicks asked for.
struct clickRig {
    std::string clip;
    bool avail = false;
    std::vector<std::string> calls;
    panelHost host() {
        return {[this] { return clip; },
                [this] { calls.push_back("save"); },
                [this] { calls.push_back("close"); },
                [this] { return updRowState{"status", colDim, avail}; },
                [this] { calls.push_back("check"); },
                [this] { calls.push_back("open"); },
                {},
                {}};
    }
};

TEST(optClick, ChangesTheWorkingCopy) {
    clickRig r;
    workCopy w = copyWithSource(0);
    // "Quelle" lists Home Assistant, Claude Code, Token: sources 2, 0, 1.
    const int srcOfSeg[] = {2, 0, 1};
    for (int j = 0; j < 3; ++j) {
        optClick("seg:src:" + std::to_string(j), w, r.host());
        EXPECT_EQ(intOf(w, "src"), srcOfSeg[j]) << j;
    }
    optClick("seg:size:1", w, r.host());
    EXPECT_EQ(intOf(w, "size"), 0) << "Groß";
    optClick("seg:hide:0", w, r.host());
    EXPECT_EQ(intOf(w, "hide"), 0) << "nie";
    optClick("seg:interval:4", w, r.host());
    EXPECT_EQ(intOf(w, "interval"), 5) << "no such segment";

    optClick("tog:top", w, r.host());
    EXPECT_TRUE(flagOf(w, "top"));
    optClick("tog:top", w, r.host());
    EXPECT_FALSE(flagOf(w, "top"));
    optClick("tog:notify", w, r.host());
    EXPECT_FALSE(flagOf(w, "notify")) << "on by default, one click turns it off";

    r.clip = "tok\r\nen";
    optClick("paste:tok", w, r.host());
    EXPECT_EQ(w.tokenEdit, "token");
    EXPECT_TRUE(w.tokenEdited);
    optClick("clear:tok", w, r.host());
    EXPECT_EQ(w.tokenEdit, "");
    r.clip = "ha.lan:8123/";
    optClick("paste:haurl", w, r.host());
    EXPECT_EQ(w.haURLEdit, "http://ha.lan:8123");
    EXPECT_TRUE(r.calls.empty());
}

TEST(optClick, ButtonsReachTheHost) {
    const struct {
        const char* id;
        bool avail;
        std::vector<std::string> want;
    } rows[] = {
        {"save", false, {"save", "close"}}, {"cancel", false, {"close"}}, {"close", false, {"close"}},
        {"updbtn", false, {"check"}},       {"updbtn", true, {"open"}},   {"caption", false, {}},
    };
    for (const auto& c : rows) {
        clickRig r;
        r.avail = c.avail;
        workCopy w = copyWithSource(0);
        optClick(c.id, w, r.host());
        EXPECT_EQ(r.calls, c.want) << c.id;
    }
}

// ================================================================ painter

// The update row as a panel of this version shows it before any check.
const std::string installed = std::string("Installiert: v") + appVersion;

canvas paintPanel(const workCopy& w, std::string hover, updRowState upd = {installed, colDim, false}) {
    canvas c;
    paintScene(c, optScene(optView{&w, std::move(hover), std::move(upd), 0, "", false, ""}));
    return c;
}

// The hovered control is the only shape in its hover colour; the hit test must
// find the same id at the shape's centre.
TEST(paintOptions, EveryHoveredControlIsWhereTheHitTestFindsIt) {
    const struct {
        const char* id;
        int src;
        uint32_t colour;
    } rows[] = {
        {"close", 0, colClose},         {"save", 0, lighter(colAccent)}, {"cancel", 0, lighter(colSurface)},
        {"seg:interval:0", 0, colHover}, {"seg:interval:3", 0, colHover}, {"seg:icon:2", 0, colHover},
        {"seg:size:1", 0, colHover},     {"seg:hide:0", 0, colHover},     {"seg:src:0", 0, colHover},
        {"seg:src:2", 0, colHover},      {"paste:tok", 1, colHover},      {"clear:tok", 1, colHover},
        {"paste:haurl", 2, colHover},    {"clear:haurl", 2, colHover},    {"paste:hatok", 2, colHover},
        {"clear:hatok", 2, colHover},    {"updbtn", 0, colHover},
    };
    for (const auto& r : rows) {
        workCopy w = copyWithSource(r.src);
        const canvas c = paintPanel(w, r.id);
        std::vector<const drawCmd*> hits;
        for (const drawCmd* d : allOf(c, op::round))
            if (d->color == r.colour) hits.push_back(d);
        ASSERT_EQ(hits.size(), 1u) << r.id;
        EXPECT_EQ(optHitAt(int(hits[0]->x + hits[0]->w / 2), int(hits[0]->y + hits[0]->h / 2), w), r.id) << r.id;
    }
}

TEST(paintOptions, DisabledFieldsAreGreyAndInert) {
    workCopy w = workFrom(options{}, false, "sk-ant-oat01-0123456789", "");
    canvas c = paintPanel(w, "paste:tok");  // hovering a disabled button changes nothing
    const drawCmd* masked = findText(c, "sk-ant-oat01\u20266789");
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->color, colMuted) << "Claude Code: the own-token field is grey";
    EXPECT_EQ(masked->font.face, "Consolas");
    EXPECT_EQ(findText(c, "Leeren")->color, colMuted);
    for (const drawCmd* d : allOf(c, op::round)) EXPECT_NE(d->color, colHover);

    w.optInts["src"] = 1;
    c = paintPanel(w, "");
    EXPECT_EQ(findText(c, "sk-ant-oat01\u20266789")->color, colText);
    w.tokenEdit = "  ";
    EXPECT_EQ(findText(paintPanel(w, ""), "kein Token hinterlegt")->color, colMuted) << "blank counts as empty";
}

// A token pasted into the address field: the field names the refusal in
// place of the address, nothing else moves, and no part of the token is drawn.
TEST(paintOptions, RefusedAddressPasteShowsAHintInTheFieldOnly) {
    const std::string token = "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJpc3MiOiIwMTIzNDU2Nzg5YWJjZGVmMDEyMzQ1Njc4OWFiY2RlZiIsImlhdCI6MTcwMDAwMDAwMCwiZXhwIjoyMDE1MzYwMDAwfQ.c2lnbmF0dXJl";
    workCopy w = copyWithSource(2);
    w.haURLEdit = "http://ha.lan:8123";
    const canvas before = paintPanel(w, "");
    clickRig r;
    r.clip = token;
    optClick("paste:haurl", w, r.host());
    const canvas after = paintPanel(w, "");

    ASSERT_EQ(after.cmds.size(), before.cmds.size());
    const drawCmd* shown = findText(before, "http://ha.lan:8123");
    ASSERT_TRUE(shown);
    int changed = 0;
    for (size_t i = 0; i < after.cmds.size(); ++i) {
        const drawCmd &a = after.cmds[i], &b = before.cmds[i];
        EXPECT_EQ(a.text.find("eyJ"), std::string::npos) << a.text;
        if (a == b) continue;
        ++changed;
        EXPECT_EQ(&b, shown);
        EXPECT_EQ(a.text, "Keine g\u00fcltige Adresse");
        EXPECT_EQ(a.color, colStatusWarn);
        EXPECT_EQ(std::tie(a.x, a.y, a.w, a.h), std::tie(b.x, b.y, b.w, b.h));
    }
    EXPECT_EQ(changed, 1);
    EXPECT_LE(after.textWidth("Keine g\u00fcltige Adresse", ui(false, 8.5)), 166);

    optClick("clear:haurl", w, r.host());
    EXPECT_TRUE(findText(paintPanel(w, ""), "http://homeassistant.local:8123"));
}

TEST(paintOptions, ChoicesSwitchesAndTheUpdateRow) {
    workCopy w = copyWithSource(0);  // interval 5, Claude Code
    canvas c = paintPanel(w, "");
    const drawCmd* five = findText(c, "5 Min");
    ASSERT_TRUE(five);
    EXPECT_TRUE(five->font.bold);
    EXPECT_EQ(five->color, colText);
    EXPECT_FALSE(findText(c, "2 Min")->font.bold);
    EXPECT_EQ(findText(c, "2 Min")->color, colDim);
    const drawCmd* claude = findText(c, "Claude Code");
    EXPECT_TRUE(sameBox(*claude, {576, 189, 96, 26}));
    EXPECT_TRUE(claude->font.bold);
    // Taskbar on: green track, knob right; keep-on-top off: grey track, knob left.
    std::vector<const drawCmd*> knobs = allOf(c, op::circle);
    ASSERT_EQ(knobs.size(), 7u);
    EXPECT_EQ(knobs[0]->x, 24 + 339) << "taskbar on";
    EXPECT_EQ(knobs[1]->x, 24 + 317) << "top off";
    EXPECT_EQ(knobs[6]->x, 414 + 339) << "notifications on";

    EXPECT_TRUE(findText(c, installed));
    EXPECT_TRUE(findText(c, "Jetzt pr\u00fcfen"));
    EXPECT_TRUE(findText(c, std::string("v") + appVersion + " \u00b7 Zeigwerk f\u00fcr Windows"));
    c = paintPanel(w, "updbtn", {"Neu: v1.6.0 (installiert: v1.5.1)", colAccent, true});
    EXPECT_TRUE(findText(c, "Neu: v1.6.0 (installiert: v1.5.1)")->font.bold);
    EXPECT_TRUE(findText(c, "Zum Download"));
    bool lighterButton = false;
    for (const drawCmd* d : allOf(c, op::round)) lighterButton |= d->color == lighter(colAccent) && d->w == 156;
    EXPECT_TRUE(lighterButton);
}

// One command per line, every field, so that a moved or changed row shows
// as a changed line.
std::string cmdLine(const drawCmd& d) {
    char head[160];
    std::snprintf(head, sizeof head, "%d %g %g %g %g r%g #%06x %s%d %s f%x i%ju p%zu |", int(d.kind), d.x, d.y, d.w,
                  d.h, d.r, d.color, d.font.bold ? "b" : "", d.font.size10, d.font.face.c_str(), d.flags,
                  uintmax_t(d.icon), d.pts.size());
    return head + d.text;
}

// The panel as it was before the notification row came: every command of
// the default panel, pinned in a fixture. The new row lives in the space
// column 2 had free below its last row; outside it nothing may move. The
// language and design rows came later, one under each column's last row:
// the panel grew, its foot moved down by as much, and nothing above them
// moved: the notification rows under the left column's last row, language
// and design under a heading of their own below the right column's.
TEST(paintOptions, NotificationRowMovesNothingElse) {
    const box rows[] = {{24, 532, 360, 66},     // the heading (32) and the toggle (34)
                        {414, 466, 360, 104}};  // a heading, language and design
    constexpr int grown = 66, rowsEnd = 532, oldH = 676;
    auto inside = [&](const drawCmd& d) {
        for (const box& row : rows)
            if (d.x >= row.x && d.x + d.w <= row.x + row.w && d.y >= row.y && d.y + d.h <= row.y + row.h) return true;
        return false;
    };
    workCopy w = copyWithSource(0);
    const canvas c = paintPanel(w, "");
    std::vector<std::string> rest;
    for (drawCmd d : c.cmds) {
        if (inside(d)) continue;
        if (d.y >= rowsEnd) d.y -= grown;                                 // the foot
        else if (d.y + d.h == oldH + grown) d.h -= grown;                 // what reaches the panel's bottom
        rest.push_back(cmdLine(d));
    }
    std::ifstream f(ZW_UI_FIXTURES "/optionspanel-pinned.txt");
    ASSERT_TRUE(f) << "fixture missing";
    // The fixture names this version as @VERSION@, so that a new one keeps it.
    std::vector<std::string> pinned;
    for (std::string l; std::getline(f, l);) {
        if (const size_t at = l.find("@VERSION@"); at != std::string::npos) l.replace(at, 9, appVersion);
        pinned.push_back(l);
    }
    EXPECT_EQ(rest, pinned);
    EXPECT_EQ(optPanelH(), oldH + grown) << "the panel grew by the new rows";
    const drawCmd* heading = findText(c, "HINWEISE");
    const drawCmd* label = findText(c, "Benachrichtigen bei 80 %, 95 % und Limit");
    ASSERT_TRUE(heading && label);
    EXPECT_TRUE(inside(*heading) && inside(*label));
    EXPECT_TRUE(sameBox(*label, {24, 564, 300, 34}));
    // Language and design under their heading, not under those of the rows above.
    const struct {
        const char* text;
        box at;
    } appearance[] = {{"DARSTELLUNG", {414, 476, 360, 20}}, {"Sprache", {414, 498, 110, 36}}, {"Design", {414, 534, 110, 36}}};
    for (const auto& a : appearance) {
        const drawCmd* d = findText(c, a.text);
        ASSERT_TRUE(d) << a.text;
        EXPECT_TRUE(sameBox(*d, a.at)) << a.text << " at " << d->x << "," << d->y;
    }
}

// ================================================================ typing

// A panel whose address field has the keyboard, over a host that measures
// as the test canvas does and keeps what Ctrl+C puts on the clipboard.
struct typingRig {
    std::string clip;
    std::vector<std::string> copied, calls;
    workCopy w = copyWithSource(2);
    panelHost host() {
        panelHost h{[this] { return clip; },
                    [this] { calls.push_back("save"); },
                    [this] { calls.push_back("close"); },
                    [] { return updRowState{}; },
                    [] {},
                    [] {},
                    [this](const std::string& s) { copied.push_back(s); },
                    fixedMeasure};
        return h;
    }
    panelHost h = host();
    void focus(std::string_view id) { typingFollows(w, id, h); }
    void type(std::string_view s) { EXPECT_TRUE(typingText(w, s, h)); }
    void key(typedKey k) { EXPECT_TRUE(typingKey(w, k, h)); }
    scene view() const {
        optView v;
        v.work = &w;
        v.upd = {installed, colDim, false};
        v.focus = w.urlTyping ? "text:" + w.urlTyping->key : "";
        return optScene(v);
    }
};

// The address field's text starts 12 right of the field in the right
// column (x 414), whose row starts at y 252 and its box 3 below.
constexpr int typedLeft = 414 + 12, typedTop = 255;
int consolasWidth(std::string_view s) { return fixedMeasure(s, font(false, "Consolas", 8.5)); }

// The caret: the one rectangle 1 unit wide in the text colour.
const drawCmd* caretOf(const canvas& c) {
    const drawCmd* found = nullptr;
    for (const drawCmd* d : allOf(c, op::rect))
        if (d->w == 1 && d->color == colText) {
            EXPECT_EQ(found, nullptr) << "one caret";
            found = d;
        }
    return found;
}

canvas painted(const scene& s) {
    canvas c;
    paintScene(c, s);
    return c;
}

// What leaving the field keeps of what was typed over the address: the
// rule of a pasted address, a token refused with the field's notice.
TEST(typing, LeavingTheFieldAppliesTheAddressRule) {
    const std::string token = "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJpc3MiOiIwMTIzNDU2Nzg5YWJjZGVmMDEyMzQ1Njc4OWFiY2RlZiIsImlhdCI6MTcwMDAwMDAwMCwiZXhwIjoyMDE1MzYwMDAwfQ.c2lnbmF0dXJl";
    const struct {
        std::string typed;
        const char* kept;  // nullptr: refused
    } rows[] = {
        {"ha.lan:8123/", "http://ha.lan:8123"},
        {"https://ha.example.org", "https://ha.example.org"},
        {" ha .lan\u00a0", "http://ha.lan"},
        {"", "http://homeassistant.local:8123"},  // emptied: the default, as "Standard"
        {token, nullptr},
        {"ha lan?x=<1>", nullptr},
    };
    for (const auto& r : rows) {
        typingRig t;
        t.w.haURLEdit = "http://old.lan";
        t.focus(typedField);
        ASSERT_TRUE(t.w.urlTyping);
        EXPECT_EQ(editCopy(t.w.urlTyping->edit), "http://old.lan") << "focus by Tab selects the address, typing replaces it";
        t.key(typedKey::backspace);
        t.type(r.typed);
        EXPECT_EQ(t.w.haURLEdit, "http://old.lan") << "nothing reaches the working copy while typing";
        t.focus("paste:hatok");
        EXPECT_FALSE(t.w.urlTyping) << r.typed;
        EXPECT_EQ(t.w.haURLEdit, r.kept ? r.kept : "http://old.lan") << r.typed;
        EXPECT_EQ(refusedNote(t.w, "haurl") != nullptr, r.kept == nullptr) << r.typed;
        const scene s = t.view();
        expectSound(s, r.typed);
        for (const std::string& d : texts(painted(s))) EXPECT_EQ(d.find("eyJ"), std::string::npos) << d;
    }
}

// The caret where the text ends, after Home at its start, after a click at
// the nearest boundary; a text longer than the field scrolls so that the
// caret stays at its right edge, and every text drawn is the field's.
TEST(typing, TheCaretIsDrawnWhereItIs) {
    typingRig t;
    t.w.haURLEdit = "http://ha.lan";
    t.focus(typedField);
    scene s = t.view();
    expectSound(s, "focused, all selected");
    const elem* field = sceneFind(s, typedField);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->value, "http://ha.lan");
    EXPECT_EQ(field->state & spokenStates, 0u) << "editable: not read-only";
    EXPECT_TRUE(field->state & accFocused);
    canvas c = painted(s);
    const int end = consolasWidth("http://ha.lan");
    ASSERT_TRUE(caretOf(c));
    EXPECT_TRUE(sameBox(*caretOf(c), {float(typedLeft + end), typedTop + 7, 1, 16}));
    // Where the Windows layer puts the system caret: on the drawn one, scrolled or not.
    auto systemCaretOnTheDrawnOne = [&](const canvas& drawn) {
        const std::optional<area> at = typingCaret(t.w, t.view(), t.h);
        ASSERT_TRUE(at);
        EXPECT_TRUE(sameBox(*caretOf(drawn), {float(at->x), float(at->y), float(at->w), float(at->h)}));
    };
    systemCaretOnTheDrawnOne(c);
    bool selection = false;
    for (const drawCmd* d : allOf(c, op::rect)) selection |= d->color == colAccent && sameBox(*d, {typedLeft, typedTop + 7, float(end), 16});
    EXPECT_TRUE(selection) << "the selected address behind its text";

    t.key(typedKey::home);
    c = painted(t.view());
    EXPECT_EQ(caretOf(c)->x, typedLeft);
    // Shift+End from after "http://": the selection behind "ha.lan" alone.
    for (int i = 0; i < 7; ++i) t.key(typedKey::right);
    EXPECT_TRUE(typingKey(t.w, typedKey::end, t.h, true));
    c = painted(t.view());
    const float from = float(consolasWidth("http://"));
    selection = false;
    for (const drawCmd* d : allOf(c, op::rect))
        selection |= d->color == colAccent && sameBox(*d, {typedLeft + from, typedTop + 7, end - from, 16});
    EXPECT_TRUE(selection) << "Shift+End selects to the end";
    t.key(typedKey::copy);
    EXPECT_EQ(t.copied, std::vector<std::string>{"ha.lan"});
    t.key(typedKey::home);
    typingClick(t.w, t.view(), typedLeft + consolasWidth("http") + 2, t.h);
    EXPECT_EQ(t.w.urlTyping->edit.caret, 4u);
    t.type("s");
    EXPECT_EQ(caretOf(painted(t.view()))->x, typedLeft + consolasWidth("https"));

    t.key(typedKey::end);
    t.type("/api/eine/sehr/lange/adresse/die/nicht/in/das/feld/passt");
    s = t.view();
    expectSound(s, "scrolled");
    c = painted(s);
    const std::string& all = sceneFind(s, typedField)->value;
    const drawCmd* shown = nullptr;
    for (const drawCmd* d : allOf(c, op::text))
        if (d->y == typedTop && d->x == typedLeft) shown = d;
    ASSERT_TRUE(shown);
    EXPECT_TRUE(all.ends_with(shown->text) && shown->text.size() < all.size()) << shown->text;
    EXPECT_EQ(shown->flags, dtLineClip) << "cut at the field's edge, no ellipsis";
    EXPECT_LE(caretOf(c)->x, typedLeft + 166);
    EXPECT_GT(caretOf(c)->x, typedLeft + 166 - 6) << "at the right edge, one character at most before it";
    systemCaretOnTheDrawnOne(c);
    t.key(typedKey::home);
    c = painted(t.view());
    EXPECT_EQ(caretOf(c)->x, typedLeft);
    EXPECT_TRUE(findText(c, all)) << "Home shows the text from its start";
    systemCaretOnTheDrawnOne(c);
    optView dark;
    dark.work = &t.w, dark.focus = typedField, dark.caretOff = true;
    c = painted(optScene(dark));
    EXPECT_FALSE(caretOf(c)) << "the blink's dark half";
    EXPECT_TRUE(findText(c, all)) << "the text stays";
    t.focus("save");
    EXPECT_FALSE(typingCaret(t.w, t.view(), t.h)) << "no caret once the field is left";
}

// A selection made leftwards: the caret, drawn and for the system, stands
// at the end the keys act at (the one the arrows moved), the selection
// runs from there to the anchor, and what is typed next lands there.
TEST(typing, ALeftwardSelectionDrawsTheCaretWhereTheKeysAct) {
    const struct {
        const char* what;
        std::vector<typedKey> keys;  // with Shift, from the end of "http://ha.lan"
        size_t caret;                // bytes of the text before the caret
        const char* typedThen;       // the text after typing "X"
    } rows[] = {
        {"Shift+Left twice", {typedKey::left, typedKey::left}, 11, "http://ha.lX"},
        {"Shift+Home", {typedKey::home}, 0, "X"},
        {"Shift+Ctrl+Left", {typedKey::wordLeft}, 10, "http://ha.X"},
        {"Shift+Home, Shift+Right", {typedKey::home, typedKey::right}, 1, "hX"},
    };
    const std::string text = "http://ha.lan";
    for (const auto& r : rows) {
        typingRig t;
        t.w.haURLEdit = text;
        t.focus(typedField);
        t.key(typedKey::end);
        for (typedKey k : r.keys) EXPECT_TRUE(typingKey(t.w, k, t.h, true));
        const canvas c = painted(t.view());
        const float at = float(typedLeft + consolasWidth(text.substr(0, r.caret)));
        ASSERT_TRUE(caretOf(c)) << r.what;
        EXPECT_EQ(caretOf(c)->x, at) << r.what;
        const std::optional<area> sys = typingCaret(t.w, t.view(), t.h);
        ASSERT_TRUE(sys) << r.what;
        EXPECT_EQ(float(sys->x), at) << r.what << ": the system caret on the drawn one";
        const float far = float(typedLeft + consolasWidth(text));
        const float from = std::min(at, far), to = std::max(at, far);
        bool selection = false;
        for (const drawCmd* d : allOf(c, op::rect))
            selection |= d->color == colAccent && sameBox(*d, {from, typedTop + 7, to - from, 16});
        EXPECT_TRUE(selection) << r.what << ": from the caret to the anchor";
        t.type("X");
        EXPECT_EQ(t.w.urlTyping->edit.text, r.typedThen) << r.what;
    }
}

// The keys a Windows field has beyond the arrows: cut and copy through the
// host's clipboard, undo, word steps and word removal.
TEST(typing, CutUndoAndWordKeys) {
    const struct {
        const char* what;
        std::vector<std::pair<typedKey, bool>> keys;  // key, Shift held
        std::string text;
        std::vector<std::string> copied;
    } rows[] = {
        {"Shift+Ctrl+Left, cut", {{typedKey::wordLeft, true}, {typedKey::cut, false}}, "http://ha.", {"lan"}},
        {"cut without a selection", {{typedKey::cut, false}}, "http://ha.lan", {}},
        {"cut, undo", {{typedKey::selectAll, false}, {typedKey::cut, false}, {typedKey::undo, false}}, "http://ha.lan",
         {"http://ha.lan"}},
        {"Ctrl+Backspace twice", {{typedKey::wordBackspace, false}, {typedKey::wordBackspace, false}}, "http://ha", {}},
        {"Home, Ctrl+Right, Ctrl+Delete", {{typedKey::home, false}, {typedKey::wordRight, false}, {typedKey::wordDel, false}},
         "httpha.lan", {}},
        {"Backspace, undo", {{typedKey::backspace, false}, {typedKey::undo, false}}, "http://ha.lan", {}},
    };
    for (const auto& r : rows) {
        typingRig t;
        t.w.haURLEdit = "http://ha.lan";
        t.focus(typedField);
        t.key(typedKey::end);
        for (const auto& [k, shift] : r.keys) EXPECT_TRUE(typingKey(t.w, k, t.h, shift)) << r.what;
        EXPECT_EQ(t.w.urlTyping->edit.text, r.text) << r.what;
        EXPECT_EQ(t.copied, r.copied) << r.what;
    }
}

// A press into the address field starts typing where it lands in the text
// as the field shows it (from the start): a long address does not jump to
// its end under the mouse. A double press selects the word there.
TEST(typing, APressKeepsTheViewAndADoublePressTakesAWord) {
    const std::string url = "http://homeassistant.example.org:8123/api/lovelace/dashboard";
    typingRig t;
    t.w.haURLEdit = url;
    typingClick(t.w, t.view(), typedLeft + consolasWidth("http://ho") + 1, t.h);
    ASSERT_TRUE(t.w.urlTyping);
    EXPECT_EQ(t.w.urlTyping->first, 0u) << "the view stays at the text's start";
    EXPECT_EQ(t.w.urlTyping->edit.caret, 9u);
    EXPECT_FALSE(hasSelection(t.w.urlTyping->edit)) << "a press places the caret, it selects nothing";
    t.type("X");
    EXPECT_EQ(t.w.urlTyping->edit.text.substr(0, 12), "http://hoXme");

    typingRig d;
    d.w.haURLEdit = url;
    typingClick(d.w, d.view(), typedLeft + consolasWidth("http://home") + 1, d.h, true);
    ASSERT_TRUE(d.w.urlTyping);
    EXPECT_EQ(editCopy(d.w.urlTyping->edit), "homeassistant");
    d.key(typedKey::end);
    const size_t first = d.w.urlTyping->first;
    EXPECT_GT(first, 0u) << "the end of a long address scrolls into view";
    typingClick(d.w, d.view(), typedLeft + 2, d.h, true);
    EXPECT_EQ(d.w.urlTyping->first, first) << "a press while typing keeps the view";
    EXPECT_TRUE(hasSelection(d.w.urlTyping->edit));

    typingRig off;
    off.w.optInts["src"] = 0;
    typingClick(off.w, off.view(), typedLeft + 2, off.h);
    EXPECT_FALSE(off.w.urlTyping) << "a field that is off takes no press";
}

// What the address rule changes in a typed address shows in the field, the
// address it became with it, until the field is typed in again; an address
// the rule leaves alone shows as it is. A notice too long for the field
// shows the address alone, and whole under the mouse.
TEST(typing, AnAddressTheRuleChangedSaysSo) {
    const struct {
        const char* typed;  // nullptr: the field only focused and left
        std::string kept;
        bool notice;
        bool fits = true;  // the whole notice fits the field
    } rows[] = {
        {"ha.lan", "http://ha.lan", true},                       // a scheme added
        {"http://ha .lan", "http://ha.lan", true},               // a blank removed
        {"http://ha.lan/", "http://ha.lan", true},               // the slash at the end
        {"", "http://homeassistant.local:8123", true, false},    // emptied: the default
        {"http://ha.lan", "http://ha.lan", false},
        {nullptr, "http://old.lan", false},
    };
    for (const auto& r : rows) {
        typingRig t;
        t.w.haURLEdit = "http://old.lan";
        t.focus(typedField);
        if (r.typed) {
            t.key(typedKey::backspace);
            t.type(r.typed);
        }
        t.focus("");
        EXPECT_EQ(t.w.haURLEdit, r.kept);
        const scene s = t.view();
        expectSound(s, r.typed ? r.typed : "left alone");
        const elem* field = sceneFind(s, typedField);
        EXPECT_EQ(field->value, r.kept) << "the value stays the address";
        const std::string notice = "Angepasst: " + r.kept;
        EXPECT_EQ(field->description, r.notice ? notice : "") << (r.typed ? r.typed : "-");
        EXPECT_EQ(findText(painted(s), notice) != nullptr, r.notice && r.fits) << (r.typed ? r.typed : "-");
        if (r.notice && !r.fits) {
            EXPECT_NE(findText(painted(s), r.kept), nullptr) << "the address instead of the notice";
            canvas c = painted(s);
            ASSERT_TRUE(field->tooltip) << "the whole notice under the mouse";
            const size_t before = c.cmds.size();
            field->tooltip(c, *field);
            std::vector<std::string> tip;
            for (size_t i = before; i < c.cmds.size(); ++i)
                if (c.cmds[i].kind == op::text) tip.push_back(c.cmds[i].text);
            EXPECT_EQ(tip, std::vector<std::string>{notice});
        }
        t.focus(typedField);
        EXPECT_EQ(sceneFind(t.view(), typedField)->description, "") << "typing again shows the text";
    }
    typingRig t;
    t.w.haURLEdit = "http://old.lan";
    t.focus(typedField);
    t.type("ha.lan");
    t.focus("");
    ASSERT_FALSE(adjustedNote(t.w).empty());
    optClick("clear:haurl", t.w, t.h);
    EXPECT_TRUE(adjustedNote(t.w).empty()) << "\"Standard\" ends the notice";
}

// Ctrl+A, Ctrl+C and Ctrl+V in the address field: the selection copied,
// nothing without one; a paste without its white space, by the cap of
// "Einfügen"; Backspace and Delete on whole characters.
TEST(typing, KeysCopyAndPaste) {
    typingRig t;
    t.w.haURLEdit = "http://ha.lan";
    t.focus(typedField);
    t.key(typedKey::copy);
    t.key(typedKey::end);
    t.key(typedKey::copy);
    EXPECT_EQ(t.copied, std::vector<std::string>{"http://ha.lan"}) << "only the selection";
    t.clip = ":81\r\n23 ";
    t.key(typedKey::paste);
    EXPECT_EQ(t.w.urlTyping->edit.text, "http://ha.lan:8123");
    t.clip = std::string(pasteMax + 1, 'x');
    t.key(typedKey::paste);
    EXPECT_EQ(t.w.urlTyping->edit.text, "http://ha.lan:8123") << "too long for any field";
    t.key(typedKey::left);
    t.key(typedKey::backspace);
    t.key(typedKey::del);
    EXPECT_EQ(t.w.urlTyping->edit.text, "http://ha.lan:81");
    t.key(typedKey::selectAll);
    t.type("\u00fcber.lan");
    t.focus("");
    EXPECT_EQ(t.w.haURLEdit, "http://\u00fcber.lan");
    EXPECT_TRUE(t.calls.empty());
}

// A screen reader's new value: the address rule at once outside typing,
// the typed text replaced while typing.
TEST(typing, AScreenReaderSetsTheValueByTheSameRule) {
    typingRig t;
    t.w.haURLEdit = "http://old.lan";
    typingSet(t.w, " ha3.lan/ ", t.h);
    EXPECT_FALSE(t.w.urlTyping);
    EXPECT_EQ(t.w.haURLEdit, "http://ha3.lan");
    typingSet(t.w, "eyJ" + std::string(80, 'a') + ".b", t.h);
    EXPECT_EQ(t.w.haURLEdit, "http://ha3.lan");
    EXPECT_TRUE(refusedNote(t.w, "haurl"));
    t.focus(typedField);
    typingSet(t.w, "x.lan", t.h);
    ASSERT_TRUE(t.w.urlTyping);
    EXPECT_EQ(t.w.urlTyping->edit.text, "x.lan");
    EXPECT_EQ(t.w.haURLEdit, "http://ha3.lan") << "kept until the field is left";
}

// The token fields never take the keyboard: whichever of their parts has
// the focus, no key, character or paste reaches them and Ctrl+C puts
// nothing on the clipboard; their texts stay read-only and masked. The
// address field takes nothing while its source is not chosen.
TEST(typing, TokenFieldsStayPasteOnlyAndNeverGiveTheirTextAway) {
    const std::string own = "sk-ant-oat01-own-SECRET", ha = "eyJ.ha-SECRET.sig";
    for (int src : {1, 2})
        for (const char* focus : {"text:tok", "paste:tok", "clear:tok", "text:hatok", "paste:hatok", "clear:hatok"}) {
            typingRig t;
            t.w = workFrom(options{}, false, own, ha);
            t.w.optInts["src"] = src;
            t.clip = "pasted";
            t.focus(focus);
            for (typedKey k : {typedKey::selectAll, typedKey::copy, typedKey::paste, typedKey::backspace})
                EXPECT_FALSE(typingKey(t.w, k, t.h)) << focus;
            EXPECT_FALSE(typingText(t.w, "x", t.h)) << focus;
            EXPECT_TRUE(t.copied.empty()) << focus;
            EXPECT_EQ(t.w.tokenEdit, own);
            EXPECT_EQ(t.w.haTokenEdit, ha);
            const scene s = t.view();
            for (const char* text : {"text:tok", "text:hatok"}) {
                const elem* e = sceneFind(s, text);
                EXPECT_TRUE(e->action.empty()) << text;
                EXPECT_TRUE(e->state & accReadOnly) << text;
                EXPECT_EQ(e->value.find("SECRET"), std::string::npos) << text;
            }
        }
    typingRig off;
    off.w.optInts["src"] = 1;
    off.focus(typedField);
    EXPECT_FALSE(off.w.urlTyping);
    const scene s = off.view();
    const elem* e = sceneFind(s, typedField);
    EXPECT_TRUE(e->action.empty());
    EXPECT_EQ(e->state, accReadOnly | accDisabled);
}

// A press on anything else ends typing first: "Standard" and "Einfügen" act
// on the typed address, a change of source ends it, and "Speichern" saves
// the typed address, or nothing while it is refused.
TEST(typing, PressesElsewhereEndTypingFirst) {
    const struct {
        const char* press;
        const char* typed;
        std::string haURL;
        std::vector<std::string> calls;
    } rows[] = {
        {"clear:haurl", "ha2.lan", "http://homeassistant.local:8123", {}},
        {"paste:haurl", "ha2.lan", "http://clip.lan", {}},
        {"seg:src:1", "ha2.lan", "http://ha2.lan", {}},
        {"save", "ha2.lan", "http://ha2.lan", {"save", "close"}},
        {"save", "ha?x=<1>", "http://old.lan", {}},
        {"cancel", "ha?x=<1>", "http://old.lan", {"close"}},
    };
    for (const auto& r : rows) {
        typingRig t;
        t.w.haURLEdit = "http://old.lan";
        t.clip = "clip.lan";
        t.focus(typedField);
        t.type(r.typed);
        optClick(r.press, t.w, t.h);
        EXPECT_FALSE(t.w.urlTyping) << r.press;
        EXPECT_EQ(t.w.haURLEdit, r.haURL) << r.press << " " << r.typed;
        EXPECT_EQ(t.calls, r.calls) << r.press << " " << r.typed;
    }
}

// ================================================================ placement

TEST(besideMain, LeftThenRightThenCentred) {
    const int w = 798, h = 676, gap = 12, sw = 1280, sh = 800;
    const struct {
        pxbox main;
        winPos want;
    } rows[] = {
        {{1056, 60, 1240, 238}, {246, 60}},    // room on the left
        {{810, 60, 994, 238}, {0, 60}},        // exactly fits on the left
        {{809, 60, 993, 238}, {241, 60}},      // neither side: centred
        {{20, 100, 204, 278}, {216, 100}},     // near the left edge: to its right
        {{300, 100, 640, 400}, {241, 100}},    // left fails, right would pass the edge: centred
        {{1056, 200, 1240, 378}, {246, 62}},   // too low: centred vertically
    };
    for (const auto& r : rows)
        EXPECT_EQ(besideMain(r.main, w, h, gap, {0, 0, sw, sh}), r.want) << r.main.left << "," << r.main.top;
}

TEST(besideMain, StaysOnTheMainWindowsMonitor) {
    // A second monitor right of a 1280-wide first one, its work area above a 40-pixel taskbar.
    const pxbox work{1280, 0, 3200, 1040};
    const int w = 960, h = 729, gap = 18;  // the statistics window and the gap at 144 DPI
    const struct {
        pxbox main;
        winPos want;
    } rows[] = {
        {{2900, 90, 3176, 492}, {1922, 90}},   // room on the left, on the same monitor
        {{1300, 90, 1576, 492}, {1594, 90}},   // left would cross onto the first monitor: right of it
        {{2000, 90, 2276, 492}, {1760, 90}},   // neither side fits on this monitor: centred in its work area
        {{2900, 500, 3176, 902}, {1922, 155}}, // too low for the work area: centred vertically in it
    };
    for (const auto& r : rows)
        EXPECT_EQ(besideMain(r.main, w, h, gap, work), r.want) << r.main.left << "," << r.main.top;
}

// Work areas that do not start at y = 0: the lower of two stacked monitors,
// and a monitor with its taskbar at the top. A popup too tall for the room
// below the main window's top is centred in that work area; one taller than
// the work area, or beside a main window pushed up under the taskbar, has
// its top at the work area's top.
TEST(besideMain, KeepsATallPopupInAWorkAreaBelowTheTop) {
    const int w = 798, h = 676, gap = 12;  // the options panel at 96 DPI
    const pxbox lower{0, 1080, 1920, 2120}, underTaskbar{0, 40, 1280, 800}, low{0, 1080, 1920, 1680};
    const struct {
        const char* what;
        pxbox work, main;
        winPos want;
    } rows[] = {
        {"lower monitor, main window near its bottom", lower, {1500, 1500, 1840, 1768}, {690, 1262}},
        {"lower monitor, room below the main window", lower, {1500, 1100, 1840, 1368}, {690, 1100}},
        {"taskbar at the top, main window low", underTaskbar, {1056, 300, 1240, 478}, {246, 82}},
        {"taskbar at the top, main window pushed under it", underTaskbar, {1056, 10, 1240, 188}, {246, 40}},
        {"work area lower than the popup", low, {1500, 1200, 1840, 1468}, {690, 1080}},
    };
    for (const auto& r : rows) {
        const winPos p = besideMain(r.main, w, h, gap, r.work);
        EXPECT_EQ(p, r.want) << r.what << ": " << p.x << "," << p.y;
        EXPECT_GE(p.y, r.work.top) << r.what;
        if (h <= r.work.bottom - r.work.top) {
            EXPECT_LE(p.y + h, r.work.bottom) << r.what;
        }
    }
}

// A new profile's window beside the default one, and beside each other
// profile's window in the way there, whatever their sizes; a screen too
// narrow for another leaves the last place after a step per window.
TEST(besideOthers, NoNewProfileOnTopOfAnother) {
    const pxbox work{0, 0, 1280, 760};
    const auto workOf = [&](const pxbox&) { return work; };
    const pxbox deflt{1056, 60, 1240, 238};  // the compact default window at its default place
    const struct {
        const char* what;
        std::vector<pxbox> others;
        int w;
        winPos want;
    } rows[] = {
        {"only the default", {deflt}, 184, {860, 60}},
        {"a large profile left of it", {deflt, {704, 60, 1044, 360}}, 184, {508, 60}},
        {"a compact one left of it, a large one further left", {deflt, {860, 60, 1044, 238}, {508, 60, 848, 360}}, 340,
         {156, 60}},
        {"one elsewhere is not in the way", {deflt, {100, 500, 284, 678}}, 184, {860, 60}},
    };
    for (const auto& r : rows) {
        const winPos p = besideOthers(deflt, r.others, r.w, 178, 12, workOf);
        EXPECT_EQ(p, r.want) << r.what << ": " << p.x << "," << p.y;
    }
    // No room left: it ends after a step per window instead of looping.
    const std::vector<pxbox> full = {deflt, {0, 0, 1280, 760}};
    const winPos p = besideOthers(deflt, full, 184, 178, 12, workOf);
    EXPECT_GE(p.x, 0);
}

// ================================================================ a named profile's panel

// A named profile's panel: under „DATENQUELLE“, right below the source, the
// Claude Code folder with „Wählen …“ and „Standard“, on only with the source
// „Claude Code“; what follows in that column lies one row lower, and the
// panel grows where that column becomes the taller one. The default
// profile's panel has no such row.
TEST(namedPanel, TheFolderRow) {
    workCopy w = copyWithSource(0);
    optView v;
    v.work = &w;
    v.upd = {installed, colDim, false};
    const scene plain = optScene(v);
    EXPECT_EQ(plain.h, optPanelH());
    EXPECT_FALSE(sceneFind(plain, typedFolder));

    w.named = true;
    w.configDirEdit = "D:\\Konten\\Arbeit";
    v.profile = "Arbeit";
    const scene s = optScene(v);
    EXPECT_EQ(sceneFind(s, "title")->name, "Optionen \u00b7 Arbeit");
    expectSound(s, "named profile");
    expectWords(s, "named profile");
    EXPECT_EQ(s.h, optPanelH(true));
    const int grown = optPanelH(true) - optPanelH();
    EXPECT_GT(grown, 0) << "the right column, one row longer, is the taller";
    EXPECT_LE(grown, 38);
    const elem* field = sceneFind(s, typedFolder);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->value, "D:\\Konten\\Arbeit");
    EXPECT_EQ(field->action, typedFolder) << "it takes the keyboard";
    EXPECT_EQ(field->name, "Claude Code: Ordner");
    const int below = 52 + 32 + 34 + 34 + 32 + 36;  // START, two switches, DATENQUELLE, Quelle
    EXPECT_EQ(field->box.y, below + 3);
    EXPECT_EQ(field->box.x, 414);
    EXPECT_EQ(sceneFind(s, "pick:cfgdir")->name, "W\u00e4hlen \u2026");
    EXPECT_EQ(sceneFind(s, "clear:cfgdir")->name, "Standard");
    EXPECT_EQ(sceneFind(s, "field:haurl")->box.y, sceneFind(plain, "field:haurl")->box.y + 38);
    EXPECT_EQ(sceneFind(s, "choice:design")->box.y, sceneFind(plain, "choice:design")->box.y + 38);
    EXPECT_EQ(sceneFind(s, "save")->box.y, sceneFind(plain, "save")->box.y + grown);
    EXPECT_EQ(sceneFind(s, "choice:interval")->box.y, sceneFind(plain, "choice:interval")->box.y) << "the other column stays";

    w.configDirEdit.clear();
    EXPECT_EQ(sceneFind(optScene(v), typedFolder)->value, "Claude Code: Standard");
    {
        scopedStyle en(enUS);
        optView ev = v;
        ev.upd = {tr("Installiert: v{1}", "1.5.1"), colDim, false};
        const scene e = optScene(ev);
        expectEnglish(e, "named profile");
        EXPECT_EQ(idsOf(e), idsOf(s));
        EXPECT_EQ(sceneFind(e, "title")->name, "Options \u00b7 Arbeit");
        EXPECT_EQ(sceneFind(e, typedFolder)->value, "Claude Code: default");
        EXPECT_EQ(sceneFind(e, "pick:cfgdir")->name, "Browse\u2026");
    }
    for (int src : {1, 2}) {
        w.optInts["src"] = src;
        const scene off = optScene(v);
        EXPECT_TRUE(sceneFind(off, typedFolder)->action.empty()) << src;
        EXPECT_TRUE(sceneFind(off, "pick:cfgdir")->action.empty()) << src;
        EXPECT_TRUE(sceneFind(off, typedFolder)->state & accDisabled) << src;
    }
}

// Typing in the folder field keeps its blanks and ends by the folder rule;
// the caret stands in that field; „Wählen …“ takes what the picker gives
// (a cancel changes nothing), „Standard“ empties it; and the address field
// still types as before beside it.
TEST(namedPanel, TypingPickingAndClearingTheFolder) {
    typingRig t;
    t.w = copyWithSource(0);
    t.w.named = true;
    t.w.configDirEdit = "D:\\Alt";
    t.focus(typedFolder);
    ASSERT_TRUE(t.w.urlTyping);
    EXPECT_EQ(t.w.urlTyping->key, "cfgdir");
    EXPECT_EQ(editCopy(t.w.urlTyping->edit), "D:\\Alt");
    t.type("\"C:\\Users\\a b\\.claude\" ");
    const std::optional<area> caret = typingCaret(t.w, t.view(), t.h);
    ASSERT_TRUE(caret);
    EXPECT_EQ(caret->y, 52 + 32 + 34 + 34 + 32 + 36 + 3 + 7);
    expectSound(t.view(), "typing a folder");
    t.focus("pick:cfgdir");
    EXPECT_FALSE(t.w.urlTyping);
    EXPECT_EQ(t.w.configDirEdit, "C:\\Users\\a b\\.claude");

    std::vector<std::string> asked;
    std::optional<std::string> answer = "E:\\Konten\\Kunde 2";
    t.h.pickFolder = [&](const std::string& from) {
        asked.push_back(from);
        return answer;
    };
    optClick("pick:cfgdir", t.w, t.h);
    EXPECT_EQ(t.w.configDirEdit, "E:\\Konten\\Kunde 2");
    answer.reset();
    optClick("pick:cfgdir", t.w, t.h);
    EXPECT_EQ(t.w.configDirEdit, "E:\\Konten\\Kunde 2") << "cancelled";
    EXPECT_EQ(asked, (std::vector<std::string>{"C:\\Users\\a b\\.claude", "E:\\Konten\\Kunde 2"}))
        << "the picker opens where the field points";
    optClick("clear:cfgdir", t.w, t.h);
    EXPECT_EQ(t.w.configDirEdit, "");

    typingSet(t.w, " F:\\x ", t.h, "cfgdir");
    EXPECT_EQ(t.w.configDirEdit, "F:\\x") << "a screen reader sets it by the same rule";
    t.w.optInts["src"] = 2;
    t.focus(typedField);
    ASSERT_TRUE(t.w.urlTyping);
    EXPECT_EQ(t.w.urlTyping->key, "haurl");
}

}  // namespace
