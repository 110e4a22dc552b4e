// The edit-box base: a text box with a caret and a selection, a maximum
// length, a read-only flag, the clipboard and change notification.
//
// Native and headless. While its window's backend offers native controls
// (IWindowBackend::NativeControls) the box owns an IEditPeer, the platform's
// own edit control, which holds the live text and selection and reports the
// user's keys, focus changes and clipboard requests back; the box pushes its
// settings (place, visibility, enabled and read-only state, maximum length,
// font, colour, style) into it. Without one (no backend, a backend without
// native controls, the native tests) the box keeps everything in memory and
// TypeChar/PressKey/Cut/Paste/Enter/Exit play the user, doing what the
// native control would: typing replaces the selection within MaxLength and
// the digit filter, Backspace and Delete remove the selection or one
// character, Ctrl+C/V/X (typed as the characters 3, 22, 24) copy, paste and
// cut with the platform's clipboard. Both ways run the same virtual key,
// focus, change and clipboard handlers, so a derived box behaves alike.
//
// Positions (SelStart, SelLength, carets) count characters, i.e. code points,
// from 0; texts are UTF-8. Writing the text puts the caret at 0, as the native
// control does.
//
// Enter and Escape: a single-line box hands them to the form holding it
// (TForm::DialogKey, which presses the default or the cancel button) when
// they go down; a key the form used goes no further. A multi-line box wants
// these keys itself; a derived box that still wants the dialog buttons passes
// them on with SendDialogKey (the numeric box does so from KeyPress).
//
// AutoSelect: focus that does not come from a left-button press on the box
// selects the whole text of a single-line box.
//
// Enabling and showing reach the peer through TControl's hooks; SetFocus
// and Focused stand in for TControl's (which are not virtual) so that they
// reach the peer: call them on the box.
// A box follows its own moves and those of its ancestors (BoundsChanged);
// hiding an ancestor does not hide the native control.
//
// No exception leaves a peer callback: a handler's error is handed to the
// window's OnException and the event is over.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Control.h"
#include "ui/NativeControls.h"

namespace kandrel::ui {

class TCustomEdit : public TControl, private IEditPeerEvents {
public:
    explicit TCustomEdit(TControl* AParent = nullptr);
    ~TCustomEdit() override;

    // --- text and selection
    std::string Text() const;
    // Runs Change when the text differs.
    void SetText(const std::string& Value);
    int32_t SelStart() const;
    int32_t SelLength() const;
    // Puts the caret at Value (collapsing the selection).
    void SetSelStart(int32_t Value);
    void SetSelLength(int32_t Value);
    // Clamped to the text; Start is the caret when Length is 0.
    void SetSelection(int32_t Start, int32_t Length);
    std::string SelText() const;
    void SelectAll();

    // --- settings
    int32_t MaxLength() const { return FMaxLength; }
    // 0: unlimited. Limits typing and pasting, not SetText.
    void SetMaxLength(int32_t Value);
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);
    const TEditStyle& Style() const { return FStyle; }
    // A different style re-creates the native control.
    void SetStyle(const TEditStyle& Value);
    // Gives the box the keyboard focus (headless: DoEnter when it had none).
    void SetFocus();
    bool Focused() const;

    // Every change of the text (typing, pasting, SetText).
    TNotifyEvent OnChange;

    // The native control while there is one.
    IEditPeer* Peer() const { return FPeer.get(); }

    // --- the user's actions, for a box without a peer (a peer reports them itself)
    // A typed character: KeyPress, then, unless refused, the native handling.
    void TypeChar(char32_t Key);
    // Each character of Text typed in turn.
    void TypeText(const std::string& Text);
    // A key going down: the dialog keys of a single-line box, KeyDown, then,
    // unless swallowed, the native handling of Delete. Characters, including
    // the Ctrl codes, come through TypeChar.
    void PressKey(uint16_t Key, TShiftState Shift = 0);
    void ReleaseKey(uint16_t Key, TShiftState Shift = 0);
    // Cut and paste requests (the keyboard's or a context menu's): the box's
    // handler, else the native handling with the platform's clipboard.
    void Cut();
    void Paste();
    // Puts the selected text on the clipboard (nothing when none is selected).
    void CopyToClipboard();
    // The keyboard focus comes (ByLeftClick: with a left-button press on the
    // box) or goes.
    void Enter(bool ByLeftClick);
    void Exit();

    // Without a peer the box draws itself: its colour and its text.
    void Paint(ICanvas& Canvas) override;

protected:
    // For derived boxes whose native control needs another style from the start.
    TCustomEdit(TControl* AParent, const TEditStyle& Style);

    // The text changed; fires OnChange.
    virtual void Change();
    // Cut and paste requests: true when the box handled them; the base
    // answers false and the native handling runs.
    virtual bool CutRequested() { return false; }
    virtual bool PasteRequested() { return false; }
    // The enabled state has just changed (Enabled() is the new one); the base
    // passes it to the native control.
    void EnabledChanged() override;
    void VisibleChanged() override;
    // Selects all (AutoSelect, single-line, not by a left click), then OnEnter.
    void DoEnter() override;
    // True while the focus that came last came with a left-button press.
    bool EnteredByLeftClick() const { return FEnteredByLeftClick; }
    // Hands Key (vkReturn or vkEscape) to the form holding the box; true when
    // a button acted.
    bool SendDialogKey(uint16_t Key);
    // Replaces the text and puts the caret at Caret with nothing selected,
    // then runs Change once when the text differs.
    void ReplaceText(const std::string& Value, int32_t Caret);
    // What the native control does with a character that KeyPress left alone
    // (TypeChar without the KeyPress).
    void NativeKeyPress(char32_t Key);

    void BackendChanged(IWindowBackend* Backend) override;
    void BoundsChanged() override;

private:
    // IEditPeerEvents
    void PeerKeyDown(uint16_t& Key, TShiftState Shift) override;
    void PeerKeyPress(char32_t& Key) override;
    void PeerKeyUp(uint16_t& Key, TShiftState Shift) override;
    void PeerChange() override;
    void PeerEnter(bool ByLeftClick) override;
    void PeerExit() override;
    bool PeerCut() override;
    bool PeerPaste() override;
    void PeerResized() override {}  // the box's own bounds drive the peer; Resize has run
    void PeerEnabling(bool Enabled) override;

    void HandleKeyDown(uint16_t& Key, TShiftState Shift);
    // What the native control does with a key left to it.
    void NativeKeyDown(uint16_t Key, TShiftState Shift);
    void NativeCut();
    void NativePaste();
    // Replaces the selection with Inserted (code points), caret after it.
    void ReplaceSelection(const std::u32string& Inserted);
    void CreatePeer(INativeControlFactory& Factory);
    void DropPeer();
    void ReportError() noexcept;

    std::unique_ptr<IEditPeer> FPeer;
    bool FPeerMuted = false;  // peer events are ignored (pushing state, dropping the peer)
    std::string FText;        // without a peer
    int32_t FSelStart = 0;
    int32_t FSelLength = 0;
    bool FHasFocus = false;  // without a peer
    int32_t FMaxLength = 0;
    bool FReadOnly = false;
    bool FAutoSelect = true;
    TColor FColor;
    TFont FFont;
    TEditStyle FStyle;
    bool FEnteredByLeftClick = false;
};

}  // namespace kandrel::ui
