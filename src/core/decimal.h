// Reading a decimal number from text that a server or a file sent: header
// values, Home Assistant states, expiry times; and writing one with a fixed
// number of decimals, for the screen and the history file.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// An optionally signed decimal number with optional fraction and exponent,
// nothing before or after it (callers trim). Hex, "inf", "nan" and values
// beyond the range of a double are not numbers.
std::optional<double> parseDecimal(std::string_view s);

// An optionally signed whole decimal number that fits 64 bits, nothing before
// or after it (callers trim).
std::optional<int64_t> parseWhole(std::string_view s);

// v with 0 to 3 decimals, as std::to_chars writes it in chars_format::fixed
// ("-0.50", "inf", "-nan"): rounded from the exact binary value, exact ties
// to even, no grouping. Writes from p and returns the end, or p itself when
// the text does not fit before end. (Its own, because the library's takes
// 174 kB of tables into the exe.)
char* fixedChars(char* p, char* end, double v, int decimals);
