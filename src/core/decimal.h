// Reading a decimal number from text that a server or a file sent: header
// values, Home Assistant states, expiry times.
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
