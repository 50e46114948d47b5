// The renderer: draw lists rendered into bitmaps. Wine fills GDI+ shapes
// without anti-aliasing, and edges differ between renderers anyway, so these
// checks sample pixels well inside or well outside the shapes.
#include <gtest/gtest.h>

#include "render.h"
#include "testwindow.h"

namespace {

constexpr uint32_t bg = 0x102030;

image draw(int w, int h, const std::function<void(canvas&)>& f, int dpi = 96) {
    return renderImage(
        w, h,
        [&](canvas& c, int lw, int lh) {
            c.rect(0, 0, lw, lh, bg);
            f(c);
        },
        dpi);
}

// An opaque single-colour icon, owned by the caller.
HICON solidIcon(int n, uint32_t rgb) {
    std::vector<uint32_t> px(size_t(n) * size_t(n), 0xFF000000u | rgb);
    std::vector<uint8_t> zeros(size_t(n) * size_t(n) / 8 + 64, 0);
    HBITMAP color = CreateBitmap(n, n, 1, 32, px.data());
    HBITMAP mask = CreateBitmap(n, n, 1, 1, zeros.data());
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON ic = CreateIconIndirect(&ii);
    DeleteObject(color);
    DeleteObject(mask);
    return ic;
}

int countColour(const image& im, uint32_t col) {
    int n = 0;
    for (uint32_t p : im.px) n += p == col;
    return n;
}

}  // namespace

TEST(Render, RectConvertsEdgesAtFractionalScale) {
    image im = draw(8, 8, [](canvas& c) { c.rect(1, 1, 1, 1, 0xFF0000); }, 120);
    // Edges 1.25 and 2.5 become 1 and 3: a 2 x 2 block.
    EXPECT_EQ(im.at(1, 1), 0xFF0000u);
    EXPECT_EQ(im.at(2, 2), 0xFF0000u);
    EXPECT_EQ(im.at(3, 3), bg);
    EXPECT_EQ(im.at(0, 0), bg);
    EXPECT_EQ(countColour(im, 0xFF0000), 4);
}

TEST(Render, RoundShapes) {
    image im = draw(80, 40, [](canvas& c) {
        c.round(0, 0, 60, 20, 100, colAccent);  // radius past half the height: semicircular ends
        c.round(0, 24, 10, 10, 0, colGreen);    // radius 0 is a plain rectangle
        c.round(40, 24, 0, 10, 3, colRed);      // no width: nothing
    });
    EXPECT_EQ(im.at(30, 10), colAccent);
    EXPECT_EQ(im.at(3, 10), colAccent);   // inside the left end cap
    EXPECT_EQ(im.at(56, 10), colAccent);  // inside the right end cap
    EXPECT_EQ(im.at(1, 1), bg);           // corners outside the caps stay background
    EXPECT_EQ(im.at(58, 1), bg);
    EXPECT_EQ(im.at(1, 18), bg);
    EXPECT_EQ(im.at(65, 10), bg);         // never larger than its box
    EXPECT_EQ(im.at(1, 25), colGreen);
    EXPECT_EQ(im.at(8, 32), colGreen);
    EXPECT_EQ(countColour(im, colRed), 0);
}

TEST(Render, CircleAndScale) {
    image im = draw(60, 60, [](canvas& c) { c.circle(5, 5, 20, colGreen); }, 192);
    // Diameter 20 at scale 2 covers 10..50 pixels.
    EXPECT_EQ(im.at(30, 30), colGreen);
    EXPECT_EQ(im.at(30, 13), colGreen);
    EXPECT_EQ(im.at(47, 30), colGreen);
    EXPECT_EQ(im.at(13, 13), bg);  // the square's corner is outside the circle
    EXPECT_EQ(im.at(30, 55), bg);
}

TEST(Render, BarTrackAndFill) {
    image im = draw(120, 40, [](canvas& c) {
        c.bar(0, 0, 100, 10, colGreen, 50);
        c.bar(0, 20, 100, 10, colRed, 1);  // fill as wide as the bar is high
        c.bar(0, 30, 100, 10, colRed, 0);  // track only
    });
    EXPECT_EQ(im.at(25, 5), colGreen);
    EXPECT_EQ(im.at(75, 5), colTrack);
    EXPECT_EQ(im.at(5, 25), colRed);
    EXPECT_EQ(im.at(30, 25), colTrack);
    EXPECT_EQ(im.at(5, 35), colTrack);
    EXPECT_EQ(im.at(50, 35), colTrack);
}

TEST(Render, PillHoverAndChartGlyph) {
    image im = draw(200, 30, [](canvas& c) {
        c.pill(0, 0, 80, 24, "", colAccent, false);
        c.pill(100, 0, 80, 24, "", colAccent, true);
        c.chartGlyph(185, 2, colDim);
    });
    EXPECT_EQ(im.at(40, 12), colAccent);
    EXPECT_EQ(im.at(140, 12), lighter(colAccent));
    EXPECT_EQ(im.at(186, 11), colDim);  // first bar: y 8 .. 14
    EXPECT_EQ(im.at(186, 5), bg);       // above the first bar
    EXPECT_EQ(im.at(191, 5), colDim);   // second bar: y 4 .. 14
}

TEST(Render, PinParts) {
    image im = draw(40, 40, [](canvas& c) { c.pin(2, 2, colText); }, 192);
    // In pixels at scale 2, from (4, 4): cap x 10..26 y 4..10, body x 13..23 y 8..20,
    // plate x 6..30 y 19..24, needle x 16.4..19.6 from y 24 to 36 (plus its round end).
    EXPECT_EQ(im.at(18, 6), colText);
    EXPECT_EQ(im.at(18, 14), colText);
    EXPECT_EQ(im.at(8, 21), colText);
    EXPECT_EQ(im.at(28, 21), colText);
    EXPECT_EQ(im.at(18, 30), colText);
    EXPECT_EQ(im.at(8, 30), bg);   // beside the needle
    EXPECT_EQ(im.at(6, 6), bg);    // beside the cap
}

// Points and pen width are layout units: at scale 2 the line from (10, 10)
// over (60, 10) to (60, 40), 3 wide, covers pixels 20 … 120 in rows 17 … 23,
// then columns 117 … 123 down to row 80.
TEST(Render, PolylineAlongItsPoints) {
    image im = draw(
        160, 100,
        [](canvas& c) {
            c.polyline({{10, 10}, {60, 10}, {60, 40}}, 0x3987E5, 3);
            c.polyline({{5, 45}, {5, 45.5f}}, colRed, 1);  // two points are enough to draw
        },
        192);
    for (int x : {22, 50, 80, 118}) EXPECT_EQ(im.at(x, 20), 0x3987E5u) << x;
    for (int y : {24, 50, 78}) EXPECT_EQ(im.at(120, y), 0x3987E5u) << y;
    EXPECT_EQ(im.at(118, 22), 0x3987E5u);  // the corner is joined
    EXPECT_EQ(im.at(80, 14), bg);          // above the first segment
    EXPECT_EQ(im.at(80, 26), bg);          // below it
    EXPECT_EQ(im.at(100, 50), bg);         // inside the bend
    EXPECT_EQ(im.at(126, 50), bg);         // right of the second segment
    EXPECT_EQ(im.at(120, 90), bg);         // past its end
    EXPECT_GT(countColour(im, colRed), 0);
}

TEST(Render, IconDrawnAtSize) {
    HICON ic = solidIcon(16, 0x00FF00);
    ASSERT_NE(ic, nullptr);
    image im = draw(40, 40, [&](canvas& c) { c.icon(reinterpret_cast<uintptr_t>(ic), 4, 4, 16); }, 144);
    // S(4) = 6, S(16) = 24: pixels 6 .. 30.
    EXPECT_EQ(im.at(7, 7), 0x00FF00u);
    EXPECT_EQ(im.at(28, 28), 0x00FF00u);
    EXPECT_EQ(im.at(32, 32), bg);
    EXPECT_EQ(im.at(4, 4), bg);
    DestroyIcon(ic);
}

TEST(Render, TextDrawsAndMeasures) {
    fontKey f = ui(true, 12);
    image im = draw(200, 40, [&](canvas& c) {
        int one = c.textWidth("&", f);
        int two = c.textWidth("&&", f);
        EXPECT_GT(one, 3);
        // "&&" stays two ampersands: no prefix processing when measuring.
        EXPECT_GE(two, 2 * one - 1);
        EXPECT_EQ(c.textWidth(std::string("a\0b", 3), f), 0);
        c.line(0, 0, 200, 20, "Zeigwerk & Woche", f, 0xFFFFFF);
        c.text(0, 20, 200, 20, std::string("Na\0me", 5), f, 0xFF0000, dtLine);  // NUL: nothing
    });
    int white = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 200; x++) white += im.at(x, y) == 0xFFFFFF;
    EXPECT_GT(white, 20);
    for (int y = 20; y < 40; y++)
        for (int x = 0; x < 200; x++) ASSERT_EQ(im.at(x, y), bg) << x << "," << y;
}

TEST(Render, AmpersandIsShownNotUnderlined) {
    // With prefix processing "&&" would show one ampersand, so the drawn
    // extent of "&&" must be about twice that of "&".
    fontKey f = ui(false, 14);
    auto extent = [&](const char* s) {
        image im = draw(200, 30, [&](canvas& c) { c.line(0, 0, 200, 30, s, f, 0xFFFFFF); });
        int right = 0;
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 200; x++)
                if (im.at(x, y) != bg) right = std::max(right, x);
        return right;
    };
    int one = extent("&"), two = extent("&&");
    EXPECT_GT(one, 2);
    EXPECT_GT(two, one + one / 2);
}

TEST(Render, FontCacheReturnsOneFontPerKeyAndDpi) {
    HFONT a = fontHandle(font(false, "Segoe UI", 9.0), 96);
    HFONT b = fontHandle(font(false, "Segoe UI", 9.05), 96);
    HFONT c = fontHandle(font(false, "Segoe UI", 9.1), 96);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    LOGFONTW lf{};
    ASSERT_GT(GetObjectW(fontHandle(ui(true, 9), 96), sizeof(lf), &lf), 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"Segoe UI");
    // The same key at another DPI is a font of its own, of the height for
    // that DPI: 9 pt is 12 pixels at 96 DPI, 15 at 120, 18 at 144, 24 at 192.
    const struct {
        int dpi, height;
    } rows[] = {{96, -12}, {120, -15}, {144, -18}, {168, -21}, {192, -24}};
    for (const auto& r : rows) {
        HFONT f = fontHandle(ui(false, 9), r.dpi);
        EXPECT_TRUE(r.dpi == 96 || f != a) << r.dpi;
        ASSERT_GT(GetObjectW(f, sizeof(lf), &lf), 0);
        EXPECT_EQ(lf.lfHeight, r.height) << r.dpi;
    }
}

namespace {

int paintedW = 0, paintedH = 0;

LRESULT CALLBACK paintProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        paintWindow(
            h,
            [](canvas& c, int cw, int ch) {
                paintedW = cw, paintedH = ch;
                c.rect(0, 0, cw, ch, colBg);
                c.round(10, 10, cw - 20, ch - 20, 6, colAccent);
            },
            192);
        return 0;
    }
    if (m == WM_ERASEBKGND) return 1;
    return DefWindowProcW(h, m, w, l);
}

}  // namespace

TEST(Render, PaintWindowCopiesTheWholeClientArea) {
    gdiplusStart();
    HWND hw = testWindow(L"ZwRenderTest", 120, 80, paintProc);
    ASSERT_NE(hw, nullptr);
    ShowWindow(hw, SW_SHOWNOACTIVATE);
    UpdateWindow(hw);
    HDC dc = GetDC(hw);
    COLORREF inside = GetPixel(dc, 60, 40), outside = GetPixel(dc, 3, 3);
    ReleaseDC(hw, dc);
    DestroyWindow(hw);
    UnregisterClassW(L"ZwRenderTest", GetModuleHandleW(nullptr));
    EXPECT_EQ(paintedW, 60);  // layout units
    EXPECT_EQ(paintedH, 40);
    EXPECT_EQ(inside, COLORREF(cref(colAccent)));
    EXPECT_EQ(outside, COLORREF(cref(colBg)));
}

// The test program is made per-monitor aware by initDPI before its first
// window (tests/win/dpiaware.cpp), as the program is by its manifest; a
// second call changes nothing.
TEST(Render, InitDpiMakesThePerMonitorAwareProcess) {
    initDPI();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(systemDpi(), dpi);
    EXPECT_TRUE(IsProcessDPIAware());
    using awarenessFn = HANDLE(WINAPI*)();
    using fromCtxFn = int(WINAPI*)(HANDLE);
    HMODULE user = GetModuleHandleW(L"user32.dll");
    auto proc = [user](const char* name) { return reinterpret_cast<void*>(GetProcAddress(user, name)); };
    auto get = reinterpret_cast<awarenessFn>(proc("GetThreadDpiAwarenessContext"));
    auto kind = reinterpret_cast<fromCtxFn>(proc("GetAwarenessFromDpiAwarenessContext"));
    if (get && kind) {
        EXPECT_EQ(kind(get()), 2) << "DPI_AWARENESS_PER_MONITOR_AWARE";
    }
    HWND hw = testWindow(L"ZwDpiTest", 40, 40);
    EXPECT_EQ(windowDpi(hw), dpi);
    EXPECT_EQ(windowDpi(nullptr), dpi);
    EXPECT_EQ(metricForDpi(SM_CXICON, dpi), GetSystemMetrics(SM_CXICON));
    DestroyWindow(hw);
}

// A font that cannot be made is not kept: the stock font stands in, and the
// next use makes the font after all.
TEST(Render, FailedFontIsNotCached) {
    static int made = 0;
    static bool fail = true;
    std::map<fontAt, HFONT> cache;
    fontMaker maker = [](const fontKey&, int) -> HFONT {
        ++made;
        return fail ? nullptr : CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    };
    const fontKey k = ui(false, 9);
    HFONT first = cachedFont(cache, k, 96, maker);
    EXPECT_EQ(first, HFONT(GetStockObject(DEFAULT_GUI_FONT)));
    EXPECT_TRUE(cache.empty());
    fail = false;
    HFONT made2 = cachedFont(cache, k, 96, maker);
    EXPECT_NE(made2, nullptr);
    EXPECT_NE(made2, first);
    EXPECT_EQ(cachedFont(cache, k, 96, maker), made2);  // kept now
    EXPECT_EQ(made, 2);
    DeleteObject(made2);
}

// ================================================================ high contrast

namespace {

// The system colours set for the test and restored after; Wine keeps them
// for the whole prefix.
struct scopedSysColors {
    static constexpr int idx[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT,
                                  COLOR_HIGHLIGHTTEXT, COLOR_HOTLIGHT, COLOR_GRAYTEXT};
    COLORREF old[6];
    explicit scopedSysColors(const COLORREF (&now)[6]) {
        for (int i = 0; i < 6; i++) old[i] = GetSysColor(idx[i]);
        SetSysColors(6, idx, now);
    }
    ~scopedSysColors() { SetSysColors(6, idx, old); }
};

}  // namespace

// Each field from its own index, bytes turned from COLORREF into 0xRRGGBB.
TEST(Render, SystemColoursOfAHighContrastTheme) {
    scopedSysColors set({RGB(0x01, 0x02, 0x03), RGB(0x11, 0x12, 0x13), RGB(0x21, 0x22, 0x23),
                         RGB(0x31, 0x32, 0x33), RGB(0x41, 0x42, 0x43), RGB(0x51, 0x52, 0x53)});
    EXPECT_EQ(systemColors(), (sysColors{0x010203, 0x111213, 0x212223, 0x313233, 0x414243, 0x515253}));
}

// Wine cannot switch high contrast on (SPI_SETHIGHCONTRAST fails there), so
// the paint is seen with the theme off: the palette as
// drawn; with it on, the canvas maps through the colours read above
// (tests/ui cover that mapping).
TEST(Render, PaintUsesThePaletteWithoutHighContrast) {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0);
    ASSERT_FALSE(hc.dwFlags & HCF_HIGHCONTRASTON) << "a prefix without a high-contrast theme";
    EXPECT_FALSE(highContrastNow().has_value());
    std::optional<sysColors> seen{sysColors{}};
    image im = renderImage(20, 20, [&](canvas& c, int, int) {
        seen = c.sys;
        c.rect(0, 0, 20, 20, colBg);
    });
    EXPECT_FALSE(seen.has_value());
    EXPECT_EQ(im.at(10, 10), colBg);
}
