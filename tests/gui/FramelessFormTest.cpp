// The Win32 platform's parts for the preset browser: a frameless form's
// window (no caption, no border, its outer size its client size), the
// warning beep's setting, and the pointer's position.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include "ui/Form.h"
#include "ui/win32/Win32Platform.h"

namespace kandrel::test {
namespace {

// Frameless is set before SetBounds, so the native window should get an outer size equal to the
// 320 by 140 set here, which the test below checks against GetWindowRect.
class TFramelessForm : public ui::TForm {
public:
    TFramelessForm() {
        Frameless = true;
        SetBounds(0, 0, 320, 140);
    }
    // Null while the form has no backend, that is, before ShowModal has made its window; Inspect
    // relies on this to skip early ticks.
    HWND Hwnd() const { return Backend() != nullptr ? static_cast<HWND>(Backend()->NativeHandle()) : nullptr; }
};

// Written by Inspect from inside the modal loop and read after ShowModal returns; gShown is null
// outside the test so a stray tick does nothing.
TFramelessForm* gShown = nullptr;
RECT gOuter{};
RECT gClient{};
LONG gStyle = 0;
ui::TWindowGeometry gGeometry;

// Runs as a thread timer inside the form's modal loop: once the native window exists it records
// the rectangles, the style and the platform's view of the geometry, then ends the loop with
// ModalResult 2.
void CALLBACK Inspect(HWND, UINT, UINT_PTR, DWORD) {
    if (gShown == nullptr || gShown->Hwnd() == nullptr) return;
    HWND window = gShown->Hwnd();
    GetWindowRect(window, &gOuter);
    GetClientRect(window, &gClient);
    gStyle = GetWindowLongW(window, GWL_STYLE);
    gGeometry = ui::Platform().GeometryOf(*gShown);
    gShown->ModalResult = 2;
}

TEST(FramelessForm, HasNoFrameAndStandsWhereItWasPut) {
    ui::win32::TWin32PlatformUse platform;
    TFramelessForm form;
    form.Position = {150, 110};
    gShown = &form;
    const UINT_PTR timer = SetTimer(nullptr, 0, 15, &Inspect);
    // Only Inspect sets ModalResult to 2, so this result also proves the measurements were taken.
    EXPECT_EQ(form.ShowModal(nullptr), 2);
    KillTimer(nullptr, timer);
    gShown = nullptr;
    EXPECT_EQ(gStyle & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_DLGFRAME), 0);
    EXPECT_NE(gStyle & WS_POPUP, 0);
    EXPECT_EQ(gOuter.left, 150);
    EXPECT_EQ(gOuter.top, 110);
    EXPECT_EQ(gOuter.right - gOuter.left, 320) << "outer size equals the client size";
    EXPECT_EQ(gOuter.bottom - gOuter.top, 140);
    EXPECT_EQ(gClient.right, 320);
    EXPECT_EQ(gClient.bottom, 140);
    EXPECT_EQ(gGeometry.ClientOrigin, (ui::TPoint{150, 110}));
    EXPECT_EQ(gGeometry.OuterSize, (ui::TSize{320, 140}));
}

TEST(FramelessForm, WarningBeepAndPointerRoundTrip) {
    ui::win32::TWin32PlatformUse platform;
    ui::IPlatform& p = ui::Platform();
    const bool before = p.WarningBeep();
    // Writes the opposite value and then the original one, so the system setting ends as it began.
    for (const bool value : {!before, before}) {
        p.SetWarningBeep(value);
        EXPECT_EQ(p.WarningBeep(), value);
    }
    ASSERT_TRUE(SetCursorPos(37, 41));
    EXPECT_EQ(p.CursorPos(), (ui::TPoint{37, 41}));
}

}  // namespace
}  // namespace kandrel::test
