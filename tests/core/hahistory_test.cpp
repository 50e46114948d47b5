// The Home Assistant history: the request, the shapes of answer accepted
// and refused, the merge of state changes into samples (also over a
// generated 31-day answer), and densifying.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "extremenumbers.h"
#include "hahistory.h"
#include "testutil.h"

namespace {

// The parser tests use the same set, so "sensor.other" in a body is an ID outside it. The request
// lists the IDs in the order session, week, session reset, weekly reset, extra percentage.
haEntities fiveSensors() {
    haEntities e;
    e.sess = "sensor.s";
    e.week = "sensor.w";
    e.sReset = "sensor.sr";
    e.wReset = "sensor.wr";
    e.exPct = "sensor.x";
    e.exOn = "binary_sensor.on";  // not asked for
    return e;
}

timept utc(const char* rfc3339) { return parseTime(rfc3339); }

TEST(HAHistoryRequest, PathAndQuery) {
    // The end carries an offset and a fraction on purpose: 10:00:00.75+01:00 has to come out as
    // 09:00:00Z, converted to UTC with the fraction cut off, not rounded up to 09:00:01.
    timept start = utc("2025-01-01T10:00:00Z"), end = utc("2025-02-01T10:00:00.75+01:00");
    // The start stands in the path with its colons as they are, while the end stands in the query,
    // where they are written as %3A. The comma between the IDs is escaped too.
    EXPECT_EQ(haHistoryPath(start, end, {"sensor.s", "sensor.w"}),
              "/api/history/period/2025-01-01T10:00:00Z?end_time=2025-02-01T09%3A00%3A00Z"
              "&filter_entity_id=sensor.s%2Csensor.w&minimal_response&no_attributes");
    // Outside text cannot add parameters or leave the path.
    EXPECT_EQ(haHistoryPath(start, end, {"sensor.a&x=1 b/ü"}),
              "/api/history/period/2025-01-01T10:00:00Z?end_time=2025-02-01T09%3A00%3A00Z"
              "&filter_entity_id=sensor.a%26x%3D1+b%2F%C3%BC&minimal_response&no_attributes");
}

TEST(FetchHAHistory, RequestAndFailures) {
    timept start = utc("2025-01-01T10:00:00Z"), end = utc("2025-02-01T10:00:00Z");
    {
        scriptedHTTP http;
        http.answers.push_back(answer(200, "[]"));
        // The address ends in a slash here and not in the table below; the URL expected has a
        // single slash before "api" all the same.
        haHistory h = fetchHAHistory(haClient(http.client().send), "http://ha.lan:8123/", "tok", start, fiveSensors(), end);
        EXPECT_FALSE(h.err);
        EXPECT_TRUE(h.list.empty());
        ASSERT_EQ(http.sent.size(), 1u);
        EXPECT_EQ(http.sent[0].method, "GET");
        EXPECT_EQ(http.sent[0].url,
                  "http://ha.lan:8123/api/history/period/2025-01-01T10:00:00Z?end_time=2025-02-01T10%3A00%3A00Z"
                  "&filter_entity_id=sensor.s%2Csensor.w%2Csensor.sr%2Csensor.wr%2Csensor.x"
                  "&minimal_response&no_attributes");
        // The token given as "tok" must arrive with the Bearer prefix; value_or turns a header
        // that was not sent into a failed comparison instead of an access to an empty optional.
        EXPECT_EQ(headerGet(http.sent[0].headers, "Authorization").value_or(""), "Bearer tok");
        EXPECT_EQ(http.caps[0], haBodyCap);
    }
    struct {
        const char* name;
        haEntities ents;
        // nullopt scripts a request that gets no response at all, which has to end in the same
        // error as a status of 500.
        std::optional<httpResp> resp;
        const errKind& want;
        // Requests expected to leave the client. Without IDs it is 0 although a good answer is
        // waiting: the check comes before the request, so an empty filter is never sent.
        size_t sent;
    } cases[] = {
        {"no IDs", haEntities{}, answer(200, "[]"), errHANoSensor, 0},
        {"refused", fiveSensors(), answer(401, ""), errHAAuth, 1},
        {"server error", fiveSensors(), answer(500, ""), errHANet, 1},
        {"no answer", fiveSensors(), std::nullopt, errHANet, 1},
        {"not JSON", fiveSensors(), answer(200, "<html>"), errFormat, 1},
    };
    for (const auto& c : cases) {
        scriptedHTTP http;
        http.answers.push_back(c.resp);
        haHistory h = fetchHAHistory(haClient(http.client().send), "http://ha.lan:8123", "tok", start, c.ents, end);
        EXPECT_TRUE(h.err == c.want) << c.name;
        EXPECT_EQ(http.sent.size(), c.sent) << c.name;
    }
}

// Samples outside the range asked for: the state before the start counts at
// the start, nothing after the end is kept, so a stray time stamp cannot make
// densify fill centuries in ten-minute steps.
TEST(FetchHAHistory, KeepsToTheRangeAskedFor) {
    timept start = utc("2025-01-01T10:00:00Z"), end = utc("2025-02-01T10:00:00Z");
    // Builds one array with three session changes and one with a single week change. Only the
    // first session object names its sensor; the next two take the ID from it. The two parameters
    // move the first change of each sensor, while 20 on 15 January and 99 in the year 2125 stay
    // fixed.
    auto body = [](const char* sess, const char* week) {
        return std::string("[[{\"entity_id\":\"sensor.s\",\"state\":\"10\",\"last_changed\":\"") + sess +
               "\"},{\"state\":\"20\",\"last_changed\":\"2025-01-15T10:00:00Z\"},"
               "{\"state\":\"99\",\"last_changed\":\"2125-01-01T00:00:00Z\"}],"
               "[{\"entity_id\":\"sensor.w\",\"state\":\"5\",\"last_changed\":\"" + week + "\"}]]";
    };
    const struct {
        const char* name;
        std::string body;
        double firstSess;
    } cases[] = {
        {"long before the start", body("0001-01-01T00:00:00Z", "1990-01-01T00:00:00Z"), 10},
        {"exactly at the start", body("2025-01-01T10:00:00Z", "2025-01-01T10:00:00Z"), 10},
    };
    for (const auto& c : cases) {
        scriptedHTTP http;
        http.answers.push_back(answer(200, c.body));
        haHistory h = fetchHAHistory(haClient(http.client().send), "http://ha.lan:8123", "tok", start, fiveSensors(), end);
        ASSERT_FALSE(h.err) << c.name;
        // Two samples remain: 10 and 5 joined at the start, and 20 on 15 January. The 99 lies
        // after the end and is dropped. In the first row the percentages are first known together
        // in 1990, so that sample is the one moved to the start.
        ASSERT_EQ(h.list.size(), 2u) << c.name;
        EXPECT_EQ(h.list[0].t.us, start.us) << c.name;
        EXPECT_EQ(h.list[0].sess, c.firstSess) << c.name;
        EXPECT_EQ(h.list[0].week, 5) << c.name;
        EXPECT_EQ(h.list[1].sess, 20) << c.name;
        // What was merged or clipped away is given back, not held while shown.
        EXPECT_EQ(h.list.capacity(), h.list.size()) << c.name;
        // Steps of 600 s make 144 samples a day, so 31 days give 4464. The change on 15 January
        // falls exactly 14 days after the start and so on the same grid, adding no extra sample,
        // and the end itself is not filled.
        EXPECT_EQ(densify(h.list, 600, end).size(), size_t(31 * 144)) << c.name;
    }
}

TEST(ParseHAHistory, ShapesOfAnswer) {
    // Refused are a top level other than an array, an inner element that is neither array nor
    // null, an event that is neither object nor null, broken JSON, and anything but white space
    // after the closing bracket.
    const char* refused[] = {"", "null", "{}", "42", "\"x\"", "[1]", "[\"x\"]", "[{}]", "[[1]]", "[[\"x\"]]",
                             "[[[]]]", "[[{}]", "[[]] []", "[[{\"state\":}]]", "[[{\"state\":\"1\"}]] x"};
    for (const char* body : refused) EXPECT_TRUE(parseHAHistory(body, fiveSensors()).err == errFormat) << body;
    // null is accepted in place of an inner array, an event or one of the members read, and then
    // contributes nothing. Only at the top level is it refused.
    const char* accepted[] = {"[]", " [ [ ] ] ", "[null]", "[[null]]", "[[{}]]",
                              "[[{\"entity_id\":null,\"state\":null,\"last_changed\":null,\"attributes\":{\"a\":[1,{}]}}]]"};
    for (const char* body : accepted) {
        haHistory h = parseHAHistory(body, fiveSensors());
        EXPECT_FALSE(h.err) << body;
        EXPECT_TRUE(h.list.empty()) << body;
    }
}

// "entity_id", "state" and "last_changed" hold text (or null); another type
// in any of them makes the answer unreadable, also when it stands after
// good events. Members not read may hold anything.
TEST(ParseHAHistory, WrongTypedMembers) {
    // These two arrays alone would give one sample of 10 and 5. That makes the empty list below
    // meaningful: a refused answer must not hand back the part read before the error.
    const std::string good = R"([{"entity_id":"sensor.s","state":"10","last_changed":"2025-01-01T10:00:00Z"}],)"
                             R"([{"entity_id":"sensor.w","state":"5","last_changed":"2025-01-01T10:00:00Z"}])";
    const struct {
        const char* name;
        const char* odd;
    } refused[] = {
        {"number ID", R"({"entity_id":7,"state":"1","last_changed":"2025-01-02T10:00:00Z"})"},
        {"array ID", R"({"entity_id":["sensor.s"],"state":"1","last_changed":"2025-01-02T10:00:00Z"})"},
        {"number state", R"({"entity_id":"sensor.s","state":12,"last_changed":"2025-01-02T10:00:00Z"})"},
        {"boolean state", R"({"entity_id":"sensor.s","state":true,"last_changed":"2025-01-02T10:00:00Z"})"},
        {"object state", R"({"entity_id":"sensor.s","state":{"v":"1"},"last_changed":"2025-01-02T10:00:00Z"})"},
        {"number time", R"({"entity_id":"sensor.s","state":"1","last_changed":1735812000})"},
        {"array time", R"({"entity_id":"sensor.s","state":"1","last_changed":["2025-01-02T10:00:00Z"]})"},
        {"object time", R"({"entity_id":"sensor.s","state":"1","last_changed":{}})"},
        {"without an ID", R"({"state":false,"last_changed":"2025-01-02T10:00:00Z"})"},
    };
    for (const auto& c : refused) {
        // The odd event comes once after the good arrays and once before them, so the type check
        // can depend neither on samples already found nor on an ID already seen.
        for (const std::string& body : {"[" + good + ",[" + c.odd + "]]", "[[" + std::string(c.odd) + "]," + good + "]"}) {
            haHistory h = parseHAHistory(body, fiveSensors());
            EXPECT_TRUE(h.err == errFormat) << c.name << ": " << body;
            EXPECT_TRUE(h.list.empty()) << c.name;
        }
    }
    // The names "state" and "entity_id" inside "context" have types that would be refused in the
    // event itself. Nested members must be skipped whole and not be taken for the event's own.
    haHistory h = parseHAHistory(
        "[" + good + R"(,[{"entity_id":"sensor.s","state":"20","last_changed":"2025-01-02T10:00:00Z",)"
                     R"("attributes":7,"context":{"state":1,"entity_id":[2]},"n":[true]}]])",
        fiveSensors());
    ASSERT_FALSE(h.err) << h.err.message();
    // One sample for 1 January, when both percentages arrive together, and one for 2 January, when
    // the session goes to 20 and the week stays at 5.
    ASSERT_EQ(h.list.size(), 2u);
    EXPECT_EQ(h.list[1].sess, 20);
}

TEST(ParseHAHistory, ExtremeExponents) {
    const char* T = "2025-01-01T10:00:00Z";
    // The number is put only into members the merge does not read: after the time, between ID and
    // time, and inside a nested array. A number that does not fit still makes the whole answer
    // unreadable, so skipped values are checked as well.
    for (const extremeNumber& n : extremeNumbers()) {
        std::string body = std::string(R"([[{"entity_id":"sensor.s","state":"10","last_changed":")") + T +
                           R"(","n":)" + n.text + R"(}],[{"entity_id":"sensor.w","n":)" + n.text +
                           R"(,"last_changed":")" + T + R"("},{"state":"5","last_changed":")" + T + R"(","a":{"n":[)" +
                           n.text + "]}}]]";
        haHistory h = parseHAHistory(body, fiveSensors());
        SCOPED_TRACE(n.text.substr(0, 30));
        EXPECT_EQ(h.err == errFormat, !n.fits);
        if (!n.fits) continue;
        // The first week object has no state and therefore changes nothing; the second brings the
        // 5 at the same instant as the session's 10, which leaves a single sample.
        ASSERT_EQ(h.list.size(), 1u);
        EXPECT_EQ(h.list[0].sess, 10);
        EXPECT_EQ(h.list[0].week, 5);
    }
}

struct expect {
    const char* t;  // RFC 3339
    double sess, week;
    const char* sReset;  // "" for none
    // -1 when there is no value.
    double extra;
};

TEST(ParseHAHistory, MergeRules) {
    const char* T1 = "2025-01-01T10:00:00+00:00";
    // The half second must survive parsing, as times are compared in microseconds below.
    const char* T2 = "2025-01-01T10:05:00.5+00:00";
    const char* T3 = "2025-01-01T10:10:00Z";
    const char* T4 = "2025-01-01T11:10:00+01:00";  // the same instant as T3
    // A null id leaves the member out, so that the object belongs to the sensor named last before
    // it in its array. In the row with the unreadable time, "sensor.s" is still carried on: its 10
    // is dropped, yet the 11 that follows counts as session usage.
    auto obj = [](const char* id, const char* state, const char* t) {
        std::string s = "{";
        if (id) s += std::string("\"entity_id\":\"") + id + "\",";
        return s + "\"state\":\"" + state + "\",\"last_changed\":\"" + t + "\"}";
    };
    // What does not parse is treated differently by sensor. An unavailable percentage leaves the
    // old value and makes no sample. An unknown extra value or an unreadable reset time does make
    // one, with -1 or without a reset, and so does a change of a sensor that is not in the set.
    struct {
        const char* name;
        std::string body;
        // Two rows fix the order of work. At equal times the later one in the answer wins (10,
        // then 30, gives 30), so sorting by time has to be stable. With unsorted events the
        // missing ID comes from the neighbour in the array, not in time, so IDs must be settled
        // before sorting.
        std::vector<expect> want;
    } cases[] = {
        {"nothing before both percentages",
         "[[" + obj("sensor.s", "10", T1) + "]]", {}},
        {"same time gives one sample, IDs carried forward",
         "[[" + obj("sensor.s", "10", T1) + "," + obj(nullptr, "20", T3) + "],[" + obj("sensor.w", "5", T1) + "," +
             obj(nullptr, "6", T4) + "]]",
         {{T1, 10, 5, "", -1}, {T3, 20, 6, "", -1}}},
        {"unavailable session state changes nothing",
         "[[" + obj("sensor.s", "10", T1) + "," + obj(nullptr, "unavailable", T2) + "],[" + obj("sensor.w", "5", T1) + "]]",
         {{T1, 10, 5, "", -1}}},
        {"reset change after both emits with the old percentages",
         "[[" + obj("sensor.s", "10", T1) + "],[" + obj("sensor.w", "5", T1) + "],[" +
             obj("sensor.sr", "2025-01-01T15:00:00+00:00", T2) + "]]",
         {{T1, 10, 5, "", -1}, {T2, 10, 5, "2025-01-01T15:00:00Z", -1}}},
        {"extra, clamping, unreadable reset, other entity",
         "[[" + obj("sensor.s", "104 %", T1) + "],[" + obj("sensor.w", "-3", T1) + "],[" + obj("sensor.x", "12.5%", T1) +
             "," + obj(nullptr, "unknown", T2) + "],[" + obj("sensor.sr", "bald", T3) + "],[" +
             obj("sensor.other", "1", "2025-01-01T10:20:00Z") + "]]",
         {{T1, 100, 0, "", 12.5}, {T2, 100, 0, "", -1}, {T3, 100, 0, "", -1}, {"2025-01-01T10:20:00Z", 100, 0, "", -1}}},
        {"object without ID before any ID, unreadable time",
         "[[" + obj(nullptr, "50", T1) + "," + obj("sensor.s", "10", "gestern") + "," + obj(nullptr, "11", T2) + "],[" +
             obj("sensor.w", "5", T1) + "]]",
         {{T2, 11, 5, "", -1}}},
        {"equal times keep the answer's order",
         "[[" + obj("sensor.w", "5", T1) + "],[" + obj("sensor.s", "10", T2) + "],[" + obj("sensor.s", "30", T2) + "]]",
         {{T2, 30, 5, "", -1}}},
        {"unsorted within an array",
         "[[" + obj("sensor.s", "20", T3) + "," + obj(nullptr, "10", T1) + "],[" + obj("sensor.w", "5", T1) + "]]",
         {{T1, 10, 5, "", -1}, {T3, 20, 5, "", -1}}},
    };
    for (const auto& c : cases) {
        haHistory h = parseHAHistory(c.body, fiveSensors());
        ASSERT_FALSE(h.err) << c.name;
        // Fatal, because the loop indexes both lists with the same i.
        ASSERT_EQ(h.list.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < h.list.size(); ++i) {
            const sample& s = h.list[i];
            const expect& w = c.want[i];
            EXPECT_EQ(s.t.us, utc(w.t).us) << c.name << " #" << i;
            EXPECT_EQ(s.sess, w.sess) << c.name << " #" << i;
            EXPECT_EQ(s.week, w.week) << c.name << " #" << i;
            EXPECT_EQ(s.sReset.us, utc(w.sReset).us) << c.name << " #" << i;
            EXPECT_EQ(s.sReset.zero(), *w.sReset == 0) << c.name << " #" << i;
            // No row sends a change of the weekly reset, so it has to stay unset throughout.
            EXPECT_TRUE(s.wReset.zero()) << c.name;
            EXPECT_EQ(s.extra, w.extra) << c.name << " #" << i;
        }
    }
}

// A 31-day answer as Home Assistant sends it: one array per sensor, the ID
// only in its first object. The expected samples come from "the latest
// state of each sensor at each change", not from the running merge.
TEST(ParseHAHistory, Generated31DayAnswer) {
    struct change {
        int64_t t;
        std::string state;
    };
    const int64_t start = 1735689600;  // 2025-01-01T00:00:00Z
    const int64_t span = 31 * 86400;
    std::map<std::string, std::vector<change>> sensors;
    // k * 3 % 107 runs up to 106, so some values need clamping to 100. Every 50th state is
    // unavailable and must leave the value before it standing: at k = 50 the session still shows
    // 40, from 49 * 3 % 107.
    for (int64_t k = 1; k * 360 < span; ++k)  // session usage every 6 minutes
        sensors["sensor.s"].push_back({start + k * 360, k % 50 == 0 ? "unavailable" : std::to_string(k * 3 % 107) + " %"});
    // Starting at k = 2 keeps the week unknown for the first hour, so the session changes before
    // 01:00 must give no sample.
    for (int64_t k = 2; k * 1800 < span; ++k)  // week usage every 30 minutes, on the same instants
        sensors["sensor.w"].push_back({start + k * 1800, std::to_string(k % 100) + ".5"});
    // The 7, 11 and 1 seconds added here and below keep these changes off the six-minute grid and
    // apart from each other, so each makes a sample of its own once both percentages are known.
    for (int64_t k = 0; k * 18000 < span; ++k)  // session reset time every 5 hours
        sensors["sensor.sr"].push_back({start + k * 18000 + 7, rfc3339Utc(unixLocal(start + (k + 1) * 18000))});
    for (int64_t k = 0; k * 604800 < span; ++k)
        sensors["sensor.wr"].push_back({start + k * 604800 + 11, rfc3339Utc(unixLocal(start + (k + 1) * 604800))});
    for (int64_t k = 0; k * 10800 < span; ++k)  // extra usage every 3 hours
        sensors["sensor.x"].push_back({start + k * 10800 + 1, k % 10 == 3 ? "unknown" : std::to_string(k % 100)});
    auto stamp = [](int64_t t) {  // Home Assistant's form, with microseconds and an offset
        std::string s = rfc3339Utc(unixLocal(t));
        return s.substr(0, s.size() - 1) + ".000000+00:00";
    };
    std::string body = "[";
    // The map yields the arrays in order of ID, not of time, and each array spans the whole month.
    // The parser therefore has to bring the events of all sensors into one order.
    for (const auto& [id, changes] : sensors) {
        body += body.size() > 1 ? ",[" : "[";
        for (size_t i = 0; i < changes.size(); ++i) {
            body += i ? ",{" : "{\"entity_id\":\"" + id + "\",";
            body += "\"state\":\"" + changes[i].state + "\",\"last_changed\":\"" + stamp(changes[i].t) + "\"}";
        }
        body += "]";
    }
    body += "]";

    haHistory h = parseHAHistory(body, fiveSensors());
    ASSERT_FALSE(h.err);
    // The latest state of a sensor at or before t (numeric ones only for the percentages).
    std::map<std::string, std::vector<change>> numeric;
    for (const auto& [id, changes] : sensors)
        for (const change& c : changes)
            if (haNum(c.state)) numeric[id].push_back(c);
    // upper_bound finds the first change after t, so the element before it is the latest at or
    // before t; nullptr means there was none yet. The pointer leads into the vectors above, which
    // are no longer changed from here on.
    auto latest = [&](const std::string& id, int64_t t, bool onlyNumeric) -> const change* {
        const std::vector<change>& l = onlyNumeric ? numeric[id] : sensors[id];
        auto it = std::upper_bound(l.begin(), l.end(), t, [](int64_t v, const change& c) { return v < c.t; });
        return it == l.begin() ? nullptr : &*(it - 1);
    };
    // The instants at which a sample is due: every change except a percentage that is not a
    // number. Sensors changing together, such as session and week each half hour, count once,
    // hence the unique after sorting.
    std::vector<int64_t> times;
    for (const auto& [id, changes] : sensors)
        for (const change& c : changes)
            if ((id != "sensor.s" && id != "sensor.w") || haNum(c.state)) times.push_back(c.t);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    size_t i = 0;
    for (int64_t t : times) {
        const change* s = latest("sensor.s", t, true);
        const change* w = latest("sensor.w", t, true);
        // Before both percentages are known no sample is expected, and i stays where it is.
        if (!s || !w) continue;
        ASSERT_LT(i, h.list.size());
        const sample& got = h.list[i++];
        ASSERT_EQ(unixSec(got.t), t);
        // Only the session needs clamping, up to 106 in this data; the week never passes 99.5.
        EXPECT_EQ(got.sess, clampPct(*haNum(s->state))) << t;
        EXPECT_EQ(got.week, *haNum(w->state)) << t;
        // Not null here: the first reset changes come 7 and 11 seconds after the start, the first
        // sample an hour after it.
        EXPECT_EQ(unixOr0(got.sReset), unixOr0(parseTime(latest("sensor.sr", t, false)->state))) << t;
        EXPECT_EQ(unixOr0(got.wReset), unixOr0(parseTime(latest("sensor.wr", t, false)->state))) << t;
        // Asked for with the states that are not numbers, since "unknown" puts extra usage back to
        // -1 instead of keeping the last number.
        const change* x = latest("sensor.x", t, false);
        EXPECT_EQ(got.extra, x && haNum(x->state) ? *haNum(x->state) : -1) << t;
    }
    // The loop only shows that each expected sample is there; this shows that the parser made no
    // further ones.
    EXPECT_EQ(i, h.list.size());
    // Guards against an empty comparison, as a generator or parser yielding nothing would pass
    // everything above.
    EXPECT_GT(h.list.size(), 7000u);
}

TEST(Densify, FillsGapsInSteps) {
    timept t0 = utc("2025-01-01T10:00:00Z");
    sample a;
    a.t = t0;
    a.sess = 40;
    a.week = 12;
    a.sReset = addSeconds(t0, 25 * 60);  // passes between the copies
    a.extra = 3;
    sample b = a;
    b.t = addSeconds(t0, 35 * 60);
    b.sess = 5;
    b.sReset = addSeconds(t0, 6 * 3600);
    // Copies of a follow at 10, 20 and 30 minutes. The session reset at 25 has passed by the last
    // of them, so its session usage is 0 and its reset time unset, while week and extra carry on.
    // After b at 35 the steps count from there: 45 is filled, 55 is the end and is not.
    std::vector<sample> got = densify(std::vector<sample>{a, b}, 600, addSeconds(t0, 55 * 60));
    struct {
        int min;
        double sess;
        bool sReset;
    } want[] = {{0, 40, true}, {10, 40, true}, {20, 40, true}, {30, 0, false}, {35, 5, true}, {45, 5, true}};
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].t.us, addSeconds(t0, want[i].min * 60).us) << i;
        EXPECT_EQ(got[i].sess, want[i].sess) << i;
        EXPECT_EQ(!got[i].sReset.zero(), want[i].sReset) << i;
        EXPECT_EQ(got[i].week, 12) << i;
        EXPECT_EQ(got[i].extra, 3) << i;
    }
    EXPECT_TRUE(densify({}, 600, t0).empty());
    // An end before the last sample adds nothing after it.
    EXPECT_EQ(densify(std::vector<sample>{a}, 600, t0).size(), 1u);
}

}  // namespace
