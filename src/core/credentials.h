// The access tokens: Claude Code's credentials file (read afresh before every
// fetch, never written), the choice of token for the current source, and the
// stored form of pasted tokens in the settings file (protected for the
// current Windows user, then Base64).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "errors.h"
#include "timept.h"
#include "wipe.h"

// A token to send, or an error (then token is empty). expiry is the zero time
// for a token without one; plan is the subscription type, possibly empty.
struct tokenResult {
    std::string token;
    timept expiry;
    std::string plan;
    error err;
};

// CLAUDE_CONFIG_DIR/.credentials.json, else <home>/.claude/.credentials.json
// with home = USERPROFILE or the platform's home; cleaned. A profile's own
// folder (configDir, the option "ClaudeConfigDir") comes before both.
std::string credentialsPath(std::string_view configDir = {});
// Reads and parses the file at credentialsPath(configDir); unreadable → errNoToken.
tokenResult tokenFromCredentials(std::string_view configDir = {});
// Any malformed content, or no access token → errNoToken.
tokenResult parseCredentials(std::string_view bytes);
// source is the option "Quelle", ownStored the option "Token", configDir the
// option "ClaudeConfigDir" (copies taken when the fetch started). "eigen"
// uses the own token, never the file.
tokenResult currentToken(const std::string& source, const std::string& ownStored, const std::string& configDir = {});

// The usable form of the stored options "Token" and "HAToken": empty when
// nothing is stored or it cannot be decoded or unprotected. Not trimmed.
std::string ownToken(const std::string& stored);
std::string haToken(const std::string& stored);
// The stored form of a pasted token: trimmed, protected, Base64. Blank or a
// failed protection gives the empty text.
std::string encToken(std::string_view token);

// Standard Base64 (RFC 4648, "+" and "/", "=" padding, no line breaks).
std::string base64Encode(std::string_view bytes);
// nullopt for a length that is not a multiple of four, a character outside
// the alphabet, or misplaced padding.
std::optional<std::string> base64Decode(std::string_view text);

