// The notification rules over the applied fetches, their texts, and
// the record of what was announced in the settings file.
#include "notify.h"

#include "analysis.h"
#include "history.h"
#include "ini.h"
#include "lang.h"
#include "options.h"
#include "texts.h"

namespace {

// In ascending order; bit i of announced::done settles row i.
struct threshold {
    double pct;
    noteKind kind;
    const char* word;  // its form in the settings file
};
constexpr threshold thresholds[] = {
    {80, noteKind::at80, "80"},
    {95, noteKind::at95, "95"},
    {limitPct, noteKind::limit, "100"},
};
constexpr uint8_t limitBit = 1 << 2;

// Whether cur lies in another window than the reset time names: another
// reset time, or, where the source gives none, a fall as the statistics
// read one.
bool newWindow(const timept& resets, const window& cur, const window* prev) {
    if (!sameWindow(resets, cur.resets)) return true;
    return cur.resets.zero() && prev && cur.pct < prev->pct - 0.5;
}

// The text with the window's reset appended, when it has one.
std::string withReset(std::string text, const window& s, const timept& now) {
    return s.resets.zero() ? text : tr("{1} (Reset {2})", text, whenText(s.resets, now));
}

std::string noteText(noteKind k, const window& s, const std::optional<forecast>& pace, const timept& now) {
    switch (k) {
    case noteKind::limit:
        return s.resets.zero() ? std::string(tr("Session-Limit erreicht"))
                               : tr("Session-Limit erreicht – wieder frei {1}", atText(s.resets, now));
    case noteKind::free: return std::string(tr("Session wieder frei – das Limit ist zurückgesetzt"));
    default: break;
    }
    if (!pace) return withReset(tr("Session bei {1}", pctText(s.pct)), s, now);
    return withReset(tr("Session bei {1} – bei diesem Tempo {2} erschöpft", pctText(s.pct), atText(pace->at, now)), s,
                     now);
}

// Narrator reads the balloon aloud: its text is in words, as spoken.
std::string balloonText(noteKind k, const window& s, const std::optional<forecast>& pace, const timept& now) {
    return said([&] { return noteText(k, s, pace, now); });
}

}  // namespace

std::vector<note> notifyStep(announced& st, const noteIn& in) {
    if (in.err || !in.cur) return {};
    const window& s = in.cur->session;
    const window* prev = in.prev ? &in.prev->session : nullptr;
    std::vector<note> out;
    // 1. A new window: the one before, if it reached the limit, is free again.
    if (newWindow(st.resets, s, prev)) {
        if (prev && (st.done & limitBit)) out.push_back({noteKind::free, balloonText(noteKind::free, s, {}, in.now)});
        st = {s.resets, 0};
    }
    // 2. Every threshold reached is settled; of those not settled before,
    //    the highest is announced. Not on the first fetch after start: a
    //    value found there above a threshold may have been above it before.
    int crossed = -1;
    for (int i = 0; i < int(std::size(thresholds)) && s.pct >= thresholds[i].pct; ++i) {
        const uint8_t bit = uint8_t(1 << i);
        if (prev && !(st.done & bit)) crossed = i;
        st.done |= bit;
    }
    if (crossed >= 0) {
        // A forecast of an older window (a lagging history) says nothing here.
        std::optional<forecast> pace = in.pace && sameWindow(in.pace->resets, s.resets) ? in.pace : std::nullopt;
        const noteKind k = thresholds[crossed].kind;
        out.push_back({k, balloonText(k, s, pace, in.now)});
    }
    if (!in.on) out.clear();
    return out;
}

void notifyFetch(notifier& n, const noteIn& in) {
    const announced before = n.rec;
    for (const note& x : notifyStep(n.rec, in)) n.show(x);
    if (n.rec != before) n.save(n.rec);
}

// ================================================================ settings file

announced announcedLoad(const std::string& iniPath) {
    const std::string v = iniRead(iniPath, secAnnounced, keyAnnouncedSession, "");
    announced a;
    size_t comma = v.find(',');
    a.resets = fromUnix(iniInt(std::string_view(v).substr(0, comma)));
    while (comma != std::string::npos) {
        const size_t next = v.find(',', comma + 1);
        const std::string_view word = std::string_view(v).substr(comma + 1, next - comma - 1);
        for (size_t i = 0; i < std::size(thresholds); ++i)
            if (word == thresholds[i].word) a.done |= uint8_t(1 << i);
        comma = next;
    }
    return a;
}

void announcedSave(const std::string& iniPath, const announced& a) {
    std::string v = std::to_string(unixOr0(a.resets));
    for (size_t i = 0; i < std::size(thresholds); ++i)
        if (a.done & (1 << i)) v += std::string(",") + thresholds[i].word;
    iniWrite(iniPath, secAnnounced, keyAnnouncedSession, v);
}
