// The native child controls of the Win32 backend: the edit box peer as a
// recording control sees it (characters with surrogate pairs, refused and
// swallowed keys, selection in characters, cut and paste through the real
// clipboard, focus and its cause, re-creation in another style, the enabled
// change, its colour) and the push button behind ui::TButton, and that none
// of them leaves a window or a GDI object behind.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/win32/HostFrame.h"
#include "tests/gui/EditPeerRecorder.h"
#include "tests/gui/GuiTestSupport.h"
#include "ui/Button.h"
#include "ui/Window.h"
#include "ui/win32/ColorRef.h"
#include "ui/win32/NativeWindow.h"
#include "ui/win32/Win32Platform.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;
using Events = std::vector<std::string>;

// Each test gets a host frame with a 300 by 200 TWindow and its native child window inside it. The
// short pump lets the frame's show and size messages be handled before any control is made.
class NativeControls : public ::testing::Test {
protected:
    NativeControls() : Frame(L"native controls") {
        Window.SetBounds(0, 0, 300, 200);
        Native = ui::win32::CreateChildWindow(Window, Frame.Hwnd());
        Frame.SetClientSize(300, 200);
        Frame.Show();
        Pump(20ms);
    }
    // Runs before any member is destroyed, so the native window and anything it still hosts go
    // away while Recorder, which is declared last and would otherwise be destroyed first, still
    // exists.
    ~NativeControls() override { Native.reset(); }

    // A placed edit box with the style, reporting to Recorder.
    std::unique_ptr<ui::IEditPeer> MakeEdit(const ui::TEditStyle& Style = {}, int32_t Top = 10) {
        // The recorder is shared by every box made this way, so events from several boxes land in
        // one list in the order they happen.
        auto edit = Native->NativeControls()->CreateEdit(Recorder, Style);
        edit->SetBounds({10, Top, 150, Top + 24});
        Recorder.Events.clear();  // placing it resized it
        return edit;
    }
    static HWND HandleOf(const ui::IEditPeer& Edit) { return static_cast<HWND>(Edit.Handle()); }
    // Each UTF-16 unit is sent as its own WM_CHAR with a repeat count of one, so a character
    // outside the basic plane arrives as two messages, first the high surrogate and then the low
    // one.
    static void Type(HWND Edit, std::u16string_view Units) {
        for (const char16_t unit : Units) SendMessageW(Edit, WM_CHAR, unit, 1);
    }
    // EM_GETSEL reports the control's own positions in UTF-16 units, which lets tests compare them
    // with the peer's character counts.
    std::pair<DWORD, DWORD> UnitSelection(HWND Edit) {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(Edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    host::THostFrame Frame;
    ui::TWindow Window;
    std::unique_ptr<ui::win32::INativeWindow> Native;
    TEditPeerRecorder Recorder;
};

TEST_F(NativeControls, TypedCharactersReachThePeerWhichMayRefuseOrReplaceThem) {
    auto edit = MakeEdit();
    const HWND hwnd = HandleOf(*edit);
    Recorder.RefuseChars = {U'x', U'\U0001F601'};
    Recorder.OnKeyPress = [](char32_t& Key) {
        if (Key == U'r') Key = U'R';
    };
    // Trace: 'a' is pressed and changes the text; 'x' is pressed but refused, so there is no
    // change; 'r' is pressed and replaced by 'R'. U+1F600 is reported as one press of 128512 even
    // though it came as two units, and U+1F601 is pressed but refused. The final 'b' leaves "aR"
    // U+1F600 "b".
    Type(hwnd, u"axr\U0001F600\U0001F601b");
    EXPECT_EQ(edit->Text(), "aR\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(Recorder.Events, (Events{"press 97", "change", "press 120", "press 114", "change", "press 128512",
                                       "change", "press 128513", "press 98", "change"}));
    EXPECT_EQ(edit->SelStart(), 4) << "characters, not UTF-16 units";
    // The caret sits after four characters, but U+1F600 takes two units, so the control itself
    // places it at 5.
    EXPECT_EQ(UnitSelection(hwnd), std::make_pair(DWORD{5}, DWORD{5}));
}

TEST_F(NativeControls, TextAndSelectionCountCharacters) {
    auto edit = MakeEdit();
    edit->SetText("a\xF0\x9F\x98\x80" "bc");
    // Setting the same text a second time must not add a second "change".
    edit->SetText("a\xF0\x9F\x98\x80" "bc");
    EXPECT_EQ(Recorder.Events, Events{"change"}) << "only a different text is a change";
    edit->SetSelection(1, 2);
    // On "a" U+1F600 "bc", characters 1 to 3 cover the two-unit U+1F600 and the "b", which is
    // units 1 to 4.
    EXPECT_EQ(UnitSelection(HandleOf(*edit)), std::make_pair(DWORD{1}, DWORD{4}));
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 2);
    // The text has four characters, so from position 3 only one remains, and the requested length
    // of 99 shrinks to 1.
    edit->SetSelection(3, 99);
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(edit->SelLength(), 1) << "clamped to the text";
}

TEST_F(NativeControls, ASwallowedKeyNeverReachesTheNativeControl) {
    auto edit = MakeEdit();
    const HWND hwnd = HandleOf(*edit);
    edit->SetText("abc");
    edit->SetSelection(0, 0);
    Recorder.Events.clear();
    Recorder.SwallowKeys = {VK_DELETE};
    // The peer still sees the swallowed key's down and up, but the control never gets them, so
    // nothing is deleted.
    SendMessageW(hwnd, WM_KEYDOWN, VK_DELETE, 1);
    SendMessageW(hwnd, WM_KEYUP, VK_DELETE, 1);
    EXPECT_EQ(edit->Text(), "abc");
    Recorder.SwallowKeys.clear();
    // With nothing swallowed, Delete at caret 0 removes the 'a'. Only this press yields "change",
    // which is why the expected events end with it.
    SendMessageW(hwnd, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(edit->Text(), "bc");
    EXPECT_EQ(Recorder.Events, (Events{"down 46", "up 46", "down 46", "change"}));
}

TEST_F(NativeControls, CutAndPasteAskThePeerFirstAndUseTheClipboardOtherwise) {
    ui::IPlatform& platform = ui::win32::Win32Platform();
    auto edit = MakeEdit();
    const HWND hwnd = HandleOf(*edit);
    edit->SetText("ab");
    // This writes the real system clipboard, so the text later read back is what Windows holds.
    platform.SetClipboardText("x\xE2\x82\xACy");  // x€y
    EXPECT_EQ(platform.ClipboardText(), "x\xE2\x82\xACy");

    // Selection arguments are start and length, so this is a bare caret after 'a'.
    edit->SetSelection(1, 0);
    Recorder.Events.clear();
    // While the peer takes the clipboard over, WM_PASTE and WM_CUT only report "paste" and "cut"
    // and leave the text and clipboard as they are.
    Recorder.HandleClipboard = true;
    SendMessageW(hwnd, WM_PASTE, 0, 0);
    edit->SetSelection(0, 1);
    SendMessageW(hwnd, WM_CUT, 0, 0);
    EXPECT_EQ(edit->Text(), "ab") << "handled by the peer";
    EXPECT_EQ(Recorder.Events, (Events{"paste", "cut"}));

    Recorder.HandleClipboard = false;
    edit->SetSelection(1, 0);
    // Now the control inserts "x€y" at the caret, giving "ax€yb". Cutting the first two characters
    // then leaves "€yb" and puts "ax" on the clipboard.
    SendMessageW(hwnd, WM_PASTE, 0, 0);
    EXPECT_EQ(edit->Text(), "ax\xE2\x82\xACyb");
    edit->SetSelection(0, 2);
    SendMessageW(hwnd, WM_CUT, 0, 0);
    EXPECT_EQ(edit->Text(), "\xE2\x82\xACyb");
    EXPECT_EQ(platform.ClipboardText(), "ax");
}

TEST_F(NativeControls, FocusIsReportedWithWhetherALeftClickBroughtIt) {
    auto first = MakeEdit({}, 10);
    auto second = MakeEdit({}, 50);
    first->SetFocus();
    EXPECT_TRUE(first->Focused());
    second->SetFocus();
    EXPECT_FALSE(first->Focused());
    SendMessageW(HandleOf(*first), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(HandleOf(*first), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    first->SetFocus();  // already there: nothing new
    // Both boxes report to one recorder: the first enters and exits, the second enters, then the
    // click moves focus back, so the second exits and the first enters marked as a click. The
    // final SetFocus adds nothing because the first box already has focus.
    EXPECT_EQ(Recorder.Events, (Events{"enter", "exit", "enter", "exit", "enter click"}));
}

TEST_F(NativeControls, AStyleChangeRecreatesTheBoxWithItsTextSelectionFocusAndTabPlace) {
    auto before = MakeEdit({}, 10);
    auto edit = MakeEdit({}, 50);
    auto after = MakeEdit({}, 90);
    edit->SetText("12.50");
    edit->SetSelection(1, 2);
    edit->SetMaxLength(6);
    edit->SetFont({"Tahoma", 13, false, 0});
    edit->SetFocus();
    const HWND old = HandleOf(*edit);
    Recorder.Events.clear();

    // The style's fields are matched to ES_MULTILINE, ES_NUMBER and ES_RIGHT by the check below.
    // Changing it replaces the window, so the handle must be read again.
    edit->SetStyle({true, true, ui::TEditAlignment::Right});
    const HWND hwnd = HandleOf(*edit);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(IsWindow(old));
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & (ES_MULTILINE | ES_NUMBER | ES_RIGHT | WS_TABSTOP | WS_VISIBLE),
              ES_MULTILINE | ES_NUMBER | ES_RIGHT | WS_TABSTOP | WS_VISIBLE);
    EXPECT_EQ(edit->Text(), "12.50");
    EXPECT_EQ(edit->SelStart(), 1);
    EXPECT_EQ(edit->SelLength(), 2);
    EXPECT_TRUE(edit->Focused());
    EXPECT_NE(SendMessageW(hwnd, WM_GETFONT, 0, 0), 0);
    // The new window must take the old one's place in the z-order between its neighbours, which is
    // the order the Tab key follows.
    EXPECT_EQ(GetWindow(hwnd, GW_HWNDPREV), HandleOf(*before));
    EXPECT_EQ(GetWindow(hwnd, GW_HWNDNEXT), HandleOf(*after));
    EXPECT_TRUE(Recorder.Events.empty()) << "re-creation is no change, entry or exit";

    // The new window filters digits itself and keeps the maximum length.
    edit->SetText("");
    Type(hwnd, u"a5678901");
    // Trace: 'a' is refused as a non-digit, "567890" fills the six-character limit set earlier,
    // and the final '1' is dropped.
    EXPECT_EQ(edit->Text(), "567890");
}

TEST_F(NativeControls, ABoxShowsOnceItIsPlacedAndReportsAnEnabledChangeBeforeIt) {
    auto edit = Native->NativeControls()->CreateEdit(Recorder, {});
    const HWND hwnd = HandleOf(*edit);
    // A box made without bounds stays hidden, and placing it both shows it and reports "resized".
    EXPECT_FALSE(IsWindowVisible(hwnd));
    edit->SetBounds({10, 10, 100, 30});
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(Recorder.Events, Events{"resized"});
    Recorder.Events.clear();
    edit->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(hwnd));

    std::vector<bool> enabledWhenTold;
    Recorder.OnEnabling = [&] { enabledWhenTold.push_back(IsWindowEnabled(hwnd) != FALSE); };
    // The second identical call must not report again. The callback records that the window was
    // still enabled when it was told, so the peer hears of the change before it takes effect.
    edit->SetEnabled(false);
    edit->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_EQ(Recorder.Events, Events{"disabling"});
    EXPECT_EQ(enabledWhenTold, std::vector<bool>{true});
}

TEST_F(NativeControls, TheBoxTakesItsColourFromItsParent) {
    auto edit = MakeEdit();
    const ui::TColor back = ui::RGB(0x12, 0x34, 0x56);
    const ui::TColor text = ui::RGB(0xAB, 0xCD, 0xEF);
    edit->SetColor(back);
    edit->SetFont({"Tahoma", 12, false, text});
    // A memory DC is enough here: it only receives the colours the parent sets while answering the
    // message.
    HDC dc = CreateCompatibleDC(nullptr);
    // Sent to the parent, just as Windows asks a parent to colour an edit child before painting
    // it. The answer is the brush for the box's background.
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(static_cast<HWND>(Native->Handle()), WM_CTLCOLOREDIT,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(HandleOf(*edit))));
    LOGBRUSH logBrush{};
    // GetObjectW returns the number of bytes it filled, so a full LOGBRUSH means the handle really
    // is a brush.
    ASSERT_EQ(GetObjectW(brush, sizeof logBrush, &logBrush), static_cast<int>(sizeof logBrush));
    EXPECT_EQ(logBrush.lbColor, ui::win32::ToColorRef(back));
    EXPECT_EQ(GetBkColor(dc), ui::win32::ToColorRef(back));
    EXPECT_EQ(GetTextColor(dc), ui::win32::ToColorRef(text));
    DeleteDC(dc);
}

TEST_F(NativeControls, ButtonsFollowTheirControlAndReportTheirClicks) {
    ui::TButton button(&Window);
    // These are left, top, width and height, so the window is expected to span 20 to 100 across
    // and 40 to 66 down.
    button.SetBounds(20, 40, 80, 26);
    button.SetCaption("Cancel");
    int clicks = 0;
    button.OnClick = [&](ui::TControl&) { ++clicks; };
    ASSERT_NE(button.Peer(), nullptr);
    const auto hwnd = static_cast<HWND>(button.Peer()->Handle());
    wchar_t caption[16] = {};
    GetWindowTextW(hwnd, caption, 16);
    EXPECT_EQ(std::wstring(caption), L"Cancel");
    RECT r{};
    GetWindowRect(hwnd, &r);
    // A RECT is two POINTs, so this converts both corners from screen coordinates to the native
    // window's client coordinates.
    MapWindowPoints(nullptr, static_cast<HWND>(Native->Handle()), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 66);
    EXPECT_TRUE(IsWindowVisible(hwnd));

    // BM_CLICK makes the button act as if it were clicked, which must reach OnClick exactly once.
    SendMessageW(hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);

    button.SetDefault(true);
    // The low four style bits hold the button type, which switches to a default push button.
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    button.SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    button.SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(hwnd));

    // A handler's error goes to the window, not through the window procedure.
    button.SetEnabled(true);
    button.OnClick = [](ui::TControl&) { throw std::runtime_error("handler failed"); };
    std::string reported;
    Window.OnException = [&](std::exception_ptr Error) {
        try {
            std::rethrow_exception(Error);
        } catch (const std::exception& e) {
            reported = e.what();
        }
    };
    SendMessageW(hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(reported, "handler failed");
}

TEST_F(NativeControls, BoxesAndButtonsLeaveNoWindowAndNoGdiObject) {
    // Each cycle builds a whole window with a button and a box and puts the box through font,
    // colour, style, focus and typing, each of which may create windows or GDI objects. The orphan
    // box outlives its native window, and its handle must then be null.
    const auto cycle = [this] {
        ui::TWindow window;
        window.SetBounds(0, 0, 200, 100);
        auto native = ui::win32::CreateChildWindow(window, Frame.Hwnd());
        ui::TButton button(&window);
        TEditPeerRecorder recorder;
        auto edit = native->NativeControls()->CreateEdit(recorder, {});
        edit->SetBounds({0, 0, 100, 24});
        edit->SetFont({"Tahoma", 12, true, 0});
        edit->SetColor(ui::RGB(1, 2, 3));
        edit->SetColor(ui::RGB(4, 5, 6));
        edit->SetStyle({true, false, ui::TEditAlignment::Center});
        edit->SetFocus();
        Type(static_cast<HWND>(edit->Handle()), u"12");
        UpdateWindow(static_cast<HWND>(native->Handle()));
        auto orphan = native->NativeControls()->CreateEdit(recorder, {});
        native.reset();  // before its peers: they are destroyed with it and do nothing afterwards
        orphan->SetText("x");
        EXPECT_EQ(orphan->Handle(), nullptr);
    };
    cycle();  // wine keeps some objects from the first use
    // The counts are taken only after the first cycle, and three more cycles must bring both back
    // to exactly these numbers.
    const int32_t gdiObjects = ProcessGdiObjects();
    const int32_t windows = ThreadWindows();
    for (int i = 0; i < 3; ++i) cycle();
    EXPECT_EQ(ProcessGdiObjects(), gdiObjects);
    EXPECT_EQ(ThreadWindows(), windows);
}

}  // namespace
}  // namespace kandrel::test
