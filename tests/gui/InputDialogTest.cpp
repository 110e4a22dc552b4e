// The two input dialogs as the editor's menu will open them, through the real
// windows under wine: typing into the boxes with WM_CHAR, pasting through the
// real clipboard, Enter and Escape, the entry limits, InputNumber asking again
// after a number out of range, placement over the window that asks, and
// nothing left behind. The user is played by a thread timer that fires inside
// each dialog's own message loop.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/JovCommon.h"
#include "common/win32/WideText.h"
#include "editor/InputDlg.h"
#include "editor/InputDlgNumeric.h"
#include "host/win32/HostFrame.h"
#include "tests/gui/GuiTestSupport.h"
#include "ui/Window.h"
#include "ui/win32/NativeWindow.h"
#include "ui/win32/Win32Platform.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

// The visible top-level window of this thread captioned Caption.
HWND FindDialog(const std::wstring& Caption) {
    // Passed through LPARAM because the enumeration callback is a captureless lambda.
    struct TSearch {
        const std::wstring* Caption;
        HWND Found = nullptr;
    } search{&Caption};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Window, LPARAM Param) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(Param);
            // Captions are read into 128 characters; a longer caption is cut and then never
            // matches.
            wchar_t text[128] = {};
            GetWindowTextW(Window, text, 128);
            if (IsWindowVisible(Window) && *s->Caption == text) {
                s->Found = Window;
                // FALSE ends the enumeration at the first visible match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Only direct children of Dialog are searched, the first of the class, and the caption too when
// Text is given.
HWND ChildOfClass(HWND Dialog, const wchar_t* ClassName, const wchar_t* Text = nullptr) {
    return FindWindowExW(Dialog, nullptr, ClassName, Text);
}

std::string TextOf(HWND Window) {
    wchar_t text[256] = {};
    GetWindowTextW(Window, text, 256);
    return win32::Narrow(text);
}

// The edit box's text after each character typed as the keyboard types it.
std::vector<std::string> Type(HWND Edit, const std::wstring& Characters) {
    std::vector<std::string> texts;
    for (const wchar_t c : Characters) {
        // Sent, not posted, so the box has applied or refused the character when the text is read
        // on the next line.
        SendMessageW(Edit, WM_CHAR, c, 1);
        texts.push_back(TextOf(Edit));
    }
    return texts;
}

void PostKey(HWND Target, UINT Key, UINT ScanCode) {
    // Bit 0 of lParam is the repeat count of 1 and bits 16 to 23 the scan code; posted so the
    // dialog's own loop handles it after this tick returns.
    PostMessageW(Target, WM_KEYDOWN, Key, static_cast<LPARAM>(1 | (ScanCode << 16)));
}
// Sent to the focused control, where a real key press would go.
void PostReturn() { PostKey(GetFocus(), VK_RETURN, 0x1C); }
void PostEscape() { PostKey(GetFocus(), VK_ESCAPE, 0x01); }

void SetClipboard(const std::wstring& Text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The size includes the terminating null; once SetClipboardData takes the memory the clipboard
    // owns it.
    const size_t bytes = (Text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), Text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Plays the user on the dialog captioned Caption, one step per timer tick
// while that dialog is shown (a dialog shown again continues the steps). A
// dialog still open long after the last step is closed, and the test fails.
class TDialogDriver {
public:
    using TStep = std::function<void(HWND Dialog)>;

    // Only one driver can run at a time, through gCurrent; its thread timer fires in whichever
    // message loop runs next, which is the dialog's modal loop.
    TDialogDriver(std::wstring Caption, std::vector<TStep> Steps) : FCaption(std::move(Caption)), FSteps(std::move(Steps)) {
        gCurrent = this;
        FTimer = SetTimer(nullptr, 0, 15, &TDialogDriver::Tick);
    }
    // Runs after the dialog call has returned, so both checks see every tick that happened.
    ~TDialogDriver() {
        KillTimer(nullptr, FTimer);
        gCurrent = nullptr;
        EXPECT_FALSE(FForcedClose) << "the dialog did not close by the steps";
        EXPECT_EQ(FNext, FSteps.size()) << "not every step ran";
    }
    TDialogDriver(const TDialogDriver&) = delete;
    TDialogDriver& operator=(const TDialogDriver&) = delete;

    // How many different dialog windows the steps met.
    int Shown() const { return FShown; }
    RECT FirstRect() const { return FFirstRect; }

private:
    // Each tick finds the visible dialog by caption, runs at most one step, and once the steps are
    // used up closes the dialog after more than 200 idle ticks, about 3 seconds at 15 ms, marking
    // the test failed.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TDialogDriver* self = gCurrent;
        if (self == nullptr) return;
        HWND dialog = FindDialog(self->FCaption);
        if (dialog == nullptr) return;
        // A new window handle counts as a new showing, so a dialog that comes back after an error
        // is counted twice.
        if (dialog != self->FLast) {
            self->FLast = dialog;
            // Only the first window's rectangle is kept.
            if (self->FShown++ == 0) GetWindowRect(dialog, &self->FFirstRect);
        }
        if (self->FNext < self->FSteps.size()) {
            // The index advances before the step runs, so a step that ends the dialog still counts
            // as run.
            self->FSteps[self->FNext++](dialog);
        } else if (++self->FIdleTicks > 200) {
            self->FForcedClose = true;
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
    }

    static inline TDialogDriver* gCurrent = nullptr;
    std::wstring FCaption;
    std::vector<TStep> FSteps;
    size_t FNext = 0;
    int FIdleTicks = 0;
    int FShown = 0;
    HWND FLast = nullptr;
    RECT FFirstRect{};
    bool FForcedClose = false;
    UINT_PTR FTimer = 0;
};

class InputDialogs : public ::testing::Test {
protected:
    // The frame's client area is 650 by 349 at 130,90, with Owner as a native child filling it, so
    // dialogs have an owner placed like the editor.
    InputDialogs() : Frame(L"owner") {
        Frame.SetClientSize(650, 349);
        SetWindowPos(Frame.Hwnd(), nullptr, 130, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Owner.SetBounds(0, 0, 650, 349);
        Native = ui::win32::CreateChildWindow(Owner, Frame.Hwnd());
        Frame.Show();
        Pump(30ms);
        // Wine makes some objects the first time a dialog, an owner or a
        // multi-line box is used: one of each before counting.
        static const bool warm = [this] {
            std::string text;
            double number = 0;
            {
                TDialogDriver driver(L"Warm", {[](HWND) { PostEscape(); }});
                editor::InputText(&Owner, "Warm", "p", text, 50);
            }
            {
                TDialogDriver driver(L"Warm", {[](HWND) { PostEscape(); }});
                editor::InputNumber(&Owner, "Warm", "p", number, 0, 0, 127);
            }
            return true;
        }();
        (void)warm;
        // Taken after warm-up; the destructor compares against these to find anything a dialog
        // left behind.
        GdiObjects = ProcessGdiObjects();
        Windows = ThreadWindows();
    }
    ~InputDialogs() override {
        EXPECT_EQ(ProcessGdiObjects(), GdiObjects) << "GDI objects left over";
        EXPECT_EQ(ThreadWindows(), Windows) << "windows left over";
    }

    host::THostFrame Frame;
    ui::TWindow Owner;
    std::unique_ptr<ui::win32::INativeWindow> Native;
    int32_t GdiObjects = 0;
    int32_t Windows = 0;
};

TEST_F(InputDialogs, TextDialogTypesWithinItsLimitAndEnterConfirms) {
    std::string value = "Init";
    std::vector<std::string> typed;
    bool okEnabledAtFirst = false;
    bool okEnabledWhenBlank = true;
    // The first step clears the start name and types 16 characters into the box limited to 7; the
    // second presses Enter.
    TDialogDriver driver(L"Save Preset",
                         {[&](HWND Dialog) {
                              HWND edit = ChildOfClass(Dialog, L"Edit");
                              okEnabledAtFirst = IsWindowEnabled(ChildOfClass(Dialog, L"Button", L"OK")) != FALSE;
                              SendMessageW(edit, EM_SETSEL, 0, -1);
                              SendMessageW(edit, WM_CHAR, VK_BACK, 1);
                              okEnabledWhenBlank = IsWindowEnabled(ChildOfClass(Dialog, L"Button", L"OK")) != FALSE;
                              typed = Type(edit, L"Strings and more");
                          },
                          [](HWND) { PostReturn(); }});
    EXPECT_TRUE(editor::InputText(&Owner, "Save Preset", "Preset name:", value, 7));
    EXPECT_TRUE(okEnabledAtFirst) << "a name to start with can be confirmed at once";
    EXPECT_FALSE(okEnabledWhenBlank);
    // One text per character of "Strings and more", which is 16 characters.
    ASSERT_EQ(typed.size(), 16u);
    EXPECT_EQ(typed[0], "S");
    EXPECT_EQ(typed.back(), "Strings") << "at most MaxLength characters";
    EXPECT_EQ(value, "Strings");
}

TEST_F(InputDialogs, BlankTextIgnoresEnterAndEscapeCancels) {
    // Three spaces count as blank: Enter leaves the dialog open, Escape cancels and the value
    // stays as it was.
    std::string value = "   ";
    bool openAfterEnter = false;
    TDialogDriver driver(L"Save Preset", {[](HWND) { PostReturn(); },
                                          [&](HWND Dialog) {
                                              openAfterEnter = IsWindowVisible(Dialog) != FALSE;
                                              PostEscape();
                                          }});
    EXPECT_FALSE(editor::InputText(&Owner, "Save Preset", "Preset name:", value, 50));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(value, "   ");
}

TEST_F(InputDialogs, NumberBoxKeepsItsFormWhileTyping) {
    double value = 0;
    std::vector<std::string> typed;
    std::string afterPaste;
    // With the caret at the start, typing 5, 3, the point and 7 shows 5.00, 53.00, 53.00 and
    // 53.70; after clearing, pasting 1a2 at position 1 gives 12.00.
    TDialogDriver driver(L"Number", {[&](HWND Dialog) {
                                         HWND edit = ChildOfClass(Dialog, L"Edit");
                                         SendMessageW(edit, EM_SETSEL, 0, 0);
                                         typed = Type(edit, L"53.7");
                                         SendMessageW(edit, EM_SETSEL, 0, -1);
                                         SendMessageW(edit, WM_CHAR, VK_BACK, 1);
                                         SendMessageW(edit, EM_SETSEL, 1, 1);
                                         SetClipboard(L"1a2");
                                         SendMessageW(edit, WM_PASTE, 0, 0);
                                         afterPaste = TextOf(edit);
                                         typed.push_back(TextOf(edit));
                                     },
                                     [](HWND) { PostReturn(); }});
    // Two decimals; with a minimum and maximum both 0 the test expects 12 to be accepted.
    EXPECT_TRUE(editor::InputNumber(&Owner, "Number", "Value:", value, 2, 0, 0));
    EXPECT_EQ(typed, (std::vector<std::string>{"5.00", "53.00", "53.00", "53.70", "12.00"}));
    EXPECT_EQ(afterPaste, "12.00") << "pasting 1a2 behaves like typing 1, a and 2";
    EXPECT_EQ(value, 12);
}

TEST_F(InputDialogs, NumberBoxTakesAtMostTwelveCharacters) {
    // The right-aligned multi-line box also stops where its 75 pixels are
    // full (the system scrolls such a box only vertically), which comes
    // before the limit with this font; the limit itself is the native box's.
    double value = 0;
    std::string text;
    LRESULT limit = 0;
    TDialogDriver driver(L"Number", {[&](HWND Dialog) {
                                         HWND edit = ChildOfClass(Dialog, L"Edit");
                                         limit = SendMessageW(edit, EM_GETLIMITTEXT, 0, 0);
                                         SendMessageW(edit, EM_SETSEL, 0, 0);
                                         // Fifteen digits are typed, three more than the limit.
                                         Type(edit, L"123456789012345");
                                         text = TextOf(edit);
                                     },
                                     [](HWND) { PostEscape(); }});
    EXPECT_FALSE(editor::InputNumber(&Owner, "Number", "Value:", value, 0, 0, 0));
    EXPECT_EQ(limit, 12);
    EXPECT_LE(text.size(), 12u);
    // Whatever stopped the typing, the box holds the first digits in order.
    EXPECT_EQ(text, std::string("123456789012").substr(0, text.size()));
}

TEST_F(InputDialogs, NumberOutOfRangeAsksAgainThenAnswers) {
    double value = 0;
    std::string shownAgain;
    // The first showing takes 200 and Enter; the range 0 to 127 brings the dialog back holding
    // 200, where 64 is entered.
    TDialogDriver driver(L"MIDI Set CC", {[](HWND Dialog) {
                                              HWND edit = ChildOfClass(Dialog, L"Edit");
                                              SendMessageW(edit, EM_SETSEL, 0, -1);
                                              Type(edit, L"200");
                                          },
                                          [](HWND) { PostReturn(); },
                                          [&](HWND Dialog) {
                                              HWND edit = ChildOfClass(Dialog, L"Edit");
                                              shownAgain = TextOf(edit);
                                              SendMessageW(edit, EM_SETSEL, 0, -1);
                                              Type(edit, L"64");
                                          },
                                          [](HWND) { PostReturn(); }});
    EXPECT_TRUE(editor::InputNumber(&Owner, "MIDI Set CC", "Controller number:", value, 0, 0, 127));
    EXPECT_EQ(value, 64);
    // Shown counts distinct dialog windows, so 2 means the dialog came back exactly once.
    EXPECT_EQ(driver.Shown(), 2) << "the dialog comes back once after 200";
    EXPECT_EQ(shownAgain, "200");
}

TEST_F(InputDialogs, DialogsStandCentredOnTheEditor) {
    // Both dialogs are opened and escaped at once, keeping the rectangle of their first showing.
    for (const bool numeric : {false, true}) {
        RECT rect{};
        {
            TDialogDriver driver(L"Centred", {[](HWND) { PostEscape(); }});
            std::string text;
            double number = 0;
            if (numeric) editor::InputNumber(&Owner, "Centred", "p", number, 0, 0, 127);
            else editor::InputText(&Owner, "Centred", "p", text, 50);
            rect = driver.FirstRect();
        }
        POINT origin{0, 0};
        // The screen position of the owner's client corner; CentredOn with the 650 by 349 editor
        // size gives where each dialog is expected to stand.
        ClientToScreen(static_cast<HWND>(Native->Handle()), &origin);
        const TWindowPlace place =
            CentredOn(origin.x, origin.y, 650, 349, rect.right - rect.left, rect.bottom - rect.top);
        EXPECT_EQ(rect.left, place.Left) << (numeric ? "number" : "text");
        EXPECT_EQ(rect.top, place.Top) << (numeric ? "number" : "text");
    }
}

}  // namespace
}  // namespace kandrel::test
