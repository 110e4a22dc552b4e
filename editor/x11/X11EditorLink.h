// What the module holds while its Linux editor is open: a hold on the editor
// thread (ui/x11/EditorThread.h), and there the editor window, its X window
// inside the host's window and the delivery timer. The host's calls only hand
// work over: opening and closing wait for the editor thread to make or destroy
// the window (a short hand-off), the rest is posted and returns at once, so no
// host call ever waits for a menu or a dialog.
//
// Closing while a menu, dialog or message box of the editor runs (its nested
// loop on the editor thread) ends those loops, hides the window and destroys it
// once the outermost has returned; the host's close waits for that, so the
// window is gone when effEditClose returns and nothing of it outlives the module.
//
// Threads: the constructor, the destructor, UpdateControls, Idle,
// UpdatePresetName, GetSize and NativeWindow on the host's user-interface thread (any one
// thread at a time); ShowInfo and NoteLearned on the processing thread (the
// mailbox only); everything else on the editor thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "editor/EditorMailbox.h"
#include "editor/VSTEditorBase.h"
#include "ui/Timer.h"
#include "ui/x11/EditorThread.h"
#include "ui/x11/X11WindowBackend.h"
#include "vst2/ModuleEditor.h"

namespace kandrel::editor {

class TX11EditorLink final : public vst2::IModuleEditor {
public:
    // Makes the editor of Plugin on the editor thread as a child of the X window
    // ParentWindow (its id). Throws std::runtime_error when no display can be
    // reached or the window cannot be made.
    TX11EditorLink(TVSTPluginBase& Plugin, void* ParentWindow);
    ~TX11EditorLink() override;
    TX11EditorLink(const TX11EditorLink&) = delete;
    TX11EditorLink& operator=(const TX11EditorLink&) = delete;

    void UpdateControls() override;
    void Idle() override;
    void UpdatePresetName() override;
    void ShowInfo(std::string_view Text) override;
    void NoteLearned(int32_t Note) override;
    void GetSize(int16_t& Width, int16_t& Height) override;
    // Host's thread: hands the key to the editor thread's focused control and
    // waits for the answer (a short hand-off, as opening does).
    bool HostKey(bool Down, int32_t Character, intptr_t VirtualKey, float Modifiers) override;
    // The editor's X window id (a child of the parent given), fixed once made.
    void* NativeWindow() override;

    // Editor thread: what tests look into.
    TfrmVSTEditorBase* Form() const { return FForm.get(); }
    ui::x11::TX11WindowBackend* Native() const { return FNative.get(); }
    ui::x11::TEditorThread& Thread() const { return FUse.Thread(); }

private:
    void Create(void* ParentWindow);
    void DeliverPosted();

    ui::x11::TEditorThreadUse FUse;  // declared first: the thread outlives the window
    TVSTPluginBase& FPlugin;
    std::recursive_mutex& FLock;
    TEditorMailbox FMailbox;
    std::atomic<int16_t> FWidth{0};
    std::atomic<int16_t> FHeight{0};
    std::atomic<unsigned long> FXWindow{0};
    // Editor thread:
    std::unique_ptr<TfrmVSTEditorBase> FForm;
    std::unique_ptr<ui::TTimer> FDeliveryTimer;                // goes before the form it belongs to
    std::unique_ptr<ui::x11::TX11WindowBackend> FNative;  // goes first
};

}  // namespace kandrel::editor
