// The clipboard's text as "Einfügen" reads it: Unicode text, an empty
// clipboard, other content, one with a NUL inside, and an overlong text,
// which is read only as far as needed to refuse it and leaves no copy.
#include "clipboard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "freedscan.h"
#include "optionsedit.h"
#include "wipe.h"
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

TEST(Clipboard, EndsAtTheFirstNul) {
    clipOwner c;
    ASSERT_TRUE(c.hwnd);
    const wchar_t cut[] = L"vor\0nach";
    ASSERT_TRUE(c.put(CF_UNICODETEXT, cut, sizeof cut));
    EXPECT_EQ(clipboardText(), "vor");
}

// A field's worth comes whole; of a longer text one unit more than that,
// however long it is and whatever its characters' width in UTF-8.
TEST(Clipboard, ReadsNoMoreThanAFieldTakes) {
    clipOwner c;
    ASSERT_TRUE(c.hwnd);
    const struct {
        std::wstring text;
        std::string want;
    } rows[] = {
        {std::wstring(pasteMax, L'k'), std::string(pasteMax, 'k')},
        {std::wstring(pasteMax + 1, L'k'), std::string(pasteMax + 1, 'k')},
        {std::wstring(256 * 1024, L'k'), std::string(pasteMax + 1, 'k')},
        {std::wstring(256 * 1024, L'\u20ac'), [] {
             std::string s;
             for (size_t i = 0; i <= pasteMax; ++i) s += "\u20ac";
             return s;
         }()},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(c.putText(r.text));
        EXPECT_EQ(clipboardText(), r.want) << r.text.size() << " units";
    }
}

// A token field given a long text from the clipboard keeps its token and
// says so; once the caller wipes what it read, no copy of the text is left
// in freed memory.
TEST(Clipboard, OverlongTextIsRefusedAndLeavesNoCopy) {
    clipOwner c;
    ASSERT_TRUE(c.hwnd);
    const std::string secret = "sk-ant-oat01-QmVpc3BpZWxUb2tlbkZ1ZXJEZW5XaXBlVGVzdA";
    std::wstring text;
    while (text.size() < 64 * 1024) text += u16(secret + "\r\n");
    ASSERT_TRUE(c.putText(text));
    workCopy w = workFrom(options{}, false, "alt", "alt");
    freedScan scan(secret);
    {
        std::string clip = clipboardText();
        EXPECT_GT(clip.size(), pasteMax);
        pasteField(w, "tok", clip);
        secureWipe(clip);
    }
    EXPECT_EQ(w.tokenEdit, "alt");
    EXPECT_TRUE(refusedNote(w, "tok"));
    EXPECT_GT(scan.blocks(), 0);
    EXPECT_EQ(scan.hits(), 0);
}
