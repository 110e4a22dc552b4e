// The modal loops running on the calling thread (popup menus, dialogs,
// message boxes), innermost last. A host keeps its own windows and timers
// running inside such a loop and may close the window the loop belongs to, or
// the whole module, before the loop returns: whoever closes then asks the
// loops to end and puts the destruction off until they have returned, so that
// no loop returns into a destroyed window or module.
//
// A loop registers itself for as long as it runs (TModalLoop); it is known by
// the native window it runs over (on Windows the owner HWND).
//
// A deferred destruction must wait not only for the loop but also for the
// code that called it (a menu's handler, the dialog's caller) to return, since
// that code still belongs to the window. So actions due when a loop ends run
// from the thread's message loop afterwards (on Windows a thread timer, which
// only a message loop dispatches, never code returning from a call).
//
// Threads: every thread has its own loops; each call concerns the calling thread.
#pragma once

#include <cstddef>
#include <functional>

namespace kandrel {

class TModalLoop {
public:
    // Registers a loop running over Owner (a native window handle, may be
    // null). End asks the loop to return soon; it is called at most once.
    TModalLoop(const void* Owner, std::function<void()> End);
    // Unregisters the loop, then runs the deferred actions now due.
    ~TModalLoop();
    TModalLoop(const TModalLoop&) = delete;
    TModalLoop& operator=(const TModalLoop&) = delete;
};

// How many loops run on this thread.
size_t ModalDepth() noexcept;
// The level (1 = outermost) of the outermost loop running over Owner; 0 when none.
size_t ModalLevelOf(const void* Owner) noexcept;
// Asks the loop at Level and every loop inside it to end, innermost first.
void EndModalLoops(size_t Level) noexcept;
// Runs Action once fewer than Level (at least 1) loops run: at once when that
// is so already, else from the message loop once the loop at Level has
// returned (see above). Actions due together run in the order they were given. Action must not throw (what it throws is
// dropped). Should Action not be storable (no memory), it is dropped unrun:
// whatever it would have freed stays allocated rather than being freed early.
void WhenModalDepthBelow(size_t Level, std::function<void()> Action) noexcept;

// Runs the deferred actions that are due (fewer loops run than their level).
// Call it only where no window's code is on the stack below (a message
// loop's dispatch: not a host's call into the plug-in, which may come from
// a window's own code through a host callback).
void RunDueModalActions() noexcept;

// Asks the platform to call RunDueModalActions soon from the thread's message
// loop (common/<platform>/ModalLoopsWake.cpp). Nothing where there are no loops.
void WakeForModalActions() noexcept;

}  // namespace kandrel
