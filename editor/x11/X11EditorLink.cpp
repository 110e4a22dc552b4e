/*
 * Implements the module's editor handle by passing each host call over to the editor thread
 * through FUse. Making and destroying the window run there while the host's thread waits, a key
 * press waits for its answer, and the other updates are posted and return at once. The window's
 * size and X id are copied into atomics while it is made, so the host's thread reads them without
 * any hand-off. Text and learned notes from the processing thread go only into the mailbox, which
 * the editor thread empties on its 20 ms timer and on each host idle call.
 */
#include "editor/x11/X11EditorLink.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>

#include "editor/EditorClose.h"
#include "editor/Editor.h"
#include "ui/cairo/EmbeddedResources.h"
#include "ui/drawn/HostKeys.h"

namespace kandrel::editor {

namespace {

// How often the window looks into the mailbox whatever the host's idle rate.
constexpr uint32_t kDeliveryIntervalMs = 20;

// Set by the editor thread once the window is destroyed; the host's close waits for it.
struct TGone {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Done = false;
    void Signal() {
        std::lock_guard<std::mutex> guard(Lock);
        Done = true;
        Changed.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> wait(Lock);
        // The predicate covers both spurious wakeups and a Signal that came before Wait was
        // entered.
        Changed.wait(wait, [this] { return Done; });
    }
};

// Fits a window dimension into the host's 16-bit size: 40000 becomes 32767, and -5 becomes 0.
int16_t Clamped(int32_t Value) {
    return static_cast<int16_t>(std::clamp<int32_t>(Value, 0, std::numeric_limits<int16_t>::max()));
}

}  // namespace

TX11EditorLink::TX11EditorLink(TVSTPluginBase& Plugin, void* ParentWindow)
    : FPlugin(Plugin), FLock(Plugin.UiLock()) {
    // The window is made on the editor thread rather than on the host's, under the plug-in's
    // user-interface lock.
    FUse.Thread().Run(&FLock, [this, ParentWindow] { Create(ParentWindow); });
}

void TX11EditorLink::Create(void* ParentWindow) {
    // The skin first, so the new window takes its colours from it.
    FPlugin.RunBeforeEditOpen();
    auto form = MakeEditorForm<TfrmEditor>(FPlugin, ui::cairo::EmbeddedResources());
    auto native = std::make_unique<ui::x11::TX11WindowBackend>(
        FUse.Thread(), *form, reinterpret_cast<unsigned long>(ParentWindow), &FLock);
    // The form and the backend reach the members only once both exist, so a failure while making
    // either leaves the members empty.
    FForm = std::move(form);
    FNative = std::move(native);
    try {
        FDeliveryTimer = std::make_unique<ui::TTimer>(*FForm);
        FDeliveryTimer->SetInterval(kDeliveryIntervalMs);
        FDeliveryTimer->OnTimer = [this](ui::TTimer&) { DeliverPosted(); };
        // Kept as copies so that GetSize and NativeWindow, called on the host's thread, never
        // touch the form or the backend.
        FWidth.store(Clamped(FForm->Width()));
        FHeight.store(Clamped(FForm->Height()));
        FXWindow.store(FNative->XWindow());
        FForm->Show();
    } catch (...) {
        // No destructor runs for a link that was never made.
        FDeliveryTimer.reset();
        DestroyEditorWindows(std::move(FNative), std::move(FForm));
        throw;
    }
}

TX11EditorLink::~TX11EditorLink() {
    // Shared so that the signal stays valid when CloseEditorWindows calls it later, after any
    // nested menu or dialog loop has returned, which is past the end of this lambda.
    auto gone = std::make_shared<TGone>();
    try {
        FUse.Thread().Run(&FLock, [this, gone] {
            FDeliveryTimer.reset();
            if (!FNative) {
                gone->Signal();
                return;
            }
            // Read before FNative is moved into the call, which leaves FNative empty.
            const void* handle = FNative->NativeHandle();
            CloseEditorWindows(std::move(FNative), std::move(FForm), handle, &FLock, [gone] { gone->Signal(); });
        });
    } catch (...) {
        // If the hand-off itself throws, the signal is given here so that the Wait below does not
        // block forever.
        gone->Signal();
    }
    gone->Wait();
}

bool TX11EditorLink::HostKey(bool Down, int32_t Character, intptr_t VirtualKey, float Modifiers) {
    const ui::drawn::THostKey key = ui::drawn::HostKeyOf(Character, VirtualKey, Modifiers);
    // A key that maps to neither a virtual key nor a character is refused without any hand-off.
    if (key.VirtualKey == 0 && key.Character == 0) return false;
    bool used = false;
    // Capturing by reference holds because the answer is waited for before used is read.
    FUse.Thread().Run(&FLock, [&] {
        used = ui::x11::TX11WindowBackend::HostKey(&FLock, Down, key.VirtualKey, key.Shift, key.Character);
    });
    return used;
}

void TX11EditorLink::UpdateControls() {
    FUse.Thread().Post(&FLock, [this] {
        // The check covers posted work that runs after the close has moved the form away.
        if (FForm) FForm->UpdateControls();
    });
}

void TX11EditorLink::Idle() {
    // A delivery in addition to the timer's, so the mailbox is also emptied whenever the host
    // idles.
    FUse.Thread().Post(&FLock, [this] { DeliverPosted(); });
}

void TX11EditorLink::UpdatePresetName() {
    FUse.Thread().Post(&FLock, [this] {
        if (FForm) FForm->UpdatePresetName();
    });
}

void TX11EditorLink::ShowInfo(std::string_view Text) { FMailbox.PostInfo(Text); }

void TX11EditorLink::NoteLearned(int32_t Note) { FMailbox.PostNote(Note); }

void TX11EditorLink::DeliverPosted() {
    if (!FForm) return;
    FMailbox.Drain([this](const std::string& Text) { FForm->ShowInfo(Text); },
                   [this](int32_t Note) { FForm->NoteLearned(Note); });
}

void* TX11EditorLink::NativeWindow() { return reinterpret_cast<void*>(FXWindow.load()); }

// A borderless window's size is its client area's.
void TX11EditorLink::GetSize(int16_t& Width, int16_t& Height) {
    Width = FWidth.load();
    Height = FHeight.load();
}

}  // namespace kandrel::editor
