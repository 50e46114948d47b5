// The popups' shared mouse handling over a scene: an element that shows
// something on hover while it drags the window (the main window's cards) is
// followed through non-client moves; each leave message clears only a hover
// of its own area, in whichever order Wine delivers them; an element that
// tracks the mouse (a chart) gets the point and keeps the client area; a
// button's tooltip shows once the mouse rested on it and goes when it moves
// off; and the main window's pin says its name so.
#include <gtest/gtest.h>
#include <windows.h>

#include "mainwin.h"
#include "popup.h"
#include "programrig.h"
#include "serving.h"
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
            nameTipOf(s.elems.back(), 200, 200);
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

bool tipShown(popup& p, std::string_view id) {
    const elem* e = sceneFind(popupScene(p), id);
    return e && (e->state & stTip);
}

TEST(PopupTooltip, ShowsOnceTheMouseRestedAndGoesWhenItMoves) {
    hoverRig g;
    g.send(WM_MOUSEMOVE, 10, 60);
    EXPECT_EQ(g.p.hover, "btn");
    EXPECT_EQ(g.p.tip, "") << "not at once";
    EXPECT_FALSE(tipShown(g.p, "btn"));
    ASSERT_TRUE(pumpUntil(3000, [&] { return g.p.tip == "btn"; })) << "the timer never came";
    EXPECT_TRUE(tipShown(g.p, "btn"));
    g.send(WM_MOUSEMOVE, 12, 62);  // a move on the same button keeps it
    EXPECT_EQ(g.p.tip, "btn");
    g.send(WM_MOUSEMOVE, 10, 150);  // onto the chart
    EXPECT_EQ(g.p.tip, "");
    EXPECT_FALSE(tipShown(g.p, "btn"));
    pumpUntil(tipDelayMs + 300, [] { return false; });
    EXPECT_EQ(g.p.tip, "") << "the chart has no tooltip; the button's timer ended";
    // Leaving the window while it shows ends it too.
    g.send(WM_MOUSEMOVE, 10, 60);
    ASSERT_TRUE(pumpUntil(3000, [&] { return g.p.tip == "btn"; }));
    g.send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(g.p.tip, "");
    EXPECT_EQ(g.p.hover, "");
}

// The main window's pin, rested on: its scene draws the card-style tooltip
// with the pin's accessible name.
TEST(PopupTooltip, ThePinSaysItsName) {
    programRig rig;
    opt.compactOpt = false;
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    ASSERT_NE(hwndMain, nullptr);
    popup* p = popupOf(hwndMain);
    ASSERT_NE(p, nullptr);
    const elem* pin = sceneFind(popupScene(*p), "pin");
    ASSERT_NE(pin, nullptr);
    const std::string name = pin->name;
    SendMessageW(hwndMain, WM_MOUSEMOVE, 0, MAKELPARAM(pin->box.x + 5, pin->box.y + 5));
    EXPECT_EQ(p->hover, "pin");
    ASSERT_TRUE(pumpUntil(3000, [&] { return p->tip == "pin"; }));
    canvas c;
    paintScene(c, popupScene(*p));
    ASSERT_GE(c.cmds.size(), 2u);
    EXPECT_EQ(c.cmds[c.cmds.size() - 2].color, colTooltip);
    EXPECT_EQ(c.cmds.back().text, name);
}

}  // namespace
