// Protection of stored secrets for the current user. On Windows this is
// CryptProtectData/CryptUnprotectData; the native build has a stand-in for
// tests that is plainly not protection.
#pragma once
#include <string>

// Protects (protect = true) or unprotects the bytes; empty input or any
// failure gives the empty result.
std::string dpapi(const std::string& bytes, bool protect);
