// Home Assistant history: request path, streaming parse of the answer into
// state-change events, their merge into samples, and densifying.
//
// The answer can be tens of megabytes (31 days of several sensors), so it is
// read as a stream of events: no document tree, one compact event per state
// object.
#include "hahistory.h"

#include <algorithm>

#include "jsonread.h"

namespace {

// ============================================================ request

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string percent(std::string_view s, bool pathSegment) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (unreserved(c) || (pathSegment && std::string_view("$&+,:;=@").find(char(c)) != std::string_view::npos)) {
            out += char(c);
        } else if (c == ' ' && !pathSegment) {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// ============================================================ events

// The sensors in the order an event's ID is compared with them.
enum field : uint8_t { fSess, fWeek, fSReset, fWReset, fExPct, fOther };

// One state change, its state already read for its sensor.
struct ev {
    timept t;        // "last_changed"
    timept when;     // reset sensors: the state as a time (zero time if unreadable)
    double num = 0;  // percentage sensors: the state as a number, when isNum
    field f = fOther;
    bool isNum = false;
};

field fieldOf(std::string_view id, const haEntities& e) {
    const std::string* ids[] = {&e.sess, &e.week, &e.sReset, &e.wReset, &e.exPct};
    for (uint8_t i = 0; i < 5; ++i)
        if (!ids[i]->empty() && *ids[i] == id) return field(i);
    return fOther;
}

// Reads the events of [[{…}, …], …]. Depth: 1 in the outer array, 2 in an
// inner array, 3 in a state object, deeper inside a member's value (passed
// over). Null elements and null members count as empty; a member that is
// read must be a string, as in the states source, and of duplicate names the
// last counts; any other shape stops the read.
struct historyReader {
    enum member : uint8_t { mNone, mID, mState, mChanged };

    const haEntities& ents;
    std::vector<ev>& out;
    std::vector<size_t>& runs;  // where each inner array's events begin
    int depth = 0;
    member key = mNone;
    // The current entity of the inner array: none until an object names one.
    bool haveID = false;
    field current = fOther;
    // The object being read; the buffers are reused from object to object.
    std::string id, state, changed;

    historyReader(const haEntities& e, std::vector<ev>& o, std::vector<size_t>& r) : ents(e), out(o), runs(r) {}

    bool operator()(const jsonItem& it) {
        if (!typeFits(it.ev)) return false;
        switch (it.ev) {
        case jsonEv::beginArray: return startArray();
        case jsonEv::beginObject: return startObject();
        case jsonEv::endArray:
        case jsonEv::endObject: return end();
        case jsonEv::key: return onKey(it.text);
        case jsonEv::null: return depth > 0;  // null elements of either array count as empty
        case jsonEv::string: return value(it.text);
        default: return depth >= 3;  // numbers and booleans: only as a member's value
        }
    }

    // At depth 3 every event but a key or the object's end is the value of
    // the member named last.
    bool typeFits(jsonEv ev) {
        if (depth != 3 || !target()) return true;
        return ev == jsonEv::string || ev == jsonEv::null || ev == jsonEv::key || ev == jsonEv::endObject;
    }
    bool startArray() {
        if (depth == 2) return false;  // an inner array holds objects
        if (depth == 1) {
            haveID = false;
            runs.push_back(out.size());
        }
        ++depth;
        return true;
    }
    bool startObject() {
        if (depth < 2) return false;
        if (depth == 2) {
            id.clear();
            state.clear();
            changed.clear();
        }
        ++depth;
        return true;
    }
    // Only a state object closes back to depth 2.
    bool end() {
        if (--depth == 2) finishObject();
        return true;
    }
    bool onKey(std::string_view k) {
        key = mNone;
        if (depth != 3) return true;
        key = k == "entity_id" ? mID : k == "state" ? mState : k == "last_changed" ? mChanged : mNone;
        if (std::string* t = target()) t->clear();
        return true;
    }
    bool value(std::string_view s) {
        if (depth < 3) return false;
        if (depth == 3)
            if (std::string* t = target()) t->assign(s);
        return true;
    }
    std::string* target() { return key == mID ? &id : key == mState ? &state : key == mChanged ? &changed : nullptr; }

    void finishObject() {
        if (!id.empty()) {
            haveID = true;
            current = fieldOf(id, ents);
        }
        timept t = parseTime(changed);
        if (!haveID || t.zero()) return;
        ev e;
        e.t = t;
        e.f = current;
        if (current == fSReset || current == fWReset) {
            e.when = parseTime(state);
        } else if (current != fOther) {
            if (auto v = haNum(state)) {
                e.num = *v;
                e.isNum = true;
            }
        }
        out.push_back(e);
    }
};

// Running merge of the sorted events into samples.
std::vector<sample> mergeEvents(const std::vector<ev>& evs) {
    std::vector<sample> out;
    out.reserve(evs.size());  // at most one sample per event; no doubling of a large list
    sample run;  // zero time, 0 %, no reset times, extra -1
    bool haveSess = false, haveWeek = false;
    for (const ev& e : evs) {
        switch (e.f) {
        case fSess:
            if (!e.isNum) continue;  // skipped completely
            run.sess = clampPct(e.num);
            haveSess = true;
            break;
        case fWeek:
            if (!e.isNum) continue;
            run.week = clampPct(e.num);
            haveWeek = true;
            break;
        case fSReset: run.sReset = e.when; break;
        case fWReset: run.wReset = e.when; break;
        case fExPct: run.extra = e.isNum ? clampPct(e.num) : -1; break;
        case fOther: break;
        }
        if (!haveSess || !haveWeek) continue;
        run.t = e.t;
        if (!out.empty() && out.back().t.us == run.t.us)
            out.back() = run;
        else
            out.push_back(run);
    }
    return out;
}

// Keeps the samples to the range asked for: none after end, and of those
// before start only the last, moved to start (the state in force then). One
// stray time stamp years away would otherwise have densify fill the years
// between in ten-minute steps.
std::vector<sample> clipToRange(std::vector<sample> list, const timept& start, const timept& end) {
    auto before = [](const sample& s, const timept& t) { return s.t < t; };
    list.erase(std::upper_bound(list.begin(), list.end(), end, [](const timept& t, const sample& s) { return t < s.t; }),
               list.end());
    auto first = std::lower_bound(list.begin(), list.end(), start, before);
    if (first != list.begin() && (first == list.end() || first->t.us != start.us)) {
        --first;
        first->t = start;
    }
    list.erase(list.begin(), first);
    // The list was reserved for every event of the answer; what was merged
    // or clipped away would stay allocated as long as the history is shown.
    list.shrink_to_fit();
    return list;
}

}  // namespace

std::string haHistoryPath(const timept& start, const timept& end, const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) {
        if (!joined.empty()) joined += ',';
        joined += id;
    }
    return "/api/history/period/" + percent(rfc3339Utc(start), true) + "?end_time=" + percent(rfc3339Utc(end), false) +
           "&filter_entity_id=" + percent(joined, false) + "&minimal_response&no_attributes";
}

haHistory fetchHAHistory(const httpClient& c, const std::string& address, const std::string& token,
                         const timept& start, const haEntities& ents, const timept& end) {
    std::vector<std::string> ids = ents.list();
    if (ids.empty()) return {{}, errHANoSensor};
    haBody b = haGet(c, address, token, haHistoryPath(start, end, ids));
    if (b.err) return {{}, b.err};
    haHistory h = parseHAHistory(b.body, ents);
    h.list = clipToRange(std::move(h.list), start, end);
    return h;
}

haHistory parseHAHistory(std::string_view body, const haEntities& ents) {
    // 1./2. One pass: every state object with a current entity and a
    //    readable time becomes an event.
    std::vector<ev> evs;
    std::vector<size_t> runs;
    evs.reserve(body.size() / 64);
    historyReader h(ents, evs, runs);
    if (!jsonStream(body, h)) return {{}, errFormat};
    // 3. By time, equal times in the answer's order: each inner array (one
    //    entity, usually sorted already) is sorted on its own, then
    //    neighbouring arrays are merged, earlier first, until one is left.
    auto byTime = [](const ev& a, const ev& b) { return a.t < b.t; };
    runs.push_back(evs.size());
    for (size_t r = 0; r + 1 < runs.size(); ++r) {
        auto b = evs.begin() + ptrdiff_t(runs[r]), e = evs.begin() + ptrdiff_t(runs[r + 1]);
        if (!std::is_sorted(b, e, byTime)) std::stable_sort(b, e, byTime);
    }
    while (runs.size() > 2) {
        std::vector<size_t> merged;
        for (size_t r = 0; r + 1 < runs.size(); r += 2) {
            merged.push_back(runs[r]);
            if (r + 2 < runs.size())
                std::inplace_merge(evs.begin() + ptrdiff_t(runs[r]), evs.begin() + ptrdiff_t(runs[r + 1]),
                                   evs.begin() + ptrdiff_t(runs[r + 2]), byTime);
        }
        merged.push_back(evs.size());
        runs = std::move(merged);
    }
    // 4./5. The running sample.
    return {mergeEvents(evs), {}};
}

std::vector<sample> densify(std::span<const sample> list, int64_t stepSec, const timept& end) {
    std::vector<sample> out;
    if (list.empty() || stepSec <= 0) return std::vector<sample>(list.begin(), list.end());
    const int64_t step = stepSec * usPerSec;
    for (size_t i = 0; i < list.size(); ++i) {
        const sample& s = list[i];
        out.push_back(s);
        const timept& next = i + 1 < list.size() ? list[i + 1].t : end;
        for (timept t = addSeconds(s.t, stepSec); t < next; t.us += step) {
            sample c = s;
            c.t = t;
            // The session window has reset since the last recorded change.
            if (!s.sReset.zero() && t > s.sReset) {
                c.sess = 0;
                c.sReset = zeroTime();
            }
            out.push_back(c);
        }
    }
    return out;
}
