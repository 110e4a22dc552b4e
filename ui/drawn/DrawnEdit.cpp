/*
 * Edit box state held as code points: the text, an anchor and a caret with the selection between
 * them, and a horizontal scroll. The box is drawn on one line. Every pixel position comes from
 * Offsets, a cached list of prefix widths shared by TextLeft, PositionAt, ScrollToCaret and Draw.
 * Any change to the text or the font clears that cache. Keys and characters go first to the
 * owner's events, then to the native handling if the box still exists. Edits pass through
 * ReplaceSelection and Changed, which report PeerChange.
 */
#include "ui/drawn/DrawnEdit.h"

#include <algorithm>

#include "ui/Keys.h"
#include "ui/Platform.h"
#include "ui/StyleManager.h"
#include "ui/Utf8Text.h"
#include "ui/drawn/DrawnLook.h"

namespace kandrel::ui::drawn {

namespace {

// The edge, then a pixel of margin, as the system's box leaves around its text.
constexpr int32_t kEdge = 2;
constexpr int32_t kMargin = 1;

// Only space and tab separate words; punctuation counts as part of a word.
bool IsWordChar(char32_t C) { return C != U' ' && C != U'\t'; }

}  // namespace

TDrawnEdit::TDrawnEdit(TDrawnControls& Owner, IEditPeerEvents& Events, const TEditStyle& Style)
    : TDrawnPeer(Owner),
      FEvents(Events),
      FStyle(Style),
      FColor(TStyleManager::GetSystemColor(TSystemColor::clWindow)) {}

TDrawnEdit::~TDrawnEdit() = default;

// ---------------------------------------------------------------- state

std::string TDrawnEdit::Text() const { return CodePointsToUtf8(FText); }

void TDrawnEdit::SetText(const std::string& Text) {
    std::u32string text = Utf8ToCodePoints(Text);
    // Setting the same text changes nothing and reports no PeerChange.
    if (text == FText) return;
    FText = std::move(text);
    FAnchor = FCaret = 0;
    FOffsetsValid = false;
    ScrollToCaret();
    Invalidate();
    FEvents.PeerChange();
}

int32_t TDrawnEdit::SelStart() const { return std::min(FAnchor, FCaret); }

int32_t TDrawnEdit::SelLength() const { return std::abs(FCaret - FAnchor); }

void TDrawnEdit::SetSelection(int32_t Start, int32_t Length) {
    const int32_t count = ui::Length(FText);
    Start = std::clamp(Start, 0, count);
    FAnchor = Start;
    // The anchor sits at Start and the caret is kept between Start and the text's end. With 5 code
    // points, Start 3 and Length 10, the caret goes to 5; a negative Length gives an empty
    // selection.
    FCaret = std::clamp(Start + std::max(Length, 0), Start, count);
    ScrollToCaret();
    Invalidate();
}

void TDrawnEdit::SetEnabled(bool Enabled) {
    // PeerEnabling is reported before the state changes, and its handler may destroy the box.
    if (Enabled == Active()) return;
    const auto alive = AliveToken();
    FEvents.PeerEnabling(Enabled);
    if (*alive) Enable(Enabled);
}

void TDrawnEdit::SetReadOnly(bool ReadOnly) {
    FReadOnly = ReadOnly;
    Invalidate();
}

void TDrawnEdit::SetFont(const TFont& Font) {
    FFont = Font;
    FOffsetsValid = false;
    ScrollToCaret();
    Invalidate();
}

void TDrawnEdit::SetColor(TColor Color) {
    FColor = Color;
    Invalidate();
}

void TDrawnEdit::SetStyle(const TEditStyle& Style) {
    FStyle = Style;
    ScrollToCaret();
    Invalidate();
}

// ---------------------------------------------------------------- geometry

TRect TDrawnEdit::TextArea() const {
    const TRect& place = Place();
    // The area leaves kEdge plus kMargin at the left and right and kEdge at the top and bottom.
    // For a width of 10 it spans 3..7. The max keeps its width from going negative in a tiny box.
    return {kEdge + kMargin, kEdge, std::max(place.Width() - kEdge - kMargin, kEdge + kMargin),
            std::max(place.Height() - kEdge, kEdge)};
}

const std::vector<int32_t>& TDrawnEdit::Offsets() const {
    if (!FOffsetsValid) {
        // Entry i is the pixel width of the first i code points, so the list holds one more entry
        // than the text has code points. Each prefix is measured whole, so a rebuild costs one
        // measurement per code point.
        FOffsets.assign(1, 0);
        for (size_t i = 1; i <= FText.size(); ++i)
            FOffsets.push_back(Measure(CodePointsToUtf8(std::u32string_view(FText).substr(0, i)), FFont).Width);
        FOffsetsValid = true;
    }
    return FOffsets;
}

int32_t TDrawnEdit::TextLeft() const {
    const TRect area = TextArea();
    const int32_t width = Offsets().back();
    // Text that fills or overflows the area is placed left and scrolled; the alignment applies
    // only while the text fits.
    if (width >= area.Width()) return area.Left - FScroll;
    switch (FStyle.Alignment) {
        case TEditAlignment::Right: return area.Right - width - 1;
        case TEditAlignment::Center: return area.Left + (area.Width() - width) / 2;
        case TEditAlignment::Left: break;
    }
    return area.Left;
}

int32_t TDrawnEdit::PositionAt(int32_t X) const {
    const std::vector<int32_t>& offsets = Offsets();
    const int32_t x = X - TextLeft();
    // Returns the boundary nearest to X. With offsets 0, 8, 16, an x of 3 gives 0 (below 4) and an
    // x of 5 gives 1 (below 12). Anything past the last midpoint gives the text's end.
    for (size_t i = 0; i + 1 < offsets.size(); ++i)
        if (x < (offsets[i] + offsets[i + 1]) / 2) return static_cast<int32_t>(i);
    return ui::Length(FText);
}

void TDrawnEdit::ScrollToCaret() {
    const TRect area = TextArea();
    const std::vector<int32_t>& offsets = Offsets();
    const int32_t width = offsets.back();
    // Text that fits never scrolls.
    if (width < area.Width()) {
        FScroll = 0;
        return;
    }
    const int32_t caret = offsets[static_cast<size_t>(std::clamp(FCaret, 0, ui::Length(FText)))];
    if (caret - FScroll < 0) FScroll = caret;
    if (caret - FScroll > area.Width() - 1) FScroll = caret - area.Width() + 1;
    // Keeps the caret between 0 and the area's width minus one from the visible left. With an area
    // of 50, text 120 wide and the caret at 100, the scroll becomes 51; it never exceeds 71.
    FScroll = std::clamp(FScroll, 0, width - area.Width() + 1);
}

// ---------------------------------------------------------------- editing

void TDrawnEdit::Changed() {
    // The cache is cleared before ScrollToCaret so the new text is measured. PeerChange comes
    // last, so its handler sees the finished state.
    FOffsetsValid = false;
    ScrollToCaret();
    Invalidate();
    FEvents.PeerChange();
}

void TDrawnEdit::ReplaceSelection(const std::u32string& Inserted) {
    const int32_t start = SelStart();
    FText.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), Inserted);
    // The caret lands after the inserted text, with nothing selected.
    FAnchor = FCaret = start + ui::Length(Inserted);
    Changed();
}

void TDrawnEdit::MoveCaret(int32_t Position, bool Extend) {
    FCaret = std::clamp(Position, 0, ui::Length(FText));
    if (!Extend) FAnchor = FCaret;
    ScrollToCaret();
    Invalidate();
}

int32_t TDrawnEdit::WordLeft(int32_t From) const {
    int32_t i = From;
    while (i > 0 && !IsWordChar(FText[static_cast<size_t>(i - 1)])) --i;
    while (i > 0 && IsWordChar(FText[static_cast<size_t>(i - 1)])) --i;
    return i;
}

int32_t TDrawnEdit::WordRight(int32_t From) const {
    const int32_t count = ui::Length(FText);
    int32_t i = From;
    while (i < count && IsWordChar(FText[static_cast<size_t>(i)])) ++i;
    while (i < count && !IsWordChar(FText[static_cast<size_t>(i)])) ++i;
    return i;
}

void TDrawnEdit::Copy() {
    if (SelLength() > 0)
        Platform().SetClipboardText(
            CodePointsToUtf8(std::u32string_view(FText).substr(static_cast<size_t>(SelStart()),
                                                                static_cast<size_t>(SelLength()))));
}

void TDrawnEdit::Cut() {
    const auto alive = AliveToken();
    // True from PeerCut means the owner did the cut itself. A destroyed box stops here too.
    if (FEvents.PeerCut() || !*alive) return;
    Copy();
    // A read-only box copies but keeps its text.
    if (!FReadOnly && SelLength() > 0) ReplaceSelection({});
}

void TDrawnEdit::Paste() {
    const auto alive = AliveToken();
    if (FEvents.PeerPaste() || !*alive || FReadOnly) return;
    std::u32string pasted = Utf8ToCodePoints(Platform().ClipboardText());
    // A single-line box keeps only the text before the first CR or LF; with none, it keeps all of
    // it.
    if (!FStyle.MultiLine) pasted = pasted.substr(0, pasted.find_first_of(U"\r\n"));
    if (FStyle.DigitsOnly) std::erase_if(pasted, [](char32_t c) { return !IsDigit(c); });
    if (FMaxLength > 0) {
        // Room is the maximum less the text left once the selection is removed. With a maximum of
        // 10, a text of 8 and a selection of 2, the room is 4.
        const int32_t room = std::max(FMaxLength - (ui::Length(FText) - SelLength()), 0);
        if (ui::Length(pasted) > room) pasted.resize(static_cast<size_t>(room));
    }
    // Pasting nothing over no selection reports no change.
    if (pasted.empty() && SelLength() == 0) return;
    ReplaceSelection(pasted);
}

void TDrawnEdit::KeyDown(uint16_t Key, TShiftState Shift) {
    const auto alive = AliveToken();
    FEvents.PeerKeyDown(Key, Shift);
    if (*alive && Key != 0) NativeKeyDown(Key, Shift);
}

void TDrawnEdit::KeyUp(uint16_t Key, TShiftState Shift) { FEvents.PeerKeyUp(Key, Shift); }

void TDrawnEdit::NativeKeyDown(uint16_t Key, TShiftState Shift) {
    const bool extend = (Shift & ssShift) != 0;
    const bool ctrl = (Shift & ssCtrl) != 0;
    switch (Key) {
        case vkLeft:
            if (ctrl) MoveCaret(WordLeft(FCaret), extend);
            else if (SelLength() > 0 && !extend) MoveCaret(SelStart(), false);
            else MoveCaret(FCaret - 1, extend);
            return;
        case vkRight:
            if (ctrl) MoveCaret(WordRight(FCaret), extend);
            else if (SelLength() > 0 && !extend) MoveCaret(SelStart() + SelLength(), false);
            else MoveCaret(FCaret + 1, extend);
            return;
        case vkHome: MoveCaret(0, extend); return;
        case vkEnd: MoveCaret(ui::Length(FText), extend); return;
        case vkInsert:
            // Ctrl+Insert copies and Shift+Insert pastes; Shift+Delete cuts.
            if (ctrl) Copy();
            else if (extend) Paste();
            return;
        case vkDelete:
            if (extend) {
                Cut();
                return;
            }
            if (FReadOnly) return;
            if (SelLength() > 0) {
                ReplaceSelection({});
            } else if (FCaret < ui::Length(FText)) {
                // The code point after the caret becomes the selection and is removed.
                FAnchor = FCaret + 1;
                ReplaceSelection({});
            }
            return;
        default: return;
    }
}

void TDrawnEdit::Char(char32_t Key) {
    const auto alive = AliveToken();
    FEvents.PeerKeyPress(Key);
    if (*alive && Key != 0) NativeChar(Key);
}

void TDrawnEdit::NativeChar(char32_t Key) {
    switch (Key) {
        // These run even when the box is read-only; Cut and Paste check that state themselves.
        case chSelectAll: SetSelection(0, ui::Length(FText)); return;
        case chCopy: Copy(); return;
        case chCut: Cut(); return;
        case chPaste: Paste(); return;
        default: break;
    }
    if (FReadOnly) return;
    if (Key == chBack) {
        if (SelLength() == 0) {
            if (FCaret == 0) return;
            // With nothing selected, Backspace selects the code point before the caret and removes
            // it.
            FAnchor = FCaret - 1;
        }
        ReplaceSelection({});
        return;
    }
    std::u32string typed;
    if (Key == chReturn) {
        if (!FStyle.MultiLine) return;
        // Enter in a multi-line box inserts CR LF, which counts as two code points toward the
        // maximum length.
        typed = U"\r\n";
    } else {
        // Control characters, DEL and values beyond Unicode's range are dropped.
        if (Key < 32 || Key == 127 || Key > 0x10FFFF) return;
        if (FStyle.DigitsOnly && !IsDigit(Key)) return;
        typed.assign(1, Key);
    }
    // Typing that would pass the maximum length is dropped whole.
    if (FMaxLength > 0 && ui::Length(FText) - SelLength() + ui::Length(typed) > FMaxLength) return;
    ReplaceSelection(typed);
}

// ---------------------------------------------------------------- mouse and focus

void TDrawnEdit::MouseDown(TMouseButton Button, TShiftState Shift, TPoint Point) {
    if (Button != TMouseButton::mbLeft) return;
    const auto alive = AliveToken();
    if (!HasFocus()) {
        TakeFocus(true);
        // Focus reports may destroy the box.
        if (!*alive) return;
    }
    const int32_t at = PositionAt(Point.X);
    if ((Shift & ssDouble) != 0) {
        // On a word character, the anchor moves to the word's start; the caret then goes past the
        // word and its trailing blanks. In "ab cd", a double click at 1 selects "ab " (0..3).
        FAnchor = at < ui::Length(FText) && IsWordChar(FText[static_cast<size_t>(at)]) ? WordLeft(at + 1) : at;
        MoveCaret(WordRight(FAnchor), true);
        return;
    }
    MoveCaret(at, (Shift & ssShift) != 0);
    // Only a single press starts a drag selection.
    FSelecting = true;
}

void TDrawnEdit::MouseMove(TShiftState /*Shift*/, TPoint Point) {
    if (FSelecting) MoveCaret(PositionAt(Point.X), true);
}

void TDrawnEdit::MouseUp(TMouseButton Button, TShiftState /*Shift*/, TPoint /*Point*/) {
    if (Button == TMouseButton::mbLeft) FSelecting = false;
}

void TDrawnEdit::FocusChanged(bool Focused, bool ByLeftClick) {
    // A focus change ends any drag.
    FSelecting = false;
    Invalidate();
    if (Focused) FEvents.PeerEnter(ByLeftClick);
    else FEvents.PeerExit();
}

// ---------------------------------------------------------------- painting

void TDrawnEdit::Draw(ICanvas& Canvas) {
    const TRect field{0, 0, Place().Width(), Place().Height()};
    Canvas.FillRect(field, FColor);
    DrawSunkenEdge(Canvas, field);
    const TRect area = TextArea();
    const std::vector<int32_t>& offsets = Offsets();
    const int32_t left = TextLeft();
    // tfNoPrefix draws "&" as it stands.
    const TTextFlags flags = tfLeft | tfVCenter | tfSingleLine | tfNoPrefix;
    TFont font = FFont;
    if (!Active()) font.Color = kLookGrayText;
    Canvas.Save();
    Canvas.IntersectClip(area);
    const std::string text = CodePointsToUtf8(FText);
    // The text rectangle starts at the scrolled left, which may lie left of the area; the clip
    // cuts it to the area.
    Canvas.DrawText(text, {left, area.Top, left + offsets.back() + 1, area.Bottom}, font, flags);
    const bool focused = HasFocus() && Active();
    // Only a focused, active box shows its selection. The selected text is drawn again in the
    // highlight colours over the highlight fill.
    if (focused && SelLength() > 0) {
        const int32_t from = left + offsets[static_cast<size_t>(SelStart())];
        const int32_t to = left + offsets[static_cast<size_t>(SelStart() + SelLength())];
        Canvas.FillRect({from, area.Top, to, area.Bottom}, kLookHighlight);
        TFont selected = font;
        selected.Color = kLookHighlightText;
        const std::u32string_view part =
            std::u32string_view(FText).substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
        Canvas.DrawText(CodePointsToUtf8(part), {from, area.Top, to + 1, area.Bottom}, selected, flags);
    }
    if (focused) {
        // The caret is one pixel wide and is kept inside the area. It uses the font's own colour,
        // not the grey text colour.
        const int32_t x = std::clamp(left + offsets[static_cast<size_t>(FCaret)], area.Left, area.Right - 1);
        Canvas.FillRect({x, area.Top + 1, x + 1, area.Bottom - 1}, FFont.Color);
    }
    Canvas.Restore();
}

}  // namespace kandrel::ui::drawn
