// Hit testing of the main window in both layouts: title buttons, footer
// zones and their borders, and that the zones sit where the painters draw.
#include <gtest/gtest.h>

#include "drawfind.h"
#include "mainwindow.h"
#include "palette.h"
#include "testutil.h"

namespace {

mainView largeView(bool upd) {
    mainView v;
    v.updAvail = upd;
    return v;  // 340 x 268, footer from y = 228
}

// With data: before the first the compact layout has no footer.
mainView compactView(bool upd) {
    mainView v;
    v.compactOpt = true;
    v.updAvail = upd;
    v.lastUsage = sampleUsage(zeroTime());
    return v;  // 184 x 156, footer from y = 132
}

TEST(mainHit, LargeLayoutZonesAndBorders) {
    const struct {
        int x, y;
        bool upd;
        const char* id;
    } rows[] = {
        // title buttons: top 7, height 28, width 30
        {206, 7, false, "pin"}, {235, 34, false, "pin"}, {236, 20, false, "caption"}, {205, 20, false, "caption"},
        {238, 20, false, "opt"}, {267, 20, false, "opt"}, {270, 20, false, "min"}, {299, 20, false, "min"},
        {302, 20, false, "close"}, {331, 20, false, "close"}, {332, 20, false, "caption"},
        {302, 6, false, "caption"}, {302, 35, false, "caption"},
        // body
        {170, 120, false, "caption"}, {339, 227, false, "caption"},
        // footer from 228: refresh from 210, stats 184..207, update where the status line is drawn, 14..179
        {210, 228, false, "refresh"}, {339, 267, false, "refresh"}, {209, 240, false, "caption"},
        {208, 240, false, "caption"}, {207, 240, false, "stats"}, {184, 240, false, "stats"},
        {183, 240, false, "caption"}, {0, 240, false, "caption"},
        {179, 240, true, "update"}, {14, 267, true, "update"}, {13, 240, true, "caption"}, {180, 240, true, "caption"},
        {183, 240, true, "caption"}, {184, 240, true, "stats"}, {179, 227, true, "caption"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(mainHitAt(r.x, r.y, largeView(r.upd)), r.id) << r.x << "," << r.y << " upd=" << r.upd;
}

TEST(mainHit, CompactLayoutZonesAndBorders) {
    const struct {
        int x, y;
        bool upd;
        const char* id;
    } rows[] = {
        // title buttons: top 4, height 22, width 22
        {88, 4, false, "pin"}, {109, 25, false, "pin"}, {110, 10, false, "caption"}, {87, 10, false, "caption"},
        {112, 10, false, "opt"}, {133, 10, false, "opt"}, {136, 10, false, "min"}, {157, 10, false, "min"},
        {160, 10, false, "close"}, {181, 10, false, "close"}, {182, 10, false, "caption"},
        {160, 3, false, "caption"}, {160, 26, false, "caption"},
        // footer from 132: refresh from 150, stats 126..149, update 12..121
        {92, 131, false, "caption"}, {150, 132, false, "refresh"}, {183, 155, false, "refresh"},
        {149, 140, false, "stats"}, {126, 140, false, "stats"}, {125, 140, false, "caption"},
        {121, 140, true, "update"}, {12, 140, true, "update"}, {11, 140, true, "caption"}, {122, 140, true, "caption"},
        {126, 140, true, "stats"}, {0, 140, false, "caption"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(mainHitAt(r.x, r.y, compactView(r.upd)), r.id) << r.x << "," << r.y << " upd=" << r.upd;
}

// The footer moves with the height the state asks for, not the client size.
TEST(mainHit, FooterFollowsWinHeight) {
    scopedTZ tz("Europe/Berlin");
    mainView v;
    auto u = sampleUsage(localAt(2025, 3, 10, 14, 26));
    u->credits = credits{1, 50, 2};
    v.lastUsage = u;
    ASSERT_EQ(winHeight(v), 356);
    EXPECT_EQ(mainHitAt(300, 300, v), "caption");
    EXPECT_EQ(mainHitAt(300, 316, v), "refresh");
    v.compactOpt = true;
    v.lastErr = errNet;  // data and an error: compact, 202 high
    EXPECT_EQ(mainHitAt(160, 177, v), "caption");
    EXPECT_EQ(mainHitAt(160, 178, v), "refresh");
    EXPECT_EQ(mainHitAt(160, 140, v), "caption");
    EXPECT_EQ(mainHitAt(160, 140, compactView(false)), "refresh") << "156 high: the footer from 132";
    v.lastUsage = nullptr;  // an error without data: the large layout
    EXPECT_EQ(mainHitAt(302, 20, v), "close");
}

// Each title button's hovered background is exactly its hit zone, and the
// footer's glyphs lie inside their zones, in both layouts.
TEST(mainHit, ZonesMatchWhatIsDrawn) {
    for (bool small : {false, true}) {
        mainView v = small ? compactView(false) : largeView(false);
        for (const titleButton& b : titleButtons) {
            v.hover = b.id;
            canvas c = paint(v);
            const drawCmd* bg = nullptr;
            for (const drawCmd* r : allOf(c, op::round))
                if (r->color == pal::hover || r->color == pal::closeHover) bg = r;
            ASSERT_TRUE(bg) << b.id;
            const int l = int(bg->x), t = int(bg->y), rgt = l + int(bg->w) - 1, btm = t + int(bg->h) - 1;
            for (auto [x, y] : {std::pair{l, t}, {rgt, t}, {l, btm}, {rgt, btm}})
                EXPECT_EQ(mainHitAt(x, y, v), b.id) << b.id << " small=" << small;
            EXPECT_NE(mainHitAt(l - 1, t, v), b.id);
            EXPECT_NE(mainHitAt(rgt + 1, t, v), b.id);
            EXPECT_NE(mainHitAt(l, t - 1, v), b.id);
            EXPECT_NE(mainHitAt(l, btm + 1, v), b.id);
        }
    }
    scopedTZ tz("Europe/Berlin");
    for (bool small : {false, true}) {
        mainView v = small ? compactView(false) : largeView(false);
        v.lastUsage = sampleUsage(localAt(2025, 3, 10, 14, 26));
        v.hover = "stats";
        canvas c = paint(v);
        int glyphs = 0;
        for (const drawCmd* r : allOf(c, op::round))
            if (r->color == pal::text && r->w == 3) {
                glyphs++;
                EXPECT_EQ(mainHitAt(int(r->x), int(r->y), v), "stats");
                EXPECT_EQ(mainHitAt(int(r->x + r->w) - 1, int(r->y + r->h) - 1, v), "stats");
            }
        EXPECT_EQ(glyphs, 3);
        const drawCmd* arrow = findText(c, small ? "\u21bb" : "\u21bb  Aktualisieren");
        ASSERT_TRUE(arrow);
        EXPECT_EQ(mainHitAt(int(arrow->x), int(arrow->y), v), "refresh");
        EXPECT_EQ(mainHitAt(int(arrow->x + arrow->w) - 1, int(arrow->y + arrow->h) - 1, v), "refresh");
    }
}

// The controls are the elements with an action: they show the hand.
TEST(mainHit, ControlsShowTheHand) {
    scopedTZ tz("Europe/Berlin");
    mainView v = largeView(true);
    v.lastUsage = sampleUsage(localAt(2025, 3, 10, 14, 26));
    std::vector<std::string> actions;
    for (const elem& e : mainScene(v).elems)
        if (!e.action.empty()) actions.push_back(e.id + "=" + e.action);
    EXPECT_EQ(actions, (std::vector<std::string>{"pin=pin", "opt=opt", "min=min", "close=close", "update=update",
                                                 "stats=stats", "refresh=refresh"}));
}

}  // namespace

namespace {

TEST(startPos, StoredOrDefaultPlace) {
    // One monitor 0..1920 x 0..1080.
    auto monitor = [](int x, int y) { return x >= 0 && x < 1920 && y >= 0 && y < 1080; };
    const struct {
        const char *xs, *ys;
        winPos want;
    } rows[] = {
        {"-99999", "-99999", {1920 - 340 - 40, 60}},  // nothing stored
        {"100", "200", {100, 200}},
        {"-30", "-10", {-30, -10}},   // slightly off, but the point 40 right, 20 down is on screen
        {"-41", "100", {1540, 60}},   // that point is off screen
        {"2500", "100", {1540, 60}},  // the monitor is gone
        {"100", "-99999", {1540, 60}},  // X without Y
        {"abc", "x", {0, 0}},           // no integers count as 0
        {"99999999999999", "5", {1540, 60}},
    };
    for (const auto& r : rows) EXPECT_EQ(startPos(r.xs, r.ys, 340, 1920, 1.0, monitor), r.want) << r.xs << "," << r.ys;
}

TEST(growInside, KeepsTitleButtonsOnTheWorkArea) {
    const pxbox work{0, 0, 1280, 760};
    const struct {
        pxbox old;
        int w, h;
        winPos want;
    } rows[] = {
        {{1056, 60, 1240, 216}, 340, 268, {900, 60}},    // compact default place grows left
        {{100, 60, 284, 216}, 340, 268, {100, 60}},      // room enough: corner stays
        {{1200, 60, 1384, 216}, 340, 268, {1044, 60}},   // already past the edge: keeps its right edge
        {{-50, 60, 134, 216}, 340, 268, {-50, 60}},      // past the left edge: keeps its left edge
        {{1056, 60, 1240, 216}, 1400, 156, {0, 60}},     // wider than the work area: at its left
        {{1056, 600, 1240, 756}, 184, 260, {1056, 496}}, // near the bottom grows upwards
        {{1056, 60, 1240, 216}, 184, 156, {1056, 60}},   // shrinking never moves
        {{1000, 60, 1184, 216}, 1400, 156, {0, 60}},     // wider than the work area: at its left
    };
    for (const auto& r : rows) {
        winPos p = growInside(r.old, r.w, r.h, work, anchorOf(r.old, work));
        EXPECT_EQ(p, r.want) << r.old.left << "," << r.old.top << " -> " << p.x << "," << p.y;
    }
}

// No login, then an error with its wide explanation box, then data: the
// window must come back to the place it started from, which is the place
// that gets stored.
TEST(growInside, SizeThereAndBackReturnsToTheStart) {
    const pxbox work{0, 0, 1280, 760};
    const struct {
        const char* where;
        winPos start;
    } rows[] = {
        {"default place", {1056, 60}},
        {"at the right edge", {1096, 60}},
        {"near the bottom right", {1090, 600}},
        {"left half", {100, 200}},
        {"middle, just right of centre", {560, 300}},
    };
    const struct {
        int w, h;
    } sizes[] = {{184, 156}, {340, 268}, {184, 156}, {340, 268}, {184, 202}, {184, 156}};
    for (const auto& r : rows) {
        pxbox b{r.start.x, r.start.y, r.start.x + sizes[0].w, r.start.y + sizes[0].h};
        const anchor a = anchorOf(b, work);
        for (const auto& s : sizes) {
            winPos p = growInside(b, s.w, s.h, work, a);
            b = {p.x, p.y, p.x + s.w, p.y + s.h};
            EXPECT_LE(b.right, work.right) << r.where;
            EXPECT_LE(b.bottom, work.bottom) << r.where;
        }
        EXPECT_EQ((winPos{b.left, b.top}), r.start) << r.where;
    }
}

// A change of DPI: the large window (340 x 268 units) goes from 100 % to
// 150 % (510 x 402 pixels) on the edges the user placed it by, and ends
// wholly on the monitor it moved to.
TEST(dpiPlace, KeepsTheAnchorAndLandsOnTheNewMonitor) {
    const pxbox left{0, 0, 1920, 1040}, right{1920, 0, 3840, 1040};
    const struct {
        const char* what;
        pxbox old;
        pxbox work;
        anchor a;
        winPos want;
    } rows[] = {
        {"scale changed in place, right half: right edge kept", {1540, 60, 1880, 328}, left, {true, false}, {1370, 60}},
        {"scale changed in place, left half: left edge kept", {100, 60, 440, 328}, left, {false, false}, {100, 60}},
        {"near the bottom: bottom edge kept", {100, 700, 440, 968}, left, {false, true}, {100, 566}},
        {"dragged across the border, left edge kept: pushed onto the new monitor", {1800, 60, 2140, 328}, right,
         {false, false}, {1920, 60}},
        {"dragged across, right edge kept", {1800, 60, 2140, 328}, right, {true, false}, {1920, 60}},
        {"off the bottom of the new monitor: lifted into it", {2000, 900, 2340, 1168}, right, {false, false},
         {2000, 638}},
    };
    for (const auto& r : rows) {
        const winPos p = dpiPlace(r.old, 510, 402, r.work, r.a);
        EXPECT_EQ(p, r.want) << r.what << ": " << p.x << "," << p.y;
        EXPECT_TRUE(p.x >= r.work.left && p.x + 510 <= r.work.right && p.y >= r.work.top &&
                    p.y + 402 <= r.work.bottom)
            << r.what;
    }
}

}  // namespace
