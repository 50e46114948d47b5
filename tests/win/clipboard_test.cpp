// The clipboard's text as "Einfügen" reads it: Unicode text, an empty
// clipboard, other content, an overlong text and one with a NUL inside.
#include "clipboard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "winstr.h"

namespace {

// A message-only window owns what the test puts on the clipboard: without
// an owner, SetClipboardData fails after EmptyClipboard.
struct clipOwner {
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ~clipOwner() { DestroyWindow(hwnd); }

    // Empties the clipboard and, with bytes, puts them there in the format.
    bool put(UINT format, const void* bytes, size_t n) {
        if (!OpenClipboard(hwnd)) return false;
        EmptyClipboard();
        bool ok = true;
        if (bytes) {
            HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
            std::memcpy(GlobalLock(g), bytes, n);
            GlobalUnlock(g);
            ok = SetClipboardData(format, g) != nullptr;
            if (!ok) GlobalFree(g);
        }
        CloseClipboard();
        return ok;
    }
    bool putText(const std::wstring& w) { return put(CF_UNICODETEXT, w.c_str(), (w.size() + 1) * sizeof(wchar_t)); }
};

}  // namespace

TEST(Clipboard, TextEmptyAndOtherContent) {
    clipOwner c;
    ASSERT_TRUE(c.hwnd);

    ASSERT_TRUE(c.putText(u16("sk-ant-oat01 Gr\u00fc\u00dfe\r\n\u20ac \U0001F600")));
    EXPECT_EQ(clipboardText(), "sk-ant-oat01 Gr\u00fc\u00dfe\r\n\u20ac \U0001F600");

    ASSERT_TRUE(c.put(0, nullptr, 0));
    EXPECT_EQ(clipboardText(), "") << "empty clipboard";

    const UINT custom = RegisterClipboardFormatW(L"Zeigwerk test bytes");
    const char bytes[] = "not text";
    ASSERT_TRUE(c.put(custom, bytes, sizeof bytes));
    EXPECT_EQ(clipboardText(), "") << "content that is no text";
}

TEST(Clipboard, EndsAtTheLimitOrTheFirstNul) {
    clipOwner c;
    ASSERT_TRUE(c.hwnd);

    ASSERT_TRUE(c.putText(std::wstring(5000, L'k')));
    EXPECT_EQ(clipboardText(), std::string(4096, 'k')) << "at most 4096 units";

    const wchar_t cut[] = L"vor\0nach";
    ASSERT_TRUE(c.put(CF_UNICODETEXT, cut, sizeof cut));
    EXPECT_EQ(clipboardText(), "vor") << "up to the first NUL";
}
