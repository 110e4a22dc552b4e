#include "editor/ModuleEditorLink.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "common/ModalLoops.h"

namespace kandrel::editor {

namespace {
// How often the window looks into the mailbox when the host sends no idle calls.
constexpr uint32_t kDeliveryIntervalMs = 20;
}  // namespace

TModuleEditorLink::TModuleEditorLink(std::unique_ptr<TfrmVSTEditorBase> Form, void* ParentWindow)
    : FForm(std::move(Form)) {
    FNative = ui::win32::CreateChildWindow(*FForm, ParentWindow);
    FDeliveryTimer = std::make_unique<ui::TTimer>(*FForm);
    FDeliveryTimer->SetInterval(kDeliveryIntervalMs);
    FDeliveryTimer->OnTimer = [this](ui::TTimer&) { DeliverPosted(); };
    FNative->SetShowHandler([this] { FForm->Show(); });
    FForm->Show();
}

TModuleEditorLink::~TModuleEditorLink() {
    FDeliveryTimer.reset();
    const size_t level = ModalLevelOf(FNative->Handle());
    if (level == 0) {
        DestroyWindows(std::move(FNative), std::move(FForm));
        return;
    }
    FForm->MarkClosing();
    FNative->Hide();
    EndModalLoops(level);
    // Raw pointers, so that an action that cannot be stored leaks the windows
    // instead of freeing them under the running loops.
    auto* native = FNative.release();
    auto* form = FForm.release();
    WhenModalDepthBelow(level, [native, form] {
        DestroyWindows(std::unique_ptr<ui::win32::INativeWindow>(native), std::unique_ptr<TfrmVSTEditorBase>(form));
    });
}

void TModuleEditorLink::DestroyWindows(std::unique_ptr<ui::win32::INativeWindow> Native,
                                       std::unique_ptr<TfrmVSTEditorBase> Form) noexcept {
    Native.reset();
    try {
        Form->CloseForm();
    } catch (...) {
    }
}

void TModuleEditorLink::UpdateControls() { FForm->UpdateControls(); }

void TModuleEditorLink::Idle() { DeliverPosted(); }

void TModuleEditorLink::UpdatePresetName() { FForm->UpdatePresetName(); }

void TModuleEditorLink::ShowInfo(std::string_view Text) {
    FMailbox.PostInfo(Text);
}

void TModuleEditorLink::NoteLearned(int32_t Note) {
    FMailbox.PostNote(Note);
}

void TModuleEditorLink::DeliverPosted() {
    FMailbox.Drain([this](const std::string& Text) { FForm->ShowInfo(Text); },
                   [this](int32_t Note) { FForm->NoteLearned(Note); });
}

// A borderless window's size is its client area's.
void TModuleEditorLink::GetSize(int16_t& Width, int16_t& Height) {
    constexpr int32_t most = std::numeric_limits<int16_t>::max();
    Width = static_cast<int16_t>(std::clamp(FForm->Width(), 0, most));
    Height = static_cast<int16_t>(std::clamp(FForm->Height(), 0, most));
}

}  // namespace kandrel::editor
