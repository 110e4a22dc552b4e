// The own-drawn edit boxes and buttons of windows without native controls,
// driven through the real widget-layer controls: the editing rules, the
// control's say over every key, the clipboard, the mouse, focus and the
// dialog's key routing, and what they paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "../controls/ControlsTestSupport.h"
#include "controls/JovNumericEdit.h"
#include "ui/Button.h"
#include "ui/CustomEdit.h"
#include "ui/Form.h"
#include "ui/HeadlessPlatform.h"
#include "ui/Keys.h"
#include "ui/RecordingCanvas.h"
#include "ui/Utf8Text.h"
#include "ui/drawn/DrawnButton.h"
#include "ui/drawn/DrawnControls.h"
#include "ui/drawn/DrawnEdit.h"
#include "ui/drawn/DrawnLook.h"
#include "ui/drawn/HostKeys.h"

namespace kandrel::testing {
namespace {

using namespace kandrel::ui;
using namespace kandrel::ui::drawn;

// The backend's side: the recording canvas's metric (Height / 2 per character).
struct TDrawnHost : IDrawnControlsHost {
    // Records every rectangle the drawn controls ask to repaint.
    void InvalidatePeers(const TRect& Rect) override { Invalidated.push_back(Rect); }
    // Width is the code-point count times half the font height, and height is the font height.
    // Three characters at 6 pixels each measure 18.
    TSize MeasurePeerText(const std::string& Text, const TFont& Font) override {
        return {CodePointCount(Text) * Font.Height / 2, Font.Height};
    }
    // Records, in order, each report that an edit box gained or lost the focus.
    void EditFocusChanged(bool Focused) override { EditFocus.push_back(Focused); }
    std::vector<TRect> Invalidated;
    std::vector<bool> EditFocus;
};

// A dialog: an edit box at 10,10 (120 x 21, characters 6 pixels wide, text
// from x 13), a second box, a default OK and a Cancel button.
struct TDialog {
    // The controls already exist as members. Attaching the backend here, after the native factory
    // is set, gives them drawn peers from Controls.
    TDialog() {
        Backend.NativeFactory = &Controls;
        Form.SetBounds(0, 0, 300, 200);
        Form.SetBackend(&Backend);
        // Turns on dialog key routing, so Enter, Escape and Tab follow the dialog rules tested
        // below; the numeric-box test turns it off.
        Controls.DialogKeys = true;
        Edit.SetBounds(10, 10, 120, 21);
        Second.SetBounds(10, 40, 120, 21);
        OK.SetBounds(10, 80, 75, 25);
        OK.SetDefault(true);
        OK.SetModalResult(1);
        Cancel.SetBounds(100, 80, 75, 25);
        Cancel.SetCancel(true);
        Cancel.SetModalResult(2);
        Edit.OnChange = [this](TControl&) { ++Changes; };
        OK.OnClick = [this](TControl&) { Clicks.push_back("OK"); };
        Cancel.OnClick = [this](TControl&) { Clicks.push_back("Cancel"); };
    }
    // Detaching the backend first drops the peers while the form and its controls still exist.
    ~TDialog() { Form.SetBackend(nullptr); }

    // A reference dynamic_cast throws std::bad_cast when the peer is not of the drawn type.
    TDrawnEdit& EditPeer() { return dynamic_cast<TDrawnEdit&>(*Edit.Peer()); }
    TDrawnButton& OKPeer() { return dynamic_cast<TDrawnButton&>(*OK.Peer()); }
    // A key going down, then its characters unless the dialog used it.
    void Key(uint16_t Vk, TShiftState Shift = 0, char32_t Typed = 0) {
        // KeyDown reports whether the key was used; a used key sends no character, so Tab or Enter
        // taken by the dialog is never typed into a box.
        const bool used = Controls.KeyDown(Vk, Shift);
        if (!used && Typed != 0) Controls.Char(Typed);
        Controls.KeyUp(Vk, Shift);
    }
    void Type(const std::string& Text) { Controls.TypeText(Text); }
    void Click(TPoint At, TShiftState Shift = 0) {
        // The press carries ssLeft in its shift state, and the release does not, since the button
        // is then up.
        Controls.MouseDown(TMouseButton::mbLeft, Shift | ssLeft, At);
        Controls.MouseUp(TMouseButton::mbLeft, Shift, At);
    }

    TScopedHeadlessPlatform Platform;
    TDrawnHost Host;
    TFakeBackend Backend;
    TForm Form;
    // Controls is declared after Host and Form, so both exist when it is constructed with them.
    TDrawnControls Controls{Host, &Form};
    TCustomEdit Edit{&Form};
    TCustomEdit Second{&Form};
    TButton OK{&Form};
    TButton Cancel{&Form};
    int Changes = 0;
    std::vector<std::string> Clicks;
};

// One user action of a key script.
struct TDown {
    // A key going down with its shift state; a bare char32_t in TAction is a typed character.
    uint16_t Key;
    TShiftState Shift = 0;
};
using TAction = std::variant<TDown, char32_t>;

TEST(DrawnEdit, EditsAsTheSystemsBoxDoes) {
    struct TCase {
        const char* Name;
        std::string Text;
        int32_t Start, Length;
        TEditStyle Style;
        int32_t MaxLength;
        bool ReadOnly;
        std::vector<TAction> Keys;
        std::string Expected;
        int32_t SelStart, SelLength;
    };
    const TEditStyle plain{};
    const TEditStyle digits{false, true, TEditAlignment::Left};
    // "shift+left selects" turns a caret at 3 into a selection of 1..3, which 'Z' replaces to give
    // "aZd" with the caret at 2. In the read-only case only Left acts, moving the caret from 3 to
    // 2. In "code points, not bytes" the new character lands at 1. The first Backspace removes it,
    // and the second removes the first character, leaving one character and the caret at 0.
    const TCase cases[] = {
        {"typing replaces the selection", "abcd", 1, 2, plain, 0, false, {U'X'}, "aXd", 2, 0},
        {"backspace before the caret", "abc", 2, 0, plain, 0, false, {chBack}, "ac", 1, 0},
        {"backspace at the start", "abc", 0, 0, plain, 0, false, {chBack}, "abc", 0, 0},
        {"delete after the caret", "abc", 1, 0, plain, 0, false, {TDown{vkDelete}}, "ac", 1, 0},
        {"delete at the end", "abc", 3, 0, plain, 0, false, {TDown{vkDelete}}, "abc", 3, 0},
        {"shift+left selects, typing replaces it", "abcd", 3, 0, plain, 0, false,
         {TDown{vkLeft, ssShift}, TDown{vkLeft, ssShift}, U'Z'}, "aZd", 2, 0},
        {"left collapses a selection to its start", "abcd", 1, 2, plain, 0, false, {TDown{vkLeft}}, "abcd", 1, 0},
        {"right collapses a selection to its end", "abcd", 1, 2, plain, 0, false, {TDown{vkRight}}, "abcd", 3, 0},
        {"home, then shift+end selects all", "abc", 2, 0, plain, 0, false,
         {TDown{vkHome}, TDown{vkEnd, ssShift}}, "abc", 0, 3},
        {"ctrl+left jumps a word", "ab cd", 5, 0, plain, 0, false, {TDown{vkLeft, ssCtrl}}, "ab cd", 3, 0},
        {"ctrl+A, then typing replaces everything", "abc", 1, 0, plain, 0, false,
         {TDown{vkA, ssCtrl}, chSelectAll, U'9'}, "9", 1, 0},
        {"digits only refuses letters", "12", 2, 0, digits, 0, false, {U'a', U'3'}, "123", 3, 0},
        {"the maximum length refuses more", "ab", 2, 0, plain, 3, false, {U'c', U'd'}, "abc", 3, 0},
        {"at the maximum, typing over a selection", "abc", 0, 1, plain, 3, false, {U'x'}, "xbc", 1, 0},
        {"read-only takes no typing, only moves", "abc", 3, 0, plain, 0, true,
         {U'x', chBack, TDown{vkDelete}, TDown{vkLeft}}, "abc", 2, 0},
        {"control characters are not typed", "ab", 2, 0, plain, 0, false, {char32_t{9}, chEscape, chReturn}, "ab", 2,
         0},
        {"code points, not bytes", "\u00e4\u00f6", 1, 0, plain, 0, false, {U'\u20ac', chBack, chBack},
         "\u00f6", 0, 0},
    };
    for (const TCase& c : cases) {
        TDialog d;
        d.Edit.SetStyle(c.Style);
        d.Edit.SetMaxLength(c.MaxLength);
        d.Edit.SetReadOnly(c.ReadOnly);
        d.Edit.SetText(c.Text);
        // Focus comes before the selection, because focusing without the mouse selects all and
        // would overwrite a selection set earlier.
        d.Edit.SetFocus();
        d.Edit.SetSelection(c.Start, c.Length);
        for (const TAction& a : c.Keys) {
            // Key downs go through the dialog helper with no character. Characters go straight to
            // Controls.Char, so each key and character is sent exactly as scripted.
            if (const auto* down = std::get_if<TDown>(&a)) d.Key(down->Key, down->Shift);
            else d.Controls.Char(std::get<char32_t>(a));
        }
        EXPECT_EQ(d.Edit.Text(), c.Expected) << c.Name;
        EXPECT_EQ(d.Edit.SelStart(), c.SelStart) << c.Name;
        EXPECT_EQ(d.Edit.SelLength(), c.SelLength) << c.Name;
    }
}

TEST(DrawnEdit, TheControlCanRefuseKeysAndIsToldOfEveryChange) {
    TDialog d;
    // Refusing 'x' and turning 'l' into 'L' both happen before insertion, so "axlb" becomes "aLb".
    d.Edit.OnKeyPress = [](TControl&, char32_t& Key) {
        if (Key == U'x') Key = 0;
        if (Key == U'l') Key = U'L';  // a control may also change the character
    };
    d.Edit.OnKeyDown = [](TControl&, uint16_t& Key, TShiftState) {
        if (Key == vkDelete) Key = 0;
    };
    d.Edit.SetFocus();
    d.Type("axlb");
    EXPECT_EQ(d.Edit.Text(), "aLb");
    EXPECT_EQ(d.Changes, 3) << "one change per character typed, none for the refused one";
    d.Key(vkHome);
    d.Key(vkDelete);
    EXPECT_EQ(d.Edit.Text(), "aLb") << "Delete refused in KeyDown";
    d.Edit.SetText("new");
    // SetText counts as one more change, the fourth.
    EXPECT_EQ(d.Changes, 4);
    EXPECT_EQ(d.Edit.SelStart(), 0) << "writing the text puts the caret at 0";
}

TEST(DrawnEdit, TheNumericBoxsOwnKeyRulesGiveTheSameTextAsWithoutANativeControl) {
    struct TCase {
        const char* Name;
        std::string Text;
        int32_t Start, Length;
        std::vector<TAction> Keys;
    };
    const TCase cases[] = {
        {"digits, separator, decimals", "0.00", 0, 0, {U'5', U'3', U'.', U'7'}},
        {"a letter deletes the selection only", "12.34", 0, 2, {U'a'}},
        {"backspace pulls a zero in", "53.70", 5, 0, {chBack, chBack}},
        {"delete of a decimal", "53.78", 3, 0, {TDown{vkDelete}}},
        {"ctrl+A selects all with the next character, then typing", "12.34", 2, 0,
         {TDown{vkA, ssCtrl}, chSelectAll, U'7'}},
    };
    for (const TCase& c : cases) {
        TDialog d;
        // With dialog routing off, no key is claimed by dialog rules, so one script can drive both
        // boxes the same way.
        d.Controls.DialogKeys = false;  // keys reach the box as in a host's window
        // The scoped separator is '.' for the rest of the iteration, so both boxes read "0.00"
        // alike.
        controls::TScopedDecimalSeparator point{U'.'};
        controls::TJovNumericEdit drawn(&d.Form);
        drawn.SetBounds(10, 120, 100, 21);
        ASSERT_NE(drawn.Peer(), nullptr);
        // This box has no parent, so it edits in memory; it is the reference that the drawn box
        // must match.
        controls::TJovNumericEdit alone;  // no window: the box's in-memory editing
        for (controls::TJovNumericEdit* box : {&drawn, &alone}) {
            box->SetText(c.Text);
            box->SetSelection(c.Start, c.Length);
        }
        drawn.SetFocus();
        // The selection is set again after SetFocus, because focusing without the mouse selects
        // all.
        drawn.SetSelection(c.Start, c.Length);
        for (const TAction& a : c.Keys) {
            if (const auto* down = std::get_if<TDown>(&a)) {
                d.Key(down->Key, down->Shift);
                alone.PressKey(down->Key, down->Shift);
            } else {
                d.Controls.Char(std::get<char32_t>(a));
                alone.TypeChar(std::get<char32_t>(a));
            }
        }
        EXPECT_EQ(drawn.Text(), alone.Text()) << c.Name;
        EXPECT_EQ(drawn.SelStart(), alone.SelStart()) << c.Name;
        EXPECT_EQ(drawn.SelLength(), alone.SelLength()) << c.Name;
        EXPECT_NE(drawn.Text(), c.Text) << c.Name << ": the keys changed something";
    }
}

TEST(DrawnEdit, ClipboardKeysCopyCutAndPasteWithinTheBoxsRules) {
    TDialog d;
    d.Edit.SetMaxLength(6);
    d.Edit.SetText("hello");
    d.Edit.SetFocus();
    d.Edit.SetSelection(1, 3);
    // Copying 1..3 of "hello" puts "ell" on the clipboard. The cut then leaves "ho" with the caret
    // at 1.
    d.Controls.Char(chCopy);
    EXPECT_EQ(d.Platform.Headless.Clipboard, "ell");
    d.Controls.Char(chCut);
    EXPECT_EQ(d.Edit.Text(), "ho");
    // The first line is "WXYZ". "ho" uses 2 of the 6 allowed characters, so all four fit at the
    // caret, giving "hWXYZo".
    d.Platform.Headless.Clipboard = "WXYZ\nnext line";
    d.Controls.Char(chPaste);
    EXPECT_EQ(d.Edit.Text(), "hWXYZo") << "the first line only, within the maximum length";
    d.Edit.SetSelection(0, 0);
    d.Controls.Char(chPaste);
    EXPECT_EQ(d.Edit.Text(), "hWXYZo") << "no room left";
    d.Edit.SetSelection(0, 6);
    // Ctrl+Insert copies and Shift+Delete cuts, matching the character codes used above.
    d.Key(vkInsert, ssCtrl);
    EXPECT_EQ(d.Platform.Headless.Clipboard, "hWXYZo");
    d.Edit.SetSelection(0, 1);
    d.Key(vkDelete, ssShift);
    EXPECT_EQ(d.Platform.Headless.Clipboard, "h");
    EXPECT_EQ(d.Edit.Text(), "WXYZo");
}

// A box that takes cut and paste over, as the numeric box does.
class TOwnClipboardEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
    int Requests = 0;

protected:
    // Each override counts the request and returns true, which reports it as handled, so the
    // built-in cut and paste do not run.
    bool CutRequested() override { return ++Requests > 0; }
    bool PasteRequested() override { return ++Requests > 0; }
};

TEST(DrawnEdit, ABoxThatHandlesCutAndPasteItselfStopsTheBuiltInOnes) {
    TDialog d;
    TOwnClipboardEdit own(&d.Form);
    own.SetBounds(10, 120, 100, 21);
    own.SetText("abc");
    own.SetFocus();
    own.SelectAll();
    d.Platform.Headless.Clipboard = "zz";
    d.Controls.Char(chPaste);
    d.Controls.Char(chCut);
    // Both requests reached the overrides, while the text and the clipboard stayed as they were.
    EXPECT_EQ(own.Requests, 2);
    EXPECT_EQ(own.Text(), "abc");
    EXPECT_EQ(d.Platform.Headless.Clipboard, "zz");
}

TEST(DrawnEdit, TheMousePlacesTheCaretDragsASelectionAndDoubleClickSelectsAWord) {
    TDialog d;
    d.Edit.SetText("ab cd");  // characters at x 13, 19, 25, 31, 37 (6 wide)
    // The press goes to the controls directly rather than through Click, so the drag can follow
    // before the release.
    d.Controls.MouseDown(TMouseButton::mbLeft, ssLeft, {21, 20});
    EXPECT_TRUE(d.Edit.Focused());
    EXPECT_EQ(d.Edit.SelLength(), 0) << "focus by a left click does not select all";
    // 21 is 2 pixels from the boundary at 19 and 4 from the one at 25.
    EXPECT_EQ(d.Edit.SelStart(), 1) << "x 21 lies nearer the boundary after 'a'";
    EXPECT_TRUE(d.Controls.MouseMove(ssLeft, {38, 20}));
    EXPECT_TRUE(d.Controls.MouseUp(TMouseButton::mbLeft, 0, {38, 20}));
    EXPECT_EQ(d.Edit.SelStart(), 1);
    // The drag ends at 38, nearest the boundary at 37 after the fourth character, so the selection
    // runs from 1 to 4.
    EXPECT_EQ(d.Edit.SelLength(), 3);
    EXPECT_FALSE(d.Controls.MouseMove(0, {60, 20})) << "moves after the release are the window's";
    // 34 lies in 'c', so the double-click selects the word "cd", positions 3 to 5.
    d.Click({34, 20}, ssDouble);
    EXPECT_EQ(d.Edit.SelStart(), 3);
    EXPECT_EQ(d.Edit.SelLength(), 2);
    d.Click({13, 20});
    // The click at 13 puts the caret at 0; the shift+click at 26 snaps to the boundary at 25,
    // position 2.
    d.Click({26, 20}, ssShift);
    EXPECT_EQ(d.Edit.SelStart(), 0) << "shift+click extends from the caret";
    EXPECT_EQ(d.Edit.SelLength(), 2);
    EXPECT_FALSE(d.Controls.MouseDown(TMouseButton::mbLeft, ssLeft, {200, 150})) << "outside every peer";
}

TEST(DrawnEdit, LongTextsScrollToKeepTheCaretInside) {
    TDialog d;
    d.Edit.SetFocus();
    // Thirty 6-pixel characters make 180 pixels, so the view scrolls to keep the caret at the end
    // visible; Home scrolls back to 0.
    d.Type(std::string(30, 'x'));  // 180 pixels in a 114-pixel area
    auto& peer = d.EditPeer();
    EXPECT_GT(peer.Scroll(), 0);
    d.Key(vkHome);
    EXPECT_EQ(peer.Scroll(), 0);
}

TEST(DrawnControls, FocusFollowsTabClicksAndTheWindowWithEnterAndExitReported) {
    TDialog d;
    std::vector<std::string> log;
    d.Edit.OnEnter = [&](TControl&) { log.push_back("enter edit"); };
    d.Edit.OnExit = [&](TControl&) { log.push_back("exit edit"); };
    // Disabling the second box makes Tab skip it.
    d.Second.SetEnabled(false);
    d.Edit.SetText("abc");
    d.Edit.SetFocus();
    EXPECT_EQ(d.Edit.SelLength(), 3) << "focus not by the mouse selects all";
    // Tab is sent together with its typed character; the dialog uses the key, so no tab is
    // inserted.
    d.Key(vkTab, 0, U'\t');
    EXPECT_TRUE(d.OKPeer().HasFocus()) << "the disabled box is skipped";
    EXPECT_EQ(d.Edit.Text(), "abc") << "Tab is not typed";
    d.Key(vkTab, ssShift);
    // From OK, the first Shift+Tab goes back to the edit box, and the second wraps round to
    // Cancel.
    d.Key(vkTab, ssShift);
    EXPECT_TRUE(d.Cancel.Peer() != nullptr && d.Controls.FocusedPeer() == dynamic_cast<TDrawnPeer*>(d.Cancel.Peer()))
        << "backwards from the box wraps to the last";
    // The click at 20,20 lies inside the edit box and focuses it again.
    d.Click({20, 20});
    d.Controls.WindowFocusLost();
    EXPECT_FALSE(d.Edit.Focused());
    d.Controls.WindowFocusGained();
    EXPECT_TRUE(d.Edit.Focused());
    d.Controls.ClearFocus();
    // Set, Tab away, back, away to Cancel, click, window out, in, cleared.
    EXPECT_EQ(log, (std::vector<std::string>{"enter edit", "exit edit", "enter edit", "exit edit", "enter edit",
                                             "exit edit", "enter edit", "exit edit"}));
    EXPECT_EQ(d.Host.EditFocus, (std::vector<bool>{true, false, true, false, true, false, true, false}))
        << "the backend holds the keyboard only while a box has the focus";
    d.Edit.SetFocus();
    // Hiding the focused box leaves no peer focused.
    d.Edit.SetVisible(false);
    EXPECT_FALSE(d.Controls.HasFocus()) << "a hidden box gives the focus up";
}

TEST(DrawnControls, ADialogGainingTheFocusGivesItToItsFirstTabStopOnlyWhenNoneWasRemembered) {
    TDialog d;
    // With the first box hidden, the second box is the first visible, enabled peer.
    d.Edit.SetVisible(false);
    d.Controls.WindowFocusGained();
    EXPECT_TRUE(d.Second.Focused()) << "the first visible, enabled peer";
    // Cancel's peer is focused directly, and that focus is remembered across the window losing and
    // regaining focus.
    d.Cancel.Peer()->SetFocus();
    d.Controls.WindowFocusLost();
    d.Controls.WindowFocusGained();
    EXPECT_EQ(d.Controls.FocusedPeer(), dynamic_cast<TDrawnPeer*>(d.Cancel.Peer())) << "the remembered one";
    d.Controls.ClearFocus();
    // After ClearFocus nothing is remembered, and with dialog routing off, regaining window focus
    // focuses nothing.
    d.Controls.DialogKeys = false;
    d.Controls.WindowFocusGained();
    EXPECT_FALSE(d.Controls.HasFocus()) << "an editor in a host's window focuses nothing by itself";
}

TEST(DrawnControls, DialogKeysFollowTheSystemDialogsRules) {
    struct TCase {
        const char* Name;
        int Focus;  // 0 the box, 1 OK, 2 Cancel
        bool MultiLine;
        uint16_t Key;
        char32_t Typed;
        int32_t Result;
        std::string Text;
    };
    // Result 1 comes from OK and 2 from Cancel; 0 means no button was pressed. In the multi-line
    // case the typed line break is appended instead.
    const TCase cases[] = {
        {"Enter in the box presses the default button", 0, false, vkReturn, chReturn, 1, "ab"},
        {"Escape in the box presses Cancel", 0, false, vkEscape, chEscape, 2, "ab"},
        {"Enter on Cancel presses Cancel", 2, false, vkReturn, chReturn, 2, "ab"},
        {"Space on Cancel presses it", 2, false, vkSpace, U' ', 2, "ab"},
        {"a multi-line box takes Enter itself", 0, true, vkReturn, chReturn, 0, "ab\r\n"},
    };
    for (const TCase& c : cases) {
        TDialog d;
        d.Edit.SetStyle({c.MultiLine, false, TEditAlignment::Left});
        d.Edit.SetText("ab");
        if (c.Focus == 0) d.Edit.SetFocus();
        if (c.Focus == 1) d.OK.Peer()->SetFocus();
        if (c.Focus == 2) d.Cancel.Peer()->SetFocus();
        // The caret goes to the end of "ab" after focusing, since focusing selects all and a typed
        // line break would otherwise replace the text.
        if (c.Focus == 0) d.Edit.SetSelection(2, 0);
        // The typed character reaches the focused control only when the dialog did not use the
        // key.
        d.Key(c.Key, 0, c.Typed);
        EXPECT_EQ(d.Form.ModalResult, c.Result) << c.Name;
        EXPECT_EQ(d.Edit.Text(), c.Text) << c.Name;
    }
}

TEST(DrawnButton, PressesOnlyWhenReleasedInsideAndEnabled) {
    TDialog d;
    auto& ok = d.OKPeer();
    // 20,90 lies inside OK at 10,80, 75 x 25. Leaving its bounds while held releases the push, and
    // letting go outside clicks nothing.
    d.Controls.MouseDown(TMouseButton::mbLeft, ssLeft, {20, 90});
    EXPECT_TRUE(ok.Pushed());
    d.Controls.MouseMove(ssLeft, {200, 150});
    EXPECT_FALSE(ok.Pushed()) << "the pointer left while held";
    d.Controls.MouseUp(TMouseButton::mbLeft, 0, {200, 150});
    EXPECT_TRUE(d.Clicks.empty());
    d.Click({20, 90});
    EXPECT_EQ(d.Clicks, std::vector<std::string>{"OK"});
    EXPECT_EQ(d.Form.ModalResult, 1);
    // The disabled OK ignores both the click and Space, so the count stays at 1.
    d.OK.SetEnabled(false);
    d.Click({20, 90});
    d.Key(vkSpace);
    EXPECT_EQ(d.Clicks.size(), 1u);
}

TEST(DrawnButton, AnErrorInAClickHandlerGoesToTheWindow) {
    TDialog d;
    int reported = 0;
    d.Form.OnException = [&](std::exception_ptr) { ++reported; };
    // The throwing handler still lets the click return normally, and the form's OnException gets
    // one report.
    d.OK.OnClick = [](TControl&) { throw std::runtime_error("handler"); };
    EXPECT_NO_THROW(d.Click({20, 90}));
    EXPECT_EQ(reported, 1);
}

// True when any recorded call fills a rectangle with the colour, wherever it lies.
bool HasFill(const TRecordingCanvas& Canvas, TColor Color) {
    return std::any_of(Canvas.Calls.begin(), Canvas.Calls.end(),
                       [&](const TCanvasCall& C) { return C.Op == TCanvasCall::TOp::FillRect && C.Color == Color; });
}

TEST(DrawnControls, PaintsTheFieldTheSelectionAndTheCaretOnlyWhileFocused) {
    TDialog d;
    d.Edit.SetText("abc");
    d.Edit.SelectAll();
    TRecordingCanvas unfocused;
    d.Controls.Paint(unfocused);
    EXPECT_TRUE(HasFill(unfocused, RGB(0xFF, 0xFF, 0xFF))) << "the white field";
    EXPECT_FALSE(HasFill(unfocused, kLookHighlight)) << "no selection shown without the focus";
    d.Edit.SetFocus();
    TRecordingCanvas focused;
    d.Controls.Paint(focused);
    const auto highlight = std::find_if(focused.Calls.begin(), focused.Calls.end(), [](const TCanvasCall& C) {
        return C.Op == TCanvasCall::TOp::FillRect && C.Color == kLookHighlight;
    });
    ASSERT_NE(highlight, focused.Calls.end());
    // Three 6-pixel characters from x 13 span 13 to 31, in window coordinates because the box is
    // at 10,10.
    EXPECT_EQ(highlight->Rect, (TRect{13, 12, 31, 29})) << "behind the three characters, in window coordinates";
    d.Edit.SetSelection(1, 0);
    TRecordingCanvas caret;
    d.Controls.Paint(caret);
    EXPECT_TRUE(std::any_of(caret.Calls.begin(), caret.Calls.end(), [](const TCanvasCall& C) {
        // The caret is 1 pixel wide at x 19, after the first character, and one row shorter at
        // each end than the highlight.
        return C.Op == TCanvasCall::TOp::FillRect && C.Rect == TRect{19, 13, 20, 28};
    })) << "a one-pixel caret after the first character";
    d.Edit.SetStyle({false, false, TEditAlignment::Right});
    TRecordingCanvas right;
    d.Controls.Paint(right);
    const auto text = std::find_if(right.Calls.begin(), right.Calls.end(),
                                   [](const TCanvasCall& C) { return C.Op == TCanvasCall::TOp::DrawText; });
    ASSERT_NE(text, right.Calls.end());
    // 18 is the width of three 6-pixel characters, taken off the right end of the text area.
    EXPECT_EQ(text->Rect.Left, 10 + 120 - 3 - 1 - 18) << "right-aligned: the text ends at the area's right edge";
    d.Edit.SetVisible(false);
    // A hidden box makes no canvas call at all.
    TRecordingCanvas hidden(TRect{0, 0, 140, 35});
    d.Controls.Paint(hidden);
    EXPECT_TRUE(hidden.Calls.empty()) << "a hidden box draws nothing";
}

TEST(HostKeys, ForwardedKeysBecomeTheKeysAndCharactersWindowsWouldGive) {
    struct TCase {
        const char* Name;
        int32_t Character;
        intptr_t Code;
        // The modifier flags come as a float. In these cases 1 is Shift, 2 is Alt, and 4 and 8 are
        // both Ctrl.
        float Modifiers;
        uint16_t Key;
        TShiftState Shift;
        char32_t Typed;
    };
    // A nonzero Character is what was typed; with Character 0, Code picks a special key. A code
    // outside the table gives no key and no character, and a non-ASCII character gives a character
    // but no virtual key.
    const TCase cases[] = {
        {"a letter", 'a', 0, 0, vkA, 0, U'a'},
        {"shift+letter types the capital", 'b', 0, 1, vkA + 1, ssShift, U'B'},
        {"ctrl+A types the select-all code", 'a', 0, 4, vkA, ssCtrl, chSelectAll},
        {"the Mac control bit is Ctrl too", 'v', 0, 8, vkA + 21, ssCtrl, chPaste},
        {"a digit", '7', 0, 0, vk0 + 7, 0, U'7'},
        {"alt+letter types nothing", 'x', 0, 2, vkA + 23, ssAlt, 0},
        {"backspace by code", 0, 1, 0, vkBack, 0, chBack},
        {"return by code", 0, 4, 0, vkReturn, 0, chReturn},
        {"escape by code", 0, 6, 0, vkEscape, 0, chEscape},
        {"delete types nothing", 0, 22, 0, vkDelete, 0, 0},
        {"shift+left", 0, 11, 1, vkLeft, ssShift, 0},
        {"end", 0, 9, 0, vkEnd, 0, 0},
        {"keypad 3", 0, 27, 0, vkNumpad0 + 3, 0, U'3'},
        {"F12", 0, 51, 0, vkF1 + 11, 0, 0},
        {"a code out of range", 0, 99, 0, 0, 0, 0},
        {"a non-ASCII character", 0xE4, 0, 0, 0, 0, U'\u00e4'},
    };
    for (const TCase& c : cases) {
        // Ctrl with a letter yields its control code, such as chSelectAll or chPaste; Alt with a
        // letter yields no character; Shift capitalises.
        const THostKey key = HostKeyOf(c.Character, c.Code, c.Modifiers);
        EXPECT_EQ(key.VirtualKey, c.Key) << c.Name;
        EXPECT_EQ(key.Shift, c.Shift) << c.Name;
        EXPECT_EQ(key.Character, c.Typed) << c.Name;
    }
}

}  // namespace
}  // namespace kandrel::testing
