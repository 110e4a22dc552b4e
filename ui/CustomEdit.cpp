/*
 * Implements an edit box that either forwards text, selection and focus to a native peer (FPeer)
 * or, when there is none, keeps them in its own fields and imitates the native control's editing.
 * The text, selection and focus accessors branch on FPeer. BackendChanged creates the peer through
 * the backend's factory and pushes the stored state into it. DropPeer copies the peer's text and
 * selection back before destroying it. User actions (TypeChar, PressKey, Cut, Paste) and the peer
 * callbacks run the same virtual handlers, and the native editing ends in ReplaceSelection and
 * ReplaceText. FPeerMuted, set through TFlagScope, makes the peer callbacks return at once while
 * state is pushed or the peer is destroyed; the callbacks catch exceptions and pass them to the
 * window's OnException.
 */
#include "ui/CustomEdit.h"

#include <algorithm>
#include <exception>

#include "ui/Form.h"
#include "ui/Keys.h"
#include "ui/Platform.h"
#include "ui/StyleManager.h"
#include "ui/FlagScope.h"
#include "ui/Utf8Text.h"
#include "ui/Window.h"
#include "ui/WindowBackend.h"

namespace kandrel::ui {

namespace {

// Where a typing position of a single-line box ends: its first line break.
std::u32string FirstLine(const std::u32string& Text) { return Text.substr(0, Text.find_first_of(U"\r\n")); }

}  // namespace

TCustomEdit::TCustomEdit(TControl* AParent) : TCustomEdit(AParent, TEditStyle{}) {}

TCustomEdit::TCustomEdit(TControl* AParent, const TEditStyle& Style)
    : FColor(TStyleManager::GetSystemColor(TSystemColor::clWindow)), FStyle(Style) {
    SetBounds(0, 0, 121, 21);
    // Joined here rather than by TControl's constructor, so that a backend
    // already present makes the peer through this class's BackendChanged.
    if (AParent != nullptr) SetParent(AParent);
}

TCustomEdit::~TCustomEdit() {
    // The native control may report its focus loss while it goes; nothing
    // derived is left to handle it.
    FPeerMuted = true;
    FPeer.reset();
}

// ---------------------------------------------------------------- text and selection

std::string TCustomEdit::Text() const { return FPeer ? FPeer->Text() : FText; }

void TCustomEdit::SetText(const std::string& Value) {
    if (FPeer) {
        FPeer->SetText(Value);  // reports the change itself
        return;
    }
    // Headless: an equal text keeps the selection and raises no Change.
    if (Value == FText) return;
    FText = Value;
    FSelStart = 0;
    FSelLength = 0;
    Invalidate();
    Change();
}

int32_t TCustomEdit::SelStart() const { return FPeer ? FPeer->SelStart() : FSelStart; }

int32_t TCustomEdit::SelLength() const { return FPeer ? FPeer->SelLength() : FSelLength; }

void TCustomEdit::SetSelStart(int32_t Value) { SetSelection(Value, 0); }

void TCustomEdit::SetSelLength(int32_t Value) { SetSelection(SelStart(), Value); }

void TCustomEdit::SetSelection(int32_t Start, int32_t Length) {
    // Both bounds are clamped to the current code point count before the peer branch, so the peer
    // gets in-range values too: with 5 characters, SetSelection(7, 3) becomes Start 5, Length 0,
    // and SetSelection(2, 10) becomes Start 2, Length 3.
    const int32_t count = CodePointCount(Text());
    Start = std::clamp(Start, 0, count);
    Length = std::clamp(Length, 0, count - Start);
    if (FPeer) {
        FPeer->SetSelection(Start, Length);
        return;
    }
    // Headless: an unchanged selection causes no repaint.
    if (Start == FSelStart && Length == FSelLength) return;
    FSelStart = Start;
    FSelLength = Length;
    Invalidate();
}

std::string TCustomEdit::SelText() const {
    const std::u32string text = Utf8ToCodePoints(Text());
    // Start is clamped to the text, a negative SelLength counts as 0, and substr stops at the
    // text's end, so a stale selection cannot read past it.
    const auto start = static_cast<size_t>(std::clamp(SelStart(), 0, Length(text)));
    return CodePointsToUtf8(text.substr(start, static_cast<size_t>(std::max(SelLength(), 0))));
}

void TCustomEdit::SelectAll() { SetSelection(0, CodePointCount(Text())); }

void TCustomEdit::ReplaceText(const std::string& Value, int32_t Caret) {
    // Compared before anything is written, because afterwards Text() reads the new value.
    const bool changed = Value != Text();
    if (FPeer) {
        // One change notification, after the caret is in place.
        TFlagScope mute(FPeerMuted);
        FPeer->SetText(Value);
        // The caret is clamped to the new text, e.g. Caret 9 into a 4-character Value lands at 4.
        FPeer->SetSelection(std::clamp(Caret, 0, CodePointCount(Value)), 0);
    } else {
        FText = Value;
        FSelStart = std::clamp(Caret, 0, CodePointCount(Value));
        FSelLength = 0;
        Invalidate();
    }
    // Change runs only here, after the mute has ended, whether the peer or the fields hold the
    // text.
    if (changed) Change();
}

void TCustomEdit::ReplaceSelection(const std::u32string& Inserted) {
    const std::u32string text = Utf8ToCodePoints(Text());
    // Example: text "abcdef", SelStart 2, SelLength 3 and Inserted "X" give "ab" + "X" + "f" =
    // "abXf" with the caret at 2 + 1 = 3.
    const int32_t start = std::clamp(SelStart(), 0, Length(text));
    const int32_t length = std::clamp(SelLength(), 0, Length(text) - start);
    std::u32string result = text.substr(0, static_cast<size_t>(start));
    result += Inserted;
    result += text.substr(static_cast<size_t>(start + length));
    ReplaceText(CodePointsToUtf8(result), start + Length(Inserted));
}

// ---------------------------------------------------------------- settings

void TCustomEdit::SetMaxLength(int32_t Value) {
    // A negative value becomes 0, which means unlimited.
    FMaxLength = std::max(Value, 0);
    if (FPeer) FPeer->SetMaxLength(FMaxLength);
}

void TCustomEdit::SetReadOnly(bool Value) {
    FReadOnly = Value;
    if (FPeer) FPeer->SetReadOnly(Value);
}

void TCustomEdit::SetColor(TColor Value) {
    // When SetAndInvalidate answers false, the method returns and nothing is pushed to the peer.
    if (!SetAndInvalidate(FColor, Value)) return;
    if (FPeer) FPeer->SetColor(Value);
}

void TCustomEdit::SetFont(const TFont& Value) {
    if (!SetAndInvalidate(FFont, Value)) return;
    if (FPeer) FPeer->SetFont(Value);
}

void TCustomEdit::SetStyle(const TEditStyle& Value) {
    if (!SetAndInvalidate(FStyle, Value)) return;
    if (FPeer) FPeer->SetStyle(Value);
}

void TCustomEdit::EnabledChanged() {
    if (FPeer) FPeer->SetEnabled(Enabled());
}

void TCustomEdit::VisibleChanged() {
    if (FPeer) FPeer->SetVisible(Showing());
}

void TCustomEdit::SetFocus() {
    if (FPeer) {
        FPeer->SetFocus();  // the peer reports the entry
        return;
    }
    TControl::SetFocus();
    // Headless: Enter runs only when the box had no focus, so repeated calls fire DoEnter once,
    // and it runs as not by a left click, so AutoSelect can apply.
    if (!FHasFocus) Enter(false);
}

bool TCustomEdit::Focused() const { return FPeer ? FPeer->Focused() : FHasFocus; }

// ---------------------------------------------------------------- the user's actions

void TCustomEdit::TypeChar(char32_t Key) {
    // KeyPress may set Key to 0 to refuse the character; only a key that is not refused reaches
    // the native editing.
    KeyPress(Key);
    if (Key != 0) NativeKeyPress(Key);
}

void TCustomEdit::TypeText(const std::string& Text) {
    for (const char32_t c : Utf8ToCodePoints(Text)) TypeChar(c);
}

void TCustomEdit::PressKey(uint16_t Key, TShiftState Shift) {
    // HandleKeyDown sets Key to 0 when the form used it; KeyDown may do the same to swallow it.
    HandleKeyDown(Key, Shift);
    if (Key != 0) NativeKeyDown(Key, Shift);
}

void TCustomEdit::ReleaseKey(uint16_t Key, TShiftState Shift) { KeyUp(Key, Shift); }

void TCustomEdit::Cut() {
    // A derived CutRequested that answers true replaces the native cut entirely.
    if (!CutRequested()) NativeCut();
}

void TCustomEdit::Paste() {
    if (!PasteRequested()) NativePaste();
}

void TCustomEdit::CopyToClipboard() {
    const std::string selected = SelText();
    // An empty selection leaves the clipboard as it was.
    if (!selected.empty()) Platform().SetClipboardText(selected);
}

void TCustomEdit::Enter(bool ByLeftClick) {
    FHasFocus = true;
    FEnteredByLeftClick = ByLeftClick;
    DoEnter();
}

void TCustomEdit::Exit() {
    FHasFocus = false;
    DoExit();
}

void TCustomEdit::HandleKeyDown(uint16_t& Key, TShiftState Shift) {
    // When the form's button acted, KeyDown never sees the key, and Key 0 stops the native
    // handling in PressKey or in the peer.
    if (!FStyle.MultiLine && (Key == vkReturn || Key == vkEscape) && SendDialogKey(Key)) {
        Key = 0;
        return;
    }
    KeyDown(Key, Shift);
}

void TCustomEdit::NativeKeyDown(uint16_t Key, TShiftState /*Shift*/) {
    // Only Delete is handled here, and not in a read-only box.
    if (Key != vkDelete || FReadOnly) return;
    if (SelLength() > 0) {
        ReplaceSelection({});
        return;
    }
    std::u32string text = Utf8ToCodePoints(Text());
    const int32_t caret = SelStart();
    // A caret at or past the end has nothing to its right to delete.
    if (caret >= Length(text)) return;
    text.erase(static_cast<size_t>(caret), 1);
    ReplaceText(CodePointsToUtf8(text), caret);
}

void TCustomEdit::NativeKeyPress(char32_t Key) {
    switch (Key) {
        // Copying works in a read-only box; the native cut and paste check ReadOnly themselves.
        case chCopy: CopyToClipboard(); return;
        case chPaste: Paste(); return;
        case chCut: Cut(); return;
        default: break;
    }
    if (FReadOnly) return;
    if (Key == chBack) {
        if (SelLength() > 0) {
            ReplaceSelection({});
            return;
        }
        std::u32string text = Utf8ToCodePoints(Text());
        // Example: caret 3 in "abcd" erases index 2, giving "abd" with the caret at 2; a caret at
        // 0 does nothing.
        const int32_t caret = std::min(SelStart(), Length(text));
        if (caret == 0) return;
        text.erase(static_cast<size_t>(caret - 1), 1);
        ReplaceText(CodePointsToUtf8(text), caret - 1);
        return;
    }
    std::u32string typed;
    if (Key == chReturn) {
        if (!FStyle.MultiLine) return;
        // A CR LF pair, so it counts as two characters against MaxLength.
        typed = U"\r\n";
    } else {
        // Other control characters and DEL are dropped.
        if (Key < 32 || Key == 127) return;
        if (FStyle.DigitsOnly && !IsDigit(Key)) return;
        typed.assign(1, Key);
    }
    // The length after the edit is the current count, minus the replaced selection, plus the typed
    // text. With MaxLength 5, text "abcd" and nothing selected, one typed character gives 5 and
    // passes; a second gives 6 and is refused.
    if (FMaxLength > 0 && CodePointCount(Text()) - SelLength() + Length(typed) > FMaxLength) return;
    ReplaceSelection(typed);
}

void TCustomEdit::NativeCut() {
    CopyToClipboard();
    // The copy happens even when the box is read-only; only the removal is skipped.
    if (!FReadOnly && SelLength() > 0) ReplaceSelection({});
}

void TCustomEdit::NativePaste() {
    if (FReadOnly) return;
    std::u32string pasted = Utf8ToCodePoints(Platform().ClipboardText());
    // Single-line: only the clipboard text before its first CR or LF is kept. After that,
    // DigitsOnly removes non-digits and the rest is cut to fit.
    if (!FStyle.MultiLine) pasted = FirstLine(pasted);
    if (FStyle.DigitsOnly) std::erase_if(pasted, [](char32_t c) { return !IsDigit(c); });
    if (FMaxLength > 0) {
        // The selection counts as freed room: MaxLength 10 with 8 characters, 3 of them selected,
        // gives room 5, so a 7-character paste keeps its first 5.
        const int32_t room = std::max(FMaxLength - (CodePointCount(Text()) - SelLength()), 0);
        if (Length(pasted) > room) pasted.resize(static_cast<size_t>(room));
    }
    // Nothing to insert and nothing selected to delete, so there is no change.
    if (pasted.empty() && SelLength() == 0) return;
    ReplaceSelection(pasted);
}

// ---------------------------------------------------------------- handlers

void TCustomEdit::Change() {
    if (OnChange) OnChange(*this);
}

void TCustomEdit::DoEnter() {
    if (FAutoSelect && !FEnteredByLeftClick && !FStyle.MultiLine) SelectAll();
    TControl::DoEnter();
}

bool TCustomEdit::SendDialogKey(uint16_t Key) {
    auto* form = dynamic_cast<TForm*>(Window());
    // A box outside a form, or a form that pressed no button, answers false, so the key goes on to
    // KeyDown.
    return form != nullptr && form->DialogKey(Key);
}

void TCustomEdit::Paint(ICanvas& Canvas) {
    if (FPeer) return;  // the native control draws itself
    Canvas.FillRect(ClientRect(), FColor);
    const TTextFlags align = FStyle.Alignment == TEditAlignment::Right    ? tfRight
                             : FStyle.Alignment == TEditAlignment::Center ? tfCenter
                                                                          : tfLeft;
    // An inset of 2 pixels across and 1 down; the right edge is at least 2, so a box narrower than
    // 4 gives an empty rectangle rather than an inverted one.
    const TRect inner{2, 1, std::max(Width() - 2, 2), Height() - 1};
    Canvas.DrawText(Text(), inner, FFont, align | tfVCenter | tfSingleLine | tfNoPrefix);
}

// ---------------------------------------------------------------- the native control

void TCustomEdit::BackendChanged(IWindowBackend* Backend) {
    if (Backend == nullptr) {
        DropPeer();
        return;
    }
    // An existing peer is kept when one non-null backend is followed by another.
    if (FPeer) return;
    // A backend without native controls leaves the box headless.
    if (INativeControlFactory* factory = Backend->NativeControls()) CreatePeer(*factory);
}

void TCustomEdit::CreatePeer(INativeControlFactory& Factory) {
    // Declared before the peer: a peer that fails half-way is destroyed muted.
    TFlagScope mute(FPeerMuted);
    // Every setting is pushed before the peer is stored in FPeer, so meanwhile the box's accessors
    // still read its own fields. The text goes in before the selection, so that the selection fits
    // the text.
    std::unique_ptr<IEditPeer> peer = Factory.CreateEdit(*this, FStyle);
    peer->SetBounds(WindowRect());
    peer->SetEnabled(Enabled());
    peer->SetReadOnly(FReadOnly);
    peer->SetMaxLength(FMaxLength);
    peer->SetFont(FFont);
    peer->SetColor(FColor);
    peer->SetText(FText);
    peer->SetSelection(FSelStart, FSelLength);
    peer->SetVisible(Showing());
    FPeer = std::move(peer);
}

void TCustomEdit::DropPeer() {
    if (!FPeer) return;
    TFlagScope mute(FPeerMuted);
    // The box keeps what the user typed for a later peer or for headless use.
    FText = FPeer->Text();
    FSelStart = FPeer->SelStart();
    FSelLength = FPeer->SelLength();
    // Without its peer the box no longer holds the focus.
    FHasFocus = false;
    // Moved out first, so FPeer is already null while the peer is being destroyed.
    std::unique_ptr<IEditPeer> peer = std::move(FPeer);
    peer.reset();
}

void TCustomEdit::BoundsChanged() {
    if (FPeer) FPeer->SetBounds(WindowRect());
}

void TCustomEdit::ReportError() noexcept {
    TWindow* window = Window();
    // With no window or no handler the error is dropped; an exception thrown by the handler itself
    // is swallowed, so noexcept holds.
    if (window == nullptr || !window->OnException) return;
    try {
        window->OnException(std::current_exception());
    } catch (...) {
    }
}

void TCustomEdit::PeerKeyDown(uint16_t& Key, TShiftState Shift) {
    if (FPeerMuted) return;
    try {
        HandleKeyDown(Key, Shift);
    } catch (...) {
        // Key 0 cancels the native handling of the key, as a refused key does.
        Key = 0;
        ReportError();
    }
}

void TCustomEdit::PeerKeyPress(char32_t& Key) {
    if (FPeerMuted) return;
    try {
        KeyPress(Key);
    } catch (...) {
        Key = 0;
        ReportError();
    }
}

void TCustomEdit::PeerKeyUp(uint16_t& Key, TShiftState Shift) {
    if (FPeerMuted) return;
    try {
        KeyUp(Key, Shift);
    } catch (...) {
        Key = 0;
        ReportError();
    }
}

void TCustomEdit::PeerChange() {
    if (FPeerMuted) return;
    try {
        Change();
    } catch (...) {
        ReportError();
    }
}

void TCustomEdit::PeerEnter(bool ByLeftClick) {
    if (FPeerMuted) return;
    try {
        Enter(ByLeftClick);
    } catch (...) {
        ReportError();
    }
}

void TCustomEdit::PeerExit() {
    if (FPeerMuted) return;
    try {
        Exit();
    } catch (...) {
        ReportError();
    }
}

bool TCustomEdit::PeerCut() {
    if (FPeerMuted) return false;
    try {
        return CutRequested();
    } catch (...) {
        ReportError();
        // Muted, the answer is false and the native handling runs; after a handler error it is
        // true, so nothing native follows the failure.
        return true;
    }
}

bool TCustomEdit::PeerPaste() {
    if (FPeerMuted) return false;
    try {
        return PasteRequested();
    } catch (...) {
        ReportError();
        return true;
    }
}

void TCustomEdit::PeerEnabling(bool Value) {
    // Only a state that differs from Enabled() reaches SetEnabled, whose EnabledChanged hook then
    // passes it on to the peer.
    if (FPeerMuted || Value == Enabled()) return;
    try {
        SetEnabled(Value);
    } catch (...) {
        ReportError();
    }
}

}  // namespace kandrel::ui
