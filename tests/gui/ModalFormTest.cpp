// A form shown modally by the Win32 platform: how it ends (Enter, Escape, a
// button, a close request), a disabled default button, the owner disabled
// while it runs, its place, frame and focus, Enter reaching a multi-line edit
// box, and nothing left behind after each dialog. The user is played by a
// thread timer that fires inside the dialog's own message loop.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/win32/HostFrame.h"
#include "tests/gui/EditPeerRecorder.h"
#include "tests/gui/GuiTestSupport.h"
#include "ui/Button.h"
#include "ui/CustomEdit.h"
#include "ui/Form.h"
#include "ui/Keys.h"
#include "ui/win32/NativeWindow.h"
#include "ui/win32/Win32Platform.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

class TTestDialog : public ui::TForm {
public:
    TTestDialog() {
        SetCaption("Test dialog");
        SetBounds(0, 0, 300, 102);
        // Joined in tab order: the edit box takes the focus first.
        Edit.SetParent(this);
        Edit.SetBounds(6, 23, 288, 23);
        OK.SetParent(this);
        OK.SetBounds(128, 70, 80, 26);
        OK.SetCaption("OK");
        OK.SetDefault(true);
        OK.SetModalResult(1);
        OK.OnClick = [this](ui::TControl&) { ++OKClicks; };
        Cancel.SetParent(this);
        Cancel.SetBounds(214, 70, 80, 26);
        Cancel.SetCaption("Cancel");
        Cancel.SetCancel(true);
        Cancel.SetModalResult(2);
    }

    HWND Hwnd() const { return Backend() != nullptr ? static_cast<HWND>(Backend()->NativeHandle()) : nullptr; }
    static HWND HandleOf(const ui::TButton& Button) {
        return Button.Peer() != nullptr ? static_cast<HWND>(Button.Peer()->Handle()) : nullptr;
    }

    ui::TCustomEdit Edit;
    ui::TButton OK;
    ui::TButton Cancel;
    int OKClicks = 0;
    std::function<void()> OnShow;

protected:
    void FormShow() override {
        if (OnShow) OnShow();
    }
};

// The user's steps, one per tick of a thread timer that fires inside the modal
// loop. A dialog still open well after the last step is ended with 99.
class TScript {
public:
    using TStep = std::function<void(HWND Dialog)>;

    int32_t Run(TTestDialog& Dialog, ui::TWindow* Owner, std::vector<TStep> Steps) {
        FDialog = &Dialog;
        FSteps = std::move(Steps);
        FTick = 0;
        gCurrent = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, 15, &TScript::Tick);
        const int32_t result = Dialog.ShowModal(Owner);
        KillTimer(nullptr, timer);
        gCurrent = nullptr;
        return result;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TScript* self = gCurrent;
        if (self == nullptr || self->FDialog->Hwnd() == nullptr) return;
        const size_t step = self->FTick++;
        if (step < self->FSteps.size()) self->FSteps[step](self->FDialog->Hwnd());
        else if (step > self->FSteps.size() + 100) self->FDialog->ModalResult = 99;
    }

    static inline TScript* gCurrent = nullptr;
    TTestDialog* FDialog = nullptr;
    std::vector<TStep> FSteps;
    size_t FTick = 0;
};

// A key going down as the keyboard posts it to the window with the focus.
void PostKey(UINT Key, UINT ScanCode, UINT Message = WM_KEYDOWN, LPARAM Flags = 0) {
    PostMessageW(GetFocus(), Message, Key, static_cast<LPARAM>(1 | (ScanCode << 16)) | Flags);
}
void PostReturn() { PostKey(VK_RETURN, 0x1C); }
void PostEscape() { PostKey(VK_ESCAPE, 0x01); }

class ModalForm : public ::testing::Test {
protected:
    ModalForm() {
        // Wine makes some objects on first use (fonts, caches): count from the second dialog on.
        static const bool warm = (TScript().Run(Dialog, nullptr, {[](HWND) { PostEscape(); }}), true);
        (void)warm;
    }

    // Runs the dialog as TScript::Run does and checks that it left no window and
    // no GDI object behind.
    int32_t Run(ui::TWindow* Owner, std::vector<TScript::TStep> Steps) {
        const int32_t gdiObjects = ProcessGdiObjects();
        const int32_t windows = ThreadWindows();
        const int32_t result = TScript().Run(Dialog, Owner, std::move(Steps));
        EXPECT_EQ(ProcessGdiObjects(), gdiObjects) << "GDI objects left over";
        EXPECT_EQ(ThreadWindows(), windows) << "windows left over";
        EXPECT_EQ(Dialog.Backend(), nullptr);
        EXPECT_EQ(Dialog.OK.Peer(), nullptr);
        return result;
    }

    ui::win32::TWin32PlatformUse Platform;
    TTestDialog Dialog;
};

TEST_F(ModalForm, EndsWithTheButtonsResultOrCancel) {
    struct TCase {
        const char* Name;
        TScript::TStep Act;
        int32_t Result;
        int OKClicks;
    };
    const TCase cases[] = {
        {"Enter in the edit box", [](HWND) { PostReturn(); }, 1, 1},
        {"Escape in the edit box", [](HWND) { PostEscape(); }, 2, 0},
        {"a click on Cancel", [this](HWND) { SendMessageW(TTestDialog::HandleOf(Dialog.Cancel), BM_CLICK, 0, 0); }, 2,
         0},
        {"a click on OK", [this](HWND) { SendMessageW(TTestDialog::HandleOf(Dialog.OK), BM_CLICK, 0, 0); }, 1, 1},
        {"a close request", [](HWND Window) { PostMessageW(Window, WM_CLOSE, 0, 0); }, 2, 0},
        {"Alt+F4", [](HWND) { PostKey(VK_F4, 0x3E, WM_SYSKEYDOWN, LPARAM{1} << 29); }, 2, 0},
        {"Enter on the focused Cancel button",
         [this](HWND) {
             SetFocus(TTestDialog::HandleOf(Dialog.Cancel));
             PostReturn();
         },
         2, 0},
    };
    for (const TCase& c : cases) {
        Dialog.OKClicks = 0;
        EXPECT_EQ(Run(nullptr, {c.Act}), c.Result) << c.Name;
        EXPECT_EQ(Dialog.OKClicks, c.OKClicks) << c.Name;
    }
}

TEST_F(ModalForm, EnterDoesNothingWhileOKIsDisabled) {
    Dialog.OnShow = [this] { Dialog.OK.SetEnabled(false); };
    bool stillOpen = false;
    const int32_t result = Run(nullptr,
                                      {[](HWND) { PostReturn(); },
                                       [&](HWND) {
                                           stillOpen = Dialog.ModalResult == ui::mrNone;
                                           EXPECT_FALSE(IsWindowEnabled(TTestDialog::HandleOf(Dialog.OK)));
                                           PostEscape();
                                       }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Dialog.OKClicks, 0);
}

TEST_F(ModalForm, TheOwnerIsDisabledWhileTheDialogRuns) {
    host::THostFrame frame(L"owner");
    ui::TWindow owner;
    owner.SetBounds(0, 0, 200, 100);
    {
        auto native = ui::win32::CreateChildWindow(owner, frame.Hwnd());
        frame.Show();
        // Wine makes objects the first time an owner is disabled and comes
        // back: one dialog before counting.
        TScript().Run(Dialog, &owner, {[](HWND) { PostEscape(); }});
        Pump(50ms);
        bool ownerEnabled = true;
        HWND ownerOfDialog = nullptr;
        const int32_t result = Run(&owner, {[&](HWND Window) {
                                                               ownerEnabled = IsWindowEnabled(frame.Hwnd()) != FALSE;
                                                               ownerOfDialog = GetWindow(Window, GW_OWNER);
                                                               PostEscape();
                                                           }});
        EXPECT_EQ(result, 2);
        EXPECT_FALSE(ownerEnabled);
        EXPECT_EQ(ownerOfDialog, frame.Hwnd()) << "owned by the top-level window holding the owner";
        EXPECT_TRUE(IsWindowEnabled(frame.Hwnd()));
    }
}

TEST_F(ModalForm, TakesItsPlaceFrameCaptionAndFocusAndTabMovesOn) {
    Dialog.Position = {140, 90};
    RECT outer{};
    RECT client{};
    LONG style = 0;
    wchar_t title[64] = {};
    ui::TWindowGeometry geometry;
    HWND focusFirst = nullptr;
    HWND focusAfterTab = nullptr;
    HWND edit = nullptr;
    HWND ok = nullptr;
    Run(nullptr,
               {[&](HWND Window) {
                    GetWindowRect(Window, &outer);
                    GetClientRect(Window, &client);
                    style = GetWindowLongW(Window, GWL_STYLE);
                    GetWindowTextW(Window, title, 64);
                    geometry = ui::Platform().GeometryOf(Dialog);
                    focusFirst = GetFocus();
                    edit = static_cast<HWND>(Dialog.Edit.Peer()->Handle());
                    ok = TTestDialog::HandleOf(Dialog.OK);
                    PostKey(VK_TAB, 0x0F);
                },
                [&](HWND) {
                    focusAfterTab = GetFocus();
                    PostEscape();
                }});
    EXPECT_EQ(outer.left, 140);
    EXPECT_EQ(outer.top, 90);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 102);
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION), WS_POPUP | WS_CAPTION);
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0) << "no close box, fixed frame";
    EXPECT_EQ(std::wstring(title), L"Test dialog");
    EXPECT_EQ(geometry.OuterSize.Width, outer.right - outer.left);
    EXPECT_EQ(geometry.OuterSize.Height, outer.bottom - outer.top);
    EXPECT_GE(geometry.ClientOrigin.X, 140);
    EXPECT_GT(geometry.ClientOrigin.Y, 90) << "below the caption";
    EXPECT_EQ(focusFirst, edit) << "the first control in tab order has the focus";
    EXPECT_EQ(focusAfterTab, ok) << "Tab moves to the next control";
}

TEST_F(ModalForm, AMultiLineEditBoxGetsEnterAsACharacterAndMayPassItToTheForm) {
    // As the numeric edit box does: Enter typed in it presses the default button and inserts nothing.
    TEditPeerRecorder recorder;
    recorder.OnKeyPress = [this](char32_t& Key) {
        if (Key == ui::chReturn && Dialog.DialogKey(ui::vkReturn)) Key = 0;
    };
    std::unique_ptr<ui::IEditPeer> multiLine;
    Dialog.OnShow = [&] {
        multiLine = Dialog.Backend()->NativeControls()->CreateEdit(recorder, {true, true, ui::TEditAlignment::Right});
        multiLine->SetBounds({8, 50, 83, 74});
        multiLine->SetFocus();  // the window is still hidden: the focus comes when it shows
    };
    // Wine keeps an object from its first multi-line box: one dialog before counting.
    TScript().Run(Dialog, nullptr, {[](HWND Window) { PostMessageW(Window, WM_CLOSE, 0, 0); }});
    multiLine.reset();
    bool openAfterEscape = false;
    const int32_t result = Run(nullptr, {[&](HWND) {
                                             recorder.Events.clear();
                                             PostEscape();  // the box's own: the recorder keeps it
                                         },
                                         [&](HWND) {
                                             openAfterEscape = Dialog.ModalResult == ui::mrNone;
                                             PostReturn();
                                         }});
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Dialog.OKClicks, 1);
    // Then the focus leaves it as the window hides.
    EXPECT_EQ(recorder.Events,
              (std::vector<std::string>{"down 27", "press 27", "down 13", "press 13", "exit"}));
    EXPECT_EQ(multiLine->Handle(), nullptr) << "gone with its window";
    EXPECT_EQ(multiLine->Text(), "");
}

}  // namespace
}  // namespace kandrel::test
