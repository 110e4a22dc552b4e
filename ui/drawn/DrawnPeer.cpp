/*
 * Registers each peer with its factory on construction and detaches it on destruction. A change of
 * place, visibility or enabled state repaints the affected area, and hiding or disabling also
 * gives up the focus. After Orphan clears the owner, every call that goes through the owner does
 * nothing.
 */
#include "ui/drawn/DrawnPeer.h"

#include "ui/drawn/DrawnControls.h"

namespace kandrel::ui::drawn {

TDrawnPeer::TDrawnPeer(TDrawnControls& Owner) : FOwner(&Owner) { Owner.Attach(*this); }

TDrawnPeer::~TDrawnPeer() {
    *FAlive = false;
    if (FOwner != nullptr) {
        // Repaints the area the peer covered before the factory forgets it.
        Invalidate();
        FOwner->Detach(*this);
    }
}

bool TDrawnPeer::HasFocus() const { return FOwner != nullptr && FOwner->FocusedPeer() == this; }

void TDrawnPeer::Invalidate() {
    if (FOwner != nullptr && FVisible) FOwner->Invalidate(FPlace);
}

void TDrawnPeer::MoveTo(const TRect& Place) {
    if (Place == FPlace) return;
    // Invalidating before and after the change repaints both the old place and the new one.
    Invalidate();
    FPlace = Place;
    Invalidate();
}

void TDrawnPeer::Show(bool Visible) {
    if (Visible == FVisible) return;
    Invalidate();
    FVisible = Visible;
    Invalidate();
    // Only after the repaint is the focus taken away from the hidden peer.
    if (!Visible && FOwner != nullptr) FOwner->Unfocus(*this);
}

void TDrawnPeer::Enable(bool Enabled) {
    if (Enabled == FEnabled) return;
    FEnabled = Enabled;
    Invalidate();
    if (!Enabled && FOwner != nullptr) FOwner->Unfocus(*this);
}

void TDrawnPeer::TakeFocus(bool ByLeftClick) {
    if (FOwner != nullptr) FOwner->Focus(*this, ByLeftClick);
}

TSize TDrawnPeer::Measure(const std::string& Text, const TFont& Font) const {
    return FOwner != nullptr ? FOwner->Measure(Text, Font) : TSize{};
}

}  // namespace kandrel::ui::drawn
