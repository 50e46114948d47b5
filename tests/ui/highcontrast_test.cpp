// The high-contrast colours through the draw lists of the three windows:
// every colour a system one, and the roles of the main ones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawfind.h"
#include "gallery.h"
#include "mainwindow.h"
#include "optionspanel.h"
#include "statswindow.h"
#include "testutil.h"

namespace {

// A panel over w with the update row's state and the mouse over hover.
optView panel(const workCopy& w, updRowState upd = {"Installiert", colDim, false}, std::string hover = "") {
    optView v;
    v.work = &w;
    v.upd = std::move(upd);
    v.hover = std::move(hover);
    return v;
}

// A theme whose six colours appear nowhere in the palette.
const sysColors hc{0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};

bool isSystem(uint32_t c) {
    return c == hc.window || c == hc.windowText || c == hc.highlight || c == hc.highlightText || c == hc.hotLight ||
           c == hc.grayText;
}

// The first command of a kind with exactly this text or in this box.
const drawCmd* shapeAt(const canvas& c, box b) {
    for (const drawCmd& d : c.cmds)
        if ((d.kind == op::round || d.kind == op::rect) && sameBox(d, b)) return &d;
    return nullptr;
}

TEST(highContrast, EveryWindowPaintsOnlySystemColours) {
    scopedTZ tz{"Europe/Berlin"};
    const std::vector<galleryEntry> paints = windowGallery(localAt(2025, 3, 10, 14, 26));
    for (const auto& [what, p] : paints) {
        canvas c;
        c.sys = hc;
        paintScene(c, p());
        for (const drawCmd& d : c.cmds)
            if (d.kind != op::icon) {
                EXPECT_TRUE(isSystem(d.color)) << what << ": #" << std::hex << d.color << " on \"" << d.text << "\"";
            }
    }
}

TEST(highContrast, RolesOfTheMainColours) {
    scopedTZ tz{"Europe/Berlin"};
    const workCopy w = workFrom(options{}, false, "", "");
    canvas c;
    c.sys = hc;
    paintScene(c, optScene(panel(w)));
    const struct {
        const char* text;
        uint32_t want;
    } texts[] = {
        {"Optionen", hc.windowText},                // main text
        {"AKTUALISIERUNG", hc.hotLight},            // accent text
        {"Speichern", hc.highlightText},            // on the primary button
        {"5 Min", hc.highlightText},                // the selected option (interval 5 by default)
        {"2 Min", hc.windowText},                   // an option not chosen
        {"kein Token hinterlegt", hc.grayText},     // muted
    };
    for (const auto& t : texts) {
        const drawCmd* d = findText(c, t.text);
        ASSERT_TRUE(d) << t.text;
        EXPECT_EQ(d->color, t.want) << t.text;
    }
    const struct {
        box b;
        uint32_t want;
    } shapes[] = {
        {{0, 0, float(optWidth), float(optPanelH())}, hc.window},       // background
        {{0, 42, float(optWidth), 2}, hc.highlight},                     // accent line
        {{558, float(optHeight() + 144), 104, 34}, hc.highlight},        // primary button
        {{670, float(optHeight() + 144), 104, 34}, hc.window},           // secondary button
        {{0, float(optPanelH() - 134), float(optWidth), 1}, hc.grayText},  // separator
    };
    for (const auto& s : shapes) {
        const drawCmd* d = shapeAt(c, s.b);
        ASSERT_TRUE(d) << s.b.x << "," << s.b.y;
        EXPECT_EQ(d->color, s.want) << s.b.x << "," << s.b.y;
    }
    // A switch's knob stands out from its track: on highlight when on, on grey when off.
    int on = 0;
    for (const drawCmd* d : allOf(c, op::circle)) {
        EXPECT_TRUE(d->color == hc.highlightText || d->color == hc.window);
        on += d->color == hc.highlightText;
    }
    EXPECT_EQ(on, 4) << "the knobs of taskbar, updates, start minimised and notifications";
    // A hovered range lies on grey: its text takes the window colour.
    statsView sv;
    sv.hover = "rng2";
    canvas st;
    st.sys = hc;
    paintScene(st, statsScene(sv));
    EXPECT_EQ(findText(st, "30 Tage")->color, hc.window);
    EXPECT_EQ(findText(st, "7 Tage")->color, hc.highlightText) << "the selected range";
    EXPECT_EQ(findText(st, "24 Std.")->color, hc.windowText);
    // Without a theme the palette stays as drawn.
    canvas plain;
    paintScene(plain, optScene(panel(w)));
    EXPECT_EQ(findText(plain, "Speichern")->color, colText);
    EXPECT_EQ(plain.cmds.size(), c.cmds.size());
}

TEST(highContrast, BarsAndTracksInTheMainWindow) {
    scopedTZ tz{"Europe/Berlin"};
    mainView v;
    v.now = localAt(2025, 3, 10, 14, 26);
    v.lastUsage = sampleUsage(v.now, 85, 20);
    canvas c;
    c.sys = hc;
    paintScene(c, mainScene(v));
    // Track then fill of both bars: grey track, highlight fill whatever the level.
    std::vector<uint32_t> bars;
    for (const drawCmd* d : allOf(c, op::round))
        if (d->h == 8 && d->w > 20) bars.push_back(d->color);
    EXPECT_EQ(bars, (std::vector<uint32_t>{hc.grayText, hc.highlight, hc.grayText, hc.highlight}));
    EXPECT_EQ(findText(c, "85 %")->color, hc.windowText);
    EXPECT_EQ(hcColor(hc, 0x123456, true), hc.windowText) << "a colour outside the palette";
}

}  // namespace
