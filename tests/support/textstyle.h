// The language and style of texts for a test's scope, and the two English
// locales the tests use; shared by the native and the Windows-layer tests.
#pragma once
#include "lang.h"

// Sets the language and style of texts for the lifetime of the object and
// restores the previous one.
struct scopedStyle {
    explicit scopedStyle(const textStyle& s) : old(currentStyle()) { setTextStyle(s); }
    ~scopedStyle() { setTextStyle(old); }
    scopedStyle(const scopedStyle&) = delete;
    scopedStyle& operator=(const scopedStyle&) = delete;
    textStyle old;
};

// English as two locales give it: a 12-hour clock with month before day
// (en-US) and a 24-hour clock with day before month (en-GB).
inline const textStyle enUS{lang::en, "h:mm tt", "AM", "PM", "M/d"};
inline const textStyle enGB{lang::en, "HH:mm", "am", "pm", "dd/MM"};
