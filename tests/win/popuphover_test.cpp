// The popups' shared hover handling: a window whose dragging areas show
// hover effects (the main window's cards) follows non-client moves while
// they still drag, and each leave message clears only a hover of its own
// area, in whichever order Wine delivers them.
#include <gtest/gtest.h>
#include <windows.h>

#include "popup.h"
#include "testpopup.h"

namespace {

// A window at (100, 100): "card" over its top 20 units, "caption" down to
// 50 (both drag it), "btn" below.
struct hoverRig {
    popup p{[](int, int y) { return std::string(y < 50 ? "caption" : "btn"); },
            [](canvas&, int, int) {},
            [](std::string_view) { return false; },
            [](HWND, std::string_view) {},
            [](int, int y) { return std::string(y < 20 ? "card" : y < 50 ? "caption" : "btn"); },
            {}};
    HWND hwnd = nullptr;
    hoverRig() {
        registerClass(L"ZwHoverTest", testPopupProc, nullptr, nullptr);
        testPopup = &p;
        hwnd = createPopup(L"ZwHoverTest", "t", 0, 100, 100, 200, 200);
    }
    ~hoverRig() {
        DestroyWindow(hwnd);
        testPopup = nullptr;
    }
    // Non-client messages carry screen coordinates, client ones the window's.
    LRESULT send(UINT msg, int x, int y) {
        const bool screen = msg == WM_NCMOUSEMOVE || msg == WM_NCHITTEST;
        return SendMessageW(hwnd, msg, 0, MAKELPARAM(screen ? 100 + x : x, screen ? 100 + y : y));
    }
};

TEST(PopupHover, CaptionAreasFollowedAndLeftInAnyOrder) {
    hoverRig g;
    ASSERT_NE(g.hwnd, nullptr);
    const struct {
        UINT msg;
        int x, y;
        const char* hover;
    } steps[] = {
        {WM_NCMOUSEMOVE, 10, 5, "card"},
        {WM_MOUSELEAVE, 0, 0, "card"},     // the client area's leave, late
        {WM_NCMOUSEMOVE, 10, 30, ""},      // a plain dragging area: no hover
        {WM_NCMOUSEMOVE, 10, 5, "card"},
        {WM_NCMOUSELEAVE, 0, 0, ""},
        {WM_MOUSEMOVE, 10, 60, "btn"},
        {WM_NCMOUSELEAVE, 0, 0, "btn"},    // the caption area's leave, late
        {WM_MOUSELEAVE, 0, 0, ""},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        g.send(steps[i].msg, steps[i].x, steps[i].y);
        EXPECT_EQ(g.p.hover, steps[i].hover) << "step " << i;
    }
    EXPECT_EQ(g.send(WM_NCHITTEST, 10, 5), HTCAPTION) << "the card still drags the window";
    EXPECT_EQ(g.send(WM_NCHITTEST, 10, 60), HTCLIENT);
}

TEST(PopupHover, WithoutHoverAtNonClientMovesChangeNothing) {
    hoverRig g;
    g.p.hoverAt = nullptr;
    g.send(WM_NCMOUSEMOVE, 10, 5);
    EXPECT_EQ(g.p.hover, "");
    g.send(WM_MOUSEMOVE, 10, 60);
    EXPECT_EQ(g.p.hover, "btn") << "client moves use hit";
}

}  // namespace
