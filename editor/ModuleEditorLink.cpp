/*
 * Connects an editor form to the host. The constructor puts the form into a native child window of
 * the host's window, starts a 20 ms timer on the form and shows it. Notices posted from the
 * processing thread wait in FMailbox until DeliverPosted drains them, on the timer or on the
 * host's idle call. The destructor hands both windows to CloseEditorWindows.
 */
#include "editor/ModuleEditorLink.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "editor/EditorClose.h"

namespace kandrel::editor {

namespace {
// How often the window looks into the mailbox when the host sends no idle calls.
constexpr uint32_t kDeliveryIntervalMs = 20;
}  // namespace

TModuleEditorLink::TModuleEditorLink(std::unique_ptr<TfrmVSTEditorBase> Form, void* ParentWindow)
    : FForm(std::move(Form)) {
    // The native window has to exist before the form's timer and its first Show.
    FNative = ui::win32::CreateChildWindow(*FForm, ParentWindow);
    FDeliveryTimer = std::make_unique<ui::TTimer>(*FForm);
    FDeliveryTimer->SetInterval(kDeliveryIntervalMs);
    FDeliveryTimer->OnTimer = [this](ui::TTimer&) { DeliverPosted(); };
    // Each time the host shows the window again, Show runs and repeats the form's FormShow.
    FNative->SetShowHandler([this] { FForm->Show(); });
    FForm->Show();
}

TModuleEditorLink::~TModuleEditorLink() {
    // The timer goes first, so DeliverPosted cannot fire into a form whose destruction may be
    // deferred.
    FDeliveryTimer.reset();
    // The handle is read beforehand because the parameter built from FNative may be constructed
    // before the other arguments are evaluated.
    const void* handle = FNative->Handle();
    CloseEditorWindows(std::move(FNative), std::move(FForm), handle);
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
    // Each size is clamped into int16_t: 650 stays 650, while 40000 becomes 32767 and a negative
    // size becomes 0.
    Width = static_cast<int16_t>(std::clamp(FForm->Width(), 0, most));
    Height = static_cast<int16_t>(std::clamp(FForm->Height(), 0, most));
}

}  // namespace kandrel::editor
