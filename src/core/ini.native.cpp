// The settings store outside Windows: single keys of a private-profile file
// with the model of GetPrivateProfileStringW/WritePrivateProfileStringW.
//
// Model: "[section]" lines open sections, "key=value" lines hold keys;
// section and key names compare without regard to ASCII case; the first
// matching key wins; white space around names and values is dropped, as is
// one pair of matching quotes around a value; ";" lines are comments.
//
// Encodings read: UTF-16LE with BOM, UTF-8 with BOM, and BOM-less 8-bit
// text. The 8-bit text is taken as UTF-8 when all of it is valid UTF-8 (what
// this writer produces, and plain ASCII), else as Windows-1252 (what the
// Windows functions write on a German system). A write keeps the file's
// encoding, re-encodes nothing but the changed line and goes through a file
// beside it that replaces the old one in one step, so a stop half-way never
// loses the settings.
//
// Loading the options reads every key one by one: the decoded file is kept
// while its stamp (fileStampOf) says it is unchanged, and read anew as soon
// as anything, this writer or another program, has changed it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "fileio.h"
#include "http.h"
#include "ini.h"
#include "timept.h"
#include "utf8.h"

namespace {

// ============================================================ encodings

enum class enc { utf8, utf8Bom, utf16, cp1252 };

// Windows-1252 0x80…0x9F; the five unassigned bytes map to the C1 controls of
// the same number, as MultiByteToWideChar does, so every byte round-trips.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Settings files are mostly ASCII: the conversions below pass each run of
// it on in one piece.
bool ascii(char c) { return uint8_t(c) < 0x80; }

// The end of the run of ASCII that starts at i.
size_t asciiEnd(std::string_view s, size_t i) {
    while (i < s.size() && ascii(s[i])) ++i;
    return i;
}

bool validUtf8(std::string_view s) {
    bool valid = true;
    for (size_t i = asciiEnd(s, 0); i < s.size() && valid; i = asciiEnd(s, i)) nextCodePoint(s, i, valid);
    return valid;
}

std::string fromUtf16(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t n = bytes.size() / 2;
    auto unit = [&](size_t k) { return uint32_t(uint8_t(bytes[2 * k])) | uint32_t(uint8_t(bytes[2 * k + 1])) << 8; };
    for (size_t k = 0; k < n; ++k) {
        uint32_t u = unit(k);
        if (u >= 0xD800 && u < 0xDC00 && k + 1 < n && unit(k + 1) >= 0xDC00 && unit(k + 1) < 0xE000) {
            putUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else {
            putUtf8(out, u);
        }
    }
    return out;
}

std::string toUtf16(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    auto put = [&](uint32_t u) {
        out += char(u & 0xFF);
        out += char(u >> 8);
    };
    bool valid = true;
    for (size_t i = 0; i < s.size();) {
        const size_t end = asciiEnd(s, i);
        if (end > i) {
            size_t at = out.size();
            out.resize(at + 2 * (end - i));  // the high bytes stay 0
            for (; i < end; ++i, at += 2) out[at] = s[i];
            continue;
        }
        uint32_t cp = nextCodePoint(s, i, valid);
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

std::string fromCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const size_t end = asciiEnd(bytes, i);
        out.append(bytes, i, end - i);
        if (end == bytes.size()) break;
        const uint8_t c = uint8_t(bytes[end]);
        putUtf8(out, c < 0xA0 ? cp1252High[c - 0x80] : c);
        i = end;
    }
    return out;
}

// The bytes 0x80…0x9F by the character they stand for.
struct cpByte {
    char16_t cp;
    uint8_t byte;
};
const std::array<cpByte, 32>& cp1252Back() {
    static const std::array<cpByte, 32> back = [] {
        std::array<cpByte, 32> a{};
        for (size_t k = 0; k < a.size(); ++k) a[k] = {cp1252High[k], uint8_t(0x80 + k)};
        std::sort(a.begin(), a.end(), [](cpByte x, cpByte y) { return x.cp < y.cp; });
        return a;
    }();
    return back;
}

// Characters Windows-1252 cannot hold become "?", as WideCharToMultiByte does.
std::string toCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool valid = true;
    for (size_t i = 0; i < s.size();) {
        const size_t end = asciiEnd(s, i);
        out.append(s, i, end - i);
        if (end == s.size()) break;
        i = end;
        const uint32_t cp = nextCodePoint(s, i, valid);
        char c = '?';
        if (cp >= 0xA0 && cp <= 0xFF) {
            c = char(cp);
        } else {
            const auto& back = cp1252Back();
            auto at = std::lower_bound(back.begin(), back.end(), cp, [](cpByte e, uint32_t v) { return e.cp < v; });
            if (at != back.end() && at->cp == cp) c = char(at->byte);
        }
        out += c;
    }
    return out;
}

struct iniText {
    enc encoding = enc::utf8;
    std::string text;  // UTF-8
};

iniText decode(std::string_view bytes) {
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE)
        return {enc::utf16, fromUtf16(bytes.substr(2))};
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {enc::utf8Bom, std::string(bytes.substr(3))};
    if (validUtf8(bytes)) return {enc::utf8, std::string(bytes)};
    return {enc::cp1252, fromCp1252(bytes)};
}

std::string encode(enc e, std::string_view text) {
    switch (e) {
    case enc::utf16: return "\xFF\xFE" + toUtf16(text);
    case enc::utf8Bom: return "\xEF\xBB\xBF" + std::string(text);
    case enc::cp1252: return toCp1252(text);
    case enc::utf8: break;
    }
    return std::string(text);
}

// ============================================================ lines

struct iniLine {
    size_t begin = 0, end = 0;  // the line without its line feed
    enum { other, section, key } kind = other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value;  // key value, trimmed
};

std::vector<iniLine> splitLines(std::string_view text) {
    std::vector<iniLine> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        iniLine l;
        l.begin = pos;
        l.end = end;
        std::string_view t = trimSpace(text.substr(pos, end - pos));
        if (!t.empty() && t[0] == '[') {
            size_t close = t.rfind(']');
            if (close != std::string_view::npos) {
                l.kind = iniLine::section;
                l.name = trimSpace(t.substr(1, close - 1));
            }
        } else if (!t.empty() && t[0] != ';') {
            size_t eq = t.find('=');
            l.kind = iniLine::key;
            l.name = trimSpace(t.substr(0, eq));
            l.value = eq == std::string_view::npos ? std::string_view() : trimSpace(t.substr(eq + 1));
        }
        lines.push_back(l);
        pos = end + 1;
    }
    return lines;
}

struct found {
    int keyLine = -1;      // the first matching key
    int sectionEnd = -1;   // last non-blank line of the first matching section
};

found locate(const std::vector<iniLine>& lines, std::string_view section, std::string_view key) {
    found f;
    bool inSection = false;
    int sectionsSeen = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const iniLine& l = lines[i];
        if (l.kind == iniLine::section) {
            inSection = equalFoldASCII(l.name, section);
            if (inSection && ++sectionsSeen == 1) f.sectionEnd = int(i);
            continue;
        }
        if (!inSection || l.kind != iniLine::key) continue;
        if (equalFoldASCII(l.name, key)) {
            f.keyLine = int(i);
            return f;
        }
        // A new key goes after the first such section's last key.
        if (sectionsSeen == 1) f.sectionEnd = int(i);
    }
    return f;
}

// GetPrivateProfileStringW's buffer: 4096 code units with the NUL, and the
// text ends at the first NUL.
std::string limitValue(std::string_view v) {
    v = v.substr(0, v.find('\0'));
    // No character takes more UTF-16 units than UTF-8 bytes.
    if (v.size() <= 4095) return std::string(v);
    size_t units = 0, i = 0;
    bool valid = true;
    while (i < v.size()) {
        size_t at = i;
        uint32_t cp = nextCodePoint(v, i, valid);
        units += cp >= 0x10000 ? 2 : 1;
        if (units > 4095) return std::string(v.substr(0, at));
    }
    return std::string(v);
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::string_view cutAtNul(std::string_view s) { return s.substr(0, s.find('\0')); }

// ============================================================ the decoded file

// One state of a file, never changed once made: its lines point into its text.
struct iniFile {
    std::string path;
    fileStamp stamp;
    iniText file;
    std::vector<iniLine> lines;
};

std::mutex keptMu;
std::shared_ptr<const iniFile> kept;  // the last file read that had a stamp

// The file decoded, or null when it cannot be read. The stamp is taken before
// the read, so a change during the read makes the next call read again.
std::shared_ptr<const iniFile> loadIni(const std::string& path) {
    const std::optional<fileStamp> stamp = fileStampOf(path);
    if (stamp) {
        std::lock_guard<std::mutex> lock(keptMu);
        if (kept && kept->stamp == *stamp && kept->path == path) return kept;
    }
    std::string bytes;
    if (!fileRead(path, bytes)) return nullptr;
    auto f = std::make_shared<iniFile>();
    f->path = path;
    f->file = decode(bytes);
    f->lines = splitLines(f->file.text);
    if (stamp) {
        f->stamp = *stamp;
        std::lock_guard<std::mutex> lock(keptMu);
        kept = f;
    }
    return f;
}

}  // namespace

std::string iniRead(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& def) {
    if (const std::shared_ptr<const iniFile> f = loadIni(path)) {
        found at = locate(f->lines, cutAtNul(section), cutAtNul(key));
        if (at.keyLine >= 0) return limitValue(unquote(f->lines[size_t(at.keyLine)].value));
    }
    // The platform strips trailing blanks from the default.
    std::string_view d = def;
    while (!d.empty() && d.back() == ' ') d.remove_suffix(1);
    return limitValue(d);
}

void iniWrite(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value) {
    static const iniFile none;
    const std::shared_ptr<const iniFile> loaded = loadIni(path);
    const iniFile& f = loaded ? *loaded : none;
    std::string_view sec = cutAtNul(section), k = cutAtNul(key), v = cutAtNul(value);
    const std::string& text = f.file.text;
    const std::vector<iniLine>& lines = f.lines;
    found at = locate(lines, sec, k);
    size_t crlf = text.find('\n');
    std::string nl = crlf == std::string::npos || (crlf > 0 && text[crlf - 1] == '\r') ? "\r\n" : "\n";

    std::string out;
    out.reserve(text.size() + k.size() + v.size() + sec.size() + 8);
    if (at.keyLine >= 0) {
        // Same key line, same spelling of the key, same line ending.
        const iniLine& l = lines[size_t(at.keyLine)];
        size_t cr = l.end > l.begin && text[l.end - 1] == '\r' ? 1 : 0;
        out.append(text, 0, l.begin);
        out.append(l.name).append("=").append(v);
        out.append(text, l.end - cr, std::string::npos);
    } else if (at.sectionEnd >= 0) {
        const iniLine& l = lines[size_t(at.sectionEnd)];
        out.append(text, 0, l.end);
        if (l.end < text.size()) out += '\n';  // keeps that line's own ending
        else out += nl;
        out.append(k).append("=").append(v).append(nl);
        if (l.end < text.size()) out.append(text, l.end + 1, std::string::npos);
    } else {
        out = text;
        if (!out.empty() && out.back() != '\n') out += nl;
        out.append("[").append(sec).append("]").append(nl);
        out.append(k).append("=").append(v).append(nl);
    }
    fileWriteAtomic(path, encode(f.file.encoding, out));
}
