// An own-drawn edit box peer (NativeControls.h) for windows without native
// edit controls: the text, a caret and a selection, edited as the system's
// single-line edit box edits: typing replaces the selection within the
// maximum length and the digit filter; Backspace and Delete; Left/Right
// (Ctrl: by words), Home/End, Shift extending the selection; Ctrl+A selects
// all; Ctrl+C/X/V and Ctrl+Insert, Shift+Delete, Shift+Insert copy, cut and
// paste with the platform's clipboard; a press places the caret, a drag
// selects, a double click selects a word. Every key first goes to its
// control (PeerKeyDown, PeerKeyPress), which may refuse it; cut and paste
// first ask PeerCut/PeerPaste.
//
// Drawn in the system's look: a white field inside a sunken edge, the
// selection highlighted while the box has the focus, a one-pixel caret.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/NativeControls.h"
#include "ui/drawn/DrawnPeer.h"

namespace kandrel::ui::drawn {

class TDrawnEdit final : public IEditPeer, public TDrawnPeer {
public:
    TDrawnEdit(TDrawnControls& Owner, IEditPeerEvents& Events, const TEditStyle& Style);
    ~TDrawnEdit() override;

    // --- IEditPeer
    std::string Text() const override;
    void SetText(const std::string& Text) override;
    int32_t SelStart() const override;
    int32_t SelLength() const override;
    void SetSelection(int32_t Start, int32_t Length) override;
    void SetBounds(const TRect& Rect) override { MoveTo(Rect); }
    void SetVisible(bool Visible) override { Show(Visible); }
    void SetEnabled(bool Enabled) override;
    void SetReadOnly(bool ReadOnly) override;
    void SetMaxLength(int32_t MaxLength) override { FMaxLength = MaxLength; }
    void SetFont(const TFont& Font) override;
    void SetColor(TColor Color) override;
    void SetStyle(const TEditStyle& Style) override;
    void SetFocus() override { TakeFocus(false); }
    bool Focused() const override { return HasFocus(); }
    void* Handle() const override { return const_cast<TDrawnEdit*>(this); }

    // The caret's position (the moving end of the selection).
    int32_t Caret() const { return FCaret; }
    // The text's horizontal scroll in pixels (long texts follow the caret).
    int32_t Scroll() const { return FScroll; }

    // --- TDrawnPeer
    bool IsEdit() const override { return true; }
    bool WantsReturn() const override { return FStyle.MultiLine; }
    void Draw(ICanvas& Canvas) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, TPoint Point) override;
    void MouseMove(TShiftState Shift, TPoint Point) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, TPoint Point) override;
    void KeyDown(uint16_t Key, TShiftState Shift) override;
    void KeyUp(uint16_t Key, TShiftState Shift) override;
    void Char(char32_t Key) override;
    void FocusChanged(bool Focused, bool ByLeftClick) override;

private:
    // What the system's control does with a key its control left alone.
    void NativeKeyDown(uint16_t Key, TShiftState Shift);
    void NativeChar(char32_t Key);
    void Copy();
    void Cut();
    void Paste();
    // Replaces the selection with Inserted, caret after it; reports the change.
    void ReplaceSelection(const std::u32string& Inserted);
    // Moves the caret to Position; Extend keeps the anchor (a selection grows).
    void MoveCaret(int32_t Position, bool Extend);
    int32_t WordLeft(int32_t From) const;
    int32_t WordRight(int32_t From) const;
    // The text area inside the edge (peer coordinates).
    TRect TextArea() const;
    // The left edge of each character position, from the text's start.
    const std::vector<int32_t>& Offsets() const;
    // Where the text starts (peer coordinates), alignment and scroll applied.
    int32_t TextLeft() const;
    int32_t PositionAt(int32_t X) const;
    void ScrollToCaret();
    void Changed();

    IEditPeerEvents& FEvents;
    TEditStyle FStyle;
    std::u32string FText;
    int32_t FAnchor = 0;
    int32_t FCaret = 0;
    int32_t FMaxLength = 0;
    bool FReadOnly = false;
    TFont FFont;
    TColor FColor;
    int32_t FScroll = 0;
    bool FSelecting = false;  // a left press is being dragged
    mutable std::vector<int32_t> FOffsets;
    mutable bool FOffsetsValid = false;
};

}  // namespace kandrel::ui::drawn
