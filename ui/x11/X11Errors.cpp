/*
 * Keeps one process-wide Xlib error handler. It counts errors from the registered connection and
 * passes every other error to the handler it replaced. All state is atomic because Xlib may call
 * the handler on any thread.
 */
#include "ui/x11/X11Errors.h"

#include <X11/Xlib.h>

#include <atomic>

namespace kandrel::ui::x11 {

namespace {

std::atomic<Display*> gOurs{nullptr};
std::atomic<XErrorHandler> gPrevious{nullptr};
std::atomic<uint64_t> gErrors{0};

int OnError(Display* Source, XErrorEvent* Event) {
    if (Source != nullptr && Source == gOurs.load(std::memory_order_acquire)) {
        gErrors.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    if (XErrorHandler previous = gPrevious.load(std::memory_order_acquire)) return previous(Source, Event);
    return 0;
}

}  // namespace

void InstallErrorHandler(Display* Connection) {
    // The count restarts for each newly installed connection.
    gErrors.store(0, std::memory_order_relaxed);
    gOurs.store(Connection, std::memory_order_release);
    XErrorHandler previous = XSetErrorHandler(&OnError);
    // Skipping our own handler stops OnError from chaining to itself, which would recurse without
    // end on a foreign error.
    if (previous != &OnError) gPrevious.store(previous, std::memory_order_release);
}

void RemoveErrorHandler() {
    XErrorHandler current = XSetErrorHandler(gPrevious.load(std::memory_order_acquire));
    // If another handler replaced ours, it is reinstalled so that it stays in place.
    if (current != &OnError) XSetErrorHandler(current);
    gOurs.store(nullptr, std::memory_order_release);
}

uint64_t ErrorCount() noexcept { return gErrors.load(std::memory_order_relaxed); }

}  // namespace kandrel::ui::x11
