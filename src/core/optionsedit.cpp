// The options panel's working copy: building it, the field actions, and saving.
#include "optionsedit.h"

#include <algorithm>

#include "credentials.h"
#include "fileio.h"
#include "http.h"
#include "runvalue.h"
#include "timept.h"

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

// White space beyond ASCII that pasted text brings along, as UTF-8.
constexpr std::string_view wideBlanks[] = {"\u00a0", "\u200b", "\u2028", "\u2029", "\u3000"};

// Labels of letters, digits and "-", not at a label's ends; each 1 to 63
// characters, all together at most 253.
bool hostNameOK(std::string_view h) {
    if (h.empty() || h.size() > 253) return false;
    for (size_t start = 0; start <= h.size();) {
        const size_t dot = std::min(h.find('.', start), h.size());
        const std::string_view label = h.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
        start = dot + 1;
    }
    return true;
}

// "[...]" holding hex digits, ":" and "." only.
bool ipv6Literal(std::string_view h) {
    return h.size() > 2 && h.size() <= 47 && h.front() == '[' && h.back() == ']' &&
           h.substr(1, h.size() - 2).find_first_not_of("0123456789abcdefABCDEF:.") == std::string_view::npos;
}

// The length of the white space that ends s, 0 when there is none.
size_t blankBefore(std::string_view s) {
    if (s.empty()) return 0;
    if (isSpace(s.back())) return 1;
    for (std::string_view b : wideBlanks)
        if (s.ends_with(b)) return b.size();
    return 0;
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
    return o;
}

// The panel-backed keys, in the order they are written.
constexpr optId panelKeys[] = {optInterval, optIcon,    optTaskbar, optStartMin, optCompact,
                               optPopup,    optHideMin, optUpdAuto, optNotify};

}  // namespace

workCopy workFrom(const options& o, bool autostart, std::string ownToken, std::string haToken) {
    workCopy w;
    w.optFlags = {{"taskbar", o.taskbarOn}, {"top", o.onTop},     {"auto", autostart},
                  {"startmin", o.startMin}, {"popup", o.popupOn}, {"upd", o.updAuto},
                  {"notify", o.notifyOn}};
    w.optInts = {{"interval", o.intervalMin}, {"icon", o.iconMode}, {"src", o.sourceOpt},
                 {"size", o.compactOpt ? 1 : 0}, {"hide", o.hideMin}};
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
    return false;
}

// ================================================================ field actions

size_t blankAt(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    if (isSpace(s[i])) return 1;
    for (std::string_view b : wideBlanks)
        if (s.substr(i).starts_with(b)) return b.size();
    return 0;
}

std::string_view trimBlank(std::string_view s) {
    while (size_t n = blankAt(s, 0)) s.remove_prefix(n);
    while (size_t n = blankBefore(s)) s.remove_suffix(n);
    return s;
}

std::string pastedText(std::string_view clip) {
    std::string s(clip);  // worked on in place: no regrowth, so no stray copy of a token
    // Taking out one blank can join the bytes around it into another (a
    // lone lead byte, a space, a continuation byte): again until none is left.
    for (bool removed = true; removed;) {
        removed = false;
        size_t out = 0;
        for (size_t i = 0; i < s.size();) {
            const size_t n = blankAt(s, i);
            if (n == 0) s[out++] = s[i];
            removed |= n != 0;
            i += n == 0 ? 1 : n;
        }
        s.resize(out);
    }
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
        if (!allDigits(host.substr(colon + 1), 5)) return false;
        host = host.substr(0, colon);
    }
    return (hostNameOK(host) || ipv6Literal(host)) && std::all_of(path.begin(), path.end(), urlChar);
}

void pasteField(workCopy& w, std::string_view key, std::string_view clip) {
    std::string s = pastedText(clip);
    if (s.empty()) return;
    if (const tokenSlot* t = tokenSlotOf(key)) {
        setToken(w, *t, std::move(s));
    } else if (key == "haurl") {
        std::string url = pastedURL(s);
        w.haURLRefused = !haAddressOK(url);
        if (w.haURLRefused)
            secureWipe(url);  // most likely a token: not shown, not kept
        else
            w.haURLEdit = std::move(url);
    }
    secureWipe(s);
}

void clearField(workCopy& w, std::string_view key) {
    if (const tokenSlot* t = tokenSlotOf(key)) {
        setToken(w, *t, "");
    } else if (key == "haurl") {
        w.haURLEdit = haDefaultURL;
        w.haURLRefused = false;
    }
}

void wipeTokens(workCopy& w) {
    for (const tokenSlot& s : tokenSlots) secureWipe(w.*s.text);
}

// ================================================================ saving

void optionsSave(const workCopy& w, options& live, const saveHost& h) {
    const options o = applied(w, live);
    for (optId id : panelKeys) h.write(optKey(id), optionText(o, id));
    live.updAuto = o.updAuto;

    // Another address of the same server kind is another source too.
    const bool sourceChanged = o.sourceOpt != live.sourceOpt || o.haURL != live.haURL;
    h.write(optKey(optSource), optionText(o, optSource));
    h.write(optKey(optHAURL), optionText(o, optHAURL));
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
