/*
 * A thread-local flag set by each TDeferHostNotices and restored to its saved value when that
 * scope ends.
 */
#include "vst2/HostNotices.h"

namespace vst2 {

namespace {
thread_local bool tDeferred = false;
}  // namespace

bool HostNoticesDeferred() noexcept { return tDeferred; }

TDeferHostNotices::TDeferHostNotices() noexcept : FPrevious(tDeferred) { tDeferred = true; }

// Restoring rather than clearing lets an inner scope end while an outer one still defers.
TDeferHostNotices::~TDeferHostNotices() { tDeferred = FPrevious; }

}  // namespace vst2
