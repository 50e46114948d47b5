// The options panel's working copy: building it, the field actions, and saving.
#include "optionsedit.h"

#include <algorithm>
#include <array>
#include <span>

#include "credentials.h"
#include "decimal.h"
#include "fileio.h"
#include "http.h"
#include "runvalue.h"
#include "timept.h"
#include "utf8.h"

namespace {

// The two token fields and where the working copy keeps them.
struct tokenSlot {
    const char* key;
    std::string workCopy::*text;
    bool workCopy::*edited;
};
constexpr tokenSlot tokenSlots[] = {
    {"tok", &workCopy::tokenEdit, &workCopy::tokenEdited},
    {"hatok", &workCopy::haTokenEdit, &workCopy::haTokenEdited},
};

// White space beyond ASCII that pasted text brings along, as UTF-8. Each is
// a lead byte and continuation bytes, so none ends with another's start:
// which of two blanks goes first never changes what is left.
constexpr std::string_view wideBlanks[] = {"\u00a0", "\u200b", "\u2028", "\u2029", "\u202f",
                                           "\u2060", "\u3000", "\ufeff"};

// What each field says in place of its value after it refused a paste.
constexpr struct {
    const char* key;
    bool workCopy::*refused;
    txt<0> note;
} refusals[] = {
    {"tok", &workCopy::tokenRefused, "Zu lang f\u00fcr ein Token"},
    {"hatok", &workCopy::haTokenRefused, "Zu lang f\u00fcr ein Token"},
    {"haurl", &workCopy::haURLRefused, "Keine g\u00fcltige Adresse"},
};

// The length of the white space that ends s, 0 when there is none.
size_t blankBefore(std::string_view s) {
    if (s.empty()) return 0;
    if (uint8_t(s.back()) < 0x80) return isSpace(s.back()) ? 1 : 0;
    for (std::string_view b : wideBlanks)
        if (s.ends_with(b)) return b.size();
    return 0;
}

bool* refusedFlag(workCopy& w, std::string_view key) {
    for (const auto& r : refusals)
        if (key == r.key) return &(w.*r.refused);
    return nullptr;
}

const tokenSlot* tokenSlotOf(std::string_view key) {
    for (const tokenSlot& s : tokenSlots)
        if (key == s.key) return &s;
    return nullptr;
}

// Replaces a token field's text, wiping the old one.
void setToken(workCopy& w, const tokenSlot& s, std::string text) {
    secureWipe(w.*s.text);
    w.*s.text = std::move(text);
    w.*s.edited = true;
}

// The working copy in the shape of the live values, so that every key is
// written in the form the settings table gives it. Tokens stay as stored.
options applied(const workCopy& w, options o) {
    o.intervalMin = intOf(w, "interval");
    o.iconMode = intOf(w, "icon");
    o.taskbarOn = flagOf(w, "taskbar");
    o.startMin = flagOf(w, "startmin");
    o.compactOpt = intOf(w, "size") == 1;
    o.popupOn = flagOf(w, "popup");
    o.hideMin = intOf(w, "hide");
    o.updAuto = flagOf(w, "upd");
    o.notifyOn = flagOf(w, "notify");
    o.sourceOpt = intOf(w, "src");
    o.haURL = w.haURLEdit;
    o.design = intOf(w, "design");
    o.language = intOf(w, "lang") == 1 ? lang::en : lang::de;
    if (w.named) o.claudeConfigDir = w.configDirEdit;
    return o;
}

// The panel-backed keys, in the order they are written.
constexpr optId panelKeys[] = {optInterval, optIcon,   optTaskbar, optStartMin, optCompact, optPopup,
                               optHideMin,  optUpdAuto, optNotify,  optDesign,   optLanguage};

// ================================================================ host names

// Characters no host name shows: C1 controls, the no-break and soft hyphen,
// the general punctuation block (spaces, zero widths, direction controls),
// variation selectors and specials. A name holding one would look like
// another.
constexpr struct {
    uint32_t from, to;
} hiddenChars[] = {{0x80, 0xA0}, {0xAD, 0xAD}, {0x2000, 0x206F}, {0x3000, 0x3000},
                   {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFF0, 0xFFFF}};

bool hostChar(uint32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    for (const auto& r : hiddenChars)
        if (c >= r.from && c <= r.to) return false;
    return true;
}

// Punycode's bias adaptation (RFC 3492, 6.1).
uint32_t adaptBias(uint64_t delta, size_t points, bool first) {
    delta = first ? delta / 700 : delta / 2;
    delta += delta / points;
    uint32_t k = 0;
    for (; delta > 35 * 26 / 2; k += 36) delta /= 35;
    return k + uint32_t(36 * delta / (delta + 38));
}

// The length of the punycode of cps (RFC 3492, 6.3, counting instead of
// writing): what an internationalised label's ASCII form holds after "xn--".
size_t punycodeLength(std::span<const uint32_t> cps) {
    size_t basic = 0;
    for (uint32_t c : cps) basic += c < 0x80;
    size_t out = basic + (basic > 0);  // the basic code points and their "-"
    uint32_t n = 0x80, bias = 72;
    uint64_t delta = 0;
    for (size_t h = basic; h < cps.size(); ++delta, ++n) {
        uint32_t m = UINT32_MAX;
        for (uint32_t c : cps)
            if (c >= n && c < m) m = c;
        delta += uint64_t(m - n) * (h + 1);
        n = m;
        for (uint32_t c : cps) {
            if (c < n) ++delta;
            if (c != n) continue;
            // delta as a number of base-36 digits with thresholds from bias
            uint64_t q = delta;
            for (uint32_t k = 36;; k += 36) {
                const uint32_t t = k <= bias ? 1 : k >= bias + 26 ? 26 : k - bias;
                ++out;
                if (q < t) break;
                q = (q - t) / (36 - t);
            }
            bias = adaptBias(delta, h + 1, h == basic);
            delta = 0;
            ++h;
        }
    }
    return out;
}

// The length of a label's ASCII form: itself, or "xn--" and its punycode
// when it holds other characters; 0 when it is no label ("-" at an end, a
// character outside the rule, malformed UTF-8, more than 63 characters).
size_t labelLength(std::string_view label) {
    if (label.empty() || label.front() == '-' || label.back() == '-') return 0;
    std::array<uint32_t, 63> cps;
    size_t n = 0;
    bool wide = false, valid = true;
    for (size_t i = 0; i < label.size(); ++n) {
        if (n == cps.size()) return 0;
        cps[n] = nextCodePoint(label, i, valid);
        if (!valid || !hostChar(cps[n])) return 0;
        wide |= cps[n] >= 0x80;
    }
    const size_t ascii = wide ? 4 + punycodeLength({cps.data(), n}) : n;
    return ascii <= 63 ? ascii : 0;
}

// Labels of at most 63 characters, at most 253 in all (in their ASCII
// form), and the root's dot at the end if one likes.
bool hostNameOK(std::string_view h) {
    if (h.ends_with('.')) h.remove_suffix(1);
    size_t total = 0;
    for (size_t start = 0; start <= h.size();) {
        const size_t dot = std::min(h.find('.', start), h.size());
        const size_t n = labelLength(h.substr(start, dot - start));
        if (n == 0) return false;
        total += n + (start > 0);
        start = dot + 1;
    }
    return total <= 253;
}

// "[...]" holding hex digits, ":" and "." only.
bool ipv6Literal(std::string_view h) {
    return h.size() > 2 && h.size() <= 47 && h.front() == '[' && h.back() == ']' &&
           h.substr(1, h.size() - 2).find_first_not_of("0123456789abcdefABCDEF:.") == std::string_view::npos;
}

// 1 to 65535: port 0 reaches no server.
bool portOK(std::string_view p) {
    const std::optional<int64_t> n = allDigits(p, 5) ? parseWhole(p) : std::nullopt;
    return n && *n >= 1 && *n <= 65535;
}

}  // namespace

workCopy workFrom(const options& o, bool autostart, std::string ownToken, std::string haToken) {
    workCopy w;
    w.optFlags = {{"taskbar", o.taskbarOn}, {"top", o.onTop},     {"auto", autostart},
                  {"startmin", o.startMin}, {"popup", o.popupOn}, {"upd", o.updAuto},
                  {"notify", o.notifyOn}};
    w.optInts = {{"interval", o.intervalMin}, {"icon", o.iconMode}, {"src", o.sourceOpt},
                 {"size", o.compactOpt ? 1 : 0}, {"hide", o.hideMin}, {"design", o.design},
                 {"lang", o.language == lang::en ? 1 : 0}};
    w.tokenEdit = std::move(ownToken);
    w.haTokenEdit = std::move(haToken);
    w.haURLEdit = o.haURL;
    return w;
}

bool flagOf(const workCopy& w, std::string_view key) {
    auto it = w.optFlags.find(key);
    return it != w.optFlags.end() && it->second;
}

int intOf(const workCopy& w, std::string_view key) {
    auto it = w.optInts.find(key);
    return it == w.optInts.end() ? 0 : it->second;
}

bool fieldOn(const workCopy& w, std::string_view key) {
    static constexpr struct {
        const char* key;
        int source;
    } fields[] = {{"tok", 1}, {"hatok", 2}, {"haurl", 2}};
    for (const auto& f : fields)
        if (key == f.key) return intOf(w, "src") == f.source;
    return key == "cfgdir" && w.named && intOf(w, "src") == 0;
}

// ================================================================ field actions

size_t blankAt(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    if (uint8_t(s[i]) < 0x80) return isSpace(s[i]) ? 1 : 0;
    for (std::string_view b : wideBlanks)
        if (s.substr(i).starts_with(b)) return b.size();
    return 0;
}

std::string_view trimBlank(std::string_view s) {
    while (size_t n = blankAt(s, 0)) s.remove_prefix(n);
    while (size_t n = blankBefore(s)) s.remove_suffix(n);
    return s;
}

std::string pastedText(std::string_view clip, size_t* steps) {
    std::string s(clip);  // worked on in place: no regrowth, so no stray copy of a token
    // Each byte joins what is kept, and a blank it completes leaves at once.
    // Taking out one blank can join the bytes around it into another (a
    // lone lead byte, a space, a continuation byte); that one is completed
    // by a later byte and leaves then, so one pass leaves no blank behind,
    // and since no blank's end is another's start, what is left is what
    // taking out blanks in any order leaves.
    size_t kept = 0;
    for (char c : clip) {
        s[kept++] = c;
        kept -= blankBefore(std::string_view(s.data(), kept));
        if (steps) ++*steps;
    }
    s.resize(kept);
    return s;
}

std::string pastedURL(std::string_view s) {
    std::string url;
    url.reserve(s.size() + 7);  // built in place: what turns out no address is wiped whole
    if (s.find("://") == std::string_view::npos) url = "http://";
    url.append(s);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

bool haAddressOK(std::string_view url) {
    const size_t scheme = startsWithFold(url, "https://") ? 8 : startsWithFold(url, "http://") ? 7 : 0;
    if (scheme == 0) return false;
    url.remove_prefix(scheme);
    const size_t pathAt = std::min(url.find('/'), url.size());
    std::string_view host = url.substr(0, pathAt);
    const std::string_view path = url.substr(pathAt);
    // A port follows the last ":" that is not inside an IPv6 address's brackets.
    const size_t colon = host.rfind(':');
    if (colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
        if (!portOK(host.substr(colon + 1))) return false;
        host = host.substr(0, colon);
    }
    return (hostNameOK(host) || ipv6Literal(host)) && std::all_of(path.begin(), path.end(), urlChar);
}

void pasteField(workCopy& w, std::string_view key, std::string_view clip) {
    bool* refused = refusedFlag(w, key);
    if (!refused) return;
    if (key == "haurl") w.haURLAdjusted = false;
    if (clip.size() > pasteMax) {  // no field's text: not even copied
        *refused = true;
        return;
    }
    std::string s = pastedText(clip);
    if (s.empty()) return;
    if (const tokenSlot* t = tokenSlotOf(key)) {
        setToken(w, *t, std::move(s));
        *refused = false;
    } else {
        std::string url = pastedURL(s);
        *refused = !haAddressOK(url);
        if (*refused)
            secureWipe(url);  // most likely a token: not shown, not kept
        else
            w.haURLEdit = std::move(url);
    }
    secureWipe(s);
}

const char* refusedNote(const workCopy& w, std::string_view key) {
    for (const auto& r : refusals)
        if (key == r.key) return w.*r.refused ? tr(r.note).data() : nullptr;  // a row's text ends in a NUL
    return nullptr;
}

std::string folderText(std::string_view s) {
    s = trimBlank(s);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = trimBlank(s.substr(1, s.size() - 2));
    return std::string(s);
}

std::string adjustedNote(const workCopy& w) {
    return w.haURLAdjusted && !w.haURLRefused ? tr("Angepasst: {1}", w.haURLEdit) : std::string();
}

void startTyping(workCopy& w, std::string_view key) {
    const bool folder = key == "cfgdir";
    if (!folder) w.haURLAdjusted = false;
    w.urlTyping = typing{editOf(folder ? w.configDirEdit : w.haURLEdit, pasteMax), 0, std::string(key)};
    w.urlTyping->edit.text.reserve(pasteMax);  // typing never moves the text, leaving a copy behind
    editPress(w.urlTyping->edit, editKey::selectAll);
}

bool endTyping(workCopy& w) {
    if (!w.urlTyping) return true;
    if (w.urlTyping->key == "cfgdir") {
        w.configDirEdit = folderText(w.urlTyping->edit.text);
        w.urlTyping.reset();
        return true;
    }
    std::string s = pastedText(w.urlTyping->edit.text);
    std::string url = s.empty() ? std::string(haDefaultURL) : pastedURL(s);
    const bool changed = url != w.urlTyping->edit.text;
    editWipe(w.urlTyping->edit);
    w.urlTyping.reset();
    secureWipe(s);
    w.haURLRefused = !haAddressOK(url);
    w.haURLAdjusted = changed && !w.haURLRefused;
    if (w.haURLRefused)
        secureWipe(url);  // most likely a token: not shown, not kept
    else
        w.haURLEdit = std::move(url);
    return !w.haURLRefused;
}

void typingPaste(workCopy& w, std::string_view clip) {
    if (!w.urlTyping || clip.size() > pasteMax) return;
    std::string s = w.urlTyping->key == "cfgdir" ? folderText(clip) : pastedText(clip);
    editInsert(w.urlTyping->edit, s);
    secureWipe(s);
}

void clearField(workCopy& w, std::string_view key) {
    if (bool* refused = refusedFlag(w, key)) *refused = false;
    if (key == "haurl") w.haURLAdjusted = false;
    if (const tokenSlot* t = tokenSlotOf(key))
        setToken(w, *t, "");
    else if (key == "haurl")
        w.haURLEdit = haDefaultURL;
    else if (key == "cfgdir")
        w.configDirEdit.clear();
}

void wipeTokens(workCopy& w) {
    for (const tokenSlot& s : tokenSlots) secureWipe(w.*s.text);
    if (w.urlTyping) editWipe(w.urlTyping->edit);
    w.urlTyping.reset();
}

// ================================================================ saving

void optionsSave(const workCopy& w, options& live, const saveHost& h) {
    const options o = applied(w, live);
    for (optId id : panelKeys) h.write(optKey(id), optionText(o, id));
    live.updAuto = o.updAuto;

    // Another address of the same server kind is another source too, and
    // another Claude Code folder another account.
    const bool sourceChanged =
        o.sourceOpt != live.sourceOpt || o.haURL != live.haURL || o.claudeConfigDir != live.claudeConfigDir;
    h.write(optKey(optSource), optionText(o, optSource));
    h.write(optKey(optHAURL), optionText(o, optHAURL));
    if (w.named) h.write(optKey(optConfigDir), optionText(o, optConfigDir));
    // An unedited token is not written, so its stored form stays as it was.
    if (w.tokenEdited) h.write(optKey(optToken), encToken(w.tokenEdit));
    if (w.haTokenEdited) h.write(optKey(optHAToken), encToken(w.haTokenEdit));

    // An entry that starts a program is left as it is, whichever copy it
    // starts; one whose program is gone (moved since) would start nothing.
    const autostartStep step = autostartPlan(flagOf(w, "auto"), h.autostartValue(), fileExists);
    if (step != autostartKeep) h.autostartSet(step == autostartWrite);

    const int oldInterval = live.intervalMin;
    h.load();  // every live value back from the file, normalised
    const bool top = flagOf(w, "top");
    if (top != live.onTop) h.setOnTop(top);
    h.updateIcon();
    h.resizeMain();

    if (sourceChanged) {
        h.forgetSource();
        h.resizeMain();
        h.updateIcon();
    }
    // A longer interval keeps the fetch already planned.
    if (sourceChanged || w.tokenEdited || w.haTokenEdited || live.intervalMin < oldInterval) {
        h.startFetch();
        h.haHistoryRefresh();
    }
}
