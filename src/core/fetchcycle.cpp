// Fetch cycle: the schedule, the background fetch and applying its result.
#include "fetchcycle.h"

fetchState fetchCycle;

namespace {

constexpr int retrySec = 60;       // after login problems, whatever the interval
constexpr int afterResetSec = 45;  // an early fetch this long after a window reset
constexpr int backoffCapMin = 30;  // the back-off doubles only while below this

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
// comes before the planned fetch.
void fetchAfterReset(fetchState& st, const window& w, const timept& now) {
    if (w.resets.zero()) return;
    timept t = addSeconds(w.resets, afterResetSec);
    if (t > now && t < st.nextFetch) st.nextFetch = t;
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
    st.nextFetch = addSeconds(st.host.now(), int64_t(o.intervalMin) * 60);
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
    const options& o = st.host.opts();
    st.lastErr = err;
    const std::shared_ptr<const usage> prev = st.lastUsage;
    if (err || !u) {
        if (err == errRate) {
            if (st.backoffMin == 0)
                st.backoffMin = o.intervalMin;
            else if (st.backoffMin < backoffCapMin)
                st.backoffMin *= 2;
            st.nextFetch = addSeconds(now, int64_t(o.intervalMin + st.backoffMin) * 60);
        } else if (loginProblem(err)) {
            st.nextFetch = addSeconds(now, retrySec);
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
        fetchAfterReset(st, u->session, now);
        fetchAfterReset(st, u->week, now);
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
    if (st.poppedUp && o.hideMin > 0) st.hideAt = addSeconds(st.host.now(), int64_t(o.hideMin) * 60);
}

void fetchTick(fetchState& st, const timept& now) {
    if (now > st.nextFetch) startFetch(st);
}

void hideTick(fetchState& st, const timept& now) {
    if (!st.poppedUp || st.hideAt.zero() || !(now > st.hideAt) || !st.host.hoverId().empty()) return;
    st.poppedUp = false;
    st.hideAt = zeroTime();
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
