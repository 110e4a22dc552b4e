// The edit-box peer: an EDIT child window (WS_TABSTOP, ES_AUTOHSCROLL, a
// sunken edge, and from TEditStyle ES_MULTILINE, ES_NUMBER and ES_LEFT /
// ES_RIGHT / ES_CENTER), subclassed so that the widget layer sees every key,
// character, focus change, cut and paste request, resize and enabled change
// before the native control acts:
//
// - WM_KEYDOWN/UP (also the system keys) → PeerKeyDown/Up; Key 0 swallows.
// - WM_CHAR → PeerKeyPress with the code point (a UTF-16 surrogate pair is
//   one character); 0 refuses, anything else the native control inserts.
// - WM_SETFOCUS/KILLFOCUS → PeerEnter (ByLeftClick while a left-button press
//   on the box is being handled) / PeerExit.
// - WM_CUT/WM_PASTE → PeerCut/PeerPaste; true skips the native handling.
// - WM_SIZE → PeerResized; SetEnabled → PeerEnabling before the change, a
//   WM_ENABLE from elsewhere → PeerEnabling after it.
// - EN_CHANGE (through the parent) → PeerChange.
// - WM_GETDLGCODE: the control never works in the dialog manager's own way
//   (Tab always moves on; Enter/Escape are wanted by a multi-line box only, so
//   a single-line box leaves them to the form's DialogKey).
//
// Positions are code points; the native control counts UTF-16 units.
// The colour is a brush made when it is set and freed when it changes or the
// peer goes. User-interface thread only.
#pragma once

#include <string>

#include "ui/win32/Win32Api.h"

#include "ui/NativeControls.h"
#include "ui/win32/NativeChild.h"

namespace kandrel::ui::win32 {

class TWin32EditPeer final : public TNativeChild, public IEditPeer {
public:
    // Throws std::runtime_error when the window cannot be made.
    TWin32EditPeer(TWin32NativeControls& Owner, IEditPeerEvents& Events, const TEditStyle& Style);
    ~TWin32EditPeer() override;

    // --- IEditPeer
    std::string Text() const override;
    void SetText(const std::string& Text) override;
    int32_t SelStart() const override;
    int32_t SelLength() const override;
    void SetSelection(int32_t Start, int32_t Length) override;
    void SetBounds(const TRect& Rect) override { Place(Rect); }
    void SetVisible(bool Visible) override { Show(Visible); }
    void SetEnabled(bool Enabled) override;
    void SetReadOnly(bool ReadOnly) override;
    void SetMaxLength(int32_t MaxLength) override;
    void SetFont(const TFont& Font) override { ApplyFont(Font); }
    void SetColor(TColor Color) override;
    void SetStyle(const TEditStyle& Style) override;
    void SetFocus() override { Focus(); }
    bool Focused() const override;
    void* Handle() const override { return Hwnd(); }

    // --- from the parent window
    void Command(WORD Code) override;
    HBRUSH ControlColor(HDC Dc) override;

protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;

private:
    void CreateWindowFor(const TEditStyle& Style, HWND InsertAfter);
    std::wstring WideText() const;
    // The selection in UTF-16 units.
    void UnitSelection(DWORD& Start, DWORD& End) const;
    LRESULT KeyMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
    LRESULT CharMessage(WPARAM WParam, LPARAM LParam);

    IEditPeerEvents& FEvents;
    TEditStyle FStyle;
    bool FReadOnly = false;
    int32_t FMaxLength = 0;
    TColor FColor = 0;
    HBRUSH FBrush = nullptr;  // null until a colour is set: the system's colours
    wchar_t FHighSurrogate = 0;  // the first half of a character being typed
    bool FLeftPress = false;     // a left-button press on the box is being handled
    bool FEnabling = false;      // SetEnabled is changing the state
    bool FHoldChange = false;    // a character of two units is going in
};

}  // namespace kandrel::ui::win32
