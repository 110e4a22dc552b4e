// Errors on the editor's display connection. Xlib's default error handler
// ends the process, which here is the host; the editor's connection gets a
// handler of its own that only counts, while errors on any other connection
// (the host's) still reach the handler that was there before ours.
//
// Install and Remove pair up on the thread that opens and closes the
// connection; the handler itself runs on whatever thread Xlib reports from.
#pragma once

#include <cstdint>

struct _XDisplay;

namespace kandrel::ui::x11 {

// Routes the errors of Display to the counter (one connection at a time).
void InstallErrorHandler(_XDisplay* Display);
// Puts the previous handler back (unless someone replaced ours meanwhile,
// whose handler then stays) and forgets Display.
void RemoveErrorHandler();
// Errors reported on our connection since it was opened.
uint64_t ErrorCount() noexcept;

}  // namespace kandrel::ui::x11
