// The clipboard's text for "Einfügen".
#pragma once
#include <string>

// The Unicode text on the clipboard (UTF-8), up to its first NUL and at most
// 4096 UTF-16 units; empty when the clipboard cannot be opened or holds no text.
std::string clipboardText();
