// Claude Code's credentials file, token choice and the stored token form.
#include "credentials.h"

#include <vector>

#include "decimal.h"
#include "dpapi.h"
#include "fileio.h"
#include "jsonread.h"

namespace {

// ---------------------------------------------------------------- paths

#ifdef _WIN32
constexpr char sep = '\\';
bool isSep(char c) { return c == '\\' || c == '/'; }
#else
constexpr char sep = '/';
bool isSep(char c) { return c == '/'; }
#endif

std::string platformHome() {
#ifdef _WIN32
    std::string drive = envText("HOMEDRIVE"), path = envText("HOMEPATH");
    return path.empty() ? "" : drive + path;
#else
    return envText("HOME");
#endif
}

// Joins the parts with the separator, then drops empty and "." elements.
// A leading separator (and on Windows a leading "\\" of a UNC path) stays.
std::string joinClean(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!joined.empty()) joined += sep;
        joined += p;
    }
    std::string prefix;
    if (!joined.empty() && isSep(joined[0])) prefix = std::string(1, sep);
#ifdef _WIN32
    if (joined.size() > 1 && isSep(joined[0]) && isSep(joined[1])) prefix = std::string(2, sep);
#endif
    std::string out;
    size_t i = 0;
    while (i < joined.size()) {
        size_t j = i;
        while (j < joined.size() && !isSep(joined[j])) ++j;
        std::string_view elem(joined.data() + i, j - i);
        if (!elem.empty() && elem != ".") {
            if (!out.empty()) out += sep;
            out += elem;
        }
        i = j + 1;
    }
    out = prefix + out;
    return out.empty() ? "." : out;
}

// A credentials file holds a few hundred bytes; a larger one is not read.
constexpr size_t credentialsCap = 1 << 20;  // 1 MiB

std::optional<std::string> readWholeFile(const std::string& path) {
    std::string buf;
    if (!fileReadSecret(path, buf, credentialsCap)) return std::nullopt;
    return buf;
}

// ---------------------------------------------------------------- file content

tokenResult noToken() { return {{}, {}, {}, errNoToken}; }

// "expiresAt" as a string: quotes and blanks at both ends ignored; empty,
// "null" and anything but a number mean "no expiry".
timept expiryText(std::string_view s) {
    while (!s.empty() && (s.front() == '"' || s.front() == ' ')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == '"' || s.back() == ' ')) s.remove_suffix(1);
    if (s.empty() || s == "null") return zeroTime();
    std::optional<double> n = parseDecimal(s);
    return n ? unixNumberTime(*n) : zeroTime();
}

// Picks the three members out of the events of the file. Depth 1 is the top
// object, depth 2 the object of "claudeAiOauth"; values deeper down are
// passed over. Of duplicate names the last counts. The token is copied once,
// into r.token, which the caller wipes if the file turns out unreadable.
struct credReader {
    enum member : uint8_t { mNone, mOauth, mToken, mPlan, mExpiry };
    enum presence : uint8_t { absent, present, wrongType };

    tokenResult& r;
    int depth = 0;
    member next = mNone;  // whose value comes next
    bool inOauth = false;
    presence oauth = absent, token = absent, plan = absent;

    bool operator()(const jsonItem& it) {
        bool opens = it.ev == jsonEv::beginObject || it.ev == jsonEv::beginArray;
        bool closes = it.ev == jsonEv::endObject || it.ev == jsonEv::endArray;
        if (depth == 0 && it.ev != jsonEv::beginObject) return false;  // not an object
        if (closes) {
            if (--depth == 1) inOauth = false;
            return true;
        }
        if (it.ev == jsonEv::key) {
            if (depth == 1) startMember(it.text == "claudeAiOauth" ? mOauth : mNone);
            if (depth == 2 && inOauth)
                startMember(it.text == "accessToken" ? mToken
                            : it.text == "subscriptionType" ? mPlan
                            : it.text == "expiresAt" ? mExpiry
                                                     : mNone);
            return true;
        }
        if (depth == 1 && next == mOauth) {
            oauth = it.ev == jsonEv::null ? absent : it.ev == jsonEv::beginObject ? present : wrongType;
            inOauth = oauth == present;
        }
        if (depth == 2 && inOauth) value(it);
        next = mNone;
        if (opens) ++depth;
        return true;
    }

    // A name seen again forgets what its earlier value gave.
    void startMember(member m) {
        next = m;
        if (m == mOauth) oauth = absent;
        if (m == mOauth || m == mToken) {
            token = absent;
            secureWipe(r.token);
        }
        if (m == mOauth || m == mPlan) {
            plan = absent;
            r.plan.clear();
        }
        if (m == mOauth || m == mExpiry) r.expiry = zeroTime();
    }

    void value(const jsonItem& it) {
        bool isString = it.ev == jsonEv::string;
        presence p = it.ev == jsonEv::null ? absent : isString ? present : wrongType;
        switch (next) {
        case mToken:
            token = p;
            if (isString) r.token.assign(it.text);
            break;
        case mPlan:
            plan = p;
            if (isString) r.plan.assign(it.text);
            break;
        case mExpiry:
            if (it.ev == jsonEv::number) r.expiry = unixNumberTime(it.num);
            if (isString) r.expiry = expiryText(it.text);
            break;
        default: break;
        }
    }

    bool usable() const { return oauth == present && token == present && !r.token.empty() && plan != wrongType; }
};

std::string unprotectStored(const std::string& stored) {
    std::optional<std::string> blob = base64Decode(stored);
    if (!blob) return "";
    return dpapi(*blob, false);
}

// ---------------------------------------------------------------- Base64

constexpr char b64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int b64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string credentialsPath(std::string_view configDir) {
    if (!trimSpace(configDir).empty()) return joinClean({std::string(trimSpace(configDir)), ".credentials.json"});
    std::string dir = envText("CLAUDE_CONFIG_DIR");
    if (!dir.empty()) return joinClean({dir, ".credentials.json"});
    std::string home = envText("USERPROFILE");
    if (home.empty()) home = platformHome();
    return joinClean({home, ".claude", ".credentials.json"});
}

tokenResult tokenFromCredentials(std::string_view configDir) {
    std::optional<std::string> bytes = readWholeFile(credentialsPath(configDir));
    if (!bytes) return noToken();
    tokenResult r = parseCredentials(*bytes);
    secureWipe(*bytes);
    return r;
}

// The file's bytes to a token, without leaving a copy of a secret anywhere
// but in the result.
tokenResult parseCredentials(std::string_view bytes) {
    tokenResult r;
    credReader rd{r};
    std::string scratch;
    bool ok = jsonStreamSecret(bytes, scratch, rd) && rd.usable();
    secureWipe(scratch);
    if (ok) return r;
    secureWipe(r.token);
    return noToken();
}

tokenResult currentToken(const std::string& source, const std::string& ownStored, const std::string& configDir) {
    if (source != "eigen") return tokenFromCredentials(configDir);
    std::string t = ownToken(ownStored);
    if (t.empty()) return noToken();
    return {std::move(t), zeroTime(), "", {}};
}

std::string ownToken(const std::string& stored) { return unprotectStored(stored); }
std::string haToken(const std::string& stored) { return unprotectStored(stored); }

std::string encToken(std::string_view token) {
    std::string plain(trimSpace(token));
    if (plain.empty()) return "";
    std::string blob = dpapi(plain, true);
    secureWipe(plain);
    return base64Encode(blob);
}

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (n > 1) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (n > 2) v |= uint32_t(uint8_t(bytes[i + 2]));
        out += b64Alphabet[(v >> 18) & 63];
        out += b64Alphabet[(v >> 12) & 63];
        out += n > 1 ? b64Alphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? b64Alphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        // Padding only in the last quantum: "xx==" or "xxx=".
        size_t pad = 0;
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t v = 0;
        for (size_t k = 0; k < 4 - pad; ++k) {
            int d = b64Value(text[i + k]);
            if (d < 0) return std::nullopt;
            v |= uint32_t(d) << (18 - 6 * k);
        }
        out += char(v >> 16);
        if (pad < 2) out += char(v >> 8);
        if (pad < 1) out += char(v);
    }
    return out;
}

