// Fetch cycle: the schedule, the background fetch and applying its result.
#include "fetchcycle.h"

#include <algorithm>
#include <cstdlib>

fetchState fetchCycle;

namespace {

constexpr int retrySec = 60;       // after login problems, whatever the interval
constexpr int afterResetSec = 45;  // an early fetch this long after a window reset
constexpr int backoffCapMin = 30;  // the back-off doubles only while below this
constexpr monoMs secMs = 1000, minMs = 60 * secMs;

// After a wake or a network change: the first quick retry's delay, and how
// soon the fetch follows the event. Windows sends a wake as two or three
// messages (resume, display on) and a network change as several address
// changes; the short wait gives them one fetch.
constexpr int quickFirstSec = 10;
constexpr monoMs eventDelayMs = 2 * secMs;
// What an event or a quick retry may ask for: at most this many fetches
// started in any such span, so that a network that flaps or a display that
// keeps lighting up cannot make a storm of requests.
constexpr size_t budgetStarts = 6;
constexpr monoMs budgetSpanMs = 5 * minMs;
// The wall clock drifts against the monotonic one by far less between two
// fetches; a bigger change is a clock that was set.
constexpr int64_t clockSetSlackUs = 60 * usPerSec;

enum : unsigned { awayLocked = 1, awayDark = 2 };

// The copies of the option values a task works on. The plain Home Assistant
// token is wiped with every copy, also when no thread could be started.
struct taskArgs {
    std::string source, haURL, model, ownTokenStored, haToken, configDir;
    ~taskArgs() { secureWipe(haToken); }
};

// Runs on the fetch task: no window, no live option value, the lock only to
// hand the Home Assistant sensor IDs over.
fetchResult runFetch(fetchShared& sh, const fetcher& f, taskArgs& a) {
    std::optional<usage> u;
    fetchResult r;
    if (a.source == "ha") {
        haResult g = f.fetchHA(a.haURL, a.haToken);
        u = std::move(g.u);
        r.err = g.err;
        if (!g.ents.sess.empty()) {
            std::lock_guard<std::mutex> lk(sh.stateMu);
            sh.haEnts = std::move(g.ents);
        }
    } else {
        tokenResult t = f.currentToken(a.source, a.ownTokenStored, a.configDir);
        r.err = t.err;
        if (!r.err) {
            usageResult g = f.fetchUsage(t.token, t.expiry, a.model);
            u = std::move(g.u);
            r.err = g.err;
        }
        secureWipe(t.token);
        r.plan = std::move(t.plan);
    }
    if (u && !r.err) r.u = std::make_shared<const usage>(std::move(*u));
    return r;
}

bool loginProblem(const error& e) { return e == errExpired || e == errAuth || e == errNoToken; }

// A window whose reset has just passed gets fetched 45 s after it, if that
// comes before the planned fetch. The reset is a wall-clock moment; the wait
// for it is taken as a span from now, so a clock set later moves nothing.
void fetchAfterReset(fetchState& st, const window& w, const timept& now, monoMs mono) {
    if (w.resets.zero()) return;
    const int64_t spanMs = (addSeconds(w.resets, afterResetSec).us - now.us) / 1000;
    if (spanMs > 0 && mono + spanMs < st.nextFetch) st.nextFetch = mono + spanMs;
}

// The earliest moment at or after t that keeps an asked-for fetch within the budget.
monoMs budgeted(const fetchState& st, monoMs t) {
    if (st.starts.size() < budgetStarts) return t;
    return std::max(t, st.starts[st.starts.size() - budgetStarts] + budgetSpanMs);
}

// An asked-for fetch at t, or as soon after it as the budget allows; never later than planned.
void fetchBy(fetchState& st, monoMs t) { st.nextFetch = std::min(st.nextFetch, budgeted(st, t)); }

// A failure in transport just after a wake or a network change means that
// the network is not up yet: it is retried after 10, 20, 40 … s while the
// delay stays below the interval, and shown as waiting, not as an error.
// Any other result ends the quick retries: an HTTP status is an answer and
// keeps the ordinary schedule. Returns whether the failure waits.
bool quickRetry(fetchState& st, const error& err, monoMs now, int intervalMin) {
    const bool retry = st.quickSec > 0 && err == errNet && int64_t(st.quickSec) < int64_t(intervalMin) * 60;
    st.waitingNet = retry;
    if (!retry) {
        st.quickSec = 0;
        return false;
    }
    fetchBy(st, now + st.quickSec * secMs);
    st.quickSec *= 2;
    return true;
}

// Between two results the wall clock keeps its lead over the monotonic
// clock, give or take drift; a changed lead is a clock that was set.
void noticeClockSet(fetchState& st, const timept& now, monoMs mono) {
    const int64_t lead = now.us - mono * 1000;
    if (st.wallLead && std::llabs(lead - *st.wallLead) > clockSetSlackUs && st.host.clockSet)
        st.host.clockSet(lead - *st.wallLead);
    st.wallLead = lead;
}

bool rose(const window& now, const window& before) { return now.pct - before.pct > 0.05; }

// The answer of a source the options have since replaced: neither shown nor
// recorded, and its sensor IDs not kept. The new source is asked at once.
void dropStale(fetchState& st) {
    {
        std::lock_guard<std::mutex> lk(st.shared->stateMu);
        st.shared->haEnts = {};
    }
    startFetch(st);
}

}  // namespace

void startFetch(fetchState& st) {
    if (fetchRunning(st)) return;
    const options& o = st.host.opts();
    const monoMs now = st.host.mono();
    st.nextFetch = now + o.intervalMin * minMs;
    st.starts.push_back(now);
    while (st.starts.front() <= now - budgetSpanMs) st.starts.pop_front();
    // The Home Assistant token is unprotected only when it is sent.
    auto a = std::make_shared<taskArgs>(taskArgs{optionText(o, optSource), o.haURL, o.model, o.ownTokenStored,
                                                 haSource(o) ? st.fetch.haToken(o.haTokenStored) : "",
                                                 o.claudeConfigDir});
    fetchShared& sh = *st.shared;
    // Without a thread the next tick after nextFetch tries again.
    startTask<fetchResult>(st.shared, sh.stateMu, sh.fetch, [&sh, f = st.fetch, a] { return runFetch(sh, f, *a); },
                           st.host.postDone);
    st.host.invalidate();
}

bool fetchRunning(fetchState& st) { return taskRunning(st.shared->stateMu, st.shared->fetch); }

void applyFetch(fetchState& st) {
    std::optional<fetchResult> r = takeResult(st.shared->stateMu, st.shared->fetch, st.appliedNo);
    if (!r) return;
    if (st.appliedNo <= st.staleNo) {
        dropStale(st);
        return;
    }
    // The worker named the windows in the language of the moment it started;
    // one saved while it ran is the one the record shows.
    std::shared_ptr<const usage> u = r->u;
    if (u) {
        auto named = std::make_shared<usage>(*u);
        relabel(*named);
        u = std::move(named);
    }
    const error& err = r->err;
    const std::string& plan = r->plan;

    const timept now = st.host.now();
    const monoMs mono = st.host.mono();
    const options& o = st.host.opts();
    noticeClockSet(st, now, mono);
    const bool waits = quickRetry(st, err, mono, o.intervalMin);
    st.lastErr = waits ? error{} : err;
    const std::shared_ptr<const usage> prev = st.lastUsage;
    if (err || !u) {
        if (err == errRate) {
            if (st.backoffMin == 0)
                st.backoffMin = o.intervalMin;
            else if (st.backoffMin < backoffCapMin)
                st.backoffMin *= 2;
            st.nextFetch = mono + (o.intervalMin + st.backoffMin) * minMs;
        } else if (loginProblem(err)) {
            st.nextFetch = mono + retrySec * secMs;
        }
    } else {
        st.lastUsage = u;
        st.lastPlan = plan;
        st.backoffMin = 0;
        if (haSource(o))
            st.host.haHistoryRefresh();
        else
            st.host.historyAdd(*u);
        if (prev && (rose(u->session, prev->session) || rose(u->week, prev->week))) activity(st);
        fetchAfterReset(st, u->session, now, mono);
        fetchAfterReset(st, u->week, now, mono);
    }
    st.host.applied(err ? nullptr : u.get(), err, prev.get());
    st.host.resize();
    st.host.updateIcon();
    st.host.invalidate();
}

void activity(fetchState& st) {
    const options& o = st.host.opts();
    if (!o.popupOn) return;
    if (st.host.isMinimised()) {
        st.host.showNoActivate();
        st.poppedUp = true;
    }
    if (st.poppedUp && o.hideMin > 0) st.hideAt = st.host.mono() + o.hideMin * minMs;
}

void fetchTick(fetchState& st, monoMs now) {
    // Locked or dark: nobody reads the window, and the network may sleep.
    if (st.away) return;
    if (now > st.nextFetch) startFetch(st);
}

void hideTick(fetchState& st, monoMs now) {
    if (!st.poppedUp || st.hideAt == 0 || !(now > st.hideAt) || !st.host.hoverId().empty()) return;
    st.poppedUp = false;
    st.hideAt = 0;
    if (st.host.isMinimised()) return;
    st.host.savePos();
    st.host.minimiseNoActivate();
}

void forgetSource(fetchState& st) {
    st.lastUsage.reset();
    st.lastErr = {};
    std::lock_guard<std::mutex> lk(st.shared->stateMu);
    st.shared->haEnts = {};
    if (st.shared->fetch.running) st.staleNo = st.shared->fetch.pendingNo + 1;  // the running task's result
}

void hostEvent(fetchState& st, hostEv e) {
    switch (e) {
    case hostEv::locked:
        st.away |= awayLocked;
        return;
    case hostEv::displayOff:
        st.away |= awayDark;
        return;
    case hostEv::displayOn:
        // Windows reports the display's state once when asked to: a display
        // that was never dark brings nothing new.
        if (!(st.away & awayDark)) return;
        st.away &= ~awayDark;
        break;
    case hostEv::unlocked:
        st.away &= ~awayLocked;
        break;
    case hostEv::wake:
        st.away &= ~awayDark;  // a wake lights the display; a lock waits for its unlock
        break;
    case hostEv::netChanged:
        // On a network that works a change (a VPN, a second adapter) is no news.
        if (!st.waitingNet && st.lastErr != errNet) return;
        break;
    }
    st.host.invalidate();  // countdowns and reset texts from before the sleep
    if (st.away) return;   // the fetch follows the unlock
    // A change while the quick retries run brings the next one forward but
    // does not start them over.
    if (e != hostEv::netChanged || st.quickSec == 0) st.quickSec = quickFirstSec;
    fetchBy(st, st.host.mono() + eventDelayMs);
}
