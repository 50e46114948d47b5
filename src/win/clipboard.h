// The clipboard's text for "Einfügen", and the address field's Ctrl+C.
#pragma once
#include <windows.h>

#include <string>

// The Unicode text on the clipboard (UTF-8), up to its first NUL; empty when
// the clipboard cannot be opened or holds no text. At most pasteMax + 1
// UTF-16 units are read, each at least a byte of UTF-8, so a text that no
// field takes still comes back too long for one, while the rest of it is
// never copied.
std::string clipboardText();

// Puts the text on the clipboard as Unicode text, owned by the window (a
// clipboard emptied without an owner takes no data); false when it cannot.
bool setClipboardText(HWND owner, const std::string& text);
