/*
 * Implements the push button. Each setter stores its value and repaints, and forwards it to the
 * native peer only when the value changed and a peer exists. BackendChanged drops any old peer
 * and, when the backend offers native controls, makes a new one and gives it every current
 * property. Bounds, enabled and visible changes keep the peer in step. Presses of the native
 * button arrive through PeerClick and go through the same Click as windowless clicks.
 */
#include "ui/Button.h"

#include "ui/Form.h"
#include "ui/StyleManager.h"
#include "ui/Window.h"

namespace kandrel::ui {

TButton::TButton(TControl* AParent) {
    // Set before SetParent, so a peer made on joining a window starts with these 75x25 bounds.
    SetBounds(0, 0, 75, 25);
    // Joined here rather than through the base: a window that already has a
    // backend makes the peer through this class's BackendChanged.
    if (AParent != nullptr) SetParent(AParent);
}

TButton::~TButton() = default;

void TButton::SetCaption(const std::string& Value) {
    // SetAndInvalidate answers false for an unchanged caption, so the peer hears only real
    // changes.
    if (SetAndInvalidate(FCaption, Value) && FPeer) FPeer->SetCaption(FCaption);
}

void TButton::SetFont(const TFont& Value) {
    if (SetAndInvalidate(FFont, Value) && FPeer) FPeer->SetFont(FFont);
}

void TButton::SetDefault(bool Value) {
    if (SetAndInvalidate(FDefault, Value) && FPeer) FPeer->SetDefault(FDefault);
}

void TButton::Click() {
    // A ModalResult of mrNone, or a window that is not a TForm, leaves the form untouched; OnClick
    // still fires.
    if (FModalResult != mrNone)
        if (auto* form = dynamic_cast<TForm*>(Window())) form->ModalResult = FModalResult;
    TControl::Click();
}

void TButton::PeerClick() { Click(); }

void TButton::BackendChanged(IWindowBackend* Backend) {
    // Dropped first, so a null backend (the window losing it) or one without native controls
    // leaves the button windowless.
    FPeer.reset();
    INativeControlFactory* factory = Backend != nullptr ? Backend->NativeControls() : nullptr;
    if (factory == nullptr) return;
    std::unique_ptr<IButtonPeer> peer = factory->CreateButton(*this);
    peer->SetCaption(FCaption);
    peer->SetFont(FFont);
    peer->SetDefault(FDefault);
    peer->SetEnabled(Enabled());
    peer->SetBounds(WindowRect());
    // Showing rather than Visible, so a button made under an already hidden ancestor starts
    // hidden.
    peer->SetVisible(Showing());
    FPeer = std::move(peer);
}

void TButton::BoundsChanged() {
    // Also runs when an ancestor moves, through NotifyBoundsTree, so the window rect is worked out
    // again each time.
    if (FPeer) FPeer->SetBounds(WindowRect());
}

void TButton::EnabledChanged() {
    if (FPeer) FPeer->SetEnabled(Enabled());
}

void TButton::VisibleChanged() {
    if (FPeer) FPeer->SetVisible(Showing());
}

void TButton::Paint(ICanvas& Canvas) {
    if (FPeer) return;  // the native button draws itself
    const TRect r = ClientRect();
    Canvas.FillRect(r, TStyleManager::GetSystemColor(TSystemColor::clBtnFace));
    // The default button gets a 2-pixel frame, any other a 1-pixel one.
    Canvas.FrameRect(r, TStyleManager::GetSystemColor(TSystemColor::clWindowFrame), FDefault ? 2 : 1);
    TFont font = FFont;
    if (!Enabled()) font.Color = TStyleManager::GetStyleFontColor(TStyleFont::sfButtonTextDisabled);
    Canvas.DrawText(FCaption, r, font, tfCenter | tfVCenter | tfSingleLine);
}

}  // namespace kandrel::ui
