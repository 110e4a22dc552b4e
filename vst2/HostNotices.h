// Host notices raised by the editor's own thread (the Linux editor runs on a
// thread of the plug-in's, not the host's). A parameter change made there is
// not sent to the host from that thread: the host may hold its own locks while
// it calls the module, and a notice arriving on a foreign thread could then
// wait for a lock that waits for us. Such notices queue in the module and go
// to the host from the host's own thread at its next effEditIdle (or close).
#pragma once

namespace vst2 {

// True on a thread inside a TDeferHostNotices scope.
bool HostNoticesDeferred() noexcept;

// While one exists on the calling thread, the modules queue their automation
// notices instead of calling the host (TVSTModule::CallHost).
class TDeferHostNotices {
public:
    TDeferHostNotices() noexcept;
    ~TDeferHostNotices();
    TDeferHostNotices(const TDeferHostNotices&) = delete;
    TDeferHostNotices& operator=(const TDeferHostNotices&) = delete;

private:
    bool FPrevious;
};

}  // namespace vst2
