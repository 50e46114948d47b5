// The Home Assistant history side on the real Windows services: the stored
// token through DPAPI and the requests through WinHTTP against the fake
// server's "/ha…" routes, with the refresh rules and applying the result.
// The clock is fixed in July 2025, where the server's 31-day answer lies.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "credentials.h"
#include "fake.h"
#include "hahistcycle.h"
#include "programrig.h"
#include "statswin.h"

namespace {

const timept fixedNow = unixLocal(1'752'148'800);  // 2025-07-10T12:00:00Z

// A history side with the real sources and a fake window around them.
struct rig {
    haHistState st;
    options opts;
    timept clock = fixedNow;
    int repaints = 0;
    std::mutex m;
    std::condition_variable cv;
    int posted = 0;

    explicit rig(const std::string& path) {
        opts.sourceOpt = 2;
        opts.haURL = fakeURL(path);
        opts.haTokenStored = encToken("ha-geheim");
        st.fetch = winHAHistSources();
        st.host.now = [this] { return clock; };
        st.host.opts = [this]() -> const options& { return opts; };
        st.host.statsOpen = [] { return true; };
        st.host.invalidateStats = [this] { ++repaints; };
        st.host.historyChanged = [this] { ++repaints; };
        st.host.postDone = [this] {
            std::lock_guard<std::mutex> lk(m);
            ++posted;
            cv.notify_all();
        };
    }
    void knownIds() {
        std::lock_guard<std::mutex> lk(st.shared->stateMu);
        st.shared->haEnts.sess = "sensor.claude_session_usage";
        st.shared->haEnts.week = "sensor.claude_week_usage";
    }
    // Refreshes; when a task starts (the window is told it is loading),
    // waits for it (bounded) and applies it.
    bool refresh(bool force) {
        int before;
        {
            std::lock_guard<std::mutex> lk(m);
            before = posted;
        }
        const int repaintsBefore = repaints;
        haHistoryRefresh(st, force);
        if (repaints == repaintsBefore) return false;
        std::unique_lock<std::mutex> lk(m);
        if (!cv.wait_for(lk, std::chrono::seconds(30), [&] { return posted > before; })) return false;
        lk.unlock();
        haHistoryApply(st);
        return true;
    }
};

TEST(HAHistory, ThirtyOneDaysFromTheServer) {
    rig g("/ha");  // no IDs known: the sensors are looked up first
    const size_t from = fakeLog().size();
    ASSERT_TRUE(g.refresh(true));
    std::vector<loggedReq> sent = loggedSince(from, "/ha");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, "/ha/api/states");
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].path, "/ha/api/history/period/2025-06-09T12:00:00Z");
    EXPECT_EQ(sent[1].query,
              "end_time=2025-07-10T12%3A00%3A00Z&filter_entity_id=sensor.claude_session_usage%2C"
              "sensor.claude_week_usage&minimal_response&no_attributes");
    for (const loggedReq& r : sent)
        EXPECT_EQ(headerAll(r.headers, "Authorization"), std::vector<std::string>{"Bearer ha-geheim"}) << r.path;

    EXPECT_TRUE(g.st.loaded);
    EXPECT_FALSE(g.st.err) << g.st.err.message();
    // Every ten minutes from 9 June 13:00 up to 10 July 11:50; the
    // "unavailable" state changes nothing.
    ASSERT_EQ(g.st.hist.size(), size_t(30 * 144 + 23 * 6));
    EXPECT_EQ(rfc3339Utc(g.st.hist.front().t), "2025-06-09T13:00:00Z");
    EXPECT_EQ(g.st.hist.front().sess, 12);
    EXPECT_EQ(g.st.hist.front().week, 30);
    EXPECT_EQ(rfc3339Utc(g.st.hist.back().t), "2025-07-10T11:50:00Z");
    EXPECT_EQ(g.st.hist.back().sess, 55.5);
    EXPECT_EQ(g.st.hist.back().week, 41);
    EXPECT_EQ(g.repaints, 2) << "loading, then the result";
    std::lock_guard<std::mutex> lk(g.st.shared->stateMu);
    EXPECT_TRUE(g.st.shared->haEnts.sess.empty()) << "the looked-up IDs are not kept";
}

TEST(HAHistory, SecondRefreshWithinTenMinutesSendsNothing) {
    rig g("/ha");
    g.knownIds();
    const size_t from = fakeLog().size();
    ASSERT_TRUE(g.refresh(false));
    g.clock = addSeconds(fixedNow, 599);
    EXPECT_FALSE(g.refresh(false));
    EXPECT_EQ(loggedSince(from, "/ha").size(), 1u) << "known IDs: one history request, no lookup";
    g.clock = addSeconds(fixedNow, 600);
    EXPECT_TRUE(g.refresh(false));
    EXPECT_EQ(loggedSince(from, "/ha").size(), 2u);
}

TEST(HAHistory, AnErrorAnswerKeepsTheListAndNamesTheError) {
    rig g("/ha401");
    g.knownIds();
    sample shown;
    shown.t = addSeconds(fixedNow, -600);
    shown.sess = 7;
    g.st.hist = {shown};
    const size_t from = fakeLog().size();
    ASSERT_TRUE(g.refresh(true));
    ASSERT_EQ(loggedSince(from, "/ha401").size(), 1u);
    EXPECT_EQ(g.st.err, errHAAuth);
    EXPECT_TRUE(g.st.loaded);
    ASSERT_EQ(g.st.hist.size(), 1u);
    EXPECT_EQ(g.st.hist[0].sess, 7);
}

// The program's own wiring: the main window draws its forecast from the
// same list as the statistics, so the history arriving (the done message
// the task posts) marks its scene stale too, with no statistics window open.
TEST(HAHistory, TheResultRenewsTheMainWindowToo) {
    programRig rig;
    opt.sourceOpt = 2;
    hwndMain = createPopup(L"ZeigwerkMain", "Zeigwerk", 0, 0, 0, 340, 300);
    ASSERT_NE(hwndMain, nullptr);
    popup* main = popupOf(hwndMain);
    ASSERT_NE(main, nullptr);
    popupScene(*main);
    ASSERT_FALSE(main->stale);
    {
        // What a finished task leaves in its slot.
        fetchShared& sh = *haHistCycle.shared;
        std::lock_guard<std::mutex> lk(sh.stateMu);
        sample s;
        s.t = addSeconds(nowLocal(), -600);
        s.sess = 30;
        sh.haHist.pending = {{s}, {}};
        ++sh.haHist.pendingNo;
    }
    SendMessageW(hwndMain, msgHAHistoryDone, 0, 0);
    EXPECT_TRUE(haHistCycle.loaded);
    EXPECT_TRUE(main->stale) << "its forecast reads the new list";
    haHistoryForget(haHistCycle);
}

}  // namespace
