// The popups' shared mouse handling over a scene: an element that shows
// something on hover while it drags the window (the main window's cards) is
// followed through non-client moves; each leave message clears only a hover
// of its own area, in whichever order Wine delivers them; an element that
// tracks the mouse (a chart) gets the point and keeps the client area.
#include <gtest/gtest.h>
#include <windows.h>

#include "popup.h"
#include "testpopup.h"

namespace {

// A window at (100, 100): "card" over its top 20 units (it drags), nothing
// down to 50 (drags), "btn" below down to 100, "chart" below that.
struct hoverRig {
    popup p;
    HWND hwnd = nullptr;
    hoverRig() {
        p.build = [this] {
            scene s{200, 200, {}};
            s.elems.push_back(element("card", accRole::progressBar, "Karte", {0, 0, 200, 20}));
            s.elems.back().mouse = mouseUse::hover;
            s.elems.push_back(element("btn", accRole::pushButton, "Knopf", {0, 50, 200, 50}, "press"));
            s.elems.push_back(element("chart", accRole::graphic, "Diagramm", {0, 100, 200, 100}));
            s.elems.back().mouse = mouseUse::track;
            sceneMark(s, p.hover, p.focus, p.tip, p.cues);
            return s;
        };
        p.click = [](HWND, std::string_view) {};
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
    EXPECT_EQ(g.send(WM_NCHITTEST, 10, 30), HTCAPTION);
    EXPECT_EQ(g.send(WM_NCHITTEST, 10, 60), HTCLIENT);
    EXPECT_EQ(g.send(WM_NCHITTEST, 10, 150), HTCLIENT) << "the chart follows the mouse";
}

// The point over a tracking element, in layout units, and -1 elsewhere;
// each new point a new scene.
TEST(PopupHover, TheTrackedPoint) {
    hoverRig g;
    const struct {
        UINT msg;
        int x, y;
        int mx, my;
        const char* hover;
    } steps[] = {
        {WM_MOUSEMOVE, 40, 150, 40, 150, "chart"}, {WM_MOUSEMOVE, 41, 150, 41, 150, "chart"},
        {WM_MOUSEMOVE, 41, 60, -1, -1, "btn"},     {WM_MOUSEMOVE, 30, 120, 30, 120, "chart"},
        {WM_MOUSELEAVE, 0, 0, -1, -1, ""},
    };
    for (const auto& s : steps) {
        g.send(s.msg, s.x, s.y);
        const unsigned builds = g.p.builds;
        EXPECT_EQ(g.p.mouseX, s.mx) << s.x << "," << s.y;
        EXPECT_EQ(g.p.mouseY, s.my) << s.x << "," << s.y;
        EXPECT_EQ(g.p.hover, s.hover) << s.x << "," << s.y;
        EXPECT_TRUE(g.p.stale) << "a new snapshot";
        popupScene(g.p);
        EXPECT_EQ(g.p.builds, builds + 1);
    }
}

}  // namespace
