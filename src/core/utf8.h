// UTF-8 helpers shared by the readers of outside text.
#pragma once
#include <cstdint>
#include <string>

// Appends the UTF-8 form of the code point cp (at most U+10FFFF).
void putUtf8(std::string& out, uint32_t cp);
