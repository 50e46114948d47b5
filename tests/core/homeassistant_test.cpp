// Home Assistant states source: the authenticated request, sensor matching by
// friendly name, state numbers, credits and the whole answer's reading.
#include <gtest/gtest.h>

#include "extremenumbers.h"
#include "homeassistant.h"
#include "testutil.h"

namespace {

// A fixed clock, 15 June 2025 15:06:40 UTC, so that a record's time can be compared exactly. It
// lies before the reset times used in fullAnswer.
const timept now = unixLocal(1750000000);

// The arguments are pasted between quotes without escaping, so a quote or backslash in one of them
// would break the JSON. All three are JSON text here; tests that need null or another type write
// their own JSON.
std::string stateJSON(const std::string& id, const std::string& state, const std::string& name) {
    return R"({"entity_id":")" + id + R"(","state":")" + state + R"(","last_changed":"2025-06-15T10:00:00Z",)" +
           R"("attributes":{"friendly_name":")" + name + R"(","unit_of_measurement":"%"}})";
}

// A typical answer of the Claude Usage integration among other entities.
std::string fullAnswer(const std::string& exOn, const std::string& exPct, const std::string& limit) {
    // The three parameters are the inputs that decide about credits; the used amount stays at
    // 12.5, so a limit of 50 works out to 25 %. The fixed states carry their own edge cases: a
    // percent sign after a space, a week above 100 and a light that no rule may pick.
    return "[" + stateJSON("light.kitchen", "on", "Kitchen") + "," +
           stateJSON("sensor.claude_session_usage", "42 %", "Claude Session Usage") + "," +
           stateJSON("sensor.claude_week_usage", "104", "Claude Week Usage") + "," +
           stateJSON("sensor.claude_session_reset_time", "2025-06-15T18:00:00+00:00", "Claude Session reset time") +
           "," + stateJSON("sensor.claude_weekly_reset_time", "2025-06-20T08:00:00+00:00", "Claude Weekly reset time") +
           "," + stateJSON("binary_sensor.claude_extra_usage_enabled", exOn, "Claude Extra usage enabled") + "," +
           stateJSON("sensor.claude_extra_usage", exPct, "Claude Extra usage") + "," +
           stateJSON("sensor.claude_extra_usage_credits", "12.5", "Claude Extra usage credits") + "," +
           stateJSON("sensor.claude_extra_usage_limit", limit, "Claude Extra usage limit") + "]";
}

// Fills the first and fourth members and leaves the two between them empty: matching goes by ID
// and name and has to work without a state.
haState st(std::string id, std::string name) { return {std::move(id), "", "", std::move(name)}; }

}  // namespace

// ---------------------------------------------------------------- request

TEST(HAGet, RequestShape) {
    scriptedHTTP http;
    http.answers.push_back(answer(200, "[]"));
    // Only the bare send function goes into haClient, so the deadline and size cap checked below
    // come from the code under test, not from the scripted client. All three trailing slashes must
    // go before the path is appended, or the URL would contain "////api/states".
    haBody b = haGet(haClient(http.client().send), "http://ha.local:8123///", " tok ", "/api/states");
    ASSERT_FALSE(b.err);
    EXPECT_EQ(b.body, "[]");
    ASSERT_EQ(http.sent.size(), 1u);
    const httpReq& r = http.sent[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.url, "http://ha.local:8123/api/states");
    std::vector<std::pair<std::string, std::string>> got;
    for (const header& h : r.headers) got.emplace_back(h.name, h.value);
    // Compared as an ordered list, so an additional header, a changed order or another spelling of
    // a name fails as well.
    std::vector<std::pair<std::string, std::string>> want = {{"Authorization", "Bearer  tok "},  // token unchanged
                                                             {"Content-Type", "application/json"}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(http.deadlines[0], std::chrono::seconds(15));
    // 32 * 1024 * 1024, the limit handed to the transport along with the deadline.
    EXPECT_EQ(http.caps[0], 33554432u);
}

TEST(HAGet, RefusedWithoutSending) {
    // A token of nothing but white space counts as missing, although the request test shows that
    // spaces around a real token are sent as they are. An address needs http or https and a host
    // that is still there once port, user part and brackets are taken away; spaces and control
    // characters are refused anywhere in it, since a line break would end the request line early.
    struct {
        const char* address;
        const char* token;
        const errKind* kind;
    } cases[] = {
        {"http://ha:8123", "", &errHANoToken},
        {"http://ha:8123", " \t\n", &errHANoToken},
        {"", "tok", &errHANet},
        {"ha.local:8123", "tok", &errHANet},
        {"ftp://ha.local", "tok", &errHANet},
        {"http://", "tok", &errHANet},
        {"http:///path", "tok", &errHANet},
        {"http://:8123", "tok", &errHANet},
        {"http://user@:8123", "tok", &errHANet},
        {"http://[]:8123", "tok", &errHANet},
        {"http://ha local:8123", "tok", &errHANet},
        {"http://ha.local:8123\r\nX-Evil: 1", "tok", &errHANet},
        {"http://ha\x7f.local", "tok", &errHANet},
    };
    for (const auto& c : cases) {
        // A new transport for each row, with no answer queued: the refusal has to happen before
        // anything is sent, and the empty sent list proves it.
        scriptedHTTP http;
        haBody b = haGet(http.client(), c.address, c.token, "/api/states");
        EXPECT_TRUE(b.err == *c.kind) << c.address << " " << b.err.message();
        EXPECT_TRUE(b.body.empty());
        EXPECT_TRUE(http.sent.empty()) << c.address;
    }
}

TEST(HAGet, AcceptedAddresses) {
    // The counterpart to the refusals: the scheme may be in upper case, the port may be left out,
    // an IPv6 host stands in brackets, and a user part is fine as long as a host follows it.
    for (const char* a : {"https://ha.example.org", "HTTP://10.0.0.2:8123/", "http://[::1]:8123", "http://u:p@ha:1"}) {
        scriptedHTTP http;
        http.answers.push_back(answer(200, "[]"));
        EXPECT_FALSE(haGet(http.client(), a, "tok", "/api/states").err) << a;
        EXPECT_EQ(http.sent.size(), 1u) << a;
    }
}

TEST(HAGet, StatusMapping) {
    struct {
        // nullopt plays a transport that got no response at all. It ends in the same error as 404,
        // 429 or 500; only 401 and 403 are told apart, as a matter of the token.
        std::optional<httpResp> resp;
        const errKind* kind;  // nullptr: success
    } cases[] = {
        {answer(200, "body"), nullptr}, {answer(401, ""), &errHAAuth}, {answer(403, ""), &errHAAuth},
        {answer(404, ""), &errHANet},   {answer(500, ""), &errHANet},  {answer(429, ""), &errHANet},
        {std::nullopt, &errHANet},
    };
    for (const auto& c : cases) {
        scriptedHTTP http;
        http.answers.push_back(c.resp);
        haBody b = haGet(http.client(), "http://ha:8123", "tok", "/api/states");
        // Only for the failure message; 0 marks the row without a response.
        int status = c.resp ? c.resp->status : 0;
        if (c.kind) {
            EXPECT_TRUE(b.err == *c.kind) << status << " " << b.err.message();
            EXPECT_TRUE(b.body.empty());
        } else {
            EXPECT_FALSE(b.err);
            EXPECT_EQ(b.body, "body");
        }
    }
}

// ---------------------------------------------------------------- matching

TEST(FindHAEntities, Rules) {
    struct {
        const char* name;
        // A pointer to member lets a row name the one field its sensor should land in, so one loop
        // can check every field.
        std::string haEntities::*field;  // nullptr: taken by none
    } cases[] = {
        {"Claude Session Usage", &haEntities::sess},
        {"  CLAUDE SESSION USAGE \t", &haEntities::sess},  // trimmed and lower-cased
        {"Claude Week Usage", &haEntities::week},
        {"Claude Session reset time", &haEntities::sReset},
        {"Claude Weekly reset time", &haEntities::wReset},
        {"Claude Sonnet weekly reset time", nullptr},  // "sonnet" excluded, and nothing else takes it
        {"Claude Extra usage enabled", &haEntities::exOn},
        {"Claude Extra usage credits", &haEntities::exUsed},
        {"Claude Extra usage limit", &haEntities::exLimit},
        {"Claude Extra usage", &haEntities::exPct},
        {"Claude Session Usage Percent", nullptr},
        {"", nullptr},
    };
    // Has to list each ID field of haEntities that a rule can fill; a field left out here would no
    // longer be checked for wrong matches.
    const std::string haEntities::*all[] = {&haEntities::sess,   &haEntities::week,  &haEntities::sReset,
                                            &haEntities::wReset, &haEntities::exOn,  &haEntities::exPct,
                                            &haEntities::exUsed, &haEntities::exLimit};
    for (const auto& c : cases) {
        haEntities e = findHAEntities({st("sensor.x", c.name)});
        // Checks the wanted field and also that the others stayed empty. "Claude Extra usage
        // credits" must fill exUsed and not exPct too, though it begins with the whole name of the
        // percentage sensor. With a nullptr row no field compares equal, so all are expected
        // empty.
        for (auto f : all) EXPECT_EQ(e.*f, f == c.field ? "sensor.x" : "") << '"' << c.name << '"';
    }
}

TEST(FindHAEntities, PrecedenceAndDomains) {
    // An ID with "claude" beats an earlier one without; otherwise the first stays.
    haEntities e = findHAEntities({st("sensor.usage_a", "Session usage"), st("sensor.claude_b", "Session usage"),
                                   st("sensor.claude_c", "Session usage"), st("sensor.d", "Session usage")});
    // Step by step: usage_a is taken first, claude_b replaces it because its ID has "claude",
    // claude_c comes too late as the holder already has it, and sensor.d has nothing better to
    // offer.
    EXPECT_EQ(e.sess, "sensor.claude_b");
    e = findHAEntities({st("sensor.first", "Week usage"), st("sensor.second", "Week usage")});
    // Neither ID contains "claude", so there is no reason to replace the first.
    EXPECT_EQ(e.week, "sensor.first");

    // Only sensors and binary sensors, with the domain in lower case.
    e = findHAEntities({st("light.claude_session", "Claude Session usage"),
                        st("Sensor.claude_session", "Claude Session usage"),
                        st("input_number.claude_week", "Claude Week usage"),
                        st("binary_sensor.claude_on", "Claude Extra usage enabled"), st("", "Claude Week usage")});
    // The capital S alone rules out the second candidate; ID domains are compared as they stand,
    // unlike friendly names, which are lower-cased first.
    EXPECT_EQ(e.sess, "");
    EXPECT_EQ(e.week, "");
    EXPECT_EQ(e.exOn, "binary_sensor.claude_on");
}

TEST(HAEntitiesList, OrderAndGaps) {
    // Positional, so the values depend on the member order of haEntities: session, week, the two
    // resets, then the four extra usage fields.
    haEntities e{"s", "w", "", "wr", "on", "pct", "used", "limit"};
    // The empty session reset leaves no gap in the list. The enabled, used and limit sensors are
    // not listed even when set; of the extra usage only the percentage is.
    EXPECT_EQ(e.list(), (std::vector<std::string>{"s", "w", "wr", "pct"}));
    EXPECT_TRUE(haEntities{}.list().empty());
}

TEST(HANum, Forms) {
    // A percent sign counts only as the very last character, and only once: "42 %" is 42, but "42%
    // " and "42%%" are nothing, while plain " 42.5 " may have spaces on both sides. Values that
    // are not finite are refused, including 1e400, which is beyond the range of a double.
    struct {
        const char* text;
        std::optional<double> want;
    } cases[] = {
        {"42", 42},     {"42 %", 42},         {"42%", 42},          {" 42.5 ", 42.5}, {"-3", -3},
        {"0", 0},       {"1e2", 100},         {"42% ", std::nullopt}, {"42%%", std::nullopt},
        {"%", std::nullopt}, {"", std::nullopt}, {"unavailable", std::nullopt}, {"unknown", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e400", std::nullopt}, {"4 2", std::nullopt},
        {"42,5", std::nullopt},
    };
    // Comparing optionals keeps a real 0 apart from "no number".
    for (const auto& c : cases) EXPECT_EQ(haNum(c.text), c.want) << '"' << c.text << '"';
}

TEST(HACredits, Table) {
    // The IDs double as keys into the state table built for each row; the session and week fields
    // stay empty because credits do not need them.
    haEntities ids{"", "", "", "", "on", "pct", "used", "limit"};
    struct {
        const char* on;
        const char* used;
        const char* limit;
        const char* pct;
        // nullopt: no credits at all. Otherwise the percentage sensor wins if it is readable (30,
        // not the computed 25), and used / limit stands in if not: 12.5 / 50 gives 25. Both ways
        // end at 100 at most: "130 %" and 80 / 50 = 160 % become 100. Credits need the switch at
        // "on" or "true", a readable used amount and a limit above zero, which also keeps the
        // division sound.
        std::optional<double> wantPct;
    } cases[] = {
        {"on", "12.5", "50", "unavailable", 25},
        {" TRUE ", "12.5", "50", "30", 30},
        {"on", "12.5", "50", "130 %", 100},
        {"on", "80", "50", "", 100},
        {"off", "12.5", "50", "30", std::nullopt},
        {"unavailable", "12.5", "50", "30", std::nullopt},
        {"", "12.5", "50", "30", std::nullopt},
        {"on", "12.5", "0", "30", std::nullopt},
        {"on", "12.5", "-5", "30", std::nullopt},
        {"on", "unknown", "50", "30", std::nullopt},
        {"on", "12.5", "unknown", "30", std::nullopt},
    };
    for (const auto& c : cases) {
        haStateTable t = {{"on", c.on}, {"used", c.used}, {"limit", c.limit}, {"pct", c.pct}};
        std::optional<credits> cr = haCredits(t, ids);
        ASSERT_EQ(cr.has_value(), c.wantPct.has_value()) << c.on << " " << c.limit;
        if (!cr) continue;
        EXPECT_DOUBLE_EQ(cr->pct, *c.wantPct);
        // Only the percentage is capped; 80 used of 50 is still reported as 80.
        EXPECT_DOUBLE_EQ(cr->used, std::stod(c.used));
        EXPECT_DOUBLE_EQ(cr->limit, std::stod(c.limit));
    }
    // The table holds an "on" state, but without an ID nothing leads to it.
    EXPECT_FALSE(haCredits({{"on", "on"}}, haEntities{}));  // no sensors at all
}

// ---------------------------------------------------------------- whole answer

TEST(ParseHAStates, FullAnswer) {
    // With the percentage sensor unavailable, the 25 expected below can only come from 12.5 of 50.
    haResult r = parseHAStates(fullAnswer("on", "unavailable", "50"), now);
    ASSERT_FALSE(r.err) << r.err.message();
    ASSERT_TRUE(r.u);
    EXPECT_EQ(r.u->source, "ha");
    EXPECT_EQ(r.u->at, now);
    EXPECT_EQ(r.u->session.key, "five_hour");
    EXPECT_EQ(r.u->session.label, "Session (5 Std.)");
    EXPECT_EQ(r.u->session.pct, 42);
    EXPECT_TRUE(r.u->session.hasData);
    // Compared as UTC text, so the time zone of the test machine does not matter.
    EXPECT_EQ(rfc3339Utc(r.u->session.resets), "2025-06-15T18:00:00Z");
    EXPECT_EQ(r.u->week.key, "seven_day");
    EXPECT_EQ(r.u->week.pct, 100);  // 104 clamped
    EXPECT_EQ(rfc3339Utc(r.u->week.resets), "2025-06-20T08:00:00Z");
    EXPECT_TRUE(r.u->extra.empty());
    ASSERT_TRUE(r.u->credits);
    EXPECT_DOUBLE_EQ(r.u->credits->pct, 25);
    // The matched IDs come back beside the record, not inside it.
    EXPECT_EQ(r.ents.sess, "sensor.claude_session_usage");
    EXPECT_EQ(r.ents.exLimit, "sensor.claude_extra_usage_limit");
    EXPECT_EQ(r.ents.exPct, "sensor.claude_extra_usage");

    // Credits that do not qualify leave the rest of the record standing: u is still set and only
    // its credits are empty.
    EXPECT_FALSE(parseHAStates(fullAnswer("off", "30", "50"), now).u->credits);
    EXPECT_FALSE(parseHAStates(fullAnswer("on", "30", "0"), now).u->credits);
}

TEST(ParseHAStates, MissingPiecesAndLaterStatesWin) {
    // Reset sensors missing: zero times; a later state of the same ID overwrites.
    haResult r = parseHAStates("[" + stateJSON("sensor.s", "unavailable", "Session usage") + "," +
                                   stateJSON("sensor.w", "7", "Week usage") + "," +
                                   stateJSON("sensor.s", "5", "Session usage") + "]",
                               now);
    ASSERT_TRUE(r.u) << r.err.message();
    // Both states share one ID: the match stays the same, but the value is looked up after the
    // later state has replaced "unavailable" with "5".
    EXPECT_EQ(r.u->session.pct, 5);
    EXPECT_TRUE(r.u->session.resets.zero());
    EXPECT_FALSE(r.u->credits);

    r = parseHAStates("[" + stateJSON("sensor.claude_week", "7", "Claude Week usage") + "," +
                          stateJSON("sensor.claude_reset", "x", "Claude Session reset time") + "]",
                      now);
    // The session usage sensor is missing, which makes a record impossible. The unreadable reset
    // time "x" does not change the error.
    EXPECT_TRUE(r.err == errHANoSensor);
    EXPECT_FALSE(r.u);
    EXPECT_EQ(r.ents.week, "sensor.claude_week");  // what was found comes back
    EXPECT_EQ(r.ents.sReset, "sensor.claude_reset");

    for (const char* bad : {"unavailable", "unknown", ""}) {
        r = parseHAStates("[" + stateJSON("sensor.s", bad, "Session usage") + "," +
                              stateJSON("sensor.w", "7", "Week usage") + "]",
                          now);
        // Both sensors were matched but one has no number, which is a different error from a
        // sensor not found; the IDs are still reported.
        EXPECT_TRUE(r.err == errHANoValue) << bad;
        EXPECT_FALSE(r.u);
        EXPECT_EQ(r.ents.sess, "sensor.s");
        EXPECT_EQ(r.ents.week, "sensor.w");
    }
}

TEST(ParseHAStates, OddStatesDoNotCrash) {
    // No attributes, null attributes, null members, null entries.
    haResult r = parseHAStates(
        R"([{"entity_id":"sensor.a","state":"1"},{"entity_id":"sensor.b","attributes":null},null,)"
        R"({"entity_id":"sensor.s","state":null,"attributes":{"friendly_name":"Session usage"}},)"
        R"({"entity_id":null,"state":"3","attributes":{"friendly_name":"Week usage"}},)"
        R"({"entity_id":"sensor.w","state":"3","attributes":{"friendly_name":null}}])",
        now);
    EXPECT_TRUE(r.err == errHANoSensor);  // the week sensor's ID and name were empty
    // null reads as empty text and not as a wrong type, so the session sensor is matched by name
    // even though its state is null.
    EXPECT_EQ(r.ents.sess, "sensor.s");

    r = parseHAStates(
        R"([{"entity_id":"sensor.s","state":null,"attributes":{"friendly_name":"Session usage"}},)"
        R"({"entity_id":"sensor.w","state":"3","attributes":{"friendly_name":"Week usage"}}])",
        now);
    // Now both sensors are matched, so the null state surfaces as a missing value and no longer
    // hides behind the missing sensor.
    EXPECT_TRUE(r.err == errHANoValue);
}

// A member that is read but holds another JSON type makes the answer
// unreadable, wherever in the list the odd state stands; members that are
// not read may hold anything.
TEST(ParseHAStates, WrongTypedMembers) {
    // Unlike stateJSON this pastes raw JSON, quotes included, so a row can give a member any type.
    // The duplicates row relies on it too: its text closes the first state and adds a second one.
    auto state = [](const std::string& id, const std::string& st, const std::string& attrs) {
        return R"({"entity_id":)" + id + R"(,"state":)" + st + R"(,"attributes":)" + attrs + "}";
    };
    const std::string goodAttrs = R"({"friendly_name":"Claude Session usage","unit":"%"})";
    const struct {
        const char* name;
        std::string odd;
    } refused[] = {
        {"number ID", state("42", R"("5")", goodAttrs)},
        {"object ID", state(R"({"id":"sensor.s"})", R"("5")", goodAttrs)},
        {"array ID", state(R"(["sensor.s"])", R"("5")", goodAttrs)},
        {"boolean ID", state("true", R"("5")", goodAttrs)},
        {"number state", state(R"("sensor.s")", "5", goodAttrs)},
        {"boolean state", state(R"("sensor.s")", "false", goodAttrs)},
        {"object state", state(R"("sensor.s")", R"({"v":"5"})", goodAttrs)},
        {"array state", state(R"("sensor.s")", R"(["5"])", goodAttrs)},
        {"text attributes", state(R"("sensor.s")", R"("5")", R"("Claude Session usage")")},
        {"array attributes", state(R"("sensor.s")", R"("5")", R"([{"friendly_name":"x"}])")},
        {"number attributes", state(R"("sensor.s")", R"("5")", "1")},
        {"number name", state(R"("sensor.s")", R"("5")", R"({"friendly_name":7})")},
        {"array name", state(R"("sensor.s")", R"("5")", R"({"friendly_name":["Claude Session usage"]})")},
        {"object name", state(R"("sensor.s")", R"("5")", R"({"friendly_name":{}})")},
        {"second of duplicates", state(R"("sensor.s")", R"("5","state":5)", goodAttrs)},
    };
    const std::string week = stateJSON("sensor.w", "7", "Week usage");
    for (const auto& c : refused) {
        // Both orders, because a reader that stops looking once it has its sensors, or checks
        // types only up to the first match, would pass one of them.
        for (const std::string& body : {"[" + c.odd + "," + week + "]", "[" + week + "," + c.odd + "]"}) {
            haResult r = parseHAStates(body, now);
            EXPECT_TRUE(r.err == errFormat) << c.name << ": " << r.err.message();
            EXPECT_FALSE(r.u) << c.name;
            // The sound week sensor is dropped as well, even where it was read before the odd
            // state.
            EXPECT_TRUE(r.ents.list().empty()) << c.name;
        }
    }
    // Members not read, of any type, and an unread member named like a read one deeper down.
    haResult r = parseHAStates(
        "[" + state(R"("sensor.s")", R"("5")", R"({"friendly_name":"Session usage","state":7,"x":{"entity_id":1}})") +
            R"(,{"last_changed":5,"context":{"id":[]},"entity_id":"sensor.w","state":"7",)"
            R"("attributes":{"friendly_name":"Week usage","icon":false}}])",
        now);
    // The number under "state" sits inside the attributes and the one under "entity_id" deeper
    // still, so types are checked by position and not by name alone.
    ASSERT_TRUE(r.u) << r.err.message();
    EXPECT_EQ(r.u->session.pct, 5);
    EXPECT_EQ(r.u->week.pct, 7);
}

TEST(ParseHAStates, NotAnArrayOfStates) {
    // Balanced and valid by the JSON grammar, but nested 20000 deep; it must come back as a format
    // error and not exhaust the stack.
    std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // The PNG row needs its explicit length of 10, since a plain C string would end at the first
    // of its two zero bytes.
    const std::string cases[] = {
        "", "{}", "null", "42", "\"[]\"", "[", "[1]", "[\"sensor.x\"]", "[[]]", "[{}] x",
        R"([{"entity_id":"sensor.s","state":1e400}])", std::string("\x89PNG\r\n\x1a\n\0\0", 10), deep,
        std::string(500000, '['),
    };
    for (const std::string& body : cases) {
        haResult r = parseHAStates(body, now);
        EXPECT_TRUE(r.err == errFormat) << body.substr(0, 40);
        EXPECT_FALSE(r.u);
        EXPECT_TRUE(r.ents.list().empty());
    }
    // An empty list is a readable answer that has no sensors, which draws the line between the two
    // errors.
    EXPECT_TRUE(parseHAStates("[]", now).err == errHANoSensor);
}

TEST(ParseHAStates, ExtremeExponents) {
    // The number stands only in members that are not read, once directly in the state and once in
    // an array in the attributes. One that does not fit still makes the whole answer unreadable;
    // one that fits must leave the neighbouring sensors untouched.
    for (const extremeNumber& n : extremeNumbers()) {
        haResult r = parseHAStates("[" + stateJSON("sensor.s", "5", "Session usage") + "," +
                                       R"({"entity_id":"sensor.n","n":)" + n.text + R"(,"attributes":{"n":[)" +
                                       n.text + "]}}," + stateJSON("sensor.w", "7", "Week usage") + "]",
                                   now);
        SCOPED_TRACE(n.text.substr(0, 30));
        // Tested in both directions: no number that fits may be refused, and none that does not
        // may slip through.
        EXPECT_EQ(r.err == errFormat, !n.fits);
        if (!n.fits) continue;
        ASSERT_TRUE(r.u) << r.err.message();
        EXPECT_EQ(r.u->session.pct, 5);
        EXPECT_EQ(r.u->week.pct, 7);
    }
}

TEST(FetchHA, RecordTimeIsWhenTheAnswerIsIn) {
    scriptedHTTP http;
    http.answers.push_back(answer(200, fullAnswer("off", "1", "50")));
    timept t = now;
    // Moves the clock on by 12 seconds while the request is under way. fetchHA gets the clock as a
    // function, so a time read before sending would show up as now without the 12 seconds.
    http.onSend = [&] { t = addSeconds(t, 12); };
    haResult r = fetchHA(http.client(haTimeout), "http://ha:8123", "tok", [&] { return t; });
    ASSERT_TRUE(r.u) << r.err.message();
    EXPECT_EQ(r.u->at, addSeconds(now, 12));
}

TEST(FetchHA, ErrorsComeWithoutEntities) {
    scriptedHTTP http;
    // The refused request carries a complete, readable body, so the empty result shows that the
    // status decides before anything is parsed.
    http.answers.push_back(answer(401, fullAnswer("on", "1", "50")));
    haResult r = fetchHA(http.client(haTimeout), "http://ha:8123/", "tok", [] { return now; });
    EXPECT_TRUE(r.err == errHAAuth);
    EXPECT_FALSE(r.u);
    EXPECT_TRUE(r.ents.sess.empty());

    http.answers.push_back(answer(200, fullAnswer("on", "1", "50")));
    r = fetchHA(http.client(haTimeout), "http://ha:8123/", "tok", [] { return now; });
    ASSERT_TRUE(r.u) << r.err.message();
    // The same transport serves both calls, so the second request is the last one recorded.
    EXPECT_EQ(http.sent.back().url, "http://ha:8123/api/states");
    EXPECT_EQ(r.ents.week, "sensor.claude_week_usage");
    // The sensor's own 1 %, not the 25 % that 12.5 of 50 would give.
    EXPECT_DOUBLE_EQ(r.u->credits->pct, 1);
}
