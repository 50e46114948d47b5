// Decimal numbers as text: reading those a server or a file sent (header
// values, Home Assistant states, expiry times), and writing fixed-point ones
// for the history file and the texts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An optionally signed decimal number with optional fraction and exponent,
// nothing before or after it (callers trim). Hex, "inf", "nan" and values
// beyond the range of a double are not numbers.
std::optional<double> parseDecimal(std::string_view s);

// An optionally signed whole decimal number that fits 64 bits, nothing before
// or after it (callers trim).
std::optional<int64_t> parseWhole(std::string_view s);

// x in fixed-point notation with that many decimals, rounded from
// the exact binary value with ties to even, and a decimal point whatever
// the C locale's decimal mark: "0.12" for 0.125, "2.67" for 2.675, "-0.00"
// for -0.001. printf's digits, which every C library here rounds exactly,
// so that the exe needs no second floating-point formatter.
std::string fixedDecimal(double x, int decimals);
