// The clipboard's text for "Einfügen".
#pragma once
#include <string>

// The Unicode text on the clipboard (UTF-8), up to its first NUL; empty when
// the clipboard cannot be opened or holds no text. At most pasteMax + 1
// UTF-16 units are read, each at least a byte of UTF-8, so a text that no
// field takes still comes back too long for one, while the rest of it is
// never copied.
std::string clipboardText();
