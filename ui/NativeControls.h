// Native child controls: the part of a window backend that places the
// platform's own edit boxes and push buttons inside a window, where their
// look and their text editing must be the platform's (on Win32: EDIT and
// BUTTON child windows). A backend that has none answers null from
// IWindowBackend::NativeControls(); the widget layer's edit box and button
// then keep their state in memory (headless, tests) and behave the same.
//
// A peer is the native half of one widget-layer control (TCustomEdit,
// TButton). While a peer exists it holds the control's live state (text,
// selection); the control reads and writes through it. The peer reports
// what the user does through the control's events interface, synchronously,
// from its own message handling. Positions count characters (code points)
// from 0; texts are UTF-8.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Canvas.h"
#include "ui/UiTypes.h"

namespace kandrel::ui {

// Horizontal text alignment inside an edit box.
enum class TEditAlignment : uint8_t { Left, Right, Center };

// Window style of an edit box. Changing it re-creates the native control
// (text, selection, focus and the other settings are carried over).
struct TEditStyle {
    bool MultiLine = false;   // Enter would insert a line break (the control refuses it)
    bool DigitsOnly = false;  // the native control itself inserts nothing but digits
    TEditAlignment Alignment = TEditAlignment::Left;
    friend bool operator==(const TEditStyle&, const TEditStyle&) = default;
};

// What an edit peer reports to its control.
class IEditPeerEvents {
public:
    virtual ~IEditPeerEvents() = default;
    // A key went down (virtual key code, ui/Keys.h); setting Key to 0 stops
    // the native control from acting on it.
    virtual void PeerKeyDown(uint16_t& Key, TShiftState Shift) = 0;
    // A character is about to be typed (also Backspace 8, Enter 13, Escape 27
    // and the Ctrl codes 3, 22, 24); setting Key to 0 refuses it. A key left
    // alone is inserted by the native control at the caret, replacing the
    // selection, within the maximum length and the style's digit filter.
    virtual void PeerKeyPress(char32_t& Key) = 0;
    virtual void PeerKeyUp(uint16_t& Key, TShiftState Shift) = 0;
    // The text changed (by typing or by SetText).
    virtual void PeerChange() = 0;
    // Keyboard focus came (ByLeftClick: through a left-button press on the
    // box) or went.
    virtual void PeerEnter(bool ByLeftClick) = 0;
    virtual void PeerExit() = 0;
    // A cut or paste request (keyboard shortcut or context menu). True: the
    // control has handled it; false: the native control's own handling runs.
    virtual bool PeerCut() = 0;
    virtual bool PeerPaste() = 0;
    // The native control's size changed (it may ask for another height).
    virtual void PeerResized() = 0;
    // The enabled state is about to change to Enabled.
    virtual void PeerEnabling(bool Enabled) = 0;
};

class IEditPeer {
public:
    virtual ~IEditPeer() = default;
    virtual std::string Text() const = 0;
    // Replaces the whole text; reports PeerChange when it differs.
    virtual void SetText(const std::string& Text) = 0;
    virtual int32_t SelStart() const = 0;
    virtual int32_t SelLength() const = 0;
    // Start is also the caret when Length is 0.
    virtual void SetSelection(int32_t Start, int32_t Length) = 0;
    // Client coordinates of the window holding the peer.
    virtual void SetBounds(const TRect& Rect) = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual void SetEnabled(bool Enabled) = 0;
    virtual void SetReadOnly(bool ReadOnly) = 0;
    // 0: unlimited.
    virtual void SetMaxLength(int32_t MaxLength) = 0;
    virtual void SetFont(const TFont& Font) = 0;
    virtual void SetColor(TColor Color) = 0;
    virtual void SetStyle(const TEditStyle& Style) = 0;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
    // The native control's platform handle (an HWND on Win32).
    virtual void* Handle() const = 0;
};

// What a push-button peer reports: the user pressed it (mouse, Space, or the
// dialog's Enter/Escape routing).
class IButtonPeerEvents {
public:
    virtual ~IButtonPeerEvents() = default;
    virtual void PeerClick() = 0;
};

class IButtonPeer {
public:
    virtual ~IButtonPeer() = default;
    virtual void SetCaption(const std::string& Caption) = 0;
    virtual void SetBounds(const TRect& Rect) = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual void SetEnabled(bool Enabled) = 0;
    virtual void SetFont(const TFont& Font) = 0;
    // Drawn as the default button (Enter presses it).
    virtual void SetDefault(bool Default) = 0;
    virtual void SetFocus() = 0;
    virtual void* Handle() const = 0;
};

class INativeControlFactory {
public:
    virtual ~INativeControlFactory() = default;
    // Each creates a hidden-until-placed child of the window the factory
    // belongs to, with its first tab position after the ones made before.
    // Throw std::runtime_error when the platform refuses.
    virtual std::unique_ptr<IEditPeer> CreateEdit(IEditPeerEvents& Events, const TEditStyle& Style) = 0;
    virtual std::unique_ptr<IButtonPeer> CreateButton(IButtonPeerEvents& Events) = 0;
};

}  // namespace kandrel::ui
