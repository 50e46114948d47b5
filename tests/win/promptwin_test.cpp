// The new profile's name window as Windows drives it: it opens once, with
// the name field taking the keyboard, its title naming this profile; typed
// characters fill the field; Enter with a name the rule refuses says so in
// the window, which stays and starts nothing; Escape closes it.
#include <gtest/gtest.h>

#include <string>

#include "app.h"
#include "popup.h"
#include "profileprompt.h"
#include "programrig.h"
#include "promptwin.h"
#include "winstr.h"

namespace {

std::string titleOf(HWND w) {
    wchar_t t[128] = {};
    GetWindowTextW(w, t, 128);
    return u8(t);
}

const elem* shown(const char* id) { return sceneFind(popupScene(*popupOf(promptHwnd)), id); }

TEST(PromptWindow, TypedRefusedAndEscaped) {
    programRig rig;
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    ASSERT_NE(hwndMain, nullptr);
    profileName = "Arbeit";
    struct defaultAfter {
        ~defaultAfter() { profileName.clear(); }
    } after;

    promptOpen();
    const HWND w = promptHwnd;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(titleOf(w), "Neues Profil \u2013 Zeigwerk \u00b7 Arbeit");
    ASSERT_TRUE(shown(promptField));
    EXPECT_TRUE(shown(promptField)->state & accFocused) << "one types the name at once";
    promptOpen();
    EXPECT_EQ(promptHwnd, w) << "one window at a time";

    for (wchar_t c : std::wstring(L"c\u00f6")) SendMessageW(w, WM_CHAR, c, 0);
    SendMessageW(w, WM_CHAR, 0x08, 0);  // Backspace
    for (wchar_t c : std::wstring(L"on")) SendMessageW(w, WM_CHAR, c, 0);
    EXPECT_EQ(shown(promptField)->value, "con");
    SendMessageW(w, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(promptHwnd, w) << "a refused name keeps the window";
    EXPECT_EQ(shown("rule")->name.rfind("\u201econ\u201c taugt nicht als Profilname.", 0), 0u) << shown("rule")->name;
    EXPECT_TRUE(shown(promptField)->state & accFocused) << "to mend the name";

    SendMessageW(w, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(promptHwnd, nullptr);
    EXPECT_FALSE(IsWindow(w));
}

}  // namespace
