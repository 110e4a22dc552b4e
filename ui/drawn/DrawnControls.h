// The own-drawn native controls of one window (NativeControls.h) for a
// platform whose window system has no edit boxes or push buttons of its own
// (X11): edit peers (DrawnEdit.h) and button peers (DrawnButton.h) kept,
// painted and driven here, with no window-system code, so that their rules
// are the same on every such backend and testable without a display.
//
// The backend hands in:
// - painting: Paint after the window's own controls (the peers lie on top);
// - the mouse: MouseDown/Move/Up first; true means a peer took the event
//   (a press on a peer, and everything until its release) and the window
//   must not see it;
// - the keys: KeyDown/KeyUp with the virtual key (ui/Keys.h) and the
//   modifiers, then each typed character through Char. KeyDown answers true
//   when the dialog routing used the key: its characters are not to be typed;
// - the window's keyboard focus: WindowFocusLost / WindowFocusGained, and
//   ClearFocus when the window itself takes the focus from the peers. The
//   peer that had the focus when the window lost it gets it back; a dialog
//   (DialogKeys) with none gives it to its first tab stop.
//
// Focus and tab order: one peer at a time holds the focus; Tab moves it in
// the order the peers were made, skipping hidden and disabled ones.
// DialogKeys (top-level dialogs): Tab and Shift+Tab move the focus; Enter
// and Escape go to a focused control that takes them itself (a multi-line
// box takes Enter), else Enter presses a focused button, else the form's
// DialogKey (TForm) may press its default or cancel button; a key no button
// took reaches the focused control as any other. The same rules as the Win32
// dialog loop.
//
// No exception leaves these entry points: what a handler throws goes to the
// window's OnException and the event is over. Peers still alive when the
// factory goes stay valid and do nothing.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Canvas.h"
#include "ui/NativeControls.h"
#include "ui/UiTypes.h"

namespace kandrel::ui {
class TWindow;
}

namespace kandrel::ui::drawn {

class TDrawnPeer;

// What the factory needs from its backend.
class IDrawnControlsHost {
public:
    virtual ~IDrawnControlsHost() = default;
    // Window client coordinates.
    virtual void InvalidatePeers(const TRect& Rect) = 0;
    virtual TSize MeasurePeerText(const std::string& Text, const TFont& Font) = 0;
    // An edit box took the focus (true), or the focus left the edit boxes
    // (false): a backend takes the window system's keyboard only meanwhile.
    virtual void EditFocusChanged(bool /*EditFocused*/) {}
};

class TDrawnControls final : public INativeControlFactory {
public:
    // Window: where handlers' errors go and whose form gets DialogKey (may be null).
    TDrawnControls(IDrawnControlsHost& Host, TWindow* Window);
    ~TDrawnControls() override;
    TDrawnControls(const TDrawnControls&) = delete;
    TDrawnControls& operator=(const TDrawnControls&) = delete;

    std::unique_ptr<IEditPeer> CreateEdit(IEditPeerEvents& Events, const TEditStyle& Style) override;
    std::unique_ptr<IButtonPeer> CreateButton(IButtonPeerEvents& Events) override;

    // Tab, Enter and Escape as a dialog routes them (top-level forms).
    bool DialogKeys = false;

    // --- from the backend
    // Canvas: window coordinates, clipped to the area to repaint.
    void Paint(ICanvas& Canvas) noexcept;
    bool MouseDown(TMouseButton Button, TShiftState Shift, TPoint Point) noexcept;
    bool MouseMove(TShiftState Shift, TPoint Point) noexcept;
    bool MouseUp(TMouseButton Button, TShiftState Shift, TPoint Point) noexcept;
    bool KeyDown(uint16_t Key, TShiftState Shift) noexcept;
    void KeyUp(uint16_t Key, TShiftState Shift) noexcept;
    void Char(char32_t Key) noexcept;
    // Each character of a UTF-8 text through Char.
    void TypeText(const std::string& Text) noexcept;
    void WindowFocusLost() noexcept;
    void WindowFocusGained() noexcept;
    void ClearFocus() noexcept;

    // --- state
    // A peer holds the focus (an edit box: EditFocused).
    bool HasFocus() const { return FFocused != nullptr; }
    bool EditFocused() const;
    // The visible peer at Point (window coordinates), or null.
    TDrawnPeer* PeerAt(TPoint Point) const;
    TDrawnPeer* FocusedPeer() const { return FFocused; }

    // --- for the peers
    void Attach(TDrawnPeer& Peer);
    void Detach(TDrawnPeer& Peer);
    void Invalidate(const TRect& Rect);
    TSize Measure(const std::string& Text, const TFont& Font);
    void Focus(TDrawnPeer& Peer, bool ByLeftClick);
    // Peer can no longer hold the focus (hidden, disabled).
    void Unfocus(TDrawnPeer& Peer);
    // Hands the exception being handled to the window's OnException.
    void Report() noexcept;

private:
    void MoveFocus(TDrawnPeer* Peer, bool ByLeftClick);
    void FocusNext(bool Backward);
    bool RouteDialogKey(uint16_t Key, TShiftState Shift);

    IDrawnControlsHost& FHost;
    TWindow* FWindow;
    std::vector<TDrawnPeer*> FPeers;  // tab order
    TDrawnPeer* FFocused = nullptr;
    TDrawnPeer* FRemembered = nullptr;  // focused when the window lost the focus
    TDrawnPeer* FMouse = nullptr;       // took the press being held
    bool FEditFocusReported = false;
};

}  // namespace kandrel::ui::drawn
