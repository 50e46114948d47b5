// The generated icon under Wine: its size, transparent corners and the ring
// colours (sampled inside the ring, never at its edges); and the icon owner:
// windows always hold the current icons, replaced ones are destroyed.
#include <gtest/gtest.h>

#include "appicon.h"
#include "iconpixels.h"
#include "palette.h"
#include "programrig.h"
#include "render.h"
#include "taskbar.h"
#include "testwindow.h"

namespace {

// A point in the middle of a ring's stroke at the given clock angle
// (0 = twelve o'clock, clockwise), as the pixel that contains it.
POINT onRing(const gaugeIcon& g, const gaugeRing& r, double deg) {
    double c = g.n / 2.0, rad = c - r.inset, a = deg * 3.14159265358979 / 180;
    return {LONG(c + rad * std::sin(a)), LONG(c - rad * std::cos(a))};
}

bool hasColour(const iconPixels& p, uint32_t rgb) {
    for (uint32_t v : p.px)
        if ((v >> 24) == 255 && (v & 0xFFFFFF) == rgb) return true;
    return false;
}

}  // namespace

TEST(AppIcon, SizeCornersAndRing) {
    const int n = 64;
    HICON ic = makeIcon(n, iconSession, true, 90, 10);
    ASSERT_NE(ic, nullptr);
    iconPixels p = readIcon(ic);
    DestroyIcon(ic);
    ASSERT_EQ(p.w, n);
    ASSERT_EQ(p.h, n);
    // Rounded square: corners transparent, inside opaque #101214.
    EXPECT_EQ(p.alpha(0, 0), 0);
    EXPECT_EQ(p.alpha(n - 1, n - 1), 0);
    EXPECT_EQ(p.alpha(n - 1, 0), 0);
    EXPECT_EQ(p.alpha(1, 32), 255);  // left of the ring
    EXPECT_EQ(p.rgb(1, 32), pal::band);

    gaugeIcon g = gaugeLayout(n, iconSession, true, 90, 10);
    const gaugeRing& r = g.rings[0];
    for (double deg : {10.0, 90.0, 180.0, 270.0, 310.0}) {  // 90 % covers 324 degrees
        POINT q = onRing(g, r, deg);
        EXPECT_EQ(p.rgb(q.x, q.y), pal::red) << deg;
    }
    POINT q = onRing(g, r, 342);
    EXPECT_EQ(p.rgb(q.x, q.y), pal::track);
    EXPECT_TRUE(hasColour(p, pal::text));  // the number
}

TEST(AppIcon, ModesAndNoData) {
    const int n = 64;
    struct row {
        int mode;
        bool data;
        double s, w;
        uint32_t outer, inner;  // colour at 45 degrees of each ring; inner 0: one ring
        uint32_t text;
    };
    for (row r : std::initializer_list<row>{
             {iconWeek, true, 90, 20, pal::green, 0, pal::text},           // follows the week
             {iconBoth, true, 85, 60, pal::red, pal::amber, pal::text},    // outer session, inner week
             {iconSession, true, 0, 0, pal::track, 0, pal::text},          // 0 %: track only, number 0
             {iconBoth, false, 85, 60, pal::track, pal::track, pal::dim},  // "?" and grey tracks
         }) {
        HICON ic = makeIcon(n, r.mode, r.data, r.s, r.w);
        ASSERT_NE(ic, nullptr);
        iconPixels p = readIcon(ic);
        DestroyIcon(ic);
        gaugeIcon g = gaugeLayout(n, r.mode, r.data, r.s, r.w);
        ASSERT_EQ(g.rings.size(), r.inner ? 2u : 1u);
        POINT q = onRing(g, g.rings[0], 45);
        EXPECT_EQ(p.rgb(q.x, q.y), r.outer) << r.mode << " " << r.data;
        if (r.inner) {
            q = onRing(g, g.rings[1], 45);
            EXPECT_EQ(p.rgb(q.x, q.y), r.inner) << r.mode << " " << r.data;
        }
        EXPECT_TRUE(hasColour(p, r.text)) << r.mode << " " << r.data;
    }
}

TEST(AppIcon, SystemSizesAndMinimum) {
    for (int size : {8, 16, 32, 48}) {
        HICON ic = makeIcon(size, iconSession, true, 42, 0);
        ASSERT_NE(ic, nullptr) << size;
        iconPixels p = readIcon(ic);
        EXPECT_EQ(p.w, std::max(size, 16)) << size;
        DestroyIcon(ic);
    }
}

// Every whole percentage at the sizes Windows asks for at 100 % to 200 %,
// both rings: Wine's GDI+ once overflowed its stack on a 270-degree arc
// with round caps at 48 pixels (75 % at 144 DPI), ending the program.
TEST(AppIcon, EveryPercentageAtEverySize) {
    for (int size : {16, 20, 24, 32, 40, 48, 64})
        for (int pct = 0; pct <= 100; ++pct) {
            HICON ic = makeIcon(size, iconBoth, true, pct, 100 - pct);
            ASSERT_NE(ic, nullptr) << size << " " << pct;
            DestroyIcon(ic);
        }
}

namespace {

HWND plainWindow() { return testWindow(L"ZwIconTest", 50, 50); }

HICON iconOf(HWND w, WPARAM kind) { return reinterpret_cast<HICON>(SendMessageW(w, WM_GETICON, kind, 0)); }

bool alive(HICON ic) {
    ICONINFO ii{};
    if (!GetIconInfo(ic, &ii)) return false;
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return true;
}

std::wstring title(HWND w) {
    wchar_t buf[128] = {};
    GetWindowTextW(w, buf, 128);
    return buf;
}

}  // namespace

TEST(AppIcon, UpdateKeepsEveryWindowOnCurrentIcons) {
    HWND main = plainWindow(), panel = plainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(panel, nullptr);
    appIcons icons;

    updateIcon(icons, main, {nullptr, false, iconSession, true}, 96);
    EXPECT_EQ(title(main), L"Zeigwerk");
    ASSERT_NE(icons.big, nullptr);
    ASSERT_NE(icons.small, nullptr);
    EXPECT_EQ(iconOf(main, ICON_BIG), icons.big);
    EXPECT_EQ(iconOf(main, ICON_SMALL), icons.small);

    attachIcons(icons, panel);  // the options panel opens
    EXPECT_EQ(iconOf(panel, ICON_BIG), icons.big);
    HICON oldBig = icons.big, oldSmall = icons.small;

    usage u;
    u.session.pct = 37.5, u.week.pct = 12.4;
    updateIcon(icons, main, {&u, false, iconSession, true}, 96);
    EXPECT_EQ(title(main), L"Claude 38 % \u00B7 Woche 12 %");
    EXPECT_NE(icons.big, oldBig);
    for (HWND w : {main, panel}) {
        EXPECT_EQ(iconOf(w, ICON_BIG), icons.big);
        EXPECT_EQ(iconOf(w, ICON_SMALL), icons.small);
    }
    EXPECT_FALSE(alive(oldBig));
    EXPECT_FALSE(alive(oldSmall));
    EXPECT_TRUE(alive(icons.big));
    EXPECT_EQ(icons.windows.size(), 2u);  // attaching twice does not repeat

    detachIcons(icons, panel);  // the panel closes
    DestroyWindow(panel);
    updateIcon(icons, main, {&u, false, iconWeek, true}, 96);
    EXPECT_EQ(icons.windows, std::vector<HWND>{main});
    EXPECT_EQ(iconOf(main, ICON_BIG), icons.big);

    // An icon that could not be made leaves the current one in place and alive.
    HICON keep = icons.small;
    replaceIcons(icons, makeIcon(32, iconSession, true, 5, 5), nullptr);
    EXPECT_EQ(icons.small, keep);
    EXPECT_TRUE(alive(keep));

    DestroyWindow(main);
    replaceIcons(icons, nullptr, nullptr);
    DestroyIcon(icons.big);
    DestroyIcon(icons.small);
}

// The program's three windows keep their scenes between snapshots; a new
// icon, destroying the one before, makes each draw the new one (the panel
// and the statistics are not made again by the fetch that brought it).
TEST(AppIcon, EveryWindowDrawsTheCurrentIcon) {
    programRig rig;
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    ASSERT_NE(hwndMain, nullptr);
    updateMainIcon();
    optionsOpen();
    statsOpen();
    ASSERT_TRUE(panelHwnd && statsHwnd);
    auto drawn = [](HWND w) {
        canvas c;
        paintScene(c, popupScene(*popupOf(w)));
        for (const drawCmd& d : c.cmds)
            if (d.kind == op::icon) return HICON(d.icon);
        return HICON(nullptr);
    };
    for (HWND w : {hwndMain, panelHwnd, statsHwnd}) EXPECT_EQ(drawn(w), icons.big);
    const HICON before = icons.big;
    updateMainIcon();
    ASSERT_NE(icons.big, before);
    ASSERT_FALSE(alive(before));
    for (HWND w : {hwndMain, panelHwnd, statsHwnd}) {
        EXPECT_EQ(drawn(w), icons.big) << (w == panelHwnd ? "panel" : w == statsHwnd ? "statistics" : "main");
    }
}

TEST(Taskbar, ProgressCallsAreSafeBeforeAndAfterInit) {
    HWND w = plainWindow();
    ASSERT_NE(w, nullptr);
    taskbarProgress(w, tbpfNormal, 5, 100);  // before the button exists: nothing
    taskbarInit();
    taskbarInit();  // a second "TaskbarButtonCreated" reuses the object
    EXPECT_TRUE(taskbarReady());
    usage u;
    u.session.pct = 85;
    updateTaskbar(w, {&u, false, iconSession, true});
    updateTaskbar(w, {nullptr, false, iconSession, false});
    DestroyWindow(w);
}
