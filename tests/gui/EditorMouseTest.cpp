// The editor as a musician uses it: Kandrel.dll loaded through its entry
// point, its editor open in a host frame, and the mouse driven through the
// system's input queue (SendInput) at the controls' places in the window;
// what changed is read back through the host interface.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include "host/PluginHost.h"
#include "host/win32/HostFrame.h"
#include "tests/gui/EditorPlaces.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/KandrelLibrary.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;



class EditorMouse : public ::testing::Test {
protected:
    EditorMouse() : Plugin(KandrelLibrary()), Frame(L"kandrel editor mouse") {
        Frame.SetClientSize(kEditorWidth, kEditorHeight);
        Frame.Show();
        EXPECT_EQ(Plugin.Dispatch(vst2::effEditOpen, 0, 0, Frame.Hwnd()), 1);
        Editor = Frame.FirstChild();
        Pump(100ms);
    }
    ~EditorMouse() override {
        Plugin.Dispatch(vst2::effEditClose);
        Pump(20ms);
    }

    // Moves the pointer to the editor's point P and, when Flags says so,
    // presses or releases the left button there, as the mouse itself would.
    void Mouse(POINT P, DWORD Flags = 0) {
        ClientToScreen(Editor, &P);
        InjectMouse(P, Flags);
        Pump(40ms);
    }
    void Click(POINT P) {
        Mouse(P);
        Mouse(P, MOUSEEVENTF_LEFTDOWN);
        Mouse(P, MOUSEEVENTF_LEFTUP);
    }

    host::THostedPlugin Plugin;
    host::THostFrame Frame;
    HWND Editor = nullptr;
};

TEST_F(EditorMouse, ClicksAndDragsOnTheControlsChangeTheParameters) {
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Plugin.GetParameter(kBand2Active), 0.0f);
    Click(kBand2Switch);
    EXPECT_EQ(Plugin.GetParameter(kBand2Active), 1.0f) << "the Band2 switch turns the band on";

    EXPECT_EQ(Plugin.GetParameter(kFilterType), 1.0f);
    Click(kFilterByNote);
    EXPECT_EQ(Plugin.GetParameter(kFilterType), 0.0f) << "the note filter button";

    const float before = Plugin.GetParameter(kBand1VelocityScale);
    Mouse(kBand1ScaleDial);
    Mouse(kBand1ScaleDial, MOUSEEVENTF_LEFTDOWN);
    Mouse({kBand1ScaleDial.x, kBand1ScaleDial.y - 30});
    Mouse({kBand1ScaleDial.x, kBand1ScaleDial.y - 60}, MOUSEEVENTF_LEFTUP);
    EXPECT_GT(Plugin.GetParameter(kBand1VelocityScale), before) << "dragging the Scale dial up raises it";
}

TEST_F(EditorMouse, APointerPassingOverAnInactiveEditorLeavesTheKeyboardWhereItIs) {
    ASSERT_NE(Editor, nullptr);
    // Another window, below the editor's frame, is the active one with the keyboard (a host's text field).
    host::THostFrame other(L"kandrel other window");
    other.Show();
    SetWindowPos(other.Hwnd(), nullptr, 100, 700, 300, 200, SWP_NOZORDER);
    SetForegroundWindow(other.Hwnd());
    Pump(50ms);
    ASSERT_EQ(GetForegroundWindow(), other.Hwnd());
    ASSERT_EQ(GetFocus(), other.Hwnd());
    for (const POINT& p : {kBand1ScaleDial, kBand1RangeFromInput, kBand1ScaleDial, POINT{3, 3}}) Mouse(p);
    EXPECT_EQ(GetForegroundWindow(), other.Hwnd()) << "the editor's frame was activated by hovering";
    EXPECT_EQ(GetFocus(), other.Hwnd()) << "the keyboard was taken by hovering";

    // Once the editor's frame is the active window, hovering a dial gives the editor the keyboard (and the wheel).
    SetForegroundWindow(Frame.Hwnd());
    Pump(50ms);
    ASSERT_EQ(GetForegroundWindow(), Frame.Hwnd());
    Mouse(kBand1ScaleDial);
    EXPECT_EQ(GetFocus(), Editor);
}

}  // namespace
}  // namespace kandrel::test
