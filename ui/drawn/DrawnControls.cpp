/*
 * Keeps the window's drawn peers in creation order, which is both the tab order and the paint
 * order (later peers lie on top). It routes the backend's paint, mouse, key and focus events to
 * them. A press goes to the peer under it, and that peer keeps the mouse until the last button is
 * up. Keys and characters reach the focused peer after dialog routing. MoveFocus is the one place
 * the focus changes; it reports each change to both peers and, when the edit-box state flips, to
 * the host.
 */
#include "ui/drawn/DrawnControls.h"

#include <algorithm>
#include <exception>

#include "ui/Form.h"
#include "ui/Keys.h"
#include "ui/Utf8Text.h"
#include "ui/Window.h"
#include "ui/drawn/DrawnButton.h"
#include "ui/drawn/DrawnEdit.h"

namespace kandrel::ui::drawn {

TDrawnControls::TDrawnControls(IDrawnControlsHost& Host, TWindow* Window) : FHost(Host), FWindow(Window) {}

TDrawnControls::~TDrawnControls() {
    // Each peer still alive is orphaned, so it no longer reaches this factory.
    for (TDrawnPeer* peer : FPeers) peer->Orphan();
}

std::unique_ptr<IEditPeer> TDrawnControls::CreateEdit(IEditPeerEvents& Events, const TEditStyle& Style) {
    return std::make_unique<TDrawnEdit>(*this, Events, Style);
}

std::unique_ptr<IButtonPeer> TDrawnControls::CreateButton(IButtonPeerEvents& Events) {
    return std::make_unique<TDrawnButton>(*this, Events);
}

void TDrawnControls::Attach(TDrawnPeer& Peer) { FPeers.push_back(&Peer); }

void TDrawnControls::Detach(TDrawnPeer& Peer) {
    // Every pointer to the going peer is cleared: the list, the mouse hold, the remembered peer
    // and the focus.
    std::erase(FPeers, &Peer);
    if (FMouse == &Peer) FMouse = nullptr;
    if (FRemembered == &Peer) FRemembered = nullptr;
    if (FFocused == &Peer) {
        // Going peers report nothing more; the backend lets the keyboard go.
        FFocused = nullptr;
        // The host hears false only if it was last told true.
        if (FEditFocusReported) {
            FEditFocusReported = false;
            FHost.EditFocusChanged(false);
        }
    }
}

void TDrawnControls::Invalidate(const TRect& Rect) {
    if (!Rect.IsEmpty()) FHost.InvalidatePeers(Rect);
}

TSize TDrawnControls::Measure(const std::string& Text, const TFont& Font) { return FHost.MeasurePeerText(Text, Font); }

void TDrawnControls::Report() noexcept {
    // With no window or no handler, the exception is dropped. One thrown by the handler itself is
    // swallowed to keep noexcept.
    if (FWindow == nullptr || !FWindow->OnException) return;
    try {
        FWindow->OnException(std::current_exception());
    } catch (...) {
    }
}

bool TDrawnControls::EditFocused() const { return FFocused != nullptr && FFocused->IsEdit(); }

TDrawnPeer* TDrawnControls::PeerAt(TPoint Point) const {
    // Searched from last to first, so the topmost peer at Point wins.
    for (auto it = FPeers.rbegin(); it != FPeers.rend(); ++it)
        if ((*it)->Shown() && (*it)->Place().Contains(Point)) return *it;
    return nullptr;
}

// ---------------------------------------------------------------- focus

void TDrawnControls::MoveFocus(TDrawnPeer* Peer, bool ByLeftClick) {
    if (Peer == FFocused) return;
    TDrawnPeer* old = FFocused;
    FFocused = Peer;
    // A peer taking the focus clears the remembered one, so WindowFocusGained cannot hand the
    // focus to a stale peer.
    if (Peer != nullptr) FRemembered = nullptr;
    // Each report may run handlers that move the focus again or destroy a peer.
    if (old != nullptr) old->FocusChanged(false, false);
    // The new peer is told only if the old one's report left the focus with it.
    if (Peer != nullptr && FFocused == Peer) Peer->FocusChanged(true, ByLeftClick);
    // Computed after both reports, since either may have moved the focus.
    const bool edit = EditFocused();
    if (edit != FEditFocusReported) {
        FEditFocusReported = edit;
        FHost.EditFocusChanged(edit);
    }
}

void TDrawnControls::Focus(TDrawnPeer& Peer, bool ByLeftClick) {
    // Hidden and disabled peers are refused.
    if (!Peer.CanFocus()) return;
    MoveFocus(&Peer, ByLeftClick);
}

void TDrawnControls::Unfocus(TDrawnPeer& Peer) {
    if (FFocused == &Peer) MoveFocus(nullptr, false);
    if (FRemembered == &Peer) FRemembered = nullptr;
}

void TDrawnControls::ClearFocus() noexcept {
    try {
        MoveFocus(nullptr, false);
    } catch (...) {
        Report();
    }
}

void TDrawnControls::WindowFocusLost() noexcept {
    try {
        TDrawnPeer* focused = FFocused;
        MoveFocus(nullptr, false);
        // Captured before the move clears FFocused. WindowFocusGained gives it back.
        FRemembered = focused;
    } catch (...) {
        Report();
    }
}

void TDrawnControls::WindowFocusGained() noexcept {
    try {
        // A peer that already has the focus keeps it.
        if (FFocused != nullptr) return;
        TDrawnPeer* peer = FRemembered;
        FRemembered = nullptr;
        if (peer != nullptr && peer->CanFocus()) MoveFocus(peer, false);
        else if (DialogKeys) FocusNext(false);  // a dialog's first tab stop, as the system's dialogs do
    } catch (...) {
        Report();
    }
}

void TDrawnControls::FocusNext(bool Backward) {
    if (FPeers.empty()) return;
    const auto count = static_cast<int32_t>(FPeers.size());
    const auto at = std::find(FPeers.begin(), FPeers.end(), FFocused);
    // With no focused peer, the start index is -1 or count, so the first step lands on index 0 or
    // on count-1.
    int32_t index = at == FPeers.end() ? (Backward ? count : -1) : static_cast<int32_t>(at - FPeers.begin());
    for (int32_t step = 0; step < count; ++step) {
        // Adding count-1 steps backward without going negative. With count 3, from 0: (0+2)%3 is
        // 2.
        index = (index + (Backward ? count - 1 : 1)) % count;
        // After count steps without a focusable peer, the focus stays as it was.
        if (FPeers[static_cast<size_t>(index)]->CanFocus()) {
            MoveFocus(FPeers[static_cast<size_t>(index)], false);
            return;
        }
    }
}

// ---------------------------------------------------------------- painting and mouse

void TDrawnControls::Paint(ICanvas& Canvas) noexcept {
    const TRect clip = Canvas.ClipRect();
    for (TDrawnPeer* peer : FPeers) {
        if (!peer->Shown() || !peer->Place().Intersects(clip)) continue;
        Canvas.Save();
        try {
            Canvas.IntersectClip(peer->Place());
            Canvas.Translate(peer->Place().Left, peer->Place().Top);
            // Each peer draws in its own coordinates from 0,0. Restore runs even when Draw throws,
            // so no clip or offset carries over to the next peer.
            peer->Draw(Canvas);
        } catch (...) {
            Report();
        }
        Canvas.Restore();
    }
}

namespace {
TPoint Local(const TDrawnPeer& Peer, TPoint Point) { return {Point.X - Peer.Place().Left, Point.Y - Peer.Place().Top}; }
}  // namespace

bool TDrawnControls::MouseDown(TMouseButton Button, TShiftState Shift, TPoint Point) noexcept {
    try {
        // While a hold lasts, further presses go to the same peer, even outside it.
        if (FMouse != nullptr) {  // another button while one is held
            FMouse->MouseDown(Button, Shift, Local(*FMouse, Point));
            return true;
        }
        TDrawnPeer* peer = PeerAt(Point);
        // False lets the window handle the press.
        if (peer == nullptr) return false;
        if (!peer->Active()) return true;  // a disabled control swallows the click
        // Set before the peer's MouseDown, so its moves and release come back to it.
        FMouse = peer;
        peer->MouseDown(Button, Shift, Local(*peer, Point));
    } catch (...) {
        Report();
    }
    return true;
}

bool TDrawnControls::MouseMove(TShiftState Shift, TPoint Point) noexcept {
    if (FMouse == nullptr) return false;
    try {
        FMouse->MouseMove(Shift, Local(*FMouse, Point));
    } catch (...) {
        Report();
    }
    return true;
}

bool TDrawnControls::MouseUp(TMouseButton Button, TShiftState Shift, TPoint Point) noexcept {
    if (FMouse == nullptr) return false;  // the press was the window's
    TDrawnPeer* peer = FMouse;
    // The last button let go ends the peer's hold.
    if ((Shift & (ssLeft | ssRight | ssMiddle)) == 0) FMouse = nullptr;
    try {
        peer->MouseUp(Button, Shift, Local(*peer, Point));
    } catch (...) {
        Report();
    }
    return true;
}

// ---------------------------------------------------------------- keys

bool TDrawnControls::RouteDialogKey(uint16_t Key, TShiftState Shift) {
    // Tab with Ctrl or Alt is not routed.
    if (Key == vkTab && (Shift & (ssCtrl | ssAlt)) == 0) {
        FocusNext((Shift & ssShift) != 0);
        return true;
    }
    if (Key != vkReturn && Key != vkEscape) return false;
    // A control that wants Return, such as a multi-line box, gets Enter as an ordinary key.
    if (Key == vkReturn && FFocused != nullptr && FFocused->WantsReturn()) return false;
    // Enter presses a focused button. Over an edit box it goes to the form's DialogKey.
    if (Key == vkReturn && FFocused != nullptr && !FFocused->IsEdit()) {
        FFocused->Press();
        return true;
    }
    auto* form = dynamic_cast<TForm*>(FWindow);
    return form != nullptr && form->DialogKey(Key);
}

bool TDrawnControls::KeyDown(uint16_t Key, TShiftState Shift) noexcept {
    try {
        // A routed key is not passed to the focused peer. The true answer tells the backend not to
        // type its characters.
        if (DialogKeys && RouteDialogKey(Key, Shift)) return true;
        if (FFocused != nullptr) FFocused->KeyDown(Key, Shift);
    } catch (...) {
        Report();
        // After a throw the key also counts as used, so its characters are not typed.
        return true;
    }
    return false;
}

void TDrawnControls::KeyUp(uint16_t Key, TShiftState Shift) noexcept {
    try {
        if (FFocused != nullptr) FFocused->KeyUp(Key, Shift);
    } catch (...) {
        Report();
    }
}

void TDrawnControls::Char(char32_t Key) noexcept {
    try {
        if (FFocused != nullptr) FFocused->Char(Key);
    } catch (...) {
        Report();
    }
}

void TDrawnControls::TypeText(const std::string& Text) noexcept {
    std::u32string keys;
    try {
        // When the conversion throws, nothing is typed.
        keys = Utf8ToCodePoints(Text);
    } catch (...) {
        return;
    }
    for (const char32_t key : keys) Char(key);
}

}  // namespace kandrel::ui::drawn
