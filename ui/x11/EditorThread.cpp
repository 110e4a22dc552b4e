#include "ui/x11/EditorThread.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/ModalLoops.h"
#include "ui/cairo/CairoTextPlatform.h"
#include "ui/cairo/DecodedImages.h"
#include "ui/x11/X11Platform.h"
#include "ui/x11/X11Errors.h"
#include "vst2/HostNotices.h"

namespace kandrel::ui::x11 {

namespace {

using TClock = std::chrono::steady_clock;

// A task handed over by Run, which waits for it.
struct TCompletion {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Done = false;
    std::exception_ptr Error;
};

struct TTask {
    std::recursive_mutex* Lock;
    std::function<void()> Action;
    std::shared_ptr<TCompletion> Completion;  // null for a posted task
};

struct TTimer {
    IEventTarget* Target;
    uint32_t Id;
    std::chrono::milliseconds Interval;
    TClock::time_point Due;
};

std::mutex gUseLock;
TEditorThread* gThread = nullptr;  // under gUseLock
int32_t gUsers = 0;                // under gUseLock
std::atomic<bool> gWarmUpStarted{false};

// The first paint's work that needs no window, done once per process beside
// the first open (on another core while the editor thread lays out its first
// window and loads the fonts): the embedded image strips decoded.
void WarmUp() noexcept {
    try {
        cairo::DecodeEmbeddedPngs();
    } catch (...) {
    }
}

}  // namespace

struct TEditorThread::TState {
    std::thread Worker;
    std::thread::id WorkerId;
    std::thread WarmUp;  // the first thread of the process only
    int WakeFd = -1;
    std::atomic<bool> Stopping{false};
    std::mutex TaskLock;
    std::deque<TTask> Tasks;  // under TaskLock
    // Editor thread only:
    std::map<unsigned long, IEventTarget*> Windows;
    std::vector<TTimer> Timers;
    std::vector<IEventTarget*> Dirty;
    // The module locks taken by the code on the stack below, in order.
    std::vector<std::recursive_mutex*> Held;

    void Wake() noexcept {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(WakeFd, &one, sizeof one);
    }
    bool HasTasks() {
        std::lock_guard<std::mutex> guard(TaskLock);
        return !Tasks.empty();
    }
};

namespace {

// Holds a module lock while a window's code runs, known to the nested loops.
class THold {
public:
    THold(std::vector<std::recursive_mutex*>& Held, std::recursive_mutex* Lock) : FHeld(Held), FLock(Lock) {
        if (FLock == nullptr) return;
        FLock->lock();
        FHeld.push_back(FLock);
    }
    ~THold() {
        if (FLock == nullptr) return;
        FHeld.pop_back();
        FLock->unlock();
    }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

private:
    std::vector<std::recursive_mutex*>& FHeld;
    std::recursive_mutex* FLock;
};

// Lets go of every held lock for the length of a turn (so a host call never
// waits for a loop that only waits itself) and takes them back after it.
class TLetGo {
public:
    explicit TLetGo(std::vector<std::recursive_mutex*>& Held) : FHeld(Held) {
        FSaved.swap(FHeld);
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) (*it)->unlock();
    }
    ~TLetGo() {
        for (std::recursive_mutex* lock : FSaved) lock->lock();
        FHeld.swap(FSaved);
    }
    TLetGo(const TLetGo&) = delete;
    TLetGo& operator=(const TLetGo&) = delete;

private:
    std::vector<std::recursive_mutex*>& FHeld;
    std::vector<std::recursive_mutex*> FSaved;
};

}  // namespace

// --- the hold

TEditorThreadUse::TEditorThreadUse() {
    std::lock_guard<std::mutex> guard(gUseLock);
    if (gThread == nullptr) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) throw std::runtime_error("no X display can be reached");
        try {
            gThread = new TEditorThread(display);
        } catch (...) {
            XCloseDisplay(display);
            throw;
        }
    }
    ++gUsers;
    FThread = gThread;
}

TEditorThreadUse::~TEditorThreadUse() {
    std::lock_guard<std::mutex> guard(gUseLock);
    if (--gUsers > 0) return;
    delete gThread;
    gThread = nullptr;
}

// --- the thread

TEditorThread::TEditorThread(_XDisplay* Connection) : FDisplay(Connection), FState(new TState) {
    FState->WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FState->WakeFd < 0) {
        delete FState;
        throw std::runtime_error("the editor thread's wake-up could not be made");
    }
    InstallErrorHandler(FDisplay);
    try {
        FState->Worker = std::thread([this] { Main(); });
    } catch (...) {
        RemoveErrorHandler();
        close(FState->WakeFd);
        delete FState;
        throw;
    }
    FState->WorkerId = FState->Worker.get_id();
    if (!gWarmUpStarted.exchange(true)) {
        try {
            FState->WarmUp = std::thread(&WarmUp);
        } catch (...) {
            // Without it the first paint decodes the strips itself.
        }
    }
}

TEditorThread::~TEditorThread() {
    FState->Stopping.store(true, std::memory_order_release);
    FState->Wake();
    FState->Worker.join();
    if (FState->WarmUp.joinable()) FState->WarmUp.join();
    RemoveErrorHandler();
    close(FState->WakeFd);
    delete FState;
}

bool TEditorThread::OnThread() const noexcept { return std::this_thread::get_id() == FState->WorkerId; }

void TEditorThread::Run(std::recursive_mutex* Lock, const std::function<void()>& Task) {
    if (OnThread()) {
        THold hold(FState->Held, Lock);
        Task();
        return;
    }
    auto completion = std::make_shared<TCompletion>();
    {
        std::lock_guard<std::mutex> guard(FState->TaskLock);
        FState->Tasks.push_back({Lock, Task, completion});
    }
    FState->Wake();
    std::unique_lock<std::mutex> wait(completion->Lock);
    completion->Changed.wait(wait, [&] { return completion->Done; });
    if (completion->Error) std::rethrow_exception(completion->Error);
}

void TEditorThread::Post(std::recursive_mutex* Lock, std::function<void()> Task) {
    {
        std::lock_guard<std::mutex> guard(FState->TaskLock);
        FState->Tasks.push_back({Lock, std::move(Task), nullptr});
    }
    FState->Wake();
}

void TEditorThread::Main() {
    // Parameter changes made here reach the host from its own thread.
    const vst2::TDeferHostNotices deferred;
    // The platform of the windows built here (modal windows, the clipboard,
    // text widths as the canvas draws them), and this thread's message boxes.
    std::optional<TX11PlatformUse> platform;
    std::optional<cairo::TCairoTextPlatformUse> textOnly;
    try {
        platform.emplace(*this);
    } catch (...) {
        // Without it the windows still work with the right text widths;
        // dialogs then cancel at once.
        textOnly.emplace();
    }
    while (!FState->Stopping.load(std::memory_order_acquire)) {
        try {
            Turn();
        } catch (...) {
        }
    }
    RunTasks();  // nobody waits forever for a task handed over at the very end
    platform.reset();  // its window goes before the connection
    textOnly.reset();
    // Closed here, on the only thread that used it: cairo's hooks on the
    // connection take the same locks as its drawing did.
    XCloseDisplay(FDisplay);
}

void TEditorThread::RunUntil(const std::function<bool()>& Done) {
    while (!Done() && !FState->Stopping.load(std::memory_order_acquire)) Turn();
}

void TEditorThread::Turn() {
    const TLetGo letGo(FState->Held);
    RunTasks();
    if (XPending(FDisplay) == 0 && FState->Dirty.empty() && !FState->HasTasks()) {
        pollfd fds[2] = {{ConnectionNumber(FDisplay), POLLIN, 0}, {FState->WakeFd, POLLIN, 0}};
        poll(fds, 2, MillisecondsToNextTimer());
    }
    uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t read_ = read(FState->WakeFd, &wakes, sizeof wakes);
    RunTasks();
    while (XPending(FDisplay) > 0) {
        XEvent event;
        XNextEvent(FDisplay, &event);
        Dispatch(event);
    }
    FireTimers();
    RunDueModalActions();
    PaintDirty();
    XFlush(FDisplay);
}

void TEditorThread::RunTasks() {
    for (;;) {
        TTask task;
        {
            std::lock_guard<std::mutex> guard(FState->TaskLock);
            if (FState->Tasks.empty()) return;
            task = std::move(FState->Tasks.front());
            FState->Tasks.pop_front();
        }
        std::exception_ptr error;
        try {
            THold hold(FState->Held, task.Lock);
            task.Action();
        } catch (...) {
            error = std::current_exception();
        }
        if (task.Completion) {
            std::lock_guard<std::mutex> guard(task.Completion->Lock);
            task.Completion->Error = error;
            task.Completion->Done = true;
            task.Completion->Changed.notify_all();
        }
    }
}

void TEditorThread::Dispatch(XEvent& Event) {
    const auto found = FState->Windows.find(Event.xany.window);
    if (found == FState->Windows.end()) return;
    IEventTarget& target = *found->second;
    try {
        THold hold(FState->Held, target.ModuleLock());
        target.HandleEvent(Event);
    } catch (...) {
    }
}

void TEditorThread::AddWindow(unsigned long Window, IEventTarget& Target) { FState->Windows[Window] = &Target; }

IEventTarget* TEditorThread::TargetOf(unsigned long Window) const {
    const auto found = FState->Windows.find(Window);
    return found != FState->Windows.end() ? found->second : nullptr;
}

void TEditorThread::RemoveWindow(unsigned long Window) {
    const auto found = FState->Windows.find(Window);
    if (found == FState->Windows.end()) return;
    IEventTarget* target = found->second;
    FState->Windows.erase(found);
    for (const auto& [window, other] : FState->Windows)
        if (other == target) return;
    RemoveTarget(*target);
}

void TEditorThread::RemoveTarget(IEventTarget& Target) {
    std::erase_if(FState->Windows, [&](const auto& Entry) { return Entry.second == &Target; });
    std::erase_if(FState->Timers, [&](const TTimer& Timer) { return Timer.Target == &Target; });
    std::erase(FState->Dirty, &Target);
}

void TEditorThread::StartTimer(IEventTarget& Target, uint32_t Id, uint32_t IntervalMs) {
    StopTimer(Target, Id);
    const std::chrono::milliseconds interval(std::max<uint32_t>(IntervalMs, 1));
    FState->Timers.push_back({&Target, Id, interval, TClock::now() + interval});
}

void TEditorThread::StopTimer(IEventTarget& Target, uint32_t Id) {
    std::erase_if(FState->Timers, [&](const TTimer& Timer) { return Timer.Target == &Target && Timer.Id == Id; });
}

void TEditorThread::MarkDirty(IEventTarget& Target) {
    if (std::find(FState->Dirty.begin(), FState->Dirty.end(), &Target) == FState->Dirty.end())
        FState->Dirty.push_back(&Target);
}

int32_t TEditorThread::MillisecondsToNextTimer() const {
    if (FState->Timers.empty()) return -1;
    TClock::time_point next = FState->Timers.front().Due;
    for (const TTimer& timer : FState->Timers) next = std::min(next, timer.Due);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - TClock::now()).count();
    return static_cast<int32_t>(std::clamp<int64_t>(wait, 0, 60000));
}

void TEditorThread::FireTimers() {
    const TClock::time_point now = TClock::now();
    std::vector<std::pair<IEventTarget*, uint32_t>> due;
    for (TTimer& timer : FState->Timers) {
        if (timer.Due > now) continue;
        due.emplace_back(timer.Target, timer.Id);
        timer.Due = now + timer.Interval;
    }
    // A handler may stop timers or close windows: each is looked up again.
    for (const auto& [target, id] : due) {
        const bool running = std::any_of(FState->Timers.begin(), FState->Timers.end(), [&](const TTimer& Timer) {
            return Timer.Target == target && Timer.Id == id;
        });
        if (!running) continue;
        try {
            THold hold(FState->Held, target->ModuleLock());
            target->HandleTimer(id);
        } catch (...) {
        }
    }
}

void TEditorThread::PaintDirty() {
    while (!FState->Dirty.empty()) {
        IEventTarget* target = FState->Dirty.front();
        FState->Dirty.erase(FState->Dirty.begin());
        try {
            THold hold(FState->Held, target->ModuleLock());
            target->PaintPending();
        } catch (...) {
        }
    }
}

uint64_t TEditorThread::SyncErrors() {
    const uint64_t before = ErrorCount();
    XSync(FDisplay, False);
    return ErrorCount() - before;
}

}  // namespace kandrel::ui::x11
