// The one pattern of the program's background tasks (the fetch, the Home
// Assistant history, the release check): the window thread starts a task
// with copies of what it needs; the task runs on a detached thread, stores
// its result under the kind's lock with a sequence number, clears its
// running flag and posts a message; the window thread takes the result once.
//
// At most one task of a kind runs at a time. Only the window thread starts
// tasks, so checking `taskRunning` and then calling `startTask` cannot race:
// a task only ever clears its flag.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

// What one kind of task hands over, guarded by a lock its owner holds (two
// kinds may share one lock).
template <class R>
struct taskSlot {
    bool running = false;
    R pending{};               // the newest result until it is taken
    uint64_t pendingNo = 0;    // counts stored results, so each is taken once
};

template <class R>
bool taskRunning(std::mutex& mu, const taskSlot<R>& slot) {
    std::lock_guard<std::mutex> lk(mu);
    return slot.running;
}

// Runs work on a detached thread, then stores its result and calls post.
// `keep` owns mu and slot, so a task still running when the program ends
// never touches a destroyed lock. Returns false when a task of this kind runs
// already or no thread could be made; the flag is then as it was.
template <class R>
bool startTask(std::shared_ptr<void> keep, std::mutex& mu, taskSlot<R>& slot, std::function<R()> work,
               std::function<void()> post) {
    {
        std::lock_guard<std::mutex> lk(mu);
        if (slot.running) return false;
        slot.running = true;
    }
    auto run = [keep, &mu, &slot, work = std::move(work), post = std::move(post)] {
        R r = work();  // outside the lock: requests and files take time
        {
            std::lock_guard<std::mutex> lk(mu);
            slot.pending = std::move(r);
            ++slot.pendingNo;
            slot.running = false;
        }
        post();
    };
    try {
        std::thread(std::move(run)).detach();
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lk(mu);
        slot.running = false;  // nothing else would clear it
        return false;
    }
    return true;
}

// The newest result, or nothing when it was taken already: a second done
// message for the same result (a newer task ended before the older message
// was handled) must not apply it twice. The result is moved out, not copied:
// it is taken once, and a large one (a month of history) is then held once
// and not copied under the lock.
template <class R>
std::optional<R> takeResult(std::mutex& mu, taskSlot<R>& slot, uint64_t& takenNo) {
    std::lock_guard<std::mutex> lk(mu);
    if (slot.pendingNo == takenNo) return std::nullopt;
    takenNo = slot.pendingNo;
    std::optional<R> r(std::move(slot.pending));
    slot.pending = R{};
    return r;
}
