#include "common/ModalLoops.h"

#include <atomic>
#include <utility>
#include <vector>

namespace kandrel {

namespace {

struct TLoop {
    const TModalLoop* Loop;
    const void* Owner;
    std::function<void()> End;
};

struct TDeferred {
    size_t Level;
    std::function<void()> Action;
};

thread_local std::vector<TLoop> tLoops;
thread_local std::vector<TDeferred> tDeferred;
// Loops running on any thread. While none runs, the depth queries answer 0
// without touching this thread's lists: a host thread that only asks (effClose)
// then never gets the plug-in's thread-local storage, which a host may keep
// after unloading the plug-in file.
std::atomic<size_t> gRunning{0};

// True when some deferred action is due.
bool AnyDue() noexcept {
    for (const TDeferred& deferred : tDeferred)
        if (deferred.Level > tLoops.size()) return true;
    return false;
}

}  // namespace

void RunDueModalActions() noexcept {
    const size_t depth = tLoops.size();
    // Taken out first: an action may register further actions.
    std::vector<std::function<void()>> due;
    for (auto it = tDeferred.begin(); it != tDeferred.end();) {
        if (it->Level > depth) {
            try {
                due.push_back(std::move(it->Action));
            } catch (...) {
                ++it;  // no memory: tried again when the next loop returns
                continue;
            }
            it = tDeferred.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : due) {
        try {
            action();
        } catch (...) {
        }
    }
}

TModalLoop::TModalLoop(const void* Owner, std::function<void()> End) {
    tLoops.push_back({this, Owner, std::move(End)});
    gRunning.fetch_add(1, std::memory_order_relaxed);
}

TModalLoop::~TModalLoop() {
    for (size_t i = tLoops.size(); i-- > 0;) {
        if (tLoops[i].Loop == this) {
            tLoops.erase(tLoops.begin() + static_cast<std::ptrdiff_t>(i));
            gRunning.fetch_sub(1, std::memory_order_relaxed);
            break;
        }
    }
    if (AnyDue()) WakeForModalActions();
}

size_t ModalDepth() noexcept { return gRunning.load(std::memory_order_relaxed) == 0 ? 0 : tLoops.size(); }

size_t ModalLevelOf(const void* Owner) noexcept {
    if (Owner == nullptr || gRunning.load(std::memory_order_relaxed) == 0) return 0;
    for (size_t i = 0; i < tLoops.size(); ++i)
        if (tLoops[i].Owner == Owner) return i + 1;
    return 0;
}

void EndModalLoops(size_t Level) noexcept {
    if (Level == 0) return;
    for (size_t i = tLoops.size(); i-- > Level - 1;) {
        if (i >= tLoops.size()) continue;  // an End that returned a loop at once
        std::function<void()> end = std::move(tLoops[i].End);
        tLoops[i].End = nullptr;
        if (!end) continue;
        try {
            end();
        } catch (...) {
        }
    }
}

void WhenModalDepthBelow(size_t Level, std::function<void()> Action) noexcept {
    if (!Action) return;
    if (tLoops.size() < Level) {
        try {
            Action();
        } catch (...) {
        }
        return;
    }
    try {
        tDeferred.push_back({Level, std::move(Action)});
    } catch (...) {
    }
}

}  // namespace kandrel
