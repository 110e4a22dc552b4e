#include "vst2/EditorFactory.h"

#include <atomic>

namespace vst2 {

namespace {
// Constant-initialised, so a registration from another unit's static
// initialisation always finds it ready.
std::atomic<TEditorFactory> gFactory{nullptr};
std::atomic<bool> gOwnThread{false};
}  // namespace

TEditorFactory EditorFactory() noexcept { return gFactory.load(std::memory_order_acquire); }

void RegisterEditorFactory(TEditorFactory Factory, bool OwnThread) noexcept {
    gOwnThread.store(OwnThread, std::memory_order_relaxed);
    gFactory.store(Factory, std::memory_order_release);
}

bool EditorsOwnThread() noexcept { return gOwnThread.load(std::memory_order_relaxed); }

}  // namespace vst2
