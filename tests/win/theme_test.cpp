// The light theme on Windows: Windows' app mode read from the registry, the
// choice of "Design" applied at once, a change of app mode taken live by
// every window, and the paint in the light colours.
#include <gtest/gtest.h>

#include <string>

#include "options.h"
#include "popup.h"
#include "render.h"
#include "testpopup.h"
#include "testwindow.h"
#include "theme.h"

namespace {

const wchar_t* personalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Sets AppsUseLightTheme (none: removes it) and puts back what was there.
struct scopedAppMode {
    std::optional<uint32_t> before = appsUseLightTheme();
    explicit scopedAppMode(std::optional<uint32_t> v) { set(v); }
    ~scopedAppMode() { set(before); }
    static void set(std::optional<uint32_t> v) {
        if (v) {
            DWORD d = *v;
            RegSetKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme", REG_DWORD, &d, sizeof d);
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme");
        }
    }
};

struct Theme : ::testing::Test {
    options saved = opt;
    ~Theme() override {
        opt = saved;
        themeRefresh();
    }
};

TEST_F(Theme, SystemFollowsTheAppModeInTheRegistry) {
    const struct {
        int design;
        std::optional<uint32_t> mode;
        bool light;
    } rows[] = {
        {2, 0u, false}, {2, 1u, true}, {2, std::nullopt, true}, {0, 1u, false}, {1, 0u, true},
    };
    for (const auto& r : rows) {
        scopedAppMode m(r.mode);
        EXPECT_EQ(appsUseLightTheme(), r.mode);
        opt.design = r.design;
        themeRefresh();
        EXPECT_EQ(lightTheme, r.light) << r.design << " " << r.mode.value_or(99);
    }
}

// Windows tells every top-level window with WM_SETTINGCHANGE and the text
// "ImmersiveColorSet"; Wine sends none, so the test sends it.
TEST_F(Theme, AppModeChangeIsTakenLiveByAPopup) {
    scopedAppMode dark(0u);
    opt.design = 2;
    themeRefresh();
    ASSERT_FALSE(lightTheme);
    popup p;
    testPopup = &p;
    HWND w = testWindow(L"ZwThemeTest", 50, 50, testPopupProc);
    ASSERT_NE(w, nullptr);
    scopedAppMode::set(1u);
    SendMessageW(w, WM_SETTINGCHANGE, 0, LPARAM(L"Policy"));
    EXPECT_FALSE(lightTheme) << "another setting changes nothing";
    SendMessageW(w, WM_SETTINGCHANGE, 0, 0);
    EXPECT_FALSE(lightTheme) << "nor one without a text";
    SendMessageW(w, WM_SETTINGCHANGE, 0, LPARAM(L"ImmersiveColorSet"));
    EXPECT_TRUE(lightTheme);
    DestroyWindow(w);
    testPopup = nullptr;
}

TEST_F(Theme, PaintTakesTheLightColours) {
    opt.design = 1;
    themeRefresh();
    bool seen = false;
    image im = renderImage(20, 20, [&](canvas& c, int, int) {
        seen = c.light;
        c.rect(0, 0, 20, 20, colBg);
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(im.at(10, 10), lightColor(colBg, false));
    opt.design = 0;
    EXPECT_TRUE(themeRefresh()) << "back to dark is a change";
    EXPECT_FALSE(themeRefresh()) << "and the same again is none";
}

}  // namespace
