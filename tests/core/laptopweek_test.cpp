// A week of a laptop's life in fast-forward, through the fetch cycle and the
// history on the fake clocks: nightly sleeps, lunch breaks (one in modern
// standby, one locked), wakes before the network answers, a move to another
// network, the wall clock set back an hour and forward again, the change to
// summer time, a session window that resets while the laptop sleeps, and
// the program ended with the session and started again. Each interval plays
// the same week; the invariants are what a user relies on after such a week.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis.h"
#include "fetchrig.h"
#include "forecast.h"
#include "history.h"
#include "tempdir.h"
#include "testutil.h"

namespace {

enum class act {
    sleep,       // the lid closes: no ticks until the wake
    standby,     // modern standby: the display goes dark, the system sleeps, the display lights up
    lockedNap,   // locked, then asleep; after the wake the user unlocks 20 s later
    netDown,     // another network: nothing answers for a while, then a change is reported
    clockSet,    // the wall clock set by arg seconds (the monotonic clock runs on)
    endSession,  // Windows ends the session; the program starts again after minutes
};

struct event {
    int day, hour, minute;  // true local time, days after Monday 24 March 2025
    act what;
    int minutes = 0;     // how long it lasts
    int arg = 0;         // after a wake: requests nobody answers; clockSet: seconds
};

// Sunday 30 March 2025 is the change to summer time in Berlin (02:00 → 03:00).
const event week[] = {
    {0, 12, 30, act::sleep, 45, 1},
    {0, 23, 10, act::sleep, 8 * 60, 2},  // the session window resets in the night
    {1, 10, 0, act::netDown, 20},
    {1, 12, 15, act::standby, 60, 0},
    {1, 15, 0, act::clockSet, 0, -3600},
    {1, 23, 30, act::sleep, 8 * 60, 3},
    {2, 12, 0, act::lockedNap, 50, 2},
    {2, 16, 0, act::clockSet, 0, 3600},
    {2, 22, 45, act::standby, 8 * 60, 1},
    {3, 12, 30, act::sleep, 40, 3},
    {3, 23, 0, act::endSession, 9 * 60},
    {4, 12, 0, act::sleep, 60, 1},
    {4, 23, 0, act::sleep, 9 * 60, 2},
    {5, 23, 30, act::sleep, 10 * 60, 0},  // across the change to summer time
    {6, 13, 0, act::standby, 45, 2},
    {6, 22, 0, act::endSession, 0},
};

// The account as the server sees it, on true time: the user works from 8 to
// 22 o'clock while the laptop is awake, 0.1 points of the session a minute;
// a session window opens with the first use after the last one reset and
// lasts five hours.
struct account {
    double sess = 0, weekPct = 0;
    timept sReset, wReset;

    void minute(const timept& now, bool working) {
        if (!sReset.zero() && !(now < sReset)) sess = 0, sReset = {};
        if (!working) return;
        if (sReset.zero()) sReset = addSeconds(now, 5 * 3600);
        sess = std::min(100.0, sess + 0.1);
        weekPct = std::min(100.0, weekPct + 0.01);
    }
};

struct laptop {
    explicit laptop(int interval) {
        g.opts.intervalMin = interval;
        g.clock = localAt(2025, 3, 24, 8, 0);  // a Monday; the true clock and the wall clock agree
        acct.wReset = localAt(2025, 3, 31, 9, 0);
        fetchHost& h = g.st.host;
        h.historyAdd = [this](const usage& u) {
            const sample s = sampleOf(u);
            historyAppend(path, s);
            historyInsert(list, s);
            inOrder.push_back(s);
        };
        h.clockSet = [this](int64_t us) {
            historyClockSet(list, runSince, us);
            runSince.us += us;
            historyWrite(path, list);
        };
        // Called by the fetch task while the test waits for it.
        g.server = [this]() -> usageResult {
            requests.push_back(g.monoNow());
            if (unanswered > 0 || trueNow() < netBackAt) {
                unanswered -= unanswered > 0;
                return fail(errNet);
            }
            ++answered;
            usage u = rec(acct.sess, acct.weekPct, acct.sReset, acct.wReset);
            u.at = g.clock;  // stamped by the laptop's clock, as the program does
            return ok(u);
        };
        runSince = g.clock;
    }

    rig g;
    account acct;
    tempDir td;
    std::string path = td.path("verlauf.csv");
    std::vector<sample> list, inOrder;
    timept runSince;
    std::vector<monoMs> requests;
    int answered = 0, unanswered = 0;
    timept netBackAt;
    bool awake = true;

    // The true time: the monotonic clock, which started with the wall clock.
    timept trueNow() const { return microsLocal(g.monoNow() * 1000); }
};

bool working(const timept& t) {
    const int h = localTm(t).tm_hour;
    return h >= 8 && h < 22;
}

double used(const std::vector<sample>& l) {
    double sum = 0;
    for (const use& u : usages(l)) sum += u.v;
    return sum;
}

TEST(laptopWeek, numbersComeBackAfterEveryWakeAndTheRecordStaysWhole) {
    scopedTZ tz("Europe/Berlin");
    for (int interval : {2, 5, 10, 15}) {
        SCOPED_TRACE("interval " + std::to_string(interval));
        laptop p(interval);
        rig& g = p.g;

        // Runs the true clock on by whole seconds with a tick each, the user
        // working; returns when the first answer came, if it came.
        auto run = [&](int64_t seconds, bool stopAtAnswer) -> int64_t {
            for (int64_t s = 1; s <= seconds; ++s) {
                const timept t = p.trueNow();
                if (unixSec(t) % 60 == 0) p.acct.minute(t, working(t));
                const int before = p.answered;
                if (g.tick()) {
                    const paces fc = pacesOf(p.list, g.clock);
                    for (const auto& f : {fc.session, fc.week}) {
                        if (f) {
                            EXPECT_FALSE(f->at < g.clock) << "a forecast in the past at " << rfc3339Utc(t);
                        }
                    }
                }
                if (stopAtAnswer && p.answered > before) return s;
            }
            return -1;
        };
        // The laptop sleeps: time passes without ticks; the account's
        // windows still reset on the server.
        auto sleepFor = [&](int minutes) {
            for (int m = 0; m < minutes; ++m) {
                g.clock.us += minute;
                p.acct.minute(p.trueNow(), false);
            }
        };
        // After a wake, an unlock or the network back: new numbers within 90 s.
        auto numbersBack = [&](const char* what, const event& e) {
            const int64_t took = run(90, true);
            EXPECT_GE(took, 0) << what << " on day " << e.day << " at " << e.hour << ":" << e.minute;
            if (took < 0) return;
            ASSERT_NE(g.st.lastUsage, nullptr);
            const timept r = g.st.lastUsage->session.resets;
            EXPECT_TRUE(r.zero() || p.trueNow() < r) << "a reset that passed in the sleep is not shown";
            EXPECT_FALSE(g.st.waitingNet);
        };

        for (const event& e : week) {
            const timept at = localAt(2025, 3, 24 + e.day, e.hour, e.minute);
            run((at.us - p.trueNow().us) / usPerSec, false);
            switch (e.what) {
            case act::sleep:
            case act::standby:
            case act::lockedNap:
                if (e.what == act::standby) hostEvent(g.st, hostEv::displayOff);
                if (e.what == act::lockedNap) hostEvent(g.st, hostEv::locked);
                sleepFor(e.minutes);
                p.unanswered = e.arg;
                hostEvent(g.st, hostEv::wake);
                if (e.what == act::standby) hostEvent(g.st, hostEv::displayOn);
                if (e.what == act::lockedNap) {
                    EXPECT_EQ(run(20, true), -1) << "nothing while locked";
                    hostEvent(g.st, hostEv::unlocked);
                }
                numbersBack("wake", e);
                break;
            case act::netDown:
                p.netBackAt = addSeconds(p.trueNow(), e.minutes * 60);
                hostEvent(g.st, hostEv::netChanged);
                run(e.minutes * 60, false);
                hostEvent(g.st, hostEv::netChanged);
                numbersBack("network back", e);
                break;
            case act::clockSet:
                g.setClock(e.arg);
                break;
            case act::endSession: {
                // The program ends between fetches; the next start reads the
                // file back and begins a new run.
                fetchState next;
                next.host = g.st.host;
                next.fetch = g.st.fetch;
                g.st = std::move(next);
                const auto reread = historyLoad(p.path, g.clock);
                ASSERT_EQ(reread.size(), p.list.size());
                for (size_t i = 0; i < reread.size(); ++i) EXPECT_EQ(line(reread[i]), line(p.list[i])) << i;
                sleepFor(e.minutes);
                p.list = historyLoad(p.path, g.clock);
                p.runSince = g.clock;
                break;
            }
            }
        }

        EXPECT_LE(g.maxInFlight, 1) << "one fetch at a time";
        for (size_t i = 0; i < p.requests.size(); ++i) {
            size_t n = 0;
            while (i + n < p.requests.size() && p.requests[i + n] - p.requests[i] < 300'000) ++n;
            EXPECT_LE(n, 8u) << "requests in five minutes from " << rfc3339Utc(microsLocal(p.requests[i] * 1000));
        }
        EXPECT_EQ(p.list.size(), size_t(p.answered)) << "each answer recorded once";
        EXPECT_EQ(p.inOrder.size(), size_t(p.answered));
        const auto reread = historyLoad(p.path, g.clock);
        ASSERT_EQ(reread.size(), p.list.size());
        for (size_t i = 0; i < reread.size(); ++i) EXPECT_EQ(line(reread[i]), line(p.list[i])) << i;
        EXPECT_TRUE(std::is_sorted(p.list.begin(), p.list.end(), [](auto& a, auto& b) { return a.t < b.t; }));
        EXPECT_NEAR(used(p.list), used(p.inOrder), 1e-9) << "the clock's jumps count as no usage";
        EXPECT_GT(used(p.list), 100) << "a week of work was seen";
    }
}

}  // namespace
