// The edit-box base: what it does in place of a native control, how it
// hands Enter and Escape to its form, and how it drives a native peer.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeEditPeer.h"
#include "ui/CustomEdit.h"
#include "ui/Form.h"
#include "ui/HeadlessPlatform.h"
#include "ui/Keys.h"

namespace kandrel::testing {
namespace {

using namespace kandrel::ui;

// A form that records the dialog keys reaching it and answers Used.
class TKeyForm : public TForm {
public:
    // Records every dialog key in arrival order and answers Used. A test can make the form claim a
    // key (true, the default) or hand it back to the box (false).
    bool DialogKey(uint16_t Key) override {
        Keys.push_back(Key);
        return Used;
    }
    std::vector<uint16_t> Keys;
    bool Used = true;
};

// Key scripts: characters are typed; \x7f is the Delete key going down.
void Play(TCustomEdit& Edit, const std::u32string& Keys) {
    // Only 0x7f becomes a key press. Every other code point, including \b, \r and other control
    // characters, goes through TypeChar, so those cases test the character path.
    for (const char32_t k : Keys) {
        if (k == 0x7f) Edit.PressKey(vkDelete);
        else Edit.TypeChar(k);
    }
}

// No platform or backend is set up here, so the box's own in-memory editing handles every key in
// every case.
TEST(UiCustomEdit, WithoutAPeerItEditsLikeTheNativeControl) {
    struct Case {
        const char* name;
        std::string text;
        int32_t start, length;
        TEditStyle style;
        int32_t maxLength;
        std::u32string keys;
        std::string expected;
        // The expected SelStart after the keys, counted in code points; every case also expects
        // the selection to be empty afterwards.
        int32_t caret;
    };
    const TEditStyle plain{};
    const TEditStyle digits{false, true, TEditAlignment::Left};
    const TEditStyle multi{true, false, TEditAlignment::Left};
    // "characters count as code points" starts at 1, after a character that takes two UTF-8 bytes,
    // and one insertion leaves the caret at 2, not at a byte offset. "enter breaks a multi-line
    // text" inserts two code points, \r\n, so the caret goes from 1 to 3. In "max length counts
    // the replaced selection" the text is already at the limit of 3, but the selected character is
    // removed first, so 'X' fits.
    const Case cases[] = {
        {"typing inserts at the caret", "ac", 1, 0, plain, 0, U"b", "abc", 2},
        {"typing replaces the selection", "abcd", 1, 2, plain, 0, U"X", "aXd", 2},
        {"characters count as code points", "\u00e4\u00f6", 1, 0, plain, 0, U"\u20ac", "\u00e4\u20ac\u00f6", 2},
        {"backspace removes before the caret", "abc", 2, 0, plain, 0, U"\b", "ac", 1},
        {"backspace at the start does nothing", "abc", 0, 0, plain, 0, U"\b", "abc", 0},
        {"backspace removes the selection", "abcd", 1, 2, plain, 0, U"\b", "ad", 1},
        {"delete removes after the caret", "abc", 1, 0, plain, 0, U"\x7f", "ac", 1},
        {"delete at the end does nothing", "abc", 3, 0, plain, 0, U"\x7f", "abc", 3},
        {"enter inserts nothing in one line", "ab", 1, 0, plain, 0, U"\r", "ab", 1},
        {"enter breaks a multi-line text", "ab", 1, 0, multi, 0, U"\r", "a\r\nb", 3},
        {"control characters insert nothing", "ab", 1, 0, plain, 0, U"\t\x1b\x01", "ab", 1},
        {"the digit filter refuses others", "12", 2, 0, digits, 0, U"a-3", "123", 3},
        {"max length refuses a further character", "abc", 3, 0, plain, 3, U"d", "abc", 3},
        {"max length counts the replaced selection", "abc", 0, 1, plain, 3, U"X", "Xbc", 1},
    };
    for (const Case& c : cases) {
        TCustomEdit edit;
        // Style and limit are set before the text, and the selection after it, so start and length
        // refer to the text already in place.
        edit.SetStyle(c.style);
        edit.SetMaxLength(c.maxLength);
        edit.SetText(c.text);
        edit.SetSelection(c.start, c.length);
        Play(edit, c.keys);
        EXPECT_EQ(edit.Text(), c.expected) << c.name;
        EXPECT_EQ(edit.SelStart(), c.caret) << c.name;
        EXPECT_EQ(edit.SelLength(), 0) << c.name;
    }
}

TEST(UiCustomEdit, ReadOnlyRefusesEditingButCopies) {
    // The scoped headless platform supplies the clipboard that the box reads and writes below.
    TScopedHeadlessPlatform platform;
    // The clipboard starts as "zz", so the later check shows that chCut wrote to it.
    platform.Headless.Clipboard = "zz";
    TCustomEdit edit;
    edit.SetText("abc");
    edit.SetReadOnly(true);
    edit.SetSelection(0, 2);
    // \x16 is typed as a character, the Ctrl+V code, and is refused like the rest because the box
    // is read-only.
    Play(edit, U"x\b\x7f\x16");  // a letter, Backspace, Delete, Ctrl+V
    EXPECT_EQ(edit.Text(), "abc");
    // Cut on a read-only box leaves the text alone but still copies the selection "ab", so it acts
    // as Copy.
    edit.TypeChar(chCut);
    EXPECT_EQ(edit.Text(), "abc");
    EXPECT_EQ(platform.Headless.Clipboard, "ab");
}

TEST(UiCustomEdit, ClipboardKeysCopyCutAndPaste) {
    TScopedHeadlessPlatform platform;
    TCustomEdit edit;
    edit.SetText("hello world");
    edit.SetSelection(0, 6);
    edit.TypeChar(chCopy);
    EXPECT_EQ(platform.Headless.Clipboard, "hello ");
    EXPECT_EQ(edit.Text(), "hello world");
    edit.TypeChar(chCut);
    EXPECT_EQ(edit.Text(), "world");
    // After the cut the text is "world", five code points, so 5 puts the caret at its end. The
    // paste appends "hello " and leaves the caret at 5 + 6 = 11.
    edit.SetSelStart(5);
    edit.TypeChar(chPaste);
    EXPECT_EQ(edit.Text(), "worldhello ");
    EXPECT_EQ(edit.SelStart(), 11);

    // One line keeps the pasted text's first line; the limit cuts the rest.
    platform.Headless.Clipboard = "12345\r\nsecond";
    edit.SetText("ab");
    edit.SetMaxLength(5);
    edit.SetSelStart(1);
    // Only "12345" survives the line break. With "ab" already holding 2 of the 5 allowed code
    // points, just "123" fits, inserted at 1 to give "a123b" with the caret at 1 + 3 = 4.
    edit.Paste();
    EXPECT_EQ(edit.Text(), "a123b");
    EXPECT_EQ(edit.SelStart(), 4);
}

TEST(UiCustomEdit, ChangeFiresOnceAfterTheCaretIsPlaced) {
    TCustomEdit edit;
    std::vector<std::string> seen;
    // Each record pairs the text with the caret as the handler sees it, which shows that OnChange
    // runs after the caret has moved.
    edit.OnChange = [&](TControl&) { seen.push_back(edit.Text() + "@" + std::to_string(edit.SelStart())); };
    edit.SetText("ab");
    // Setting the same text again fires no change, and neither does moving the caret on the next
    // line.
    edit.SetText("ab");
    edit.SetSelStart(2);
    edit.TypeChar(U'c');
    edit.TypeChar(chBack);
    edit.TypeChar(U'\r');  // inserts nothing: no change
    EXPECT_EQ(seen, (std::vector<std::string>{"ab@0", "abc@3", "ab@2"}));
}

TEST(UiCustomEdit, KeyHandlersSeeTheKeysFirstAndMayRefuseThem) {
    TCustomEdit edit;
    std::vector<std::string> seen;
    // The handler gets the character by reference; setting it to 0 refuses it before it is
    // inserted.
    edit.OnKeyPress = [&](TControl&, char32_t& Key) {
        seen.push_back("press " + std::to_string(Key));
        if (Key == U'x') Key = 0;
    };
    // Zeroing the key here stops the box's own Delete handling, yet the release below still
    // reaches OnKeyUp.
    edit.OnKeyDown = [&](TControl&, uint16_t& Key, TShiftState Shift) {
        seen.push_back("down " + std::to_string(Key) + " " + std::to_string(Shift));
        Key = 0;
    };
    edit.OnKeyUp = [&](TControl&, uint16_t& Key, TShiftState) { seen.push_back("up " + std::to_string(Key)); };
    edit.SetText("ab");
    edit.SetSelStart(1);
    edit.TypeText("xy");
    edit.PressKey(vkDelete, ssShift);  // swallowed by the handler
    edit.ReleaseKey(vkDelete);
    EXPECT_EQ(edit.Text(), "ayb");
    // The entries print the character codes, key codes and shift state as numbers through
    // std::to_string. Both characters reach OnKeyPress, but only 'y' is inserted, at 1, giving
    // "ayb".
    EXPECT_EQ(seen, (std::vector<std::string>{"press 120", "press 121", "down 46 1", "up 46"}));
}

TEST(UiCustomEdit, AutoSelectOnEntryUnlessByLeftClickOrMultiLine) {
    struct Case {
        bool autoSelect, multiLine, byClick;
        int32_t selected;
    };
    // Only the first case, with auto-select on, one line and entry not by click, selects all four
    // characters of "Init".
    const Case cases[] = {{true, false, false, 4}, {true, false, true, 0}, {false, false, false, 0},
                          {true, true, false, 0}};
    for (const Case& c : cases) {
        TCustomEdit edit;
        edit.SetText("Init");
        edit.SetAutoSelect(c.autoSelect);
        edit.SetStyle({c.multiLine, false, TEditAlignment::Left});
        int entered = 0;
        edit.OnEnter = [&](TControl&) { ++entered; };
        // The argument tells Enter whether the entry came from a left click; OnEnter fires once in
        // every case.
        edit.Enter(c.byClick);
        EXPECT_EQ(edit.SelLength(), c.selected) << c.autoSelect << c.multiLine << c.byClick;
        EXPECT_EQ(entered, 1);
        EXPECT_TRUE(edit.Focused());
        edit.Exit();
        EXPECT_FALSE(edit.Focused());
    }
}

TEST(UiCustomEdit, EnterAndEscapeOfAOneLineBoxGoToItsForm) {
    TKeyForm form;
    // The form owns the box, and its DialogKey is asked about Enter and Escape.
    TCustomEdit edit(&form);
    int downs = 0;
    edit.OnKeyDown = [&](TControl&, uint16_t&, TShiftState) { ++downs; };
    edit.PressKey(vkReturn);
    edit.PressKey(vkEscape);
    EXPECT_EQ(form.Keys, (std::vector<uint16_t>{vkReturn, vkEscape}));
    // With the form answering true, Enter and Escape never reach OnKeyDown.
    EXPECT_EQ(downs, 0);  // the form used them

    // An unused key (OK disabled) goes on to the box, which inserts nothing.
    form.Used = false;
    // DialogKey still sees the key but now answers false, so OnKeyDown runs, and the typed
    // chReturn is not inserted into the one-line box.
    edit.PressKey(vkReturn);
    edit.TypeChar(chReturn);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(edit.Text(), "");

    // A multi-line box keeps them.
    form.Keys.clear();
    // In multi-line style the form is not asked at all; the key goes straight to OnKeyDown.
    edit.SetStyle({true, false, TEditAlignment::Left});
    edit.PressKey(vkReturn);
    EXPECT_TRUE(form.Keys.empty());
    EXPECT_EQ(downs, 2);
}

TEST(UiCustomEdit, PushesItsStateIntoANewPeerAndWorksThroughIt) {
    TNativeBackend backend;
    TWindow window;
    window.SetBounds(0, 0, 300, 200);
    TControl panel(&window);
    panel.SetBounds(10, 20, 200, 100);
    // The box is created with no backend, so the box holds every setting below until a peer
    // exists.
    TCustomEdit edit(&panel);
    edit.SetBounds(7, 23, 276, 23);
    edit.SetText("Init");
    edit.SetSelection(1, 2);
    edit.SetMaxLength(50);
    edit.SetReadOnly(true);
    edit.SetEnabled(false);
    edit.SetFont({"Tahoma", 11});
    edit.SetColor(0x123456);
    edit.SetStyle({false, false, TEditAlignment::Center});
    int changes = 0;
    edit.OnChange = [&](TControl&) { ++changes; };

    // Attaching the backend to the window creates the box's peer, which receives everything set
    // above.
    window.SetBackend(&backend);
    ASSERT_EQ(backend.Peers.size(), 1u);
    TFakeEditPeer& peer = backend.Peer();
    EXPECT_EQ(edit.Peer(), &peer);
    // Bounds are in window coordinates. The panel at 10,20 plus the box at 7,23 gives left 17 and
    // top 43, and the 276 x 23 size gives right 293 and bottom 66.
    EXPECT_EQ(peer.Bounds, (TRect{17, 43, 293, 66}));
    EXPECT_TRUE(peer.Visible);
    EXPECT_FALSE(peer.Enabled);
    EXPECT_TRUE(peer.ReadOnly);
    EXPECT_EQ(peer.MaxLength, 50);
    EXPECT_EQ(peer.Font, (TFont{"Tahoma", 11}));
    EXPECT_EQ(peer.Color, TColor{0x123456});
    EXPECT_EQ(peer.Style.Alignment, TEditAlignment::Center);
    EXPECT_EQ(peer.Recreated, 0);
    EXPECT_EQ(peer.Text(), "Init");
    EXPECT_EQ(peer.Start, 1);
    EXPECT_EQ(peer.Length, 2);
    // Placing the held text into the new peer does not fire OnChange.
    EXPECT_EQ(changes, 0);  // placing the text is no change

    // From now on the peer holds the text and selection.
    peer.FText = "Typed";
    peer.Start = 5;
    EXPECT_EQ(edit.Text(), "Typed");
    EXPECT_EQ(edit.SelStart(), 5);
    edit.SetText("New");
    EXPECT_EQ(peer.Text(), "New");
    EXPECT_EQ(changes, 1);
    // "New" has three code points, so start 1 with length 9 is cut to length 2.
    edit.SetSelection(1, 9);  // clamped to the text
    EXPECT_EQ(peer.Start, 1);
    EXPECT_EQ(peer.Length, 2);

    // Settings and moves follow, also an ancestor's.
    edit.SetReadOnly(false);
    edit.SetEnabled(true);
    edit.SetMaxLength(7);
    edit.SetStyle({true, true, TEditAlignment::Right});
    edit.SetLeft(6);
    // Moving the box to left 6 shifts the peer to 10 + 6 = 16. Moving the panel to top 30 gives 30
    // + 23 = 53 and a bottom of 76.
    EXPECT_EQ(peer.Bounds, (TRect{16, 43, 292, 66}));
    panel.SetTop(30);
    EXPECT_EQ(peer.Bounds, (TRect{16, 53, 292, 76}));
    edit.SetVisible(false);
    EXPECT_FALSE(peer.Visible);
    EXPECT_FALSE(peer.ReadOnly);
    EXPECT_TRUE(peer.Enabled);
    EXPECT_EQ(peer.MaxLength, 7);
    // The settings reached the same peer object, whose Recreated counter reads 1 after them.
    EXPECT_EQ(peer.Recreated, 1);
    EXPECT_TRUE(peer.Style.DigitsOnly);

    // Losing the backend drops the peer; the box keeps what it held.
    peer.FText = "Kept";
    window.SetBackend(nullptr);
    EXPECT_TRUE(backend.Peers.empty());
    EXPECT_EQ(edit.Peer(), nullptr);
    EXPECT_EQ(edit.Text(), "Kept");
}

TEST(UiCustomEdit, TranslatesThePeersEvents) {
    TNativeBackend backend;
    TKeyForm form;
    form.SetBounds(0, 0, 300, 100);
    form.SetBackend(&backend);
    // Creating the box inside a form that already has a backend creates its peer at once.
    TCustomEdit edit(&form);  // made in a window that has native controls
    ASSERT_EQ(backend.Peers.size(), 1u);
    TFakeEditPeer& peer = backend.Peer();
    std::vector<std::string> seen;
    edit.OnChange = [&](TControl&) { seen.push_back("change " + edit.Text()); };
    edit.OnKeyPress = [&](TControl&, char32_t& Key) {
        if (Key == U'!') Key = 0;
    };
    edit.OnEnter = [&](TControl&) { seen.push_back("enter"); };
    edit.OnExit = [&](TControl&) { seen.push_back("exit"); };

    peer.Type(U'a');
    // OnKeyPress zeroes '!', so the peer inserts nothing for it and only "a" remains.
    peer.Type(U'!');
    EXPECT_EQ(peer.Text(), "a");
    // Focus goes through the peer, which reports the entry back; auto-select then selects the one
    // character.
    edit.SetFocus();  // through the peer, which reports the entry: all selected
    EXPECT_EQ(peer.Length, 1);
    uint16_t key = vkReturn;
    // The key is passed by reference. The form's DialogKey uses Enter, so the event zeroes it for
    // the peer.
    peer.Events.PeerKeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(form.Keys, (std::vector<uint16_t>{vkReturn}));
    EXPECT_FALSE(peer.Events.PeerCut());  // the native control cuts and pastes itself
    EXPECT_FALSE(peer.Events.PeerPaste());
    // The peer reporting that it was disabled updates the box's Enabled state.
    peer.Events.PeerEnabling(false);
    EXPECT_FALSE(edit.Enabled());
    peer.Events.PeerExit();
    // One change for the accepted 'a' only, then the entry and the exit.
    EXPECT_EQ(seen, (std::vector<std::string>{"change a", "enter", "exit"}));
}

TEST(UiCustomEdit, AHandlersErrorStaysOnTheBoxsSideOfThePeer) {
    TNativeBackend backend;
    TWindow window;
    window.SetBackend(&backend);
    int reported = 0;
    // Each handler's exception arrives here instead of escaping into the peer's calls.
    window.OnException = [&](std::exception_ptr) { ++reported; };
    TCustomEdit edit(&window);
    TFakeEditPeer& peer = backend.Peer();
    edit.OnKeyPress = [](TControl&, char32_t&) { throw std::runtime_error("press"); };
    edit.OnChange = [](TControl&) { throw std::runtime_error("change"); };
    edit.OnExit = [](TControl&) { throw std::runtime_error("exit"); };
    // When OnKeyPress throws, the character is refused, so the peer's text stays empty.
    EXPECT_NO_THROW(peer.Type(U'a'));  // refused: nothing typed
    EXPECT_EQ(peer.Text(), "");
    EXPECT_NO_THROW(peer.SetText("b"));
    EXPECT_NO_THROW(peer.Events.PeerExit());
    EXPECT_EQ(reported, 3);
}

TEST(UiCustomEdit, APeerGoingAwayWithTheBoxReportsNothing) {
    TNativeBackend backend;
    TWindow window;
    window.SetBackend(&backend);
    int exits = 0;
    {
        // The box gets its peer at creation and is focused through it inside this scope.
        TCustomEdit edit(&window);
        edit.OnExit = [&](TControl&) { ++exits; };
        edit.SetFocus();
    }
    // Destroying the focused box removes its peer without running OnExit.
    EXPECT_TRUE(backend.Peers.empty());
    EXPECT_EQ(exits, 0);

    // A factory that refuses leaves the box without a peer and the caller told.
    backend.Refuse = true;
    TCustomEdit orphan;
    EXPECT_THROW(orphan.SetParent(&window), std::runtime_error);
}

}  // namespace
}  // namespace kandrel::testing
