// Long run: the main window's paint and the icon replacement, repeated more
// often than the handle tables could hold if a cycle leaked one object (the
// per-process default is 10,000 GDI and 10,000 USER objects). Afterwards the
// window must paint the same pixels as at the start and the icon must still
// change. Where the system counts its objects (Windows; Wine gives 0) the
// counts must not have grown.
//
// Cycle counts: 10,500 paints of a real window (each a WM_PAINT through
// paintWindow: memory context, bitmap, GDI+ graphics, brushes, fonts) and
// 10,500 icon replacements (21,000 icons made, handed to the window and
// destroyed). Measured under Wine on two cores: 33 s, and 69 s while other
// builds and an end-to-end run shared them.
#include <gtest/gtest.h>

#include <cstdio>

#include "appicon.h"
#include "iconpixels.h"
#include "mainwindow.h"
#include "render.h"
#include "testwindow.h"

namespace {

constexpr int paintCycles = 10500;
constexpr int iconCycles = 10500;

struct counts {
    DWORD gdi = 0, user = 0;
};
counts guiCounts() {
    HANDLE p = GetCurrentProcess();
    return {GetGuiResources(p, GR_GDIOBJECTS), GetGuiResources(p, GR_USEROBJECTS)};
}

// The views a running program goes through: loading, an error, data in the
// large and in the compact layout, a hovered control.
std::vector<mainView> views(const std::shared_ptr<const usage>& u, HICON icon) {
    mainView base;
    base.now = unixLocal(1767225600);  // 2026-01-01
    base.icon = uintptr_t(icon);
    mainView loading = base, failed = base, large = base, compact = base, hovered = base;
    failed.lastErr = errNet;
    large.lastUsage = compact.lastUsage = hovered.lastUsage = u;
    compact.compactOpt = true;
    hovered.hover = "refresh";
    return {loading, failed, large, compact, hovered};
}

std::shared_ptr<const usage> usageOf(double session, double week) {
    auto u = std::make_shared<usage>();
    u->session = {"five_hour", windowLabel("five_hour"), session, {}, true};
    u->week = {"seven_day", windowLabel("seven_day"), week, {}, true};
    u->extra.push_back({"seven_day_opus", windowLabel("seven_day_opus"), 55, {}, true});
    u->source = "usage";
    return u;
}

const mainView* soakShown = nullptr;  // what the soak window paints
int paints = 0;

LRESULT CALLBACK soakProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m != WM_PAINT) return DefWindowProcW(w, m, wp, lp);
    paintWindow(w, [](canvas& c, int, int) { paintScene(c, mainScene(*soakShown)); }, 96);
    ++paints;
    return 0;
}

HWND soakWindow(const mainView& v) {
    HWND w = testWindow(L"ZwSoakTest", winW(v), winHeight(v), soakProc);
    if (w) ShowWindow(w, SW_SHOWNOACTIVATE);
    return w;
}

image paintOf(const mainView& v) {
    return renderImage(winW(v), winHeight(v), [&](canvas& c, int, int) { paintScene(c, mainScene(v)); });
}

int differing(const image& a, const image& b) {
    if (a.w != b.w || a.h != b.h) return -1;
    int n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
    return n;
}

}  // namespace

TEST(Soak, ManyPaintsAndIconsLeaveTheWindowWorking) {
    appIcons icons;
    HWND main = soakWindow(mainView{});
    ASSERT_NE(main, nullptr);
    updateIcon(icons, main, {nullptr, false, iconSession, true}, 96);
    const auto data = usageOf(37.5, 12.4);
    const std::vector<mainView> vs = views(data, icons.big);
    std::vector<image> before;
    for (const auto& v : vs) before.push_back(paintOf(v));
    const counts c0 = guiCounts();

    usage u = *data;
    for (int i = 0; i < iconCycles; ++i) {
        u.session.pct = i % 101;
        updateIcon(icons, main, {&u, i % 7 == 0, i % 3 == 0 ? iconWeek : iconSession, true}, 96);
    }
    for (int i = 0; i < paintCycles; ++i) {
        mainView v = vs[size_t(i) % vs.size()];
        v.icon = uintptr_t(icons.big);
        soakShown = &v;
        RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    soakShown = nullptr;
    const counts c1 = guiCounts();
    std::printf("GDI objects %lu -> %lu, USER objects %lu -> %lu\n", c0.gdi, c1.gdi, c0.user, c1.user);
    EXPECT_EQ(paints, paintCycles);
    EXPECT_LE(c1.gdi, c0.gdi + 16);
    EXPECT_LE(c1.user, c0.user + 16);

    // The same pictures as before the run (the icon in the header aside,
    // which is the same picture under a new handle).
    updateIcon(icons, main, {nullptr, false, iconSession, true}, 96);
    for (size_t k = 0; k < vs.size(); ++k) {
        mainView v = vs[k];
        v.icon = uintptr_t(icons.big);
        EXPECT_EQ(differing(paintOf(v), before[k]), 0) << "view " << k;
    }

    // The icon still follows the numbers.
    HICON low = icons.big;
    const iconPixels lowPx = readIcon(low);
    u.session.pct = 95;
    updateIcon(icons, main, {&u, false, iconSession, true}, 96);
    EXPECT_NE(icons.big, low);
    EXPECT_NE(readIcon(icons.big).px, lowPx.px);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(main, WM_GETICON, ICON_BIG, 0)), icons.big);

    DestroyWindow(main);
    replaceIcons(icons, nullptr, nullptr);
    DestroyIcon(icons.big);
    DestroyIcon(icons.small);
}
