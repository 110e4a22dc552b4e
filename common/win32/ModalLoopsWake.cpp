// Deferred modal actions on Windows: a thread timer, which only a message
// loop dispatches, so the actions run once the code that called the ended
// loop has returned. User-interface thread.
#include <windows.h>

#include "common/ModalLoops.h"

namespace kandrel {

namespace {

// The armed timer, killed when the library unloads so that the host's loop
// never dispatches into an unloaded file (actions still pending then are dropped).
struct TWakeTimer {
    UINT_PTR Id = 0;
    ~TWakeTimer() {
        if (Id != 0) KillTimer(nullptr, Id);
    }
};
TWakeTimer gWake;

void CALLBACK RunDueOnTimer(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    if (gWake.Id == Id) gWake.Id = 0;
    RunDueModalActions();
}

}  // namespace

void WakeForModalActions() noexcept {
    if (gWake.Id == 0) gWake.Id = SetTimer(nullptr, 0, 0, &RunDueOnTimer);
}

}  // namespace kandrel
