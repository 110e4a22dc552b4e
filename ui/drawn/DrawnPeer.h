// The common part of the own-drawn native controls (DrawnEdit.h,
// DrawnButton.h): a place in the window, visibility, enabled state, and the
// hooks through which their factory (DrawnControls.h) paints them and hands
// them the mouse, the keys and the keyboard focus.
//
// A peer may be destroyed by the very event it reports (a handler closing
// the dialog): after each report it checks Alive() before going on.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Canvas.h"
#include "ui/UiTypes.h"

namespace kandrel::ui::drawn {

class TDrawnControls;

class TDrawnPeer {
public:
    explicit TDrawnPeer(TDrawnControls& Owner);
    virtual ~TDrawnPeer();
    TDrawnPeer(const TDrawnPeer&) = delete;
    TDrawnPeer& operator=(const TDrawnPeer&) = delete;

    // Window client coordinates.
    const TRect& Place() const { return FPlace; }
    bool Shown() const { return FVisible; }
    bool Active() const { return FEnabled; }
    // Can take the keyboard focus (and the mouse) now.
    bool CanFocus() const { return FVisible && FEnabled && !FPlace.IsEmpty(); }
    bool HasFocus() const;
    virtual bool IsEdit() const { return false; }
    // Takes Enter itself (a multi-line box): the dialog's routing leaves it alone.
    virtual bool WantsReturn() const { return false; }

    // --- from the factory; points are relative to the peer's top-left corner
    // Canvas translated to the peer's top-left and clipped to it.
    virtual void Draw(ICanvas& Canvas) = 0;
    virtual void MouseDown(TMouseButton /*Button*/, TShiftState /*Shift*/, TPoint /*Point*/) {}
    virtual void MouseMove(TShiftState /*Shift*/, TPoint /*Point*/) {}
    virtual void MouseUp(TMouseButton /*Button*/, TShiftState /*Shift*/, TPoint /*Point*/) {}
    virtual void KeyDown(uint16_t /*Key*/, TShiftState /*Shift*/) {}
    virtual void KeyUp(uint16_t /*Key*/, TShiftState /*Shift*/) {}
    virtual void Char(char32_t /*Key*/) {}
    // The focus came (ByLeftClick: with a left press on the peer) or went.
    virtual void FocusChanged(bool /*Focused*/, bool /*ByLeftClick*/) {}
    // A button's press through the dialog's Enter.
    virtual void Press() {}
    // The factory went first: nothing is reported or drawn any more.
    void Orphan() { FOwner = nullptr; }

protected:
    TDrawnControls* Owner() const { return FOwner; }
    void Invalidate();
    void MoveTo(const TRect& Place);
    void Show(bool Visible);
    void Enable(bool Enabled);
    // Asks the factory for the focus.
    void TakeFocus(bool ByLeftClick);
    TSize Measure(const std::string& Text, const TFont& Font) const;
    // A token that turns false when the peer is destroyed.
    std::shared_ptr<bool> AliveToken() const { return FAlive; }

private:
    TDrawnControls* FOwner;
    TRect FPlace;
    bool FVisible = false;
    bool FEnabled = true;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace kandrel::ui::drawn
