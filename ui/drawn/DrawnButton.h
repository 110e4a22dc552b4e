// An own-drawn push-button peer (NativeControls.h): the caption on a raised
// face, a black frame around the default button, a sunken face while the
// left button is held on it with the pointer inside, a focus mark, grey text
// while disabled. A left press and release inside it presses it; so does
// Space (down, then up) while it has the focus, and the dialog's Enter.
//
// User-interface thread only.
#pragma once

#include <string>

#include "ui/NativeControls.h"
#include "ui/drawn/DrawnPeer.h"

namespace kandrel::ui::drawn {

class TDrawnButton final : public IButtonPeer, public TDrawnPeer {
public:
    TDrawnButton(TDrawnControls& Owner, IButtonPeerEvents& Events);
    ~TDrawnButton() override;

    // --- IButtonPeer
    void SetCaption(const std::string& Caption) override;
    void SetBounds(const TRect& Rect) override { MoveTo(Rect); }
    void SetVisible(bool Visible) override;
    void SetEnabled(bool Enabled) override;
    void SetFont(const TFont& Font) override;
    void SetDefault(bool Default) override;
    void SetFocus() override { TakeFocus(false); }
    void* Handle() const override { return const_cast<TDrawnButton*>(this); }

    // Drawn pushed in now.
    bool Pushed() const { return (FMouseHeld && FMouseInside) || FSpaceHeld; }
    const std::string& Caption() const { return FCaption; }
    bool IsDefault() const { return FDefault; }

    // --- TDrawnPeer
    void Draw(ICanvas& Canvas) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, TPoint Point) override;
    void MouseMove(TShiftState Shift, TPoint Point) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, TPoint Point) override;
    void KeyDown(uint16_t Key, TShiftState Shift) override;
    void KeyUp(uint16_t Key, TShiftState Shift) override;
    void FocusChanged(bool Focused, bool ByLeftClick) override;
    void Press() override { FEvents.PeerClick(); }

private:
    void Release();

    IButtonPeerEvents& FEvents;
    std::string FCaption;
    TFont FFont;
    bool FDefault = false;
    bool FMouseHeld = false;
    bool FMouseInside = false;
    bool FSpaceHeld = false;
};

}  // namespace kandrel::ui::drawn
