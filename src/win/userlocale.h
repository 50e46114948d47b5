// The user's locale as English texts follow it: its short time pattern,
// its designators and its short date, read with GetLocaleInfoEx.
#pragma once
#include "lang.h"

// The text style for language l after the locale named (the user's own
// when null). What the locale does not give keeps the default.
textStyle userTextStyle(lang l, const wchar_t* locale = nullptr);
