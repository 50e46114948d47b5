// Home Assistant states source: request, sensor matching, state reading.
#include "homeassistant.h"

#include "decimal.h"
#include "jsonread.h"

namespace {

// The friendly-name endings, tested in this order; the longer "extra usage …"
// endings come before plain "extra usage".
struct haRule {
    const char* suffix;
    std::string haEntities::*field;
    const char* mustNotContain;
};
const haRule haRules[] = {
    {"session usage", &haEntities::sess, nullptr},
    {"week usage", &haEntities::week, nullptr},
    {"session reset time", &haEntities::sReset, nullptr},
    {"weekly reset time", &haEntities::wReset, "sonnet"},
    {"extra usage enabled", &haEntities::exOn, nullptr},
    {"extra usage credits", &haEntities::exUsed, nullptr},
    {"extra usage limit", &haEntities::exLimit, nullptr},
    {"extra usage", &haEntities::exPct, nullptr},
};

bool contains(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

std::string lowerASCII(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// An address the send function can be given: http or https, a host, and
// no blanks or control characters anywhere.
bool wellFormedURL(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    std::string scheme = lowerASCII(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") return false;
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (authority.empty()) return false;
    if (authority[0] == '[') {  // an IPv6 literal
        size_t close = authority.find(']');
        return close != std::string_view::npos && close > 1;
    }
    return !authority.substr(0, authority.find(':')).empty();
}

// One step of findHAEntities: the state s offered to the eight fields.
void matchState(haEntities& e, const haState& s) {
    if (!s.entityID.starts_with("sensor.") && !s.entityID.starts_with("binary_sensor.")) return;
    std::string name = lowerASCII(trimSpace(s.friendlyName));
    for (const haRule& r : haRules) {
        if (!name.ends_with(r.suffix) || (r.mustNotContain && contains(name, r.mustNotContain))) continue;
        // First match wins, except that an ID naming "claude" beats one that does not.
        std::string& held = e.*r.field;
        if (held.empty() || (!contains(held, "claude") && contains(s.entityID, "claude"))) held = s.entityID;
        return;
    }
}

// Sensor matching one state at a time, keeping besides the chosen IDs only
// the latest state of each: all that the answer is read for. A state seen
// before its ID was chosen is overwritten by the one that chose it.
struct haMatch {
    haEntities ents;
    haStateTable states;

    void add(const haState& s) {
        matchState(ents, s);
        for (const haRule& r : haRules)
            if (!s.entityID.empty() && ents.*r.field == s.entityID) states[s.entityID] = s.state;
    }
};

// Streams the states answer, an array of state objects (or nulls), into an
// haMatch. Depth: 1 in the array, 2 in a state object, 3 in its
// "attributes"; deeper values are passed over. A member that is read must
// have its JSON type (or be null, which reads as empty): anything else means
// the answer is not what it claims to be. Of duplicate names the last counts.
struct statesReader {
    enum member : uint8_t { mNone, mID, mState, mAttrs, mName };

    haMatch m;
    haState cur;
    int depth = 0;
    member next = mNone;
    bool inAttrs = false;

    bool operator()(const jsonItem& it) {
        if (!typeFits(it.ev)) return false;
        switch (it.ev) {
        case jsonEv::beginArray:
        case jsonEv::beginObject: return open(it.ev == jsonEv::beginObject);
        case jsonEv::endArray:
        case jsonEv::endObject: return close();
        case jsonEv::key: return key(it.text);
        default: return scalar(it);
        }
    }

    // Whether ev may be the value of the member just named.
    bool typeFits(jsonEv ev) const {
        if (ev == jsonEv::null || ev == jsonEv::key || next == mNone) return true;
        return ev == (next == mAttrs ? jsonEv::beginObject : jsonEv::string);
    }
    bool open(bool object) {
        if (depth == 0 && object) return false;   // not an array
        if (depth == 1 && !object) return false;  // an element that is no state object
        if (depth == 1) cur = {};
        if (depth == 2) inAttrs = next == mAttrs;
        next = mNone;
        ++depth;
        return true;
    }
    bool close() {
        --depth;
        if (depth == 2) inAttrs = false;
        if (depth == 1) m.add(cur);
        return true;
    }
    bool key(std::string_view k) {
        next = mNone;
        if (depth == 2) {
            next = k == "entity_id" ? mID : k == "state" ? mState : k == "attributes" ? mAttrs : mNone;
            if (std::string* f = field()) f->clear();
            if (next == mAttrs) cur.friendlyName.clear();
        }
        if (depth == 3 && inAttrs && k == "friendly_name") {
            next = mName;
            cur.friendlyName.clear();
        }
        return true;
    }
    bool scalar(const jsonItem& it) {
        if (depth == 0) return false;
        if (depth == 1 && it.ev != jsonEv::null) return false;
        if (it.ev == jsonEv::string)
            if (std::string* f = field()) f->assign(it.text);
        next = mNone;
        return true;
    }
    std::string* field() {
        return next == mID ? &cur.entityID : next == mState ? &cur.state : next == mName ? &cur.friendlyName : nullptr;
    }
};

std::string stateOf(const haStateTable& t, const std::string& id) {
    if (id.empty()) return "";
    auto it = t.find(id);
    return it == t.end() ? "" : it->second;
}

window haWindow(const char* key, double pct, const std::string& resetState) {
    window w;
    w.key = key;
    w.label = windowLabel(key);
    w.pct = clampPct(pct);
    w.resets = parseTime(resetState);
    w.hasData = true;
    return w;
}

}  // namespace

std::vector<std::string> haEntities::list() const {
    std::vector<std::string> ids;
    for (const std::string* id : {&sess, &week, &sReset, &wReset, &exPct})
        if (!id->empty()) ids.push_back(*id);
    return ids;
}

httpClient haClient(sendFn send) { return {std::move(send), haTimeout}; }

haBody haGet(const httpClient& c, const std::string& address, const std::string& token, const std::string& path) {
    if (trimSpace(token).empty()) return {{}, errHANoToken};
    std::string base = address;
    while (!base.empty() && base.back() == '/') base.pop_back();
    httpReq req;
    req.method = "GET";
    req.url = base + path;
    if (!wellFormedURL(req.url)) return {{}, errHANet};
    req.headers = {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}};
    std::optional<httpResp> resp = c.send(req, c.timeout, haBodyCap);
    if (!resp) return {{}, errHANet};
    if (resp->status == 200) return {std::move(resp->body), {}};
    if (resp->status == 401 || resp->status == 403) return {{}, errHAAuth};
    return {{}, errHANet};
}

haResult fetchHA(const httpClient& c, const std::string& address, const std::string& token, const clockFn& clock) {
    haBody b = haGet(c, address, token, "/api/states");
    if (b.err) return {std::nullopt, {}, b.err};
    return parseHAStates(b.body, clock());
}

haEntities findHAEntities(const std::vector<haState>& states) {
    haEntities e;
    for (const haState& s : states) matchState(e, s);
    return e;
}

std::optional<double> haNum(std::string_view state) {
    if (!state.empty() && state.back() == '%') state.remove_suffix(1);
    return parseDecimal(trimSpace(state));
}

haResult parseHAStates(std::string_view body, timept now) {
    statesReader rd;
    if (!jsonStream(body, rd)) return {std::nullopt, {}, errFormat};
    haResult r;
    r.ents = std::move(rd.m.ents);
    if (r.ents.sess.empty() || r.ents.week.empty()) {
        r.err = errHANoSensor;
        return r;
    }
    const haStateTable& table = rd.m.states;
    std::optional<double> sess = haNum(stateOf(table, r.ents.sess));
    std::optional<double> week = haNum(stateOf(table, r.ents.week));
    if (!sess || !week) {
        r.err = errHANoValue;
        return r;
    }
    usage u;
    u.source = "ha";
    u.at = now;
    u.session = haWindow("five_hour", *sess, stateOf(table, r.ents.sReset));
    u.week = haWindow("seven_day", *week, stateOf(table, r.ents.wReset));
    u.credits = haCredits(table, r.ents);
    r.u = std::move(u);
    return r;
}

std::optional<credits> haCredits(const haStateTable& states, const haEntities& ents) {
    std::string on = lowerASCII(trimSpace(stateOf(states, ents.exOn)));
    if (on != "true" && on != "on") return std::nullopt;
    std::optional<double> used = haNum(stateOf(states, ents.exUsed));
    std::optional<double> limit = haNum(stateOf(states, ents.exLimit));
    if (!used || !limit || *limit <= 0) return std::nullopt;
    std::optional<double> pct = haNum(stateOf(states, ents.exPct));
    credits c;
    c.used = *used;
    c.limit = *limit;
    c.pct = clampPct(pct ? *pct : *used / *limit * 100);
    return c;
}
