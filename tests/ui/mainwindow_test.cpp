// The large layout: cards, the credit card, per-model rows, the explanation
// box with its texts, the footer, the title buttons and the window sizes.
#include "mainwindow.h"

#include <gtest/gtest.h>

#include "drawfind.h"
#include "palette.h"
#include "testutil.h"
#include "texts.h"

namespace {

// Times are counted in microseconds, so 134 * minute is 2 hours 14 minutes. The 64-bit type
// matters: 600 * minute is far beyond what 32 bits hold.
constexpr int64_t minute = 60 * usPerSec;

// Works on its own copy of the time, so the fixture's `now` stays put and several reset times can
// be derived from it.
timept later(timept t, int64_t us) {
    t.us += us;
    return t;
}

// Members are initialised in the order they are declared, so the Berlin zone has to stand before
// `now`: localAt then runs with that zone in force. It stays in force until the test ends, which
// keeps painted clock times such as 14:26 the same on every machine. GoogleTest builds a new
// fixture for each test.
struct MainWindow : ::testing::Test {
    scopedTZ tz{"Europe/Berlin"};
    timept now = localAt(2025, 3, 10, 14, 26);
};

TEST_F(MainWindow, CardShowsRoundedValueCountdownAndClock) {
    canvas c;
    card(c, {12, 52, 316, cardH}, now, "Session (5 Std.)", 37.5, later(now, 134 * minute), true);
    const drawCmd* v = findText(c, "38 %");
    ASSERT_TRUE(v);
    EXPECT_TRUE(sameBox(*v, {12 + 316 - 110, 56, 96, 32}));
    EXPECT_EQ(v->font, ui(true, 17));
    EXPECT_EQ(v->flags, dtLineRight);
    const drawCmd* r = findText(c, "Reset in 2 Std. 14 Min. \u00b7 16:40");
    ASSERT_TRUE(r);
    EXPECT_TRUE(sameBox(*r, {26, 104, 288, 22}));
    EXPECT_EQ(r->color, pal::muted);
    // Card, bar track and fill (37.5 % of 288 is 108), green below 50.
    auto rounds = allOf(c, op::round);
    // The checks below index by drawing order (card, track, fill), so the count must stop the test
    // before they read past the end.
    ASSERT_EQ(rounds.size(), 3u);
    EXPECT_TRUE(sameBox(*rounds[0], {12, 52, 316, 80}));
    EXPECT_TRUE(sameBox(*rounds[2], {26, 92, 108, 8}));
    EXPECT_EQ(rounds[2]->color, pal::green);
}

// Without a reset time the third line depends on the value: at 0 the window counts as reset and
// unused, above 0 the time is unknown. The value text depends on hasData instead, so 0 with data
// reads "0 %" and 0 without data reads as a dash. At 0 no fill is drawn, which leaves two rounded
// shapes instead of three.
TEST_F(MainWindow, CardResetLineWithoutResetTime) {
    const struct {
        double pct;
        bool hasData;
        const char* value;
        const char* line;
        size_t rounds;  // card + track (+ fill)
    } rows[] = {
        {12, true, "12 %", "Reset-Zeit unbekannt", 3},
        {0, true, "0 %", "Zur\u00fcckgesetzt \u2013 noch nicht wieder genutzt", 2},
        {0, false, "\u2013", "Zur\u00fcckgesetzt \u2013 noch nicht wieder genutzt", 2},
        {80, true, "80 %", "Reset-Zeit unbekannt", 3},
        {0.5, true, "1 %", "Reset-Zeit unbekannt", 3},  // halves away from zero
    };
    for (const auto& r : rows) {
        canvas c;
        card(c, {12, 52, 316, cardH}, now, "Woche", r.pct, zeroTime(), r.hasData);
        EXPECT_TRUE(findText(c, r.value)) << r.pct;
        EXPECT_TRUE(findText(c, r.line)) << r.pct;
        EXPECT_EQ(allOf(c, op::round).size(), r.rounds) << r.pct;
    }
}

// The heights add up from a base per layout. Large: 268, plus 88 for the credit card, plus 6 and
// 26 per extra row, so credits and two rows give 268 + 88 + 6 + 52 = 414. Compact: 156, plus 46
// for credits, plus 4 and 18 per row, so credits and three rows give 156 + 46 + 4 + 54 = 260. A
// change to any of these sizes also moves the footer and its hit zones.
TEST_F(MainWindow, SizesFollowLayoutCreditsAndExtraWindows) {
    const struct {
        bool compactOpt, data, credits;
        int extras;
        bool err;
        int w, h;
    } rows[] = {
        {false, false, false, 0, false, 340, 268},  // loading
        {true, false, false, 0, false, 184, 156},   // loading, compact
        {true, false, false, 0, true, 340, 268},    // an error without data needs the explanation box
        {false, true, false, 0, false, 340, 268},
        {false, true, true, 0, false, 340, 356},
        {false, true, true, 2, false, 340, 414},
        {false, true, false, 1, false, 340, 300},
        {true, true, false, 0, true, 184, 156},  // data and an error: compact stays
        {true, true, true, 0, false, 184, 202},
        {true, true, true, 3, false, 184, 260},
        {true, true, false, 1, false, 184, 178},
    };
    for (const auto& r : rows) {
        mainView v;
        v.compactOpt = r.compactOpt;
        // An error forces the large layout only while there is no usage; the rows test it with and
        // without data to keep the two cases apart.
        if (r.err) v.lastErr = errNet;
        if (r.data) {
            auto u = sampleUsage(now);
            if (r.credits) u->credits = credits{12.34, 50, 24.68};
            // The same window is added repeatedly because only the number of rows counts towards
            // the height.
            for (int i = 0; i < r.extras; i++) u->extra.push_back(win("seven_day_opus", "Woche \u00b7 Opus", 10));
            v.lastUsage = u;
        }
        EXPECT_EQ(winW(v), r.w) << r.compactOpt << r.data << r.credits << r.extras << r.err;
        EXPECT_EQ(winHeight(v), r.h) << r.compactOpt << r.data << r.credits << r.extras << r.err;
    }
}

TEST_F(MainWindow, CreditCardAndExtraRows) {
    auto u = sampleUsage(now);
    u->credits = credits{12.34, 50, 24.68};
    u->extra = {win("seven_day_opus", "Woche \u00b7 Opus", 85), win("seven_day_sonnet", "Woche \u00b7 Sonnet", 20)};
    // With reset times on both the session and the week, "Reset-Zeit unbekannt" can only come from
    // the credit card, so the search for that line further down cannot hit another card.
    u->session.resets = later(now, 60 * minute);
    u->week.resets = later(now, 600 * minute);
    mainView v;
    v.lastUsage = u;
    v.now = now;
    canvas c = paint(v);
    ASSERT_EQ(winHeight(v), 414);

    // The credit card at y = 228: no reset line, the budget line drawn over it.
    ASSERT_TRUE(findText(c, "Extra-Guthaben (Monat)"));
    // The rest is 50 - 12.34 = 37.66. German style uses a decimal comma, and the whole amount 50
    // is written without decimals.
    const drawCmd* sub = findText(c, "12,34 von 50 Credits verbraucht \u00b7 noch 37,66");
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sameBox(*sub, {26, 280, 288, 22}));
    // The card's own third line is drawn first, then covered, then the budget.
    auto at = [&](const drawCmd* d) { return d - c.cmds.data(); };
    const drawCmd* own = findText(c, "Reset-Zeit unbekannt");
    const drawCmd* cover = nullptr;
    // The cover must have exactly the box of the line it hides and the card's own surface colour;
    // a smaller box would leave parts of the old line visible under the budget text.
    for (const drawCmd* r : allOf(c, op::rect))
        if (sameBox(*r, {26, 280, 288, 22}) && r->color == pal::surface) cover = r;
    ASSERT_TRUE(own && cover);
    EXPECT_TRUE(sameBox(*own, {26, 280, 288, 22}));
    // The found pointers refer to entries of c.cmds, so their offsets are the paint order, and
    // what is painted later lies on top. If the cover came after the budget line, it would hide
    // that too.
    EXPECT_LT(at(own), at(cover));
    EXPECT_LT(at(cover), at(sub));

    // The per-model rows start at y = 314, 26 apart, with label, value and a bar.
    const drawCmd* opus = findText(c, "Woche \u00b7 Opus");
    const drawCmd* sonnet = findText(c, "Woche \u00b7 Sonnet");
    ASSERT_TRUE(opus && sonnet);
    EXPECT_TRUE(sameBox(*opus, {24, 314, 150, 26}));
    EXPECT_TRUE(sameBox(*sonnet, {24, 340, 150, 26}));
    const drawCmd* val = findText(c, "85 %");
    ASSERT_TRUE(val);
    EXPECT_TRUE(sameBox(*val, {268, 314, 48, 26}));
    bool redBar = false;
    // The bar starts where the label ends, 24 + 150 = 174, and 10 below the top of its row, 314 +
    // 10 = 324. Place and colour have to match in one and the same command, so a red shape
    // elsewhere does not count.
    for (const drawCmd* r : allOf(c, op::round)) redBar |= r->y == 324 && r->x == 174 && r->color == pal::red;
    EXPECT_TRUE(redBar);
}

// Without the credit card the rows move up by its 88 units, 314 - 88 = 226, and the height is 268
// + 6 + 26 = 300.
TEST_F(MainWindow, OneExtraRowWithoutCredits) {
    auto u = sampleUsage(now);
    u->extra = {win("seven_day_opus", "Woche \u00b7 Opus", 5)};
    mainView v;
    v.lastUsage = u;
    EXPECT_EQ(winHeight(v), 300);
    canvas c = paint(v);
    const drawCmd* opus = findText(c, "Woche \u00b7 Opus");
    ASSERT_TRUE(opus);
    EXPECT_EQ(opus->y, 226);
}

TEST_F(MainWindow, FirstStartExplainsTheMissingLoginEvenInCompactMode) {
    mainView v;
    v.compactOpt = true;
    v.lastErr = errNoToken;
    // compactOpt is only the user's wish; compact() decides from the whole state. This is asserted
    // first because the boxes below are places in the large layout.
    ASSERT_FALSE(compact(v));
    canvas c = paint(v);
    const drawCmd* title = findText(c, "Kein Claude-Code-Login gefunden");
    ASSERT_TRUE(title);
    EXPECT_TRUE(sameBox(*title, {26, 66, 288, 24}));
    // The expected text is taken from errHelp itself, so this checks placement and wrapping; the
    // wording is pinned separately in the errHelp test.
    const drawCmd* body = findText(c, errHelp(errNoToken, false));
    ASSERT_TRUE(body);
    EXPECT_TRUE(sameBox(*body, {26, 96, 288, 110}));
    EXPECT_EQ(body->flags, dtWrap);  // wrapped, line breaks kept, no ellipsis
    // The status line is empty: the box explains the error.
    const drawCmd* status = nullptr;
    // An empty text cannot be searched for by its content, so the status line is found by its
    // corner in the footer. The command must exist even though it draws nothing.
    for (const drawCmd& d : c.cmds)
        if (d.kind == op::text && d.x == 14 && d.y == 228) status = &d;
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "");

    // ownSource selects the other explanation for the same error: a user with an own token is sent
    // to the options instead of to the Claude Code login.
    v.ownSource = true;
    EXPECT_TRUE(findText(paint(v), "In den Optionen (\u2699) ist noch kein eigener Token hinterlegt."));
}

// Neither usage nor an error means the first fetch is still pending, so the default view shows the
// loading box. The fetching flag brings in its own text on top of that state.
TEST_F(MainWindow, LoadingBox) {
    mainView v;
    canvas c = paint(v);
    EXPECT_TRUE(findText(c, "Lade Nutzungsdaten \u2026"));
    EXPECT_TRUE(findText(c, "Einen Moment bitte."));
    v.fetching = true;
    EXPECT_TRUE(findText(paint(v), "Aktualisiere \u2026"));
}

// Typed from the table of texts, not from the code.
TEST(errHelp, EveryKind) {
    // Expired and rejected logins share this text, since the same step helps with both.
    const std::string relogin =
        "Starte Claude Code einmal (Terminal: „claude“), dann erneuert es die Anmeldung. Zeigwerk schaut jede Minute "
        "nach und macht von selbst weiter.";
    const std::string offline = "Keine Verbindung zum Server. Neuer Versuch automatisch.";
    const std::string serverError = "Der Server meldet einen Fehler. Neuer Versuch automatisch.";
    const struct {
        error e;
        // Passed to errHelp as its second argument. Among these rows it changes the text for
        // errNoToken; errNet is listed with both values to show that it makes no difference there.
        bool own;
        std::string text;
    } rows[] = {
        {errHANoToken, false,
         "In den Optionen (⚙) unter „Home Assistant“ ein langlebiges Zugangstoken einfügen.\n\nErstellen in HA: "
         "Profil (unten links) → Sicherheit → Langlebige Zugangstoken → Token erstellen."},
        {errHAAuth, false,
         "Das Zugangstoken ist ungültig oder wurde gelöscht. Bitte in HA ein neues erstellen und in den Optionen "
         "einfügen."},
        {errHANet, false,
         "Adresse in den Optionen prüfen (Standard: http://homeassistant.local:8123). Neuer Versuch automatisch."},
        {errHANoSensor, false,
         "In Home Assistant ist die Integration „Claude Usage“ nicht eingerichtet, oder die Sensoren heißen anders."},
        {errHANoValue, false,
         "Die Claude-Usage-Sensoren in HA sind gerade „nicht verfügbar“ (z. B. direkt nach einem Neustart). Neuer "
         "Versuch automatisch."},
        {errNoToken, true, "In den Optionen (⚙) ist noch kein eigener Token hinterlegt."},
        {errNoToken, false,
         "Zeigwerk nutzt die Anmeldung von Claude Code. Öffne ein Terminal, starte „claude“ und melde dich mit "
         "deinem Claude-Konto an. Die Anzeige erscheint dann von selbst.\n\nAlternativ in den Optionen (⚙) einen "
         "eigenen Token eintragen."},
        {errExpired, false, relogin},
        {errAuth, true, relogin},
        {errRate, false, "Der Server bremst zu häufige Abfragen. Zeigwerk wartet automatisch länger."},
        {errForbidden, false, "Dieser Token darf die Nutzung nicht abfragen. Probier die Anmeldung über Claude Code."},
        {errFormat, false,
         "Anthropic hat vermutlich die (inoffizielle) Schnittstelle geändert. Dann braucht Zeigwerk ein Update."},
        {errInsecure, false,
         "Die Umgebungsvariable ANTHROPIC_BASE_URL zeigt auf eine unverschlüsselte http-Adresse. Zeigwerk sendet den "
         "Token nur über https:// oder an diesen Rechner (localhost, 127.0.0.1, ::1)."},
        {errNet, false, offline},  // no answer at all
        {errNet, true, offline},
        // An answer with an error status is no lost connection.
        {statusErr(500), false, serverError},
        {statusErr(502), false, serverError},
        {statusErr(404), true, serverError},
    };
    for (const auto& r : rows) EXPECT_EQ(errHelp(r.e, r.own), r.text) << r.e.message() << " own=" << r.own;
}

// Also pins how the status line is composed: the time of the data, then the plan with its first
// letter raised, "max" to "Max".
TEST_F(MainWindow, FooterStatusGlyphAndRefresh) {
    mainView v;
    v.lastUsage = sampleUsage(now);
    v.lastPlan = "max";
    v.now = now;
    canvas c = paint(v);
    const drawCmd* st = findText(c, "Stand 14:26 \u00b7 Max");
    ASSERT_TRUE(st);
    EXPECT_TRUE(sameBox(*st, {14, 228, 168, 40}));
    EXPECT_EQ(st->font, ui(false, 8));
    const drawCmd* refresh = findText(c, "\u21bb  Aktualisieren");
    ASSERT_TRUE(refresh);
    EXPECT_TRUE(sameBox(*refresh, {218, 228, 108, 40}));
    EXPECT_EQ(refresh->color, pal::dim);
    bool sep = false;
    for (const drawCmd* r : allOf(c, op::rect)) sep |= sameBox(*r, {0, 228, 340, 1}) && r->color == pal::sep;
    EXPECT_TRUE(sep);
    // The chart glyph's three bars start at (190, 241).
    auto glyph = [&](const canvas& cv) {
        // Only the first bar is looked up, by place and width, because its colour is enough to
        // tell whether the glyph is highlighted.
        for (const drawCmd* r : allOf(cv, op::round))
            if (r->x == 190 && r->y == 247 && r->w == 3) return r->color;
        // Both returns of the lambda must have the same type for its return type to be deduced,
        // hence 0u and not 0.
        return 0u;
    };
    EXPECT_EQ(glyph(c), pal::dim);

    v.hover = "stats";
    EXPECT_EQ(glyph(paint(v)), pal::text);
    v.hover = "refresh";
    // The pointer refers into the temporary canvas, which lives until the end of this statement.
    // Keeping it in a variable for later use would leave it dangling; store the canvas first in
    // that case.
    EXPECT_EQ(findText(paint(v), "\u21bb  Aktualisieren")->color, pal::text);
}

// The error is set on purpose: its warning would claim the same place in the footer, and the
// notice has to win. The view's version has no prefix; the "v" is added when painting.
TEST_F(MainWindow, UpdateNoticeReplacesStatusLineAlsoAfterAnError) {
    mainView v;
    v.lastUsage = sampleUsage(now);
    v.lastErr = errRate;
    v.updAvail = true;
    v.latest = "1.6.0";
    canvas c = paint(v);
    const drawCmd* n = findText(c, "\u2b06 Update v1.6.0 verf\u00fcgbar");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->color, pal::accent);
    EXPECT_EQ(n->font, ui(true, 8));
    // Looks through every painted text, so the warning may not turn up anywhere else in the window
    // either.
    for (const std::string& t : texts(c)) EXPECT_EQ(t.find("\u26a0"), std::string::npos) << t;
    v.hover = "update";
    EXPECT_EQ(findText(paint(v), "\u2b06 Update v1.6.0 verf\u00fcgbar")->color, pal::accentHover);
}

// Old data stays on the cards while the footer reports the error. The view's own `now` is not set
// here, so 14:26 must come from the time stored with the usage.
TEST_F(MainWindow, StaleDataWithErrorShowsWarningStatus) {
    mainView v;
    v.lastUsage = sampleUsage(now);
    v.lastErr = errNet;
    canvas c = paint(v);
    EXPECT_TRUE(findText(c, "38 %"));
    const drawCmd* st = findText(c, "\u26a0 Keine Verbindung \u00b7 Stand 14:26");
    ASSERT_TRUE(st);
    EXPECT_EQ(st->color, pal::amber);
}

TEST_F(MainWindow, HeaderNameIconAndAccent) {
    mainView v;
    // Any value other than 0 will do, as the canvas only records commands. With 0 the icon command
    // is left out, as checked at the end.
    v.icon = 0x1234;
    canvas c = paint(v);
    ASSERT_GE(c.cmds.size(), 4u);
    // The background has to be the very first command, or it would paint over the rest. Then come
    // the band and the icon, which is centred in it: 11 + 20 + 11 = 42. The accent rule follows
    // directly below at 42.
    EXPECT_EQ(c.cmds[0].kind, op::rect);
    EXPECT_EQ(c.cmds[0].color, pal::bg);
    EXPECT_TRUE(sameBox(c.cmds[1], {0, 0, 340, 42}));
    EXPECT_EQ(c.cmds[2].kind, op::icon);
    EXPECT_TRUE(sameBox(c.cmds[2], {12, 11, 20, 20}));
    EXPECT_TRUE(findText(c, "Zeigwerk"));
    bool accent = false;
    for (const drawCmd* r : allOf(c, op::rect)) accent |= sameBox(*r, {0, 42, 340, 2}) && r->color == pal::accent;
    EXPECT_TRUE(accent);
    v.icon = 0;
    EXPECT_TRUE(allOf(paint(v), op::icon).empty());
}

// A named profile's band: its name dimmed beside „Zeigwerk“ in the large
// layout; alone in the compact band, where both do not fit, since it is what
// tells two windows apart. Screen readers hear both in the bar's name.
TEST_F(MainWindow, HeaderNamesTheProfile) {
    // Hides the helper of the same name within this test. Its text measure is a fixed 6 units per
    // byte, so "Zeigwerk" is 48 wide and the place of the name beside it does not depend on
    // installed fonts.
    auto paint = [](const mainView& v) {
        canvas c;
        c.measure = [](std::string_view s, const fontKey&) { return int(s.size()) * 6; };
        paintScene(c, mainScene(v));
        return c;
    };
    mainView v;
    v.now = now;
    v.profile = "Arbeit";
    v.compactOpt = false;
    canvas large = paint(v);
    const drawCmd* program = findText(large, "Zeigwerk");
    const drawCmd* name = findText(large, "Arbeit");
    ASSERT_TRUE(program && name);
    // The - 1 lets the name begin exactly at the right edge of the program's box without counting
    // as an overlap.
    EXPECT_GT(name->x, program->x + program->w - 1);
    EXPECT_LE(name->x + name->w, 40 + 150) << "inside the band's text box, clear of the title buttons";
    EXPECT_EQ(name->color, pal::dim);
    EXPECT_EQ(program->color, pal::text);
    EXPECT_EQ(sceneFind(mainScene(v), "title")->name, "Zeigwerk \u00b7 Arbeit");

    v.compactOpt = true;
    canvas compact = paint(v);
    // The profile's name takes over the place of "Claude" in the compact band and also its full
    // text colour, whereas it is dimmed in the large one. The accessible name keeps both parts.
    EXPECT_FALSE(findText(compact, "Claude"));
    ASSERT_TRUE(findText(compact, "Arbeit"));
    EXPECT_EQ(findText(compact, "Arbeit")->color, pal::text);
    EXPECT_EQ(findText(compact, "Arbeit")->x, 30);
    EXPECT_EQ(sceneFind(mainScene(v), "title")->name, "Claude \u00b7 Arbeit");

    v.profile.clear();
    EXPECT_TRUE(findText(paint(v), "Claude"));
    EXPECT_EQ(sceneFind(mainScene(v), "title")->name, "Claude");
}

// Over states that bring out every colour of the large layout (levels, hover,
// keep-on-top, warning, update notice, loading and explanation box), the
// painter uses the design's colours and no others, and all of them.
TEST_F(MainWindow, PaintsWithThePaletteOnly) {
    // The values cover the three levels: 37.5 is green, 62 amber and the extra window's 85 red.
    auto u = sampleUsage(now, 37.5, 62);
    u->credits = credits{12.34, 50, 24.68};
    u->extra = {win("seven_day_opus", "Woche \u00b7 Opus", 85)};
    mainView base;
    base.now = now;
    std::vector<mainView> vs = colourViews(base, u);
    // The extra view is a copy of the base without usage; with the error it brings in the
    // explanation box, which the views with data do not show.
    vs.push_back(base);
    vs.back().lastErr = errNoToken;
    // Comparing sets fails in both directions, so a colour added to pal::all also needs a view
    // here that paints it.
    EXPECT_EQ(paintedColours(vs), std::set<uint32_t>(std::begin(pal::all), std::end(pal::all)));
}

// What the title bar draws of its buttons: the commands between the
// window's name and the accent rule under the band.
canvas titleBand(const mainView& v) {
    // Copies the commands, so the result does not depend on the full canvas, which ends with this
    // function.
    const canvas all = paint(v);
    canvas c;
    size_t i = 0;
    while (i < all.cmds.size() && all.cmds[i].kind != op::text) ++i;
    // The ++i steps over the window's name. The end is recognised by kind and colour together,
    // since the pin of a window kept on top is drawn in the accent colour as well. If no text was
    // found, i is already past the end and the result is empty.
    for (++i; i < all.cmds.size() && !(all.cmds[i].kind == op::rect && all.cmds[i].color == pal::accent); ++i)
        c.cmds.push_back(all.cmds[i]);
    return c;
}

// Backgrounds of the title buttons by hover and keep-on-top, both geometries.
TEST(TitleButtons, BackgroundsAndGlyphs) {
    // The boxes equal the hit zones of the buttons. Keep-on-top gives the pin its background
    // without any hover, and hovering the footer's "refresh" must leave the title bar untouched.
    const struct {
        bool small;
        const char* hover;
        bool onTop;
        box bg;  // expected background; w = 0: none
        uint32_t colour;
    } rows[] = {
        {false, "close", false, {302, 7, 30, 28}, pal::closeHover},
        {false, "opt", false, {238, 7, 30, 28}, pal::hover},
        {false, "min", false, {270, 7, 30, 28}, pal::hover},
        {false, "", true, {206, 7, 30, 28}, pal::hover},
        {false, "", false, {0, 0, 0, 0}, 0},
        {false, "refresh", false, {0, 0, 0, 0}, 0},
        {true, "close", false, {160, 4, 22, 22}, pal::closeHover},
        {true, "pin", false, {88, 4, 22, 22}, pal::hover},
        {true, "", true, {88, 4, 22, 22}, pal::hover},
    };
    for (const auto& r : rows) {
        mainView v;
        v.hover = r.hover;
        v.onTop = r.onTop;
        v.compactOpt = r.small;
        const canvas c = titleBand(v);
        auto rounds = allOf(c, op::round);
        if (r.bg.w == 0) {
            EXPECT_TRUE(rounds.empty()) << r.hover;
            continue;
        }
        // Exactly one: a hovered button must not light up its neighbours.
        ASSERT_EQ(rounds.size(), 1u) << r.hover;
        EXPECT_TRUE(sameBox(*rounds[0], r.bg)) << r.hover << " small=" << r.small;
        EXPECT_EQ(rounds[0]->color, r.colour) << r.hover;
        EXPECT_EQ(rounds[0]->r, 6);
    }
}

// In the compact layout the glyphs shrink to 0.8 of their size: 11 becomes 8.8 and 9 becomes 7.2.
// The boxes of minus and gear end 2 and 1 units above the button's lower edge in both layouts,
// which lifts these glyphs slightly.
TEST(TitleButtons, GlyphPlacesAndScaledFonts) {
    mainView v;
    v.onTop = true;
    for (bool small : {false, true}) {
        v.compactOpt = small;
        const canvas c = titleBand(v);
        // The same dash stands for a missing value on a card, so the search runs on the title band
        // alone.
        const drawCmd* minus = findText(c, "\u2013");
        const drawCmd* gear = findText(c, "\u2699");
        const drawCmd* cross = findText(c, "\u2715");
        ASSERT_TRUE(minus && gear && cross);
        auto pins = allOf(c, op::pin);
        ASSERT_EQ(pins.size(), 1u);
        EXPECT_EQ(pins[0]->color, pal::accent);
        if (small) {
            EXPECT_TRUE(sameBox(*minus, {136, 4, 22, 20}));
            EXPECT_TRUE(sameBox(*gear, {112, 4, 22, 21}));
            EXPECT_TRUE(sameBox(*cross, {160, 4, 22, 22}));
            EXPECT_EQ(minus->font, ui(false, 8.8));
            EXPECT_EQ(gear->font, font(false, "Segoe UI Symbol", 8.8));
            // Font sizes are held as whole tenths: 9 * 0.8 = 7.2 is stored as 72.
            EXPECT_EQ(cross->font.size10, 72);
            EXPECT_EQ(pins[0]->x, 92);
            EXPECT_EQ(pins[0]->y, 7);
        } else {
            EXPECT_TRUE(sameBox(*minus, {270, 7, 30, 26}));
            EXPECT_TRUE(sameBox(*gear, {238, 7, 30, 27}));
            EXPECT_EQ(gear->font, font(false, "Segoe UI Symbol", 11));
            EXPECT_EQ(cross->font, ui(false, 9));
            EXPECT_EQ(pins[0]->x, 214);
            EXPECT_EQ(pins[0]->y, 13);
        }
        EXPECT_EQ(cross->color, pal::dim);
    }
}

}  // namespace
