// UTF-8 helpers shared by the readers of outside text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Appends the UTF-8 form of the code point cp (at most U+10FFFF).
void putUtf8(std::string& out, uint32_t cp);
// Next code point of UTF-8 text at s[i]; advances i. Lone surrogates encoded
// as three bytes (from a UTF-16 file) come back as themselves; a malformed
// byte gives U+FFFD. Either clears valid, which is otherwise left as it is.
uint32_t nextCodePoint(std::string_view s, size_t& i, bool& valid);
// A byte inside a character, not at its start: text is never cut before one.
inline bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
