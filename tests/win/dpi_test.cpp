// Per-monitor DPI: every window converts layout units with its own DPI and
// follows WM_DPICHANGED. Wine 8 runs every monitor at one DPI and never
// sends WM_DPICHANGED when a window moves, so these tests send the message
// themselves, as Windows does when a window reaches a monitor of another
// scale, from this per-monitor-aware process (dpiaware.cpp), and then check
// sizes, places, fonts, icons and clicks at the new scale. Also the edge the
// main window keeps when its size changes after the user dragged it.
#include <gtest/gtest.h>

#include <cmath>

#include "app.h"
#include "appicon.h"
#include "fetchcycle.h"
#include "mainwin.h"
#include "options.h"
#include "optionspanel.h"
#include "optionswin.h"
#include "popup.h"
#include "render.h"
#include "statswin.h"
#include "statswindow.h"
#include "programrig.h"
#include "tray.h"

namespace {

RECT rectOf(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Windows' message: both DPIs in wParam, the suggested rectangle in lParam.
void changeDpi(HWND h, int dpi, RECT suggested) {
    SendMessageW(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// A press at a point given in layout units, converted as Windows would
// deliver it to a window at dpi: the pixel under the unit's centre.
void pressAt(HWND h, int x, int y, int dpi) {
    const double k = scaleOf(dpi);
    const int px = int(std::floor((x + 0.5) * k)), py = int(std::floor((y + 0.5) * k));
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px, py));
}

int iconWidth(HICON ic) {
    ICONINFO ii{};
    if (!GetIconInfo(ic, &ii)) return 0;
    BITMAP bm{};
    GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return bm.bmWidth;
}

// The program's main window, as start-up makes it, in the right half of the
// work area (so that it keeps its right edge when it grows).
struct dpiRig : programRig {
    dpiRig() {
        const pxbox work = workAreaOf(RECT{0, 0, 1, 1});
        const int w = S(winW(mainViewNow()), 1.0), h = S(winHeight(mainViewNow()), 1.0);
        hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, work.right - w - 40, work.top + 40, w, h);
        if (!hwndMain) return;
        updateMainIcon();
        ShowWindow(hwndMain, SW_SHOWNOACTIVATE);
    }
};

}  // namespace

// The options panel and the statistics window take the rectangle Windows
// suggests, and their clicks land where their controls now are.
TEST(Dpi, PopupsTakeTheSuggestedRectangleAndHitAtTheNewScale) {
    dpiRig rig;
    ASSERT_NE(hwndMain, nullptr);
    ASSERT_EQ(mainDpi(), 96) << "Wine reports 96 DPI in the test prefix";

    optionsOpen();
    ASSERT_NE(panelHwnd, nullptr);
    RECT r = rectOf(panelHwnd);
    EXPECT_EQ(width(r), optWidth);
    EXPECT_EQ(height(r), optPanelH());
    const RECT panelTo{r.left + 10, r.top + 20, r.left + 10 + S(optWidth, 1.5), r.top + 20 + S(optPanelH(), 1.5)};
    changeDpi(panelHwnd, 144, panelTo);
    r = rectOf(panelHwnd);
    EXPECT_TRUE(EqualRect(&r, &panelTo)) << r.left << "," << r.top << " " << width(r) << "x" << height(r);
    UpdateWindow(panelHwnd);
    // Pixel (775, 21) is the close button's centre at 96 DPI, and a dragging
    // area at 144 DPI.
    SendMessageW(panelHwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(775, 21));
    EXPECT_NE(panelHwnd, nullptr) << "the press was read at 96 DPI";
    pressAt(panelHwnd, 775, 21, 144);  // "close" (760 ..< 790)
    EXPECT_EQ(panelHwnd, nullptr);

    statsOpen();
    ASSERT_NE(statsHwnd, nullptr);
    r = rectOf(statsHwnd);
    EXPECT_EQ(width(r), statsW);
    const RECT statsTo{r.left, r.top, r.left + S(statsW, 1.5), r.top + S(statsH, 1.5)};
    changeDpi(statsHwnd, 144, statsTo);
    r = rectOf(statsHwnd);
    EXPECT_TRUE(EqualRect(&r, &statsTo)) << width(r) << "x" << height(r);
    const area close = closeBox(statsW);
    pressAt(statsHwnd, close.x + close.w / 2, close.y + close.h / 2, 144);
    EXPECT_EQ(statsHwnd, nullptr);
}

// The main window takes its size from its layout at the new DPI, keeps the
// edge it was placed by, makes its icons at the sizes for that DPI and its
// fonts at the new height, and its title buttons answer at their new place.
// A popup opened afterwards opens at the main window's DPI.
TEST(Dpi, MainWindowFollowsItsLayoutAnchorIconsAndFonts) {
    dpiRig rig;
    ASSERT_NE(hwndMain, nullptr);
    const RECT before = rectOf(hwndMain);
    const mainView v = mainViewNow();
    ASSERT_EQ(width(before), winW(v));

    // Windows suggests the old corner with the size scaled: the window must
    // not take that corner, or it would grow past its right edge.
    changeDpi(hwndMain, 144,
              {before.left, before.top, before.left + S(width(before), 1.5), before.top + S(height(before), 1.5)});
    const RECT after = rectOf(hwndMain);
    EXPECT_EQ(mainDpi(), 144);
    EXPECT_EQ(width(after), S(winW(v), 1.5));
    EXPECT_EQ(height(after), S(winHeight(v), 1.5));
    EXPECT_EQ(after.right, before.right) << "kept the right edge it was placed by";
    EXPECT_EQ(after.top, before.top);

    EXPECT_EQ(iconWidth(icons.big), 48) << "SM_CXICON at 144 DPI";
    EXPECT_EQ(iconWidth(icons.small), 24) << "SM_CXSMICON at 144 DPI";
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(hwndMain, WM_GETICON, ICON_BIG, 0)), icons.big);

    InvalidateRect(hwndMain, nullptr, FALSE);
    UpdateWindow(hwndMain);
    const auto fonts = fontsAt(144);
    ASSERT_FALSE(fonts.empty()) << "the paint made fonts for 144 DPI";
    for (const auto& [key, f] : fonts) {
        LOGFONTW lf{};
        ASSERT_GT(GetObjectW(f, sizeof lf, &lf), 0);
        EXPECT_EQ(lf.lfHeight, -int(std::lround(96.0 * key.size10 / 10.0 * 1.5 / 72.0))) << key.size10;
    }

    // The pin, at the centre of its place in the layout on show.
    const layoutGeo& g = geo(v);
    const int pinX = winW(v) - (compact(v) ? titleButtons[0].fromRightCompact : titleButtons[0].fromRightLarge);
    ASSERT_EQ(hitAction(mainScene(v), pinX + g.btnW / 2, g.btnTop + g.btnH / 2), "pin");
    const bool wasOnTop = opt.onTop;
    pressAt(hwndMain, pinX + g.btnW / 2, g.btnTop + g.btnH / 2, 144);
    EXPECT_NE(opt.onTop, wasOnTop) << "the pin answered at its place at 144 DPI";
    setOnTop(wasOnTop);

    optionsOpen();
    ASSERT_NE(panelHwnd, nullptr);
    const RECT panel = rectOf(panelHwnd);
    EXPECT_EQ(width(panel), S(optWidth, 1.5)) << "sized for the main window's monitor";
    EXPECT_EQ(height(panel), S(optPanelH(), 1.5));
}

// The edges the main window keeps while its size follows its layout are
// taken where the user put it: changed in size once in the right half of
// the work area (the right edge stays), then dragged into the left half,
// the next change of size keeps the left edge.
TEST(MainPlace, ADragToTheOtherHalfMovesTheKeptEdge) {
    dpiRig rig;
    ASSERT_NE(hwndMain, nullptr);
    const RECT start = rectOf(hwndMain);
    opt.compactOpt = !opt.compactOpt;
    resizeMain();
    const RECT grown = rectOf(hwndMain);
    ASSERT_NE(width(grown), width(start)) << "the other layout has another width";
    EXPECT_EQ(grown.right, start.right);

    // A drag: the move loop's messages around the move.
    const pxbox work = workAreaOf(grown);
    SendMessageW(hwndMain, WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(hwndMain, nullptr, work.left + 40, grown.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(hwndMain, WM_EXITSIZEMOVE, 0, 0);
    const RECT dragged = rectOf(hwndMain);
    ASSERT_EQ(dragged.left, work.left + 40);

    opt.compactOpt = !opt.compactOpt;
    resizeMain();
    const RECT after = rectOf(hwndMain);
    EXPECT_EQ(width(after), width(start));
    EXPECT_EQ(after.left, dragged.left) << "kept the left edge, on the side it was dragged to";
    EXPECT_EQ(after.top, dragged.top);
}
