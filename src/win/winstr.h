// UTF-8 (the core's text) <-> UTF-16 (Windows' text) at the boundary.
#pragma once
#include <string>
#include <string_view>

std::wstring u16(std::string_view s);   // invalid UTF-8 gives the empty text
std::string u8(std::wstring_view s);
