// Where DLLs come from and what a missing one does, after the program's own
// guardDllLoads: delay-loaded calls into a DLL that exists nowhere, or to a
// function a DLL lacks, fail as calls (on the test thread, inside a window
// procedure, on a background thread) instead of raising an exception, and a
// DLL planted beside the exe is never loaded. The suite
// DISABLED_WithoutSystemDlls runs only in its own ctest run
// (wintests_without_dlls, run-without-dlls.sh), where Wine is told that
// winhttp, crypt32, oleacc, shell32, dwmapi and uiautomationcore do not
// exist: each feature then ends in its own error. (oleaut32 stays: Wine's GDI+ imports it, and
// Windows always has it.)
#include "dllload.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
#include <shellapi.h>

#include <thread>

#include "anthropic.h"
#include "autostart.h"
#include "exepath.h"
#include "dpapi.h"
#include "errors.h"
#include "fake.h"
#include "popup.h"
#include "testpopup.h"
#include "uiadefs.h"
#include "timept.h"
#include "winsend.h"
#include "winstr.h"

// Delay-loaded through tests/win/dll/*.def: zwabsent.dll exists nowhere (its
// last function is imported under the name LresultFromObject), kernel32 has
// no ZwNoSuchCall, and zwplanted.dll lies only where a test plants it.
extern "C" {
INT_PTR WINAPI ZwAbsentCall(int);
INT_PTR WINAPI ZwAbsentInWindowProc(int);
INT_PTR WINAPI ZwAbsentOnThread(int);
LRESULT WINAPI ZwAbsentLresult(int);
INT_PTR WINAPI ZwNoSuchCall(int);
int WINAPI zwPlanted();
}

namespace {

struct callResult {
    INT_PTR value = -1;
    DWORD err = 0;
};

template <class fn>
callResult call(fn f) {
    SetLastError(0);
    callResult r;
    r.value = f();
    r.err = GetLastError();
    return r;
}

LRESULT CALLBACK callingProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP) return ZwAbsentInWindowProc(int(wp));
    return DefWindowProcW(h, m, wp, lp);
}

std::wstring exeFolder() {
    const std::wstring self = exePath();
    return self.substr(0, self.find_last_of(L"\\/") + 1);
}

}  // namespace

TEST(DllLoad, MissingDelayLoadedCallsFailInsteadOfRaising) {
    guardDllLoads();
    const callResult direct = call([] { return ZwAbsentCall(1); });
    EXPECT_EQ(direct.value, 0);
    EXPECT_EQ(direct.err, DWORD(ERROR_PROC_NOT_FOUND));
    const callResult again = call([] { return ZwAbsentCall(2); });
    EXPECT_EQ(again.value, 0) << "the stand-in stays in place";

    const callResult hr = call([] { return ZwAbsentLresult(1); });
    EXPECT_LT(hr.value, 0) << "a failing HRESULT, sign-extended to the LRESULT";
    EXPECT_EQ(HRESULT(hr.value), HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND));

    const callResult noFunc = call([] { return ZwNoSuchCall(1); });
    EXPECT_EQ(noFunc.value, 0);
    EXPECT_EQ(noFunc.err, DWORD(ERROR_PROC_NOT_FOUND));

    WNDCLASSW wc{};
    wc.lpfnWndProc = callingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZwDllCalls";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SendMessageW(w, WM_APP, 3, 0), 0);
    DestroyWindow(w);

    callResult onThread;
    std::thread([&] { onThread = call([] { return ZwAbsentOnThread(4); }); }).join();
    EXPECT_EQ(onThread.value, 0);
    EXPECT_EQ(onThread.err, DWORD(ERROR_PROC_NOT_FOUND));
}

// The DLL beside the exe is a working one (asked for by that folder, it
// loads), yet the delay-loaded call never reaches it.
TEST(DllLoad, ADllBesideTheExeIsNeverLoaded) {
    guardDllLoads();
    const std::wstring planted = exeFolder() + L"zwplanted.dll";
    ASSERT_TRUE(CopyFileW((exeFolder() + L"planted\\zwplanted.dll").c_str(), planted.c_str(), FALSE));
    const callResult r = call([] { return INT_PTR(zwPlanted()); });
    EXPECT_EQ(r.value, 0) << "42 is the planted DLL's answer";
    EXPECT_EQ(GetModuleHandleW(L"zwplanted.dll"), nullptr);
    EXPECT_EQ(LoadLibraryW(L"zwplanted.dll"), nullptr);

    HMODULE h = LoadLibraryExW(L"zwplanted.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    EXPECT_NE(h, nullptr) << "the planted file is a DLL that loads";
    if (h) FreeLibrary(h);
    EXPECT_TRUE(DeleteFileW(planted.c_str()));
}

// ============================================================ without the system's DLLs

namespace {

// Wine was told that these DLLs do not exist (run-without-dlls.sh).
void expectMissing() {
    for (const wchar_t* dll : {L"winhttp.dll", L"crypt32.dll", L"oleacc.dll", L"shell32.dll"}) {
        HMODULE h = LoadLibraryW(dll);
        ASSERT_EQ(h, nullptr) << "run by run-without-dlls.sh, where " << u8(dll) << " is missing";
    }
}

}  // namespace

// With the fake server listening, nothing reaches it: the fetch is "Keine
// Verbindung", as when the server cannot be reached.
TEST(DISABLED_WithoutSystemDlls, AFetchIsNoConnection) {
    guardDllLoads();
    expectMissing();
    _putenv_s("ANTHROPIC_BASE_URL", fakeURL("/anthropic/").c_str());
    const size_t before = fakeLog().size();
    const usageResult r = fetchUsage(anthropicClient(winSend), "sk-ant-oat01-tok", zeroTime(), "", nowLocal);
    EXPECT_FALSE(r.u);
    EXPECT_EQ(r.err, errNet);
    EXPECT_EQ(errText(r.err), "Keine Verbindung");
    EXPECT_EQ(fakeLog().size(), before);
}

TEST(DISABLED_WithoutSystemDlls, NoTokenIsProtectedOrRead) {
    guardDllLoads();
    expectMissing();
    EXPECT_EQ(dpapi("geheim", true), "");
    EXPECT_EQ(dpapi("AQAAANCMnd8BFdERjHoAwE", false), "");
}

// The window answers a screen reader's question with a failure, and the
// program's own question for an object gets none.
TEST(DISABLED_WithoutSystemDlls, NoAccessibleObject) {
    guardDllLoads();
    expectMissing();
    popup p;
    p.build = [] {
        scene s;
        s.w = 200, s.h = 150;
        s.elems.push_back(element("stats", accRole::pushButton, "Statistik", {10, 10, 50, 20}, "stats"));
        return s;
    };
    p.click = [](HWND, std::string_view) {};
    registerClass(L"ZwNoAccess", testPopupProc, nullptr, nullptr);
    testPopup = &p;
    HWND w = createPopup(L"ZwNoAccess", "Ohne Zugriff", 0, 100, 100, 200, 150);
    ASSERT_NE(w, nullptr) << "a window even without dwmapi";
    EXPECT_LT(SendMessageW(w, WM_GETOBJECT, 0, LPARAM(OBJID_CLIENT)), 0);
    IAccessible* a = nullptr;
    EXPECT_TRUE(FAILED(AccessibleObjectFromWindow(w, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&a))));
    EXPECT_EQ(a, nullptr);
    DestroyWindow(w);
    testPopup = nullptr;
}

// Without uiautomationcore (which is never imported) the window still
// starts, changes and ends: a UI Automation client's question gets the
// default answer, and the scene's changes reach nobody.
TEST(DISABLED_WithoutSystemDlls, NoUiAutomationRoot) {
    guardDllLoads();
    bool on = false;
    popup p;
    p.build = [&on] {
        scene s;
        s.w = 200, s.h = 150;
        s.elems.push_back(element("sw", accRole::checkBox, "Schalter", {10, 10, 50, 20}, "sw"));
        if (on) s.elems.back().state = accChecked;
        return s;
    };
    p.click = [&on](HWND, std::string_view) { on = !on; };
    registerClass(L"ZwNoUia", testPopupProc, nullptr, nullptr);
    testPopup = &p;
    HWND w = createPopup(L"ZwNoUia", "Ohne UIA", 0, 100, 100, 200, 150);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SendMessageW(w, WM_GETOBJECT, 0, LPARAM(uiaRootObjectId)), 0);
    EXPECT_EQ(GetModuleHandleW(L"uiautomationcore.dll"), nullptr);
    popupPress(p, w, "sw");
    EXPECT_TRUE(sceneFind(popupScene(p), "sw")->state & accChecked);
    DestroyWindow(w);
    testPopup = nullptr;
}

TEST(DISABLED_WithoutSystemDlls, NoWebPageOpens) {
    guardDllLoads();
    expectMissing();
    const INT_PTR r = INT_PTR(ShellExecuteW(nullptr, L"open", u16(deadURL("/")).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    EXPECT_LE(r, 32);
}
