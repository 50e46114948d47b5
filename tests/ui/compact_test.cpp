// The compact layout: loading, rows, the credits row, bar-less further
// windows and the short footer.
#include "compact.h"

#include <gtest/gtest.h>

#include "drawfind.h"
#include "palette.h"
#include "testutil.h"
#include "texts.h"

namespace {

// Tests fill v and paint it; until one sets lastUsage, the view is in its loading state. The time
// zone is declared before now because members initialise in declaration order and localAt has to
// run under Berlin time.
struct Compact : ::testing::Test {
    scopedTZ tz{"Europe/Berlin"};
    timept now = localAt(2025, 3, 10, 14, 26);
    mainView v;
    Compact() {
        v.compactOpt = true;
        v.now = now;
    }
    // The status text of the footer box.
    const drawCmd* footer(const canvas& c) {
        // Finds the status by place rather than wording, so a test can check any text. The height
        // comes from winHeight because the footer moves down as rows are added. The result points
        // into c, so the canvas must outlive it.
        for (const drawCmd& d : c.cmds)
            if (d.kind == op::text && d.x == 12 && d.y == winHeight(v) - 24) return &d;
        return nullptr;
    }
};

TEST_F(Compact, LoadingShowsOnlyHeaderAndLade) {
    ASSERT_TRUE(compact(v));
    ASSERT_EQ(winW(v), 184);
    ASSERT_EQ(winHeight(v), 156);
    canvas c = paint(v);
    const drawCmd* l = findText(c, "Lade \u2026");
    ASSERT_TRUE(l);
    EXPECT_TRUE(sameBox(*l, {0, 32, 184, 124}));
    EXPECT_EQ(l->flags, dtLineCenter);
    EXPECT_TRUE(findText(c, "Claude"));
    // No footer: no separator, no status, no glyph, no arrow.
    EXPECT_FALSE(findText(c, "\u21bb"));
    for (const drawCmd* r : allOf(c, op::rect)) EXPECT_NE(r->color, pal::sep);
    EXPECT_EQ(texts(c).size(), 5u);  // name, three title glyphs, "Lade …"
    // Nor does a press there find one.
    EXPECT_EQ(mainHitAt(160, 140, v), "caption");
    EXPECT_EQ(mainHitAt(130, 140, v), "caption");
}

TEST_F(Compact, RowsCreditsAndThreeFurtherWindows) {
    // 37.5 must show as 38 % and, below, 55.5 as 56 %: halves round up.
    auto u = sampleUsage(now, 37.5, 81);
    // 134 minutes give the "2 Std. 14 Min." of the reset line.
    u->session.resets = addSeconds(now, 134 * 60);
    u->credits = credits{12.34, 50, 24.68};
    u->extra = {win("seven_day_oauth_apps", "Woche \u00b7 Apps", 3), win("seven_day_opus", "Woche \u00b7 Opus", 55.5),
                win("seven_day_x", "Modell X", 7)};
    v.lastUsage = u;
    ASSERT_EQ(winHeight(v), 260);
    canvas c = paint(v);

    const struct {
        const char* text;
        box b;
    } placed[] = {
        {"Session", {12, 38, 90, 20}},
        {"38 %", {102, 38, 70, 20}},
        {"Reset in 2 Std. 14 Min.", {12, 65, 160, 15}},
        {"Woche", {12, 84, 90, 20}},
        {"81 %", {102, 84, 70, 20}},
        {"Extra", {12, 130, 90, 20}},
        {"25 %", {102, 130, 70, 20}},
        {"12,34 / 50 Credits", {12, 157, 160, 15}},
        {"Apps", {12, 176, 114, 18}},
        {"3 %", {124, 176, 48, 18}},
        {"Opus", {12, 194, 114, 18}},
        {"56 %", {124, 194, 48, 18}},
        {"Modell X", {12, 212, 114, 18}},  // no prefix: unchanged
        {"7 %", {124, 212, 48, 18}},
    };
    for (const auto& p : placed) {
        const drawCmd* d = findText(c, p.text);
        ASSERT_TRUE(d) << p.text;
        EXPECT_TRUE(sameBox(*d, p.b)) << p.text << " at " << d->x << "," << d->y << " " << d->w << "x" << d->h;
    }
    EXPECT_EQ(findText(c, "Opus")->font, ui(false, 7.5));
    EXPECT_EQ(findText(c, "56 %")->font, ui(true, 7.5));

    // Bars only for the three rows: track and fill each, 160 wide at x = 12.
    int tracks = 0;
    // A track spans the full 160. The fills stay narrower because no percentage here reaches 100,
    // so this counts tracks alone.
    for (const drawCmd* r : allOf(c, op::round))
        if (r->x == 12 && r->w == 160 && r->h == 5) tracks++;
    EXPECT_EQ(tracks, 3);
    for (const drawCmd* r : allOf(c, op::round))
        if (r->h == 5) {
            // 176 is where the first further window starts.
            EXPECT_LT(r->y, 176) << "a bar below the rows at " << r->y;
        }
}

TEST_F(Compact, MissingResetTimeReadsNotUsedAgainWhateverThePercentage) {
    auto u = sampleUsage(now, 40, 0);
    u->week.hasData = false;
    v.lastUsage = u;
    canvas c = paint(v);
    int n = 0;
    for (const std::string& t : texts(c)) n += t == "noch nicht wieder genutzt";
    // Two hits mean both rows say it: the session at 40 % and the week without data.
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(findText(c, "40 %"));
    EXPECT_TRUE(findText(c, "\u2013"));  // the week without data (and the min button)
}

// An answer without a "seven_day" entry leaves the weekly window as the zero
// window (no key); its row is still the week's, not a second "Session".
TEST_F(Compact, RowNamesFollowThePlaceNotTheKey) {
    auto u = sampleUsage(now, 40, 0);
    // Clears the key along with the values, so the row's name can't be derived from it.
    u->week = window{};
    v.lastUsage = u;
    canvas c = paint(v);
    const drawCmd* s = findText(c, "Session");
    const drawCmd* w = findText(c, "Woche");
    ASSERT_TRUE(s);
    ASSERT_TRUE(w);
    EXPECT_EQ(s->y, 38);
    EXPECT_EQ(w->y, 84);
}

TEST_F(Compact, FooterTexts) {
    auto u = sampleUsage(now);
    u->source = "ha";
    v.lastUsage = u;
    v.lastPlan = "max";
    const struct {
        bool fetching;
        error err;
        bool upd;
        const char* hover;
        const char* text;
        uint32_t colour;
        bool bold;
    } rows[] = {
        {false, {}, false, "", "Stand 14:26", pal::muted, false},  // neither plan nor source
        {true, {}, false, "", "Aktualisiere \u2026", pal::muted, false},
        {true, errNet, false, "", "Aktualisiere \u2026", pal::muted, false},
        // Short of room the error's name stays whole; the time goes, to the value and a tooltip.
        {false, errNet, false, "", "\u26a0 Keine Verbindung", pal::amber, false},
        // A name that does not fit even alone gives way to a word, and the time comes back.
        {false, errHANet, false, "", "\u26a0 Fehler \u00b7 Stand 14:26", pal::amber, false},
        {false, errNet, true, "", "\u2b06 Update v1.6.0", pal::accent, true},
        {false, {}, true, "update", "\u2b06 Update v1.6.0", pal::accentHover, true},
    };
    for (const auto& r : rows) {
        v.fetching = r.fetching;
        v.lastErr = r.err;
        v.updAvail = r.upd;
        v.latest = "1.6.0";
        v.hover = r.hover;
        ASSERT_TRUE(compact(v));
        canvas c = paint(v);
        const drawCmd* f = footer(c);
        ASSERT_TRUE(f) << r.text;
        EXPECT_EQ(f->text, r.text);
        EXPECT_EQ(f->color, r.colour) << r.text;
        EXPECT_EQ(f->font, ui(r.bold, 7.5)) << r.text;
        EXPECT_EQ(f->w, 116) << r.text;
    }
}

// The line the footer had to shorten shows whole under the mouse, a part a
// line, inside the narrow window; a line that fits shows no tooltip.
TEST_F(Compact, AShortenedStatusShowsWholeInATooltip) {
    v.lastUsage = sampleUsage(now);
    v.lastErr = errNet;
    v.hover = "footer";
    const canvas c = paint(v);
    size_t at = c.cmds.size();
    for (size_t i = 0; i < c.cmds.size(); ++i)
        if (c.cmds[i].kind == op::round && c.cmds[i].color == colTooltip) at = i;
    ASSERT_LT(at, c.cmds.size());
    const drawCmd& box = c.cmds[at];
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.w, 184);
    std::vector<std::string> lines;  // drawn over the box
    for (size_t i = at + 1; i < c.cmds.size(); ++i)
        if (c.cmds[i].kind == op::text) lines.push_back(c.cmds[i].text);
    EXPECT_EQ(lines, (std::vector<std::string>{"\u26a0 Keine Verbindung", "Stand 14:26"})) << "one part a line";
    v.compactOpt = false;  // the large footer has room for it all
    const canvas large = paint(v);
    for (const drawCmd* r : allOf(large, op::round)) EXPECT_NE(r->color, colTooltip);
}

TEST_F(Compact, FooterGlyphAndArrowFollowHover) {
    v.lastUsage = sampleUsage(now);
    // Identifies the glyph by one of its bars; in this 156 high window, 156 - 17 + 6 = 145. It
    // yields 0 if no bar matches, written 0u since both returns must deduce the same type.
    auto glyph = [&](const canvas& c) {
        for (const drawCmd* r : allOf(c, op::round))
            if (r->x == 132 && r->y == 145 && r->h == 6) return r->color;  // (w - 52, h - 17 + 6)
        return 0u;
    };
    canvas c = paint(v);
    const drawCmd* arrow = findText(c, "\u21bb");
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(sameBox(*arrow, {152, 132, 22, 24}));
    EXPECT_EQ(arrow->font, font(false, "Segoe UI Symbol", 10));
    EXPECT_EQ(arrow->color, pal::dim);
    EXPECT_EQ(glyph(c), pal::dim);
    // Hover takes the same names that mainHit returns for these zones.
    v.hover = "refresh";
    EXPECT_EQ(findText(paint(v), "\u21bb")->color, pal::text);
    v.hover = "stats";
    EXPECT_EQ(glyph(paint(v)), pal::text);
}

// The compact layout's states together use the design's colours, all of
// them but the card surface, which this layout does not have.
TEST_F(Compact, PaintsWithThePaletteOnly) {
    auto u = sampleUsage(now, 37.5, 62);
    u->credits = credits{85, 100, 85};
    std::vector<mainView> vs = colourViews(v, u);
    // A view in the other layout would mix its own colours into the set.
    for (const mainView& s : vs) ASSERT_TRUE(compact(s));
    std::set<uint32_t> want(std::begin(pal::all), std::end(pal::all));
    want.erase(pal::surface);
    // Equality works both ways: a colour outside the palette fails, and so does a palette colour
    // that no state paints.
    EXPECT_EQ(paintedColours(vs), want);
}

// The prefix includes the separator and its trailing space, so "Woche" alone stays whole, while a
// label that is nothing but prefix becomes empty.
TEST(shortLabel, DropsOnlyTheLeadingWeekPrefix) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"Woche \u00b7 Opus", "Opus"},
        {"Woche \u00b7 ", ""},
        {"Woche (alle Modelle)", "Woche (alle Modelle)"},
        {"Opus \u00b7 Woche \u00b7 x", "Opus \u00b7 Woche \u00b7 x"},
        {"Woche", "Woche"},
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(shortLabel(r.in), r.out) << r.in;
}

}  // namespace
