// The Home Assistant history on the window side with a fake clock, a fake
// statistics window and scripted sources: when a task starts, what it asks
// for, what applying its result leaves for the window, and a source change
// while a task runs.
#include "hahistcycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <vector>

#include "testutil.h"

namespace {

haEntities ids(std::string sess, std::string week) {
    haEntities i;
    i.sess = std::move(sess);
    i.week = std::move(week);
    return i;
}

sample at(const timept& t, double sess, double week = 20) {
    sample s;
    s.t = t, s.sess = sess, s.week = week;
    return s;
}

// One history request as the task made it.
struct asked {
    std::string url, token;
    timept start, end;
    std::vector<std::string> ids;
};

// A fake program around one fresh history side. The task's answers are
// scripted; the done message is a counter with a condition variable, so a
// test waits (bounded) for the task before it applies the result. A gate
// holds the task inside its request.
struct rig {
    scopedTZ tz{"Europe/Berlin"};
    haHistState st;
    timept clock = localAt(2025, 4, 10, 12, 0);
    options opts;
    bool open = true;
    int invalidates = 0, unprotects = 0;
    int changes = 0;  // the windows reading the history told it changed

    std::mutex m;  // guards what the task touches
    std::condition_variable cv;
    haHistory answer;
    haResult states;
    std::vector<asked> requests;
    std::vector<std::string> stateLookups;  // the tokens of /api/states requests
    int posted = 0;
    bool gated = false;

    rig() {
        opts.sourceOpt = 2;
        opts.haURL = "http://ha.test:8123";
        opts.haTokenStored = "stored";
        haHistHost& h = st.host;
        h.now = [this] { return clock; };
        h.opts = [this]() -> const options& { return opts; };
        h.statsOpen = [this] { return open; };
        h.invalidateStats = [this] { ++invalidates; };
        h.historyChanged = [this] { ++changes; };
        h.postDone = [this] {
            std::lock_guard<std::mutex> lk(m);
            ++posted;
            cv.notify_all();  // under the lock: the rig may go away right after
        };
        haHistSources& f = st.fetch;
        f.haToken = [this](const std::string& stored) {
            ++unprotects;
            return "plain-" + stored;
        };
        f.fetchHA = [this](const std::string&, const std::string& token) {
            std::lock_guard<std::mutex> lk(m);
            stateLookups.push_back(token);
            return states;
        };
        f.fetchHistory = [this](const std::string& url, const std::string& token, const timept& start,
                                const haEntities& ents, const timept& end) {
            std::unique_lock<std::mutex> lk(m);
            cv.wait_for(lk, std::chrono::seconds(10), [this] { return !gated; });
            requests.push_back({url, token, start, end, ents.list()});
            return answer;
        };
    }

    void setIds(haEntities e) {
        std::lock_guard<std::mutex> lk(st.shared->stateMu);
        st.shared->haEnts = std::move(e);
    }
    void gate(bool on) {
        std::lock_guard<std::mutex> lk(m);
        gated = on;
        cv.notify_all();
    }
    bool waitPosted(int n) {
        std::unique_lock<std::mutex> lk(m);
        return cv.wait_for(lk, std::chrono::seconds(10), [&] { return posted >= n; });
    }
    int postedNow() {
        std::lock_guard<std::mutex> lk(m);
        return posted;
    }
    // A refresh that starts a task, run to its end and applied.
    void refreshAndApply(bool force) {
        const int before = postedNow();
        haHistoryRefresh(st, force);
        ASSERT_TRUE(waitPosted(before + 1));
        haHistoryApply(st);
    }
    size_t requestCount() {
        std::lock_guard<std::mutex> lk(m);
        return requests.size();
    }
};

TEST(haHistCycle, startsOnlyForHomeAssistantWithTheWindowOpen) {
    const struct {
        int source;
        bool open;
        bool starts;
    } rows[] = {{2, true, true}, {2, false, false}, {0, true, false}, {1, true, false}};
    for (const auto& r : rows) {
        rig g;
        g.opts.sourceOpt = r.source;
        g.open = r.open;
        g.setIds(ids("sensor.s", "sensor.w"));
        haHistoryRefresh(g.st, true);
        EXPECT_EQ(g.waitPosted(1), r.starts) << r.source << " " << r.open;
        EXPECT_EQ(g.invalidates, r.starts ? 1 : 0);
        EXPECT_EQ(g.unprotects, r.starts ? 1 : 0) << "the token is unprotected only to be sent";
        EXPECT_EQ(g.st.last, r.starts ? g.clock : zeroTime());
    }
}

// 31 calendar days back in local time: over the change to summer time the
// start lies 31 days less one hour before now.
TEST(haHistCycle, asksForTheLast31CalendarDays) {
    rig g;
    g.setIds(ids("sensor.s", "sensor.w"));
    g.refreshAndApply(true);
    ASSERT_EQ(g.requests.size(), 1u);
    const asked& a = g.requests[0];
    EXPECT_EQ(a.url, "http://ha.test:8123");
    EXPECT_EQ(a.token, "plain-stored");
    EXPECT_EQ(a.start, localAt(2025, 3, 10, 12, 0));
    EXPECT_EQ(rfc3339Utc(a.start), "2025-03-10T11:00:00Z");
    EXPECT_EQ(a.end, g.clock);
    EXPECT_EQ(a.ids, (std::vector<std::string>{"sensor.s", "sensor.w"}));
    EXPECT_TRUE(g.stateLookups.empty()) << "known IDs need no lookup";
}

TEST(haHistCycle, appliedResultIsDensifiedUpToNow) {
    rig g;
    g.setIds(ids("sensor.s", "sensor.w"));
    const timept first = localAt(2025, 4, 10, 10, 0);
    g.answer = {{at(first, 10), at(localAt(2025, 4, 10, 10, 35), 30)}, {}};
    EXPECT_FALSE(g.st.loaded);
    g.refreshAndApply(true);
    EXPECT_TRUE(g.st.loaded);
    EXPECT_FALSE(g.st.err);
    // 10:00, 10:10, 10:20, 10:30, 10:35, then 10:45 … 11:55 up to 12:00.
    ASSERT_EQ(g.st.hist.size(), 5u + 8u);
    EXPECT_EQ(g.st.hist.front().t, first);
    EXPECT_EQ(g.st.hist[3].sess, 10);
    EXPECT_EQ(g.st.hist[4].sess, 30);
    EXPECT_EQ(g.st.hist.back().t, localAt(2025, 4, 10, 11, 55));
    EXPECT_EQ(g.invalidates, 1) << "the statistics show that it loads";
    EXPECT_EQ(g.changes, 1) << "the result, to every window reading it";
    EXPECT_FALSE(haHistFetching(g.st));
}

TEST(haHistCycle, aFailureKeepsTheListShownBefore) {
    rig g;
    g.setIds(ids("sensor.s", "sensor.w"));
    g.answer = {{at(localAt(2025, 4, 10, 11, 50), 10)}, {}};
    g.refreshAndApply(true);
    const std::vector<sample> shown = g.st.hist;
    ASSERT_EQ(shown.size(), 1u);

    for (error e : {errHAAuth, errHANet, errFormat}) {
        g.answer = {{}, e};
        g.refreshAndApply(true);
        EXPECT_EQ(g.st.err, e);
        EXPECT_TRUE(g.st.loaded);
        EXPECT_EQ(g.st.hist.size(), shown.size()) << e.message();
    }
    g.answer = {{}, {}};  // success without usable events empties the list
    g.refreshAndApply(true);
    EXPECT_FALSE(g.st.err);
    EXPECT_TRUE(g.st.hist.empty());
}

TEST(haHistCycle, atMostOneTaskEveryTenMinutesWithoutForce) {
    rig g;
    g.setIds(ids("sensor.s", "sensor.w"));
    g.refreshAndApply(false);  // the first one is due at once
    const timept first = g.clock;
    const struct {
        int64_t afterSec;
        bool force;
        bool starts;
    } rows[] = {
        {599, false, false}, {599, true, true},  // force ignores the rule, and counts as a start
        {599 + 599, false, false}, {599 + 600, false, true},
        {-3600, false, true},  // the clock was set back an hour: no waiting for the old start
    };
    size_t expected = 1;
    for (const auto& r : rows) {
        g.clock = addSeconds(first, r.afterSec);
        const int before = g.postedNow();
        haHistoryRefresh(g.st, r.force);
        if (r.starts) {
            ASSERT_TRUE(g.waitPosted(before + 1));
            haHistoryApply(g.st);
            ++expected;
        }
        EXPECT_EQ(g.requestCount(), expected) << r.afterSec << (r.force ? " forced" : "");
    }
}

// Ten minutes to the microsecond: a start at .9 of a second is not followed
// by one 599.2 s later.
TEST(haHistCycle, tenMinutesAreCountedToTheMicrosecond) {
    rig g;
    g.setIds(ids("sensor.s", "sensor.w"));
    g.clock = microsLocal(g.clock.us + 900'000);
    g.refreshAndApply(false);
    const timept first = g.clock;
    const struct {
        int64_t afterUs;
        bool starts;
    } rows[] = {{599'200'000, false}, {599'999'999, false}, {600'000'000, true}};
    size_t expected = 1;
    for (const auto& r : rows) {
        g.clock = microsLocal(first.us + r.afterUs);
        const int before = g.postedNow();
        haHistoryRefresh(g.st, false);
        if (r.starts) {
            ASSERT_TRUE(g.waitPosted(before + 1));
            haHistoryApply(g.st);
            ++expected;
        }
        EXPECT_EQ(g.requestCount(), expected) << r.afterUs;
    }
}

// The result is handed over, not copied: once applied, the slot holds no
// second month of samples.
TEST(haHistCycle, appliedResultLeavesNoCopyBehind) {
    rig g;
    g.setIds(ids("sensor.s", "sensor.w"));
    for (int m = 0; m < 100; ++m) g.answer.list.push_back(at(addSeconds(g.clock, -6000 + 60 * m), m % 100));
    g.refreshAndApply(true);
    ASSERT_FALSE(g.st.hist.empty());
    std::lock_guard<std::mutex> lk(g.st.shared->stateMu);
    EXPECT_EQ(g.st.shared->haHist.pending.list.capacity(), 0u);
}

TEST(haHistCycle, oneTaskAtATime) {
    rig g;
    g.setIds(ids("sensor.s", "sensor.w"));
    g.gate(true);
    haHistoryRefresh(g.st, true);
    EXPECT_TRUE(haHistFetching(g.st));
    haHistoryRefresh(g.st, true);
    g.clock = addSeconds(g.clock, 3600);
    haHistoryRefresh(g.st, false);
    EXPECT_EQ(g.unprotects, 1);
    EXPECT_EQ(g.invalidates, 1);
    g.gate(false);
    ASSERT_TRUE(g.waitPosted(1));
    haHistoryApply(g.st);
    haHistoryApply(g.st);  // a second done message applies nothing twice
    EXPECT_EQ(g.requestCount(), 1u);
    EXPECT_EQ(g.changes, 1);
}

// Without known IDs the task looks the sensors up for itself and does not
// keep them: the fetch owns the IDs.
TEST(haHistCycle, looksTheSensorsUpWhenNoIDsAreKnown) {
    const struct {
        const char* what;
        haResult states;
        bool asksHistory;
        error err;
    } rows[] = {
        {"found", {std::nullopt, ids("sensor.a", "sensor.b"), {}}, true, {}},
        {"found, but without a value yet", {std::nullopt, ids("sensor.a", "sensor.b"), errHANoValue}, true, {}},
        {"states request refused", {std::nullopt, {}, errHAAuth}, false, errHAAuth},
        {"server down", {std::nullopt, {}, errHANet}, false, errHANet},
        {"no Claude sensors", {std::nullopt, {}, errHANoSensor}, false, errHANoSensor},
        {"nothing found and no error", {std::nullopt, {}, {}}, false, errHANoSensor},
    };
    for (const auto& r : rows) {
        rig g;
        g.states = r.states;
        g.refreshAndApply(true);
        ASSERT_EQ(g.stateLookups.size(), 1u) << r.what;
        EXPECT_EQ(g.stateLookups[0], "plain-stored") << r.what;
        EXPECT_EQ(g.requests.size(), r.asksHistory ? 1u : 0u) << r.what;
        if (r.asksHistory) {
            EXPECT_EQ(g.requests[0].ids, (std::vector<std::string>{"sensor.a", "sensor.b"}));
        }
        EXPECT_EQ(g.st.err, r.err) << r.what;
        EXPECT_TRUE(g.st.loaded) << r.what;
        std::lock_guard<std::mutex> lk(g.st.shared->stateMu);
        EXPECT_TRUE(g.st.shared->haEnts.sess.empty()) << r.what;
    }
}

TEST(haHistCycle, anotherSourceForgetsTheHistoryAndDropsTheRunningTask) {
    rig g;
    g.setIds(ids("sensor.s", "sensor.w"));
    g.answer = {{at(localAt(2025, 4, 10, 11, 50), 10)}, {}};
    g.refreshAndApply(true);
    ASSERT_FALSE(g.st.hist.empty());

    g.gate(true);
    g.clock = addSeconds(g.clock, 60);
    haHistoryRefresh(g.st, true);  // asks the old address
    g.opts.haURL = "http://other.test:8123";
    const int changes = g.changes;
    haHistoryForget(g.st);
    EXPECT_EQ(g.changes, changes + 1);
    EXPECT_TRUE(g.st.hist.empty());
    EXPECT_FALSE(g.st.loaded);
    EXPECT_EQ(g.st.last, zeroTime());
    haHistoryRefresh(g.st, true);  // as saving the options does: the old task still runs
    g.gate(false);
    ASSERT_TRUE(g.waitPosted(2));
    haHistoryApply(g.st);
    EXPECT_FALSE(g.st.loaded) << "the old address's answer is not shown";
    EXPECT_TRUE(g.st.hist.empty());
    ASSERT_TRUE(g.waitPosted(3)) << "the new address is asked at once";
    haHistoryApply(g.st);
    EXPECT_TRUE(g.st.loaded);
    ASSERT_EQ(g.requests.size(), 3u);
    EXPECT_EQ(g.requests[2].url, "http://other.test:8123");
}

TEST(haHistCycle, statHistFollowsTheSource) {
    rig g;
    g.st.hist = {at(g.clock, 1), at(g.clock, 2)};
    const std::vector<sample> local = {at(g.clock, 3)};
    EXPECT_EQ(statHist(g.st, g.opts, local).size(), 2u);
    g.opts.sourceOpt = 0;
    ASSERT_EQ(statHist(g.st, g.opts, local).size(), 1u);
    EXPECT_EQ(statHist(g.st, g.opts, local)[0].sess, 3);
}

// The main window's forecast reads the same list as the statistics: a
// result that lands after the statistics closed still renews it.
TEST(haHistCycle, applyingWithTheStatisticsClosedStillRenewsItsReaders) {
    rig g;
    g.setIds(ids("sensor.s", "sensor.w"));
    g.gate(true);
    haHistoryRefresh(g.st, true);
    g.open = false;
    g.gate(false);
    ASSERT_TRUE(g.waitPosted(1));
    haHistoryApply(g.st);
    EXPECT_EQ(g.invalidates, 1) << "only the loading state, while it was open";
    EXPECT_EQ(g.changes, 1);
    EXPECT_TRUE(g.st.loaded);
}

}  // namespace
