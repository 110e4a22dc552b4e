// The numeric edit box: formatting, the key-by-key rewriting of its text,
// clipboard, range, notifications, colour and height.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeEditPeer.h"
#include "controls/JovNumericEdit.h"
#include "ui/Form.h"
#include "ui/HeadlessPlatform.h"
#include "ui/Keys.h"
#include "ui/StyleManager.h"
#include "ui/Utf8Text.h"

namespace kandrel::testing {
namespace {

using namespace kandrel::ui;
using controls::TJovNumericEdit;
using controls::TScopedDecimalSeparator;

// A form that records the dialog keys reaching it.
class TKeyForm : public TForm {
public:
    // Records every key and returns true for each one; the vector keeps the order in which the box
    // handed the keys over.
    bool DialogKey(uint16_t Key) override {
        Keys.push_back(Key);
        return true;
    }
    std::vector<uint16_t> Keys;
};

// Key scripts: characters are typed; \x7f is the Delete key going down.
void Play(TJovNumericEdit& Edit, const std::u32string& Keys) {
    // Each code point is one keystroke, and only 0x7f goes through PressKey, so Backspace (\b),
    // Enter (\r) and every other character reach the box through TypeChar.
    for (const char32_t k : Keys) {
        if (k == 0x7f) Edit.PressKey(vkDelete);
        else Edit.TypeChar(k);
    }
}

// Each test gets a fresh box owned by a TKeyForm, under a headless platform with "." as the
// decimal separator; changes counts every OnChange the box raises.
class ControlsNumericEdit : public ::testing::Test {
protected:
    ControlsNumericEdit() { box.OnChange = [this](TControl&) { ++changes; }; }
    // Decimals D, then the text and selection, as the user left them.
    void Start(int32_t D, const std::string& Text, int32_t SelStart = 0, int32_t SelLength = 0) {
        // Decimals are set before the text so the text is read against the new count, and the
        // selection comes last so it applies to the text just set.
        box.SetDecimals(D);
        box.SetText(Text);
        box.SetSelection(SelStart, SelLength);
    }

    // Tests read and write platform.Headless.Clipboard to see what Paste takes and what Cut
    // copies.
    TScopedHeadlessPlatform platform;
    // Holds "." as the separator for the fixture's lifetime; a test can nest another
    // TScopedDecimalSeparator to switch it for its own scope.
    TScopedDecimalSeparator point{U'.'};
    TKeyForm form;
    // Declared after form, so the form exists when the box is built on it, and the box is
    // destroyed before the form.
    TJovNumericEdit box{&form};
    int changes = 0;
};

// Built without a form or fixture state, so these are the box's own defaults. The version stays
// "1.00.08" whatever SetVersion is given.
TEST_F(ControlsNumericEdit, ANewBoxShowsZeroWithTwoDecimals) {
    TJovNumericEdit fresh;
    EXPECT_EQ(fresh.Text(), "0.00");
    EXPECT_EQ(fresh.Decimals(), 2);
    EXPECT_EQ(fresh.FormatPattern(), "0.00");
    EXPECT_EQ(fresh.Width(), 73);
    EXPECT_EQ(fresh.Alignment(), TEditAlignment::Right);
    EXPECT_TRUE(fresh.Style().MultiLine);
    EXPECT_TRUE(fresh.Style().DigitsOnly);
    EXPECT_EQ(fresh.Version(), "1.00.08");
    fresh.SetVersion("2");
    EXPECT_EQ(fresh.Version(), "1.00.08");
}

// Reformatting rounds the value: 12.75 at 0 decimals shows "13". The count is clamped to 0..9, so
// 12 becomes 9 and -3 becomes 0.
TEST_F(ControlsNumericEdit, DecimalsAreKeptInRangeAndReformatTheText) {
    box.SetValue(12.75);
    box.SetDecimals(0);
    EXPECT_EQ(box.Text(), "13");
    EXPECT_EQ(box.FormatPattern(), "0");
    box.SetDecimals(12);
    EXPECT_EQ(box.Decimals(), 9);
    EXPECT_EQ(box.FormatPattern(), "0.000000000");
    EXPECT_EQ(box.Text(), "13.000000000");
    box.SetDecimals(-3);
    EXPECT_EQ(box.Decimals(), 0);
    EXPECT_EQ(changes, 1);  // only the Value write: reformatting holds OnChange back
}

TEST_F(ControlsNumericEdit, ValueIsFormattedAndReadBack) {
    struct Case {
        int32_t decimals;
        double value;
        const char* text;
    };
    // An exact half does not round up: 0.25 at one decimal shows "0.2". The double nearest 0.35
    // lies just below it, so that case gives "0.3" as well.
    const Case cases[] = {{2, -12.5, "-12.50"}, {0, 0.4, "0"},     {3, 1234567.0, "1234567.000"},
                          {1, 0.25, "0.2"},     {1, 0.35, "0.3"},  {9, 1.0 / 3, "0.333333333"}};
    for (const Case& c : cases) {
        box.SetDecimals(c.decimals);
        box.SetValue(c.value);
        EXPECT_EQ(box.Text(), c.text) << c.value;
        // Value is read back from the shown text, not from the number written, so 0.4 at 0
        // decimals reads 0 and 1/3 reads 0.333333333.
        EXPECT_DOUBLE_EQ(box.Value(), std::stod(c.text)) << c.text;
    }
    // Text that is no number reads as 0; only the checked read fails.
    for (const char* text : {"", "abc", "1.2.3", "-", "1,5", "nan"}) {
        box.SetText(text);
        EXPECT_EQ(box.Value(), 0.0) << text;
    }
    // With "x" in the box, SetDecimals throws too: reformatting text that is no number fails
    // rather than showing 0.
    box.SetText("x");
    EXPECT_THROW(box.CheckedValue(), std::invalid_argument);
    EXPECT_THROW(box.SetDecimals(2), std::invalid_argument);
}

// One key script: the decimals, minimum, text and selection before the keys, then the text and
// caret expected after; every case also expects the selection to be empty.
struct KeyCase {
    const char* name;
    int32_t decimals;
    double minValue;
    std::string text;
    int32_t selStart, selLength;
    std::u32string keys;  // \b Backspace, \x7f the Delete key
    std::string expected;
    int32_t caret;
};

// Traced for "53.": "5" replaces the lone zero (caret 1), "3" is inserted before the separator
// (caret 2), and "." adds no separator but moves the caret past the existing one (caret 3).
// Backspace at the end of "53.70" removes the 0 and pulls a zero in behind it, so the text stays
// the same and only the caret moves to 4.
TEST_F(ControlsNumericEdit, KeysRewriteTheTextInPlace) {
    const KeyCase cases[] = {
        {"a digit replaces the lone zero", 2, 0, "0.00", 0, 0, U"5", "5.00", 1},
        {"the integer part grows before the separator", 2, 0, "0.00", 0, 0, U"53", "53.00", 2},
        {"the separator jumps to the first decimal", 2, 0, "0.00", 0, 0, U"53.", "53.00", 3},
        {"decimals are typed over", 2, 0, "0.00", 0, 0, U"53.7", "53.70", 4},
        {"nothing is typed after the last decimal", 2, 0, "53.70", 5, 0, U"9", "53.70", 5},
        {"no leading zero", 2, 0, "5.00", 0, 0, U"0", "5.00", 0},
        {"a digit left of the last integer digit is inserted", 2, 0, "53.00", 0, 0, U"1", "153.00", 1},
        {"backspace at the end pulls a zero in", 2, 0, "53.70", 5, 0, U"\b", "53.70", 4},
        {"a second backspace clears the first decimal", 2, 0, "53.70", 5, 0, U"\b\b", "53.00", 3},
        {"backspace over the separator only moves", 2, 0, "53.70", 3, 0, U"\b", "53.70", 2},
        {"delete before the separator only moves", 2, 0, "53.70", 2, 0, U"\x7f", "53.70", 3},
        {"delete of a decimal pulls the next left", 2, 0, "53.78", 3, 0, U"\x7f", "53.80", 3},
        {"delete at the end does nothing", 2, 0, "5.00", 4, 0, U"\x7f", "5.00", 4},
        {"the last integer digit becomes 0", 2, 0, "5.00", 0, 0, U"\x7f", "0.00", 1},
        {"after a minus it becomes 0", 2, -10, "-5.00", 1, 0, U"\x7f", "-0.00", 1},
        {"backspace after the 3", 2, 0, "123.45", 3, 0, U"\b", "12.45", 2},
        {"backspace with the 3 selected", 2, 0, "123.45", 2, 1, U"\b", "12.45", 2},
        {"deleting everything leaves zero", 2, 0, "12.34", 0, 5, U"\x7f", "0.00", 1},
        {"a letter deletes the selection only", 2, 0, "12.34", 0, 2, U"a", "0.34", 1},
        {"a refused key still deletes the selection", 2, 0, "123.45", 1, 1, U"x", "13.45", 1},
        {"the separator keeps the selection's text", 2, 0, "123.45", 0, 3, U".", "123.45", 4},
        {"minus with a negative minimum", 2, -10, "5.00", 0, 0, U"-", "-5.00", 1},
        {"minus anywhere moves the caret along", 2, -10, "5.00", 3, 0, U"-", "-5.00", 4},
        {"minus again removes it", 2, -10, "5.00", 3, 0, U"--", "5.00", 3},
        {"never in front of the minus", 2, -10, "5.00", 0, 0, U"--", "5.00", 1},
        {"minus needs a negative minimum", 2, 0, "5.00", 1, 0, U"-", "5.00", 1},
        {"a digit replaces the zero after a minus", 2, -10, "-0.00", 1, 0, U"5", "-5.00", 2},
        {"no decimals: minus then digits", 0, -10, "0", 1, 0, U"-", "-0", 2},
        {"no decimals: the zero after the minus goes", 0, -10, "0", 1, 0, U"-5", "-5", 2},
        {"no decimals: then digits append", 0, -10, "0", 1, 0, U"-53", "-53", 3},
        {"no decimals: no separator", 0, 0, "5", 1, 0, U".", "5", 1},
        {"no decimals: the last digit becomes 0", 0, 0, "5", 1, 0, U"\b", "0", 1},
        {"no decimals: after a minus too", 0, -10, "-5", 2, 0, U"\b", "-0", 1},
        {"no decimals: backspace takes a lone minus", 0, -10, "-0", 1, 0, U"\b", "0", 0},
        {"no decimals: a digit replaces the zero", 0, 0, "0", 1, 0, U"7", "7", 1},
        {"enter inserts no line break", 2, 0, "5.00", 1, 0, U"\r", "5.00", 1},
    };
    // All cases share one box. SetMinValue and Start reset every setting a case depends on; a
    // negative minimum is what lets a minus be typed.
    for (const KeyCase& c : cases) {
        box.SetMinValue(c.minValue);
        Start(c.decimals, c.text, c.selStart, c.selLength);
        Play(box, c.keys);
        EXPECT_EQ(box.Text(), c.expected) << c.name;
        EXPECT_EQ(box.SelStart(), c.caret) << c.name;
        EXPECT_EQ(box.SelLength(), 0) << c.name;
    }
}

// With "," in force, 1.5 shows as "1,50", and text using "." no longer parses, so "53.70" reads as
// 0.
TEST_F(ControlsNumericEdit, TheLocalesSeparatorIsShownAndTyped) {
    const TScopedDecimalSeparator comma(U',');
    box.SetValue(1.5);
    EXPECT_EQ(box.Text(), "1,50");
    Start(2, "0,00");
    Play(box, U"53.,7");  // "." is no separator here
    EXPECT_EQ(box.Text(), "53,70");
    EXPECT_DOUBLE_EQ(box.Value(), 53.7);
    box.SetText("53.70");
    EXPECT_EQ(box.Value(), 0.0);

    // A separator outside ASCII counts as one character.
    const TScopedDecimalSeparator momayyez(U'\u066B');
    // The caret counts code points, not UTF-8 bytes: after "4", the separator and "2" it stands at
    // 3, though U+066B takes two bytes.
    box.SetText("0\u066B00");
    box.SetSelStart(0);
    Play(box, U"4\u066B2");
    EXPECT_EQ(box.Text(), "4\u066B20");
    EXPECT_EQ(box.SelStart(), 3);
    EXPECT_DOUBLE_EQ(box.Value(), 4.2);
}

// A maximum length of 12 stops the integer part at nine digits, because "123456789.00" already has
// 12 characters; the remaining six digits are dropped and do not spill into the decimals.
TEST_F(ControlsNumericEdit, TypingRespectsMaxLengthAtTheEndOfTheIntegerPart) {
    box.SetMaxLength(12);
    Start(2, "0.00");
    box.TypeText("123456789012345");
    EXPECT_EQ(box.Text(), "123456789.00");
}

// A paste must match typing the same characters one by one, in text and caret: the "a" is refused
// and "12" goes into the integer part in place of the zero.
TEST_F(ControlsNumericEdit, PasteTypesTheClipboardsCharacters) {
    platform.Headless.Clipboard = "1a2";
    Start(2, "0.00", 1);
    box.TypeChar(chPaste);  // Ctrl+V: the native control asks the box
    const std::string pasted = box.Text();
    const int32_t caret = box.SelStart();

    Start(2, "0.00", 1);
    box.TypeText("1a2");
    EXPECT_EQ(pasted, box.Text());
    EXPECT_EQ(caret, box.SelStart());
    EXPECT_EQ(pasted, "12.00");

    // The selection goes first; a pasted line break presses no button.
    platform.Headless.Clipboard = "7\r\n";
    // Deleting the whole selection leaves "0.00", and the pasted 7 replaces that lone zero.
    Start(2, "12.34", 0, 5);
    box.Paste();
    EXPECT_EQ(box.Text(), "7.00");
    EXPECT_TRUE(form.Keys.empty());
}

// With SelStart 1 and length 2, "23" goes to the clipboard and is removed from the text; the caret
// stays at the start of what was removed.
TEST_F(ControlsNumericEdit, CutCopiesTheSelectionThenDeletesIt) {
    Start(2, "123.45", 1, 2);
    box.TypeChar(chCut);
    EXPECT_EQ(platform.Headless.Clipboard, "23");
    EXPECT_EQ(box.Text(), "1.45");
    EXPECT_EQ(box.SelStart(), 1);
}

// Ctrl+A at key-down only marks the select-all; the character that follows performs it, here over
// all five characters, and then "7" replaces the selection.
TEST_F(ControlsNumericEdit, CtrlASelectsAllWithTheNextCharacter) {
    Start(2, "12.34", 2);
    box.PressKey(vkA, ssCtrl);
    box.TypeChar(1);  // the character Ctrl+A types
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 5);
    box.TypeChar(U'7');
    EXPECT_EQ(box.Text(), "7.00");

    // No character 1 follows this time, so the "5" performs the select-all and types nothing;
    // "7.00" stays, with all four characters selected.
    box.PressKey(vkA, ssCtrl);
    box.TypeChar(U'5');  // consumed by the selection
    EXPECT_EQ(box.Text(), "7.00");
    EXPECT_EQ(box.SelLength(), 4);
}

// The form receives the virtual keys vkReturn and vkEscape, in order, though they arrived as typed
// characters; the text is left as it was.
TEST_F(ControlsNumericEdit, EnterAndEscapeReachTheFormsButtons) {
    Start(2, "5.00", 1);
    box.PressKey(vkReturn);  // the box wants Enter: nothing at key-down
    EXPECT_TRUE(form.Keys.empty());
    box.TypeChar(chReturn);
    box.TypeChar(chEscape);
    EXPECT_EQ(form.Keys, (std::vector<uint16_t>{vkReturn, vkEscape}));
    EXPECT_EQ(box.Text(), "5.00");

    // Read-only boxes pass them on too.
    box.SetReadOnly(true);
    box.TypeChar(chReturn);
    EXPECT_EQ(form.Keys.size(), 3u);
}

// Exit clamps the value into the range and rewrites it at two decimals. A clamped limit that does
// not survive formatting fires OnInvalidEntry once: 0.004 shows as 0.00 and 4.996 as 5.00. With
// both bounds 0 the text is not clamped at all.
TEST_F(ControlsNumericEdit, LeavingMovesTheValueIntoTheRange) {
    struct Case {
        double minValue, maxValue;
        std::string text;
        std::string after;
        int invalid;
    };
    const Case cases[] = {
        {1, 5, "7.00", "5.00", 0},         {1, 5, "0.50", "1.00", 0},       {1, 5, "3.00", "3.00", 0},
        {0.004, 5, "0.00", "0.00", 1},     {0, 4.996, "7.00", "5.00", 1},   {0, 0, "7.00", "7.00", 0},
        {-10, -1, "-0.00", "-1.00", 0},
    };
    for (const Case& c : cases) {
        int invalid = 0;
        box.OnInvalidEntry = [&](TControl&) { ++invalid; };
        box.SetMinValue(c.minValue);
        box.SetMaxValue(c.maxValue);
        Start(2, c.text);
        box.Enter(false);
        box.Exit();
        EXPECT_EQ(box.Text(), c.after) << c.text << " in " << c.minValue << ".." << c.maxValue;
        EXPECT_EQ(invalid, c.invalid) << c.text << " in " << c.minValue << ".." << c.maxValue;
    }
}

// OnValidChange fires only for a value within 0..10: "5.00" fires, "53.00" does not, the first
// Backspace brings "5.00" back and the second leaves "0.00".
TEST_F(ControlsNumericEdit, ValidChangeFiresForValuesInRange) {
    std::vector<std::string> valid;
    box.OnValidChange = [&](TControl&) { valid.push_back(box.Text()); };
    box.SetMaxValue(10);
    Start(2, "0.00");
    Play(box, U"53\b\b");
    EXPECT_EQ(valid, (std::vector<std::string>{"5.00", "5.00", "0.00"}));

    // With both bounds 0 only the value 0 counts, and a failing handler
    // leaves the editing alone.
    box.SetMaxValue(0);
    valid.clear();
    box.OnValidChange = [&](TControl&) {
        valid.push_back(box.Text());
        throw std::runtime_error("handler");
    };
    // The Backspace gives "0.00", which fires the handler, and the handler throws; "3" then still
    // edits the text, so the box caught the exception. "3.00" is not 0, so it does not fire.
    Start(2, "5.00", 1);
    EXPECT_NO_THROW(Play(box, U"\b3"));
    EXPECT_EQ(valid, (std::vector<std::string>{"0.00"}));
    EXPECT_EQ(box.Text(), "3.00");
}

// EndLoading does not raise the change held back while loading: changes stays 0 until the
// SetValue(4) after it.
TEST_F(ControlsNumericEdit, OnChangeWaitsWhileLoading) {
    box.BeginLoading();
    box.SetValue(3);
    EXPECT_EQ(changes, 0);
    box.EndLoading();
    box.SetValue(4);
    EXPECT_EQ(box.Text(), "4.00");
    EXPECT_EQ(changes, 1);
}

// While loading, SetColor is stored as the normal colour and the read-only toggle leaves it shown.
// After loading, read-only or disabled shows the button face, and clearing either brings
// NormalColor back.
TEST_F(ControlsNumericEdit, ReadOnlyOrDisabledShowsTheButtonFace) {
    const TColor face = TStyleManager::GetSystemColor(TSystemColor::clBtnFace);
    box.BeginLoading();
    box.SetColor(0x00C0FFEE);
    box.SetReadOnly(true);  // colour changes wait for the end of loading
    EXPECT_EQ(box.Color(), TColor{0x00C0FFEE});
    box.SetReadOnly(false);
    box.EndLoading();
    EXPECT_EQ(box.NormalColor(), TColor{0x00C0FFEE});
    box.SetReadOnly(true);
    EXPECT_EQ(box.Color(), face);
    box.SetReadOnly(false);
    EXPECT_EQ(box.Color(), TColor{0x00C0FFEE});
    box.SetEnabled(false);
    EXPECT_EQ(box.Color(), face);
    box.SetEnabled(true);
    EXPECT_EQ(box.Color(), TColor{0x00C0FFEE});

    // A box made in code keeps its own colour.
    TJovNumericEdit fresh;
    // The starting colour is taken first, so the check holds whatever colour a new box starts
    // with.
    const TColor initial = fresh.Color();
    fresh.SetReadOnly(true);
    fresh.SetReadOnly(false);
    EXPECT_EQ(fresh.Color(), initial);
}

// Every key in the script, Paste and Cut all leave "12.34" untouched, yet Cut still puts the
// selected "12" on the clipboard.
TEST_F(ControlsNumericEdit, ReadOnlyRefusesAllEditing) {
    platform.Headless.Clipboard = "9";
    Start(2, "12.34", 0, 2);
    box.SetReadOnly(true);
    Play(box, U"5\b\x7f-");
    box.Paste();
    box.Cut();
    EXPECT_EQ(box.Text(), "12.34");
    EXPECT_EQ(platform.Headless.Clipboard, "12");  // copying is allowed
}

// Enter(true) is entry by left click and leaves the caret without a selection; keyboard entry with
// AutoSelect on selects all five characters.
TEST_F(ControlsNumericEdit, AutoSelectOnEntryUnlessByLeftClick) {
    Start(2, "12.34", 2);
    box.Enter(true);
    EXPECT_EQ(box.SelLength(), 0);
    box.Enter(false);
    EXPECT_EQ(box.SelLength(), 5);
    box.SetSelStart(0);
    box.SetAutoSelect(false);
    box.Enter(false);
    EXPECT_EQ(box.SelLength(), 0);
}

// The minimum height is the font height plus 3, 4 and 2, so a 12 font gives 21 and SetHeight(10)
// is raised to it. A 20 font gives 29, above the 24 asked for; for an 8 font the middle term is 2,
// giving 16.
TEST_F(ControlsNumericEdit, NeverLowerThanItsMinimumHeight) {
    // Headless text is as high as the font; the system font is 12 high.
    EXPECT_EQ(box.MinHeight(), 12 + 3 + 4 + 2);
    box.SetHeight(10);
    EXPECT_EQ(box.Height(), 21);
    box.SetFont({"Segoe UI", 20});
    box.SetHeight(24);
    EXPECT_EQ(box.Height(), 20 + 3 + 4 + 2);
    box.SetFont({"Segoe UI", 8});
    box.SetHeight(5);
    EXPECT_EQ(box.Height(), 8 + 2 + 4 + 2);
}

// Giving the form a backend creates one fake edit peer for the box, carrying the box's style and
// text. TDetach removes the backend when the test returns, also when an ASSERT ends it early.
TEST_F(ControlsNumericEdit, WorksThroughANativePeer) {
    TNativeBackend backend;
    form.SetBounds(0, 0, 228, 104);
    form.SetBackend(&backend);
    struct TDetach {
        TForm& Form;
        ~TDetach() { Form.SetBackend(nullptr); }
    } detach{form};
    ASSERT_EQ(backend.Peers.size(), 1u);
    TFakeEditPeer& peer = backend.Peer();
    EXPECT_TRUE(peer.Style.MultiLine);
    EXPECT_TRUE(peer.Style.DigitsOnly);
    EXPECT_EQ(peer.Style.Alignment, TEditAlignment::Right);
    EXPECT_EQ(peer.Text(), "0.00");

    box.SetMaxLength(12);
    box.SetSelStart(0);
    // Through the peer the same rules apply: "53.7" gives "53.70" with the caret at 4, "x" is
    // refused, "-" is refused without a negative minimum, and "\r" reaches the form as vkReturn.
    for (const char32_t k : std::u32string(U"53.7x-\r")) peer.Type(k);
    EXPECT_EQ(peer.Text(), "53.70");
    EXPECT_EQ(peer.Start, 4);
    EXPECT_EQ(form.Keys, (std::vector<uint16_t>{vkReturn}));
    uint16_t key = vkDelete;
    peer.Start = 2;
    // The box handles Delete at key-down and zeroes the key so the peer does nothing with it; at
    // position 2, just before the separator, the caret only moves past it to 3.
    peer.Events.PeerKeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(peer.Start, 3);

    platform.Headless.Clipboard = "8";
    peer.Start = 0;
    peer.Length = 5;
    // PeerPaste returns true; the pasted 8 replaces the whole selected text and becomes "8.00".
    EXPECT_TRUE(peer.Events.PeerPaste());
    EXPECT_EQ(peer.Text(), "8.00");
    // An alignment change recreates the peer once so the new style takes effect.
    box.SetAlignment(TEditAlignment::Left);
    EXPECT_EQ(peer.Recreated, 1);
    EXPECT_EQ(peer.Style.Alignment, TEditAlignment::Left);

    // Leaving with a range throws nothing into the peer, even for a non-number.
    box.SetMinValue(-5);
    box.SetMaxValue(5);
    peer.FText = "oops";
    int reported = 0;
    // The failure from "oops" on leaving is sent once to form.OnException, and the peer's text
    // stays as it was.
    form.OnException = [&](std::exception_ptr) { ++reported; };
    EXPECT_NO_THROW(peer.Events.PeerExit());
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(peer.Text(), "oops");
}

}  // namespace
}  // namespace kandrel::testing
