// The generated icon's geometry, the main window's title and the taskbar
// progress, for the states the window can be in.
#include <gtest/gtest.h>

#include "icon.h"
#include "palette.h"
#include "testutil.h"

namespace {

// Builds a record in which both windows count as filled, since hasData is set alongside each
// percentage. The other fields keep their defaults, so a test using it depends on the two numbers
// alone.
usage at(double s, double w) {
    usage u;
    u.session.pct = s, u.session.hasData = true;
    u.week.pct = w, u.week.hasData = true;
    return u;
}

}  // namespace

// Percentages are rounded to whole numbers: 37.5 becomes 38 and 12.4 becomes 12. The title names
// both windows in each of the three modes, and without a record it falls back to the program name,
// whether or not the second member is set.
TEST(IconTitle, NamesBothWindowsOrTheProgram) {
    usage u = at(37.5, 12.4);
    EXPECT_EQ(iconTitle({&u, false, iconSession, true}), "Claude 38 % \u00B7 Woche 12 %");
    EXPECT_EQ(iconTitle({&u, false, iconWeek, true}), "Claude 38 % \u00B7 Woche 12 %");
    usage z = at(0, 100);
    EXPECT_EQ(iconTitle({&z, false, iconBoth, true}), "Claude 0 % \u00B7 Woche 100 %");
    EXPECT_EQ(iconTitle({nullptr, false, iconSession, true}), "Zeigwerk");
    EXPECT_EQ(iconTitle({nullptr, true, iconSession, true}), "Zeigwerk");
}

// A named profile's windows end in its name, in both languages, with data
// or without; the taskbar and the tray tip read the same title.
TEST(IconTitle, NamedProfile) {
    usage u = at(37.5, 12.4);
    const struct {
        bool english;
        const usage* last;
        const char* profile;
        const char* want;
    } rows[] = {
        {false, &u, "Arbeit", "Claude 38 % \u00B7 Woche 12 % \u00B7 Arbeit"},
        {true, &u, "Arbeit", "Claude 38% \u00B7 Week 12% \u00B7 Arbeit"},
        {false, nullptr, "Kunde 2", "Zeigwerk \u00B7 Kunde 2"},
        {false, &u, "", "Claude 38 % \u00B7 Woche 12 %"},
    };
    for (const auto& r : rows) {
        scopedStyle style(r.english ? enUS : textStyle{});
        EXPECT_EQ(iconTitle({r.last, false, iconSession, true, r.profile}), r.want) << r.profile;
    }
}

// No space before the percent sign in English.
TEST(IconTitle, English) {
    scopedStyle en(enUS);
    usage u = at(37.5, 12.4);
    EXPECT_EQ(iconTitle({&u, false, iconSession, true}), "Claude 38% \u00B7 Week 12%");
    EXPECT_EQ(iconTitle({nullptr, false, iconSession, true}), "Zeigwerk");
}

TEST(IconTaskbar, StateAndValue) {
    struct row {
        double s, w;
        int mode;
        tbProgress want;
    };
    // The level changes at exactly 50 and 80, judged before rounding. So 49.6 is still normal
    // although its number reads 50, and 79.9 is still paused although it reads 80. 0.4 would round
    // to 0 and is raised to 1, the same as a true 0.
    for (row r : std::initializer_list<row>{
             {0, 90, iconSession, {tbpfNormal, 1, 100}},     // 0 % shows a 1 % sliver
             {0.4, 0, iconSession, {tbpfNormal, 1, 100}},
             {49.6, 0, iconSession, {tbpfNormal, 50, 100}},  // state by the exact value, number rounded
             {50, 0, iconSession, {tbpfPaused, 50, 100}},
             {79.9, 0, iconSession, {tbpfPaused, 80, 100}},
             {80, 0, iconSession, {tbpfError, 80, 100}},
             {100, 0, iconSession, {tbpfError, 100, 100}},
             {10, 85, iconWeek, {tbpfError, 85, 100}},       // "Woche" follows the weekly window
             {10, 85, iconBoth, {tbpfNormal, 10, 100}},      // "Beides" follows the session window
         }) {
        usage u = at(r.s, r.w);
        EXPECT_EQ(taskbarFor({&u, false, r.mode, true}), r.want) << r.s << " " << r.w << " " << r.mode;
    }
}

// Rules of precedence. A false last member switches the progress off whatever the other members
// say. Otherwise an existing record decides, so 60 gives the paused level even with the second
// member set. That member turns the bar into a full error bar when there is no record.
TEST(IconTaskbar, NoDataErrorAndSwitchedOff) {
    usage u = at(60, 10);
    EXPECT_EQ(taskbarFor({nullptr, false, iconSession, true}), (tbProgress{tbpfNoProgress, 0, 0}));
    EXPECT_EQ(taskbarFor({nullptr, true, iconSession, true}), (tbProgress{tbpfError, 100, 100}));
    EXPECT_EQ(taskbarFor({&u, true, iconSession, true}), (tbProgress{tbpfPaused, 60, 100}));  // data wins
    EXPECT_EQ(taskbarFor({&u, false, iconSession, false}), (tbProgress{tbpfNoProgress, 0, 0}));
    EXPECT_EQ(taskbarFor({nullptr, true, iconSession, false}), (tbProgress{tbpfNoProgress, 0, 0}));
}

TEST(IconGeometry, SingleRing) {
    // The lengths scale with n = 32: the radius is 0.22 * 32, the thickness 0.11 * 32, the margin
    // in the inset 0.04 * 32 and the text top 0.03 * 32. The weekly 90 must leave no trace in
    // session mode.
    gaugeIcon g = gaugeLayout(32, iconSession, true, 49.6, 90);
    EXPECT_EQ(g.n, 32);
    EXPECT_FLOAT_EQ(g.radius, 7.04f);
    ASSERT_EQ(g.rings.size(), 1u);
    // Thickness 3.52; inset = 1.76 + 1.28.
    EXPECT_FLOAT_EQ(g.rings[0].inset, 3.04f);
    EXPECT_FLOAT_EQ(g.rings[0].width, 3.52f);
    EXPECT_EQ(g.rings[0].color, pal::green);  // below 50
    // 49.6 * 3.6 degrees per percent. The colour uses the exact value, so the ring stays green
    // under a text that reads 50.
    EXPECT_NEAR(g.rings[0].sweep, 178.56f, 1e-3);
    EXPECT_EQ(g.text, "50");
    EXPECT_EQ(g.textColor, pal::text);
    EXPECT_FLOAT_EQ(g.fontPx, 0.44f * 32);
    EXPECT_FLOAT_EQ(g.textTop, 0.96f);
}

TEST(IconGeometry, SweepLimitsAndNumbers) {
    struct row {
        double pct;
        float sweep;
        const char* text;
        float font;  // times n
        uint32_t color;
    };
    for (row r : std::initializer_list<row>{
             {0, 0, "0", 0.44f, pal::green},          // track without arc
             {0.4, 8, "0", 0.44f, pal::green},        // an 8-degree dot
             {2, 8, "2", 0.44f, pal::green},          // 7.2 degrees: still the dot
             {50, 180, "50", 0.44f, pal::amber},
             {99.99, 359.9f, "100", 0.3f, pal::red},  // never a closed ring
             {100, 359.9f, "100", 0.3f, pal::red},    // three digits drawn smaller
         }) {
        // The sweep is pct * 3.6, held between 8 and 359.9 for values above 0. For 99.99 that is
        // 359.964, cut to 359.9, while its text rounds to 100 and therefore takes the smaller
        // font, 0.3 * 64.
        gaugeIcon g = gaugeLayout(64, iconSession, true, r.pct, 0);
        ASSERT_EQ(g.rings.size(), 1u);
        EXPECT_NEAR(g.rings[0].sweep, r.sweep, 1e-3) << r.pct;
        EXPECT_EQ(g.rings[0].color, r.color) << r.pct;
        EXPECT_EQ(g.text, r.text) << r.pct;
        EXPECT_FLOAT_EQ(g.fontPx, r.font * 64) << r.pct;
    }
}

TEST(IconGeometry, ModesAndNoData) {
    gaugeIcon wk = gaugeLayout(32, iconWeek, true, 90, 12);
    ASSERT_EQ(wk.rings.size(), 1u);
    EXPECT_EQ(wk.rings[0].color, pal::green);
    EXPECT_EQ(wk.text, "12");

    // With two rings the session window is the outer one, at index 0, and the weekly window the
    // inner one. Swapping them would exchange red (85) and amber (55).
    gaugeIcon both = gaugeLayout(100, iconBoth, true, 85, 55);
    ASSERT_EQ(both.rings.size(), 2u);
    // Thickness 11: outer inset 5.5 + 4, width 9.35; inner inset 6 + 17.05, width 6.6.
    EXPECT_FLOAT_EQ(both.rings[0].inset, 9.5f);
    // The widths are 0.85 and 0.6 of the thickness 11, and the sweeps are 85 * 3.6 = 306 and 55 *
    // 3.6 = 198. The number shrinks by a further 0.82 to fit inside the second ring.
    EXPECT_FLOAT_EQ(both.rings[0].width, 9.35f);
    EXPECT_EQ(both.rings[0].color, pal::red);
    EXPECT_NEAR(both.rings[0].sweep, 306, 1e-3);
    EXPECT_FLOAT_EQ(both.rings[1].inset, 23.05f);
    EXPECT_FLOAT_EQ(both.rings[1].width, 6.6f);
    EXPECT_EQ(both.rings[1].color, pal::amber);
    EXPECT_NEAR(both.rings[1].sweep, 198, 1e-3);
    EXPECT_EQ(both.text, "85");  // the session window's number
    EXPECT_FLOAT_EQ(both.fontPx, 0.44f * 100 * 0.82f);

    for (int mode : {iconSession, iconWeek, iconBoth}) {
        // The 70s are passed on purpose: without data they must affect neither sweep nor text,
        // while the mode still decides how many rings there are.
        gaugeIcon g = gaugeLayout(32, mode, false, 70, 70);
        EXPECT_EQ(g.rings.size(), mode == iconBoth ? 2u : 1u);
        for (const gaugeRing& r : g.rings) EXPECT_EQ(r.sweep, 0) << mode;  // grey tracks only
        EXPECT_EQ(g.text, "?");
        EXPECT_EQ(g.textColor, pal::dim);
    }
}

TEST(IconGeometry, SmallSizes) {
    gaugeIcon g = gaugeLayout(10, iconSession, true, 5, 0);
    EXPECT_EQ(g.n, 16);  // never below 16 pixels
    // 0.11 * 16 = 1.76 is below the 2-pixel minimum thickness.
    EXPECT_FLOAT_EQ(g.rings[0].width, 2);
    // Half the raised thickness plus 0.04 * 16. Both parts use the raised values, not the
    // requested size of 10.
    EXPECT_FLOAT_EQ(g.rings[0].inset, 1 + 0.64f);
}
