// The canvas: unit conversions, colours, font keys and how composite
// primitives expand into draw commands.
#include <gtest/gtest.h>

#include "canvas.h"
#include "palette.h"

TEST(Canvas, ScaleOfEachDpi) {
    const struct {
        int dpi;
        double scale;
    } rows[] = {{72, 1.0}, {95, 1.0}, {96, 1.0}, {120, 1.25}, {144, 1.5}, {168, 1.75}, {192, 2.0}};
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(scaleOf(r.dpi), r.scale) << r.dpi;
}

TEST(Canvas, ConversionsRoundHalvesAwayFromZero) {
    struct row { double v; int s; };
    for (row r : std::initializer_list<row>{{0, 0}, {1, 1}, {2, 3}, {6, 8}, {10, 13}, {-2, -3}, {340, 425}})
        EXPECT_EQ(S(r.v, 1.25), r.s) << r.v;
    EXPECT_FLOAT_EQ(Sf(1.5, 1.25), 1.875f);
    EXPECT_EQ(L(3, 1.25), 2);      // 2.4
    EXPECT_EQ(L(5, 1.25), 4);      // 4.0
    EXPECT_EQ(L(10, 1.25), 8);     // 8.0
    EXPECT_EQ(L(-5, 1.25), -4);
    EXPECT_EQ(L(425, 1.25), 340);
    EXPECT_EQ(S(340, 1.5), 510);  // the large layout's width at 144 DPI
    EXPECT_EQ(L(3, 1.5), 2);      // exactly 2.0
    EXPECT_EQ(L(1, 1.5), 1);      // 0.667
}

// Window sizes and the edges of a hit area at every common scale. A pixel
// must come back to the unit whose drawn pixels hold it, so that a click on
// the first or last pixel of a button hits that button and nothing beside it
// does (a title button from 302 to 332 units; the window 340 units wide).
TEST(Canvas, SizesAndHitEdgesAtEveryScale) {
    const struct {
        int dpi;
        int large, statsW, statsH, optW;  // 340, 640, 486, 798 units in pixels
        int firstPx, lastPx;              // first and last drawn pixel of units 302 ..< 332
    } rows[] = {
        {96, 340, 640, 486, 798, 302, 331},
        {120, 425, 800, 608, 998, 378, 414},
        {144, 510, 960, 729, 1197, 453, 497},
        {168, 595, 1120, 851, 1397, 529, 580},
        {192, 680, 1280, 972, 1596, 604, 663},
    };
    for (const auto& r : rows) {
        const double k = scaleOf(r.dpi);
        EXPECT_EQ(S(340, k), r.large) << r.dpi;
        EXPECT_EQ(S(640, k), r.statsW) << r.dpi;
        EXPECT_EQ(S(486, k), r.statsH) << r.dpi;
        EXPECT_EQ(S(798, k), r.optW) << r.dpi;
        const pxrect b = pxRect(302, 0, 30, 1, k);
        EXPECT_EQ(b.left, r.firstPx) << r.dpi;
        EXPECT_EQ(b.right - 1, r.lastPx) << r.dpi;
        for (int px = 0; px < S(340, k); px++) {
            const int u = unitAt(px, k);
            EXPECT_EQ(px >= b.left && px < b.right, u >= 302 && u < 332) << "pixel " << px << " at " << r.dpi;
            EXPECT_TRUE(u >= 0 && u < 340) << "pixel " << px << " at " << r.dpi;
            EXPECT_TRUE(S(u, k) <= px && px < S(u + 1, k)) << "pixel " << px << " at " << r.dpi;
        }
    }
    // Rounding to the nearest unit, as sizes do, would be wrong for points:
    // at 2 times the button's last pixel would fall to the unit after it.
    EXPECT_EQ(L(663, 2.0), 332);
    EXPECT_EQ(unitAt(663, 2.0), 331);
}

TEST(Canvas, RectanglesConvertEdgeByEdge) {
    // Edges 1.25 and 2.5 become 1 and 3: two pixels, where w * scale would give one.
    EXPECT_EQ(pxRect(1, 1, 1, 1, 1.25), (pxrect{1, 1, 3, 3}));
    EXPECT_EQ(pxRect(0, 0, 340, 20, 1.25), (pxrect{0, 0, 425, 25}));
    // Neighbours share their edge.
    EXPECT_EQ(pxRect(0, 0, 3, 1, 1.25).right, pxRect(3, 0, 3, 1, 1.25).left);
}

TEST(Canvas, Lighter) {
    struct row { uint32_t in, out; };
    for (row r : std::initializer_list<row>{
             {0xD97757, 0xDF8D73}, {0x23262B, 0x474A4E}, {0xFFFFFF, 0xFFFFFF}, {0x000000, 0x2A2A2A}})
        EXPECT_EQ(lighter(r.in), r.out) << std::hex << r.in;
}

TEST(Canvas, ColourOrders) {
    EXPECT_EQ(cref(0xD97757), 0x5777D9u);
    EXPECT_EQ(argb(0xD97757), 0xFFD97757u);
    EXPECT_EQ(argb(0xFFD97757), 0xFFD97757u);  // stray alpha bits never leak through
}

TEST(Canvas, LevelColorThresholds) {
    struct row { double pct; uint32_t col; };
    for (row r : std::initializer_list<row>{
             {0, pal::green}, {49.9, pal::green}, {50, pal::amber}, {79.99, pal::amber}, {80, pal::red}, {100, pal::red}})
        EXPECT_EQ(levelColor(r.pct), r.col) << r.pct;
}

TEST(Canvas, FontKeys) {
    EXPECT_EQ(font(false, "Segoe UI", 9.0), font(false, "Segoe UI", 9.05));  // below a tenth of a point
    EXPECT_NE(font(false, "Segoe UI", 9.0), font(false, "Segoe UI", 9.1));
    EXPECT_NE(font(false, "Segoe UI", 9), font(true, "Segoe UI", 9));
    EXPECT_NE(font(false, "Segoe UI", 9), font(false, "Consolas", 9));
    EXPECT_EQ(font(true, "Segoe UI", 9.3).size10, 93);
    EXPECT_EQ(font(true, "Segoe UI", 10.5).size10, 105);
    EXPECT_EQ(ui(true, 22), font(true, "Segoe UI", 22));
}

TEST(Canvas, FixedMeasureCountsCodePoints) {
    fontKey f = ui(false, 10);  // 6 units per code point
    EXPECT_EQ(fixedMeasure("", f), 0);
    EXPECT_EQ(fixedMeasure("abc", f), 18);
    EXPECT_EQ(fixedMeasure("Ä€😀", f), 18);  // 2-, 3- and 4-byte sequences
    canvas c;
    EXPECT_EQ(c.textWidth("ab", ui(false, 9)), 11);  // 10.8
    c.measure = [](std::string_view s, const fontKey&) { return int(s.size()) * 100; };
    EXPECT_EQ(c.textWidth("ab", ui(false, 9)), 200);
}

TEST(Canvas, BarExpandsIntoTrackAndFill) {
    struct row { int w, h; double pct; int fill; };  // fill 0: track only
    for (row r : std::initializer_list<row>{
             {100, 5, 1, 5},      // 1 % still shows a full round dot
             {100, 5, 0, 0},      // track only
             {100, 5, -3, 0},
             {100, 6, 50, 50},
             {101, 6, 50, 51},    // 50.5 rounds away from zero
             {300, 8, 37.4, 112},
             {300, 8, 100, 300}}) {
        canvas c;
        c.bar(10, 20, r.w, r.h, pal::green, r.pct);
        ASSERT_EQ(c.cmds.size(), r.fill ? 2u : 1u) << r.pct;
        const drawCmd& t = c.cmds[0];
        EXPECT_EQ(t.kind, op::round);
        EXPECT_EQ(t.color, pal::track);
        EXPECT_EQ(t.w, r.w);
        EXPECT_EQ(t.r, r.h / 2);  // integer division: 5 -> 2
        if (!r.fill) continue;
        const drawCmd& f = c.cmds[1];
        EXPECT_EQ(f.color, pal::green);
        EXPECT_EQ(f.x, 10);
        EXPECT_EQ(f.y, 20);
        EXPECT_EQ(f.w, r.fill) << r.pct;
        EXPECT_EQ(f.h, r.h);
        EXPECT_EQ(f.r, r.h / 2);
    }
}

TEST(Canvas, DegenerateShapesDrawNothing) {
    canvas c;
    c.round(0, 0, 0, 5, 2, pal::text);
    c.round(0, 0, 5, 0, 2, pal::text);
    c.round(0, 0, -3, 5, 2, pal::text);
    c.icon(0, 1, 1, 16);
    EXPECT_TRUE(c.cmds.empty());
    c.round(0, 0, 1, 1, 9, pal::text);  // one unit is still a shape
    c.icon(0x1234, 1, 2, 16);
    ASSERT_EQ(c.cmds.size(), 2u);
    EXPECT_EQ(c.cmds[1].kind, op::icon);
    EXPECT_EQ(c.cmds[1].icon, 0x1234u);
    EXPECT_EQ(c.cmds[1].w, 16);
    EXPECT_EQ(c.cmds[1].h, 16);
}

TEST(Canvas, LineAlignmentFlags) {
    canvas c;
    c.line(0, 0, 50, 10, "a & b", ui(false, 9), pal::text);
    c.line(0, 0, 50, 10, "x", ui(false, 9), pal::text, align::center);
    c.line(0, 0, 50, 10, "x", ui(false, 9), pal::text, align::right);
    ASSERT_EQ(c.cmds.size(), 3u);
    EXPECT_EQ(c.cmds[0].flags, 0x8024u);
    EXPECT_EQ(c.cmds[0].text, "a & b");
    EXPECT_EQ(c.cmds[1].flags, 0x8025u);
    EXPECT_EQ(c.cmds[2].flags, 0x8026u);
}

TEST(Canvas, PillAndChartGlyph) {
    for (bool hover : {false, true}) {
        canvas c;
        c.pill(5, 6, 80, 24, "Speichern", pal::accent, hover);
        ASSERT_EQ(c.cmds.size(), 2u);
        EXPECT_EQ(c.cmds[0].kind, op::round);
        EXPECT_EQ(c.cmds[0].r, 12);
        EXPECT_EQ(c.cmds[0].color, hover ? pal::accentHover : pal::accent);
        EXPECT_EQ(c.cmds[1].kind, op::text);
        EXPECT_EQ(c.cmds[1].flags, dtLineCenter);
        EXPECT_EQ(c.cmds[1].font, ui(true, 9));
        EXPECT_EQ(c.cmds[1].color, pal::text);
        EXPECT_EQ(c.cmds[1].w, 80);
    }
    canvas c;
    c.chartGlyph(100, 50, pal::dim);
    ASSERT_EQ(c.cmds.size(), 3u);
    struct row { float x, y, h; };
    row want[] = {{100, 56, 6}, {105, 52, 10}, {110, 54, 8}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(c.cmds[i].x, want[i].x);
        EXPECT_EQ(c.cmds[i].y, want[i].y);
        EXPECT_EQ(c.cmds[i].h, want[i].h);
        EXPECT_EQ(c.cmds[i].w, 3);
        EXPECT_EQ(c.cmds[i].r, 1);
        // Bottoms line up at y + 12.
        EXPECT_EQ(c.cmds[i].y + c.cmds[i].h, 62);
    }
}

TEST(Canvas, PolylineNeedsTwoPoints) {
    canvas c;
    c.polyline({}, colText, 2);
    c.polyline({{1, 2}}, colText, 2);
    EXPECT_TRUE(c.cmds.empty());
    c.polyline({{1.5f, 2}, {10, 20.25f}}, colAccent, 2);
    ASSERT_EQ(c.cmds.size(), 1u);
    EXPECT_EQ(c.cmds[0].kind, op::polyline);
    EXPECT_EQ(c.cmds[0].pts, (std::vector<pointf>{{1.5f, 2}, {10, 20.25f}}));
    EXPECT_EQ(c.cmds[0].w, 2);
    EXPECT_EQ(c.cmds[0].color, colAccent);
}

// A column is a rounded shape with its lower corners squared off by a
// rectangle; the radius shrinks for short columns.
TEST(Canvas, ColBarRoundsOnlyTheTop) {
    struct row { int top, bottom; int r; bool square; };
    for (row w : std::initializer_list<row>{
             {410, 410, -1, false},  // no height: nothing
             {412, 410, -1, false},
             {409, 410, 0, false},   // one unit: a plain rectangle needs no squaring
             {408, 410, 1, true},
             {403, 410, 3, true},
             {402, 410, 4, true},    // from 8 high the radius stays 4
             {287, 410, 4, true}}) {
        canvas c;
        c.colBar(100, w.top, 20, w.bottom, colAccent);
        if (w.r < 0) {
            EXPECT_TRUE(c.cmds.empty()) << w.top;
            continue;
        }
        ASSERT_EQ(c.cmds.size(), w.square ? 2u : 1u) << w.top;
        const drawCmd& r = c.cmds[0];
        EXPECT_EQ(r.kind, op::round);
        EXPECT_TRUE(r.x == 100 && r.y == w.top && r.w == 20 && r.h == w.bottom - w.top) << w.top;
        EXPECT_EQ(r.r, w.r) << w.top;
        if (!w.square) continue;
        const drawCmd& q = c.cmds[1];
        EXPECT_EQ(q.kind, op::rect);
        EXPECT_TRUE(q.x == 100 && q.y == w.bottom - w.r && q.w == 20 && q.h == w.r) << w.top;
        EXPECT_EQ(q.color, colAccent);
    }
}

// Text 10 units per byte: "Mo" is 20 wide, so three lines of at most 40 give
// a box of 64 (no swatches) by 64.
TEST(Canvas, TooltipPlacement) {
    const std::vector<std::string> lines = {"Mo", "abcd", "x"};
    struct row { int x, y, minX, maxX; int bx, by; };
    for (row w : std::initializer_list<row>{
             {100, 300, 20, 620, 112, 268},  // right of the anchor, centred on it
             {544, 300, 20, 620, 556, 268},  // exactly reaching maxX stays right
             {545, 300, 20, 620, 469, 268},  // one more: left of the anchor
             {60, 300, 20, 100, 20, 268},    // left would pass minX: at minX
             {100, 200, 20, 620, 112, 168},  // pushed down to the panel's top
             {100, 170, 20, 620, 112, 168},
             {100, 404, 20, 620, 112, 372},  // ends exactly at 436
             {100, 430, 20, 620, 112, 372}}) {
        canvas c;
        c.measure = [](std::string_view s, const fontKey&) { return int(s.size()) * 10; };
        c.tooltip(w.x, w.y, lines, {}, w.minX, w.maxX);
        ASSERT_EQ(c.cmds.size(), 4u);
        const drawCmd& b = c.cmds[0];
        EXPECT_EQ(b.kind, op::round);
        EXPECT_EQ(b.color, colTooltip);
        EXPECT_EQ(b.r, 8);
        EXPECT_TRUE(b.x == w.bx && b.y == w.by && b.w == 64 && b.h == 64) << w.x << "," << w.y << ": " << b.x << "," << b.y;
        for (int i = 0; i < 3; ++i) {
            const drawCmd& t = c.cmds[size_t(i) + 1];
            EXPECT_EQ(t.text, lines[size_t(i)]);
            EXPECT_TRUE(t.x == w.bx + 12 && t.y == w.by + 18 * i + 5 && t.w == 40 && t.h == 18);
            EXPECT_EQ(t.flags, dtLine);
            EXPECT_EQ(t.font, ui(false, 8.5));
            EXPECT_EQ(t.color, i == 0 ? colDim : colText);
        }
    }
}

TEST(Canvas, TooltipSwatches) {
    canvas c;
    c.measure = [](std::string_view s, const fontKey&) { return int(s.size()) * 10; };
    const std::vector<std::string> lines = {"10:00", "Session 38 %", "ohne"};
    const std::vector<uint32_t> cols = {0x111111, 0x3987E5, 0};  // the first line never gets one
    c.tooltip(100, 300, lines, cols, 20, 620);
    ASSERT_EQ(c.cmds.size(), 5u);  // box, line, swatch, line, line
    EXPECT_EQ(c.cmds[0].w, 120 + 38);
    EXPECT_EQ(c.cmds[0].h, 64);
    EXPECT_EQ(c.cmds[1].x, 124);
    const drawCmd& sw = c.cmds[2];
    EXPECT_EQ(sw.kind, op::round);
    EXPECT_TRUE(sw.x == 124 && sw.y == 268 + 18 + 11 && sw.w == 8 && sw.h == 8 && sw.r == 2);
    EXPECT_EQ(sw.color, 0x3987E5u);
    EXPECT_EQ(c.cmds[3].x, 138);  // beside its swatch
    EXPECT_EQ(c.cmds[3].w, 158 - 24);
    EXPECT_EQ(c.cmds[4].x, 124);  // colour 0: no swatch
}

// A control's surface: the round it always was, except in the light theme
// where a usable control's fill alone would be faint on what it lies on;
// then an outline of 1 unit, the fill inside it.
TEST(Canvas, ControlsOutlinedOnlyWhereFaintAndUsable) {
    const struct {
        const char* what;
        bool light;
        uint32_t fill;
        bool usable;
        bool outlined;
    } rows[] = {
        {"dark: as painted", false, colSurface, true, false},
        {"light, white on the background", true, colSurface, true, true},
        {"light, a switch that is off", true, colTrack, true, true},
        {"light, disabled", true, colSurface, false, false},
        {"light, the accent stands out itself", true, colAccent, true, false},
    };
    for (const auto& r : rows) {
        canvas c;
        c.light = r.light;
        c.control(10, 20, 80, 30, 15, r.fill, r.usable);
        ASSERT_EQ(c.cmds.size(), r.outlined ? 2u : 1u) << r.what;
        const drawCmd& fill = c.cmds.back();
        EXPECT_EQ(fill.kind, op::round) << r.what;
        EXPECT_EQ(fill.color, r.light ? lightColor(r.fill, false) : r.fill) << r.what;
        if (!r.outlined) {
            EXPECT_EQ(fill.x, 10) << r.what;
            EXPECT_EQ(fill.w, 80) << r.what;
            EXPECT_EQ(fill.r, 15) << r.what;
            continue;
        }
        const drawCmd& edge = c.cmds[0];
        EXPECT_EQ(edge.color, lightEdge);
        EXPECT_TRUE(edge.x == 10 && edge.y == 20 && edge.w == 80 && edge.h == 30 && edge.r == 15) << r.what;
        EXPECT_TRUE(fill.x == 11 && fill.y == 21 && fill.w == 78 && fill.h == 28 && fill.r == 14) << r.what;
        EXPECT_GE(contrastRatio(lightEdge, lightColor(colBg, false)), minUiContrast) << r.what;
    }
}

// The ring's colour is its own role: under high contrast it takes, piece by
// piece, what stands out from the shapes it crosses.
TEST(Canvas, RingInPiecesUnderHighContrast) {
    const sysColors hc{0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    canvas c;
    c.sys = hc;
    c.rect(0, 0, 100, 100, colBg);        // window
    c.round(30, 0, 10, 100, 2, colHover);  // highlight, under the top and bottom sides
    c.rect(0, 60, 100, 1, colSep);        // grayText, under the left and right sides
    const size_t n = c.cmds.size();
    c.ring(10, 10, 50, 80);
    std::vector<std::pair<uint32_t, float>> top, left;  // colour and length of each piece
    for (size_t i = n; i < c.cmds.size(); ++i) {
        const drawCmd& d = c.cmds[i];
        if (d.y == 10 && d.h == 2) top.push_back({d.color, d.w});
        if (d.x == 10 && d.w == 2) left.push_back({d.color, d.h});
    }
    EXPECT_EQ(top, (std::vector<std::pair<uint32_t, float>>{{hc.windowText, 20}, {hc.highlightText, 10}, {hc.windowText, 20}}));
    EXPECT_EQ(left, (std::vector<std::pair<uint32_t, float>>{{hc.windowText, 48}, {hc.window, 1}, {hc.windowText, 27}}));
    canvas dark;
    dark.ring(10, 10, 50, 80);
    ASSERT_EQ(dark.cmds.size(), 4u);
    for (const drawCmd& d : dark.cmds) EXPECT_EQ(d.color, colRing);
    canvas light;
    light.light = true;
    light.ring(10, 10, 50, 80);
    for (const drawCmd& d : light.cmds) EXPECT_EQ(d.color, lightRing);
}
