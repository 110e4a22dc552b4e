// The Win32 platform of the widget layer: when it is installed, how it
// measures text, and the clipboard's text in both directions.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/win32/HostFrame.h"
#include "ui/Platform.h"
#include "ui/TextWidth.h"
#include "ui/Window.h"
#include "ui/win32/NativeWindow.h"
#include "ui/win32/Win32Platform.h"

namespace kandrel::test {
namespace {

// Compares addresses, so it is true only when the singleton Win32 platform is the one currently
// installed.
bool Win32Installed() { return &ui::Platform() == &ui::win32::Win32Platform(); }

TEST(Win32Platform, IsInstalledWhileAUseOrAWindowExists) {
    // Requires that no earlier test in the process left the platform installed.
    ASSERT_FALSE(Win32Installed());
    {
        ui::win32::TWin32PlatformUse outer;
        EXPECT_TRUE(Win32Installed());
        {
            // A window made while a use is held keeps the platform installed, and destroying it
            // must not uninstall it while the outer use remains.
            host::THostFrame frame(L"platform");
            ui::TWindow window;
            auto native = ui::win32::CreateChildWindow(window, frame.Hwnd());
            EXPECT_TRUE(Win32Installed());
        }
        EXPECT_TRUE(Win32Installed()) << "the outer use still holds it";
    }
    EXPECT_FALSE(Win32Installed());
    {
        host::THostFrame frame(L"platform");
        ui::TWindow window;
        auto native = ui::win32::CreateChildWindow(window, frame.Hwnd());
        EXPECT_TRUE(Win32Installed()) << "a window installs it by itself";
    }
    EXPECT_FALSE(Win32Installed());
}

TEST(Win32Platform, MeasuresTextOnOneLineWithTheAmpersandAsACharacter) {
    ui::win32::TWin32PlatformUse use;
    const ui::TFont font{"Segoe UI", 12, false, 0};
    EXPECT_EQ(ui::GetTextWidth(font, ""), 0);
    const int32_t save = ui::GetTextWidth(font, "Save");
    EXPECT_GT(save, 10);
    // The ampersand is measured as a visible character, so "&Save" comes out wider than "Save".
    EXPECT_GT(ui::GetTextWidth(font, "&Save"), save) << "no mnemonic prefix";
    EXPECT_GT(ui::GetTextWidth({"Segoe UI", 24, false, 0}, "Save"), save);
    const ui::TSize size = ui::Platform().MeasureText("Save", font);
    EXPECT_GE(size.Height, 12);
    EXPECT_LT(size.Height, 24);
    // Measuring keeps everything on one line, so the height stays that of one line and the width
    // covers both words plus the break.
    const ui::TSize twoLines = ui::Platform().MeasureText("Save\nSave", font);
    EXPECT_EQ(twoLines.Height, size.Height) << "a line break starts no new line";
    EXPECT_GE(twoLines.Width, 2 * save);
}

TEST(Win32Platform, ClipboardTextRoundTripsAndIsEmptyWithoutText) {
    ui::IPlatform& platform = ui::win32::Win32Platform();
    const std::string text = "Preset \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB9 1";  // "Preset été 🎹 1"
    platform.SetClipboardText(text);
    EXPECT_EQ(platform.ClipboardText(), text);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The platform must have stored UTF-16 in CF_UNICODETEXT. The same clipboard handle is fetched
    // again below to unlock it.
    const auto data = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::wstring(data), L"Preset \u00E9t\u00E9 \U0001F3B9 1");
    GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
    // With the clipboard emptied there is no text format, and ClipboardText must then return an
    // empty string rather than fail.
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(platform.ClipboardText(), "");
}

}  // namespace
}  // namespace kandrel::test
