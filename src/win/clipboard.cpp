// Reading and writing the clipboard's text.
#include "clipboard.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "optionsedit.h"
#include "winstr.h"

std::string clipboardText() {
    if (!OpenClipboard(nullptr)) return "";
    std::string text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            // Bounded by the block too: another program's text need not end in a NUL.
            const size_t cap = std::min<size_t>(pasteMax + 1, GlobalSize(h) / sizeof(wchar_t));
            const wchar_t* end = std::find(p, p + cap, L'\0');
            text = u8(std::wstring_view(p, size_t(end - p)));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

bool setClipboardText(HWND owner, const std::string& text) {
    const std::wstring w = u16(text);
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
    if (!g) return false;
    void* p = GlobalLock(g);
    if (!p) {
        GlobalFree(g);
        return false;
    }
    std::memcpy(p, w.c_str(), (w.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(g);
    bool ok = false;
    if (OpenClipboard(owner)) {
        ok = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, g) != nullptr;
        CloseClipboard();
    }
    if (!ok) GlobalFree(g);  // the clipboard owns it only once it took it
    return ok;
}
