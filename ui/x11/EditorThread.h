// The Linux editor's own thread. Hosts call a plug-in's editor from their
// user-interface thread or from an editor thread of theirs, some seldom, and no
// loop of ours can run the host's toolkit: so every editor of the process runs
// on this one thread, which owns the one display connection (opened with the
// first editor, closed with the last; XInitThreads is never called, since only
// this thread uses the connection). Menus, dialogs and message boxes run their
// nested loops here (RunUntil), as on Windows, while the host's calls only hand
// work over and return.
//
// Each window belongs to one module and carries that module's lock
// (TVSTModule::UiLock): the thread holds it while it runs the window's code
// and lets go of every lock it holds whenever it waits, also inside a nested
// loop, so a host call waits at most for one event's handling.
//
// The loop's turn: run handed-over tasks, read the connection's events and
// hand them to their windows, fire due timers, run the deferred modal actions
// (common/ModalLoops.h), paint the windows marked dirty, flush.
//
// The first start of the process also starts a short warm-up thread that
// decodes the embedded image strips while the first window is laid out, so
// that its first paint finds them ready; it is joined when the thread stops.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

struct _XDisplay;
union _XEvent;

namespace kandrel::ui::x11 {

// What the thread drives: one or more X windows of one module.
class IEventTarget {
public:
    virtual ~IEventTarget() = default;
    virtual void HandleEvent(_XEvent& Event) = 0;
    virtual void HandleTimer(uint32_t Id) = 0;
    // Called at the end of a turn after MarkDirty.
    virtual void PaintPending() = 0;
    // The module lock held while the target runs (null: none).
    virtual std::recursive_mutex* ModuleLock() const = 0;
};

class TEditorThread;

// A hold on the editor thread: the first starts it with its connection, the
// last stops it and closes the connection. Any thread but the editor thread.
class TEditorThreadUse {
public:
    // Throws std::runtime_error when no display can be reached.
    TEditorThreadUse();
    ~TEditorThreadUse();
    TEditorThreadUse(const TEditorThreadUse&) = delete;
    TEditorThreadUse& operator=(const TEditorThreadUse&) = delete;
    TEditorThread& Thread() const { return *FThread; }

private:
    TEditorThread* FThread;
};

class TEditorThread {
public:
    // --- any thread
    // Runs Task on the editor thread holding Lock (may be null) and waits for
    // it; rethrows what it threw. On the editor thread itself it runs at once.
    void Run(std::recursive_mutex* Lock, const std::function<void()>& Task);
    // Runs Task soon on the editor thread holding Lock; what it throws is dropped.
    void Post(std::recursive_mutex* Lock, std::function<void()> Task);
    bool OnThread() const noexcept;

    // --- editor thread
    _XDisplay* Display() const noexcept { return FDisplay; }
    void AddWindow(unsigned long Window, IEventTarget& Target);
    // Forgets Window's events; the last window of a target also takes its
    // timers and a pending paint.
    void RemoveWindow(unsigned long Window);
    void RemoveTarget(IEventTarget& Target);
    // The target of Window's events, or null.
    IEventTarget* TargetOf(unsigned long Window) const;
    // Calls Target.HandleTimer(Id) every IntervalMs from the loop (restarts a running one).
    void StartTimer(IEventTarget& Target, uint32_t Id, uint32_t IntervalMs);
    void StopTimer(IEventTarget& Target, uint32_t Id);
    void MarkDirty(IEventTarget& Target);
    // A nested loop: turns until Done() answers true (or the thread stops).
    void RunUntil(const std::function<bool()>& Done);
    // XSync, then the number of errors our connection reported meanwhile.
    uint64_t SyncErrors();

private:
    friend class TEditorThreadUse;
    struct TState;

    explicit TEditorThread(_XDisplay* Display);
    ~TEditorThread();
    void Main();
    void Turn();
    void RunTasks();
    void Dispatch(_XEvent& Event);
    void FireTimers();
    void PaintDirty();
    int32_t MillisecondsToNextTimer() const;

    _XDisplay* FDisplay;
    TState* FState;
};

}  // namespace kandrel::ui::x11
