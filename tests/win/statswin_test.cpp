// The statistics window as the program opens it: opening it again brings up
// the one window rather than making a second, and its cursor rule: the hand
// over tabs, ranges and the close button, the default over the tile row and
// the chart, which are no buttons.
#include <gtest/gtest.h>
#include <windows.h>

#include "app.h"
#include "mainwin.h"
#include "popup.h"
#include "statswin.h"
#include "statswindow.h"
#include "testwindow.h"

TEST(StatsWindow, OneWindowAndTheHandOverItsButtonsOnly) {
    registerClass(L"ZeigwerkStats", statsProc, nullptr, nullptr);
    hwndMain = testWindow(L"ZwStatsBeside", 340, 300);
    ASSERT_TRUE(hwndMain);
    wireHAHistory();
    statsOpen();
    ASSERT_TRUE(statsHwnd);
    const HWND first = statsHwnd;
    statsOpen();
    EXPECT_EQ(statsHwnd, first) << "a second opening makes no second window";

    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND), arrow = LoadCursorW(nullptr, IDC_ARROW);
    const area tab1 = tabArea(1), range0 = rangeArea(statsW, 0), close = closeBox(statsW), chart = chartArea(statsW);
    const struct {
        const char* where;
        int x, y;  // layout units in the window
        bool hand;
    } rows[] = {
        {"tab Wochentage", tab1.x + tab1.w / 2, tab1.y + tab1.h / 2, true},
        {"range 7 Tage", range0.x + range0.w / 2, range0.y + range0.h / 2, true},
        {"close", close.x + close.w / 2, close.y + close.h / 2, true},
        {"tile row", 100, 125, false},
        {"chart", chart.x + chart.w / 2, chart.y + chart.h / 2, false},
    };
    const double k = scaleOf(mainDpi());  // the window opened at the main window's DPI
    for (const auto& r : rows) {
        SetCursor(arrow);
        SendMessageW(statsHwnd, WM_MOUSEMOVE, 0, MAKELPARAM(S(r.x, k), S(r.y, k)));
        SendMessageW(statsHwnd, WM_SETCURSOR, WPARAM(statsHwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor() == hand, r.hand) << r.where;
    }
    statsClose();
    EXPECT_FALSE(statsHwnd);
    DestroyWindow(hwndMain);
    hwndMain = nullptr;
}
