/*
 * Tracks a push button's pressed state from the left mouse button and from Space, and paints the
 * button from that state. MouseDown takes the focus and starts a hold. MouseMove records whether
 * the pointer is still inside, which Pushed reads. MouseUp and Space's KeyUp end the hold through
 * Release and report PeerClick. Hiding or disabling drops any hold without a click, and a focus
 * change drops a Space hold.
 */
#include "ui/drawn/DrawnButton.h"

#include "ui/Keys.h"
#include "ui/drawn/DrawnLook.h"

namespace kandrel::ui::drawn {

TDrawnButton::TDrawnButton(TDrawnControls& Owner, IButtonPeerEvents& Events) : TDrawnPeer(Owner), FEvents(Events) {}

TDrawnButton::~TDrawnButton() = default;

void TDrawnButton::SetCaption(const std::string& Caption) {
    FCaption = Caption;
    Invalidate();
}

void TDrawnButton::SetVisible(bool Visible) {
    // Dropping the hold first means the later mouse-up or Space-up finds no hold and reports no
    // click.
    if (!Visible) Release();
    Show(Visible);
}

void TDrawnButton::SetEnabled(bool Enabled) {
    if (!Enabled) Release();
    Enable(Enabled);
}

void TDrawnButton::SetFont(const TFont& Font) {
    FFont = Font;
    Invalidate();
}

void TDrawnButton::SetDefault(bool Default) {
    FDefault = Default;
    Invalidate();
}

void TDrawnButton::Release() {
    // Repaints only when a hold was in force.
    if (!FMouseHeld && !FSpaceHeld) return;
    FMouseHeld = FSpaceHeld = false;
    Invalidate();
}

void TDrawnButton::MouseDown(TMouseButton Button, TShiftState /*Shift*/, TPoint /*Point*/) {
    if (Button != TMouseButton::mbLeft) return;
    const auto alive = AliveToken();
    TakeFocus(true);
    // TakeFocus runs focus reports that may destroy this button, so nothing of it is touched once
    // the token says it is gone.
    if (!*alive) return;
    FMouseHeld = FMouseInside = true;
    Invalidate();
}

void TDrawnButton::MouseMove(TShiftState /*Shift*/, TPoint Point) {
    if (!FMouseHeld) return;
    // Point is in the button's own coordinates, so the test rectangle starts at 0,0. A repaint
    // happens only when the inside state flips.
    const bool inside = TRect{0, 0, Place().Width(), Place().Height()}.Contains(Point);
    if (inside == FMouseInside) return;
    FMouseInside = inside;
    Invalidate();
}

void TDrawnButton::MouseUp(TMouseButton Button, TShiftState /*Shift*/, TPoint Point) {
    if (Button != TMouseButton::mbLeft || !FMouseHeld) return;
    const bool inside = TRect{0, 0, Place().Width(), Place().Height()}.Contains(Point);
    // Inside is taken before Release. A click needs the release inside the button and the button
    // still active.
    Release();
    if (inside && Active()) FEvents.PeerClick();
}

void TDrawnButton::KeyDown(uint16_t Key, TShiftState /*Shift*/) {
    // A repeated Space down while it is held changes nothing.
    if (Key != vkSpace || FSpaceHeld) return;
    FSpaceHeld = true;
    Invalidate();
}

void TDrawnButton::KeyUp(uint16_t Key, TShiftState /*Shift*/) {
    if (Key != vkSpace || !FSpaceHeld) return;
    Release();
    FEvents.PeerClick();
}

void TDrawnButton::FocusChanged(bool /*Focused*/, bool /*ByLeftClick*/) {
    // Cancels a Space hold, so its key-up clicks nothing; a mouse hold is kept.
    FSpaceHeld = false;
    Invalidate();
}

void TDrawnButton::Draw(ICanvas& Canvas) {
    TRect face{0, 0, Place().Width(), Place().Height()};
    Canvas.FillRect(face, kLook3DFace);
    if (FDefault || HasFocus()) {
        Canvas.FrameRect(face, kLookFrame, 1);
        // The frame takes one pixel on each side. For a 75×23 button the face becomes 1..74 by
        // 1..22.
        face = {face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1};
    }
    const bool pushed = Pushed();
    DrawButtonEdge(Canvas, face, pushed);
    TFont font = FFont;
    if (!Active()) font.Color = kLookGrayText;
    // The caption moves one pixel right and down while pushed.
    const int32_t shift = pushed ? 1 : 0;
    Canvas.DrawText(FCaption, face.Offset(shift, shift), font, tfCenter | tfVCenter | tfSingleLine);
    if (HasFocus()) {
        const TRect mark{face.Left + 3, face.Top + 3, face.Right - 3, face.Bottom - 3};
        // The mark is inset three pixels inside the face and is left out when the face is too
        // small for it.
        if (!mark.IsEmpty()) Canvas.FrameRect(mark, kLook3DShadow, 1);
    }
}

}  // namespace kandrel::ui::drawn
