// The editor's skins as a user meets them in Kandrel.dll: each of the five
// draws the editor in its own colours (the main panel, a band panel, a dial
// and a switch off and on, read back as pixels), and a skin picked with the
// mouse in the editor's menu is stored and shows the next time the editor
// opens. The stored skin setting is put back afterwards.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/win32/WideText.h"
#include "host/PluginHost.h"
#include "host/win32/HostFrame.h"
#include "host/win32/WindowCapture.h"
#include "tests/gui/EditorPlaces.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/KandrelLibrary.h"
#include "tests/support/MessageBoxWatcher.h"
#include "ui/PngImage.h"
#include "ui/win32/ModuleResources.h"
#include "ui/win32/NativeImage.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

// An image strip of the plug-in's resources, decoded as the backend draws it.
class TStrip {
public:
    TStrip(const char* Name, int32_t Frames)
        : FImage(ui::TPngImage::FromResource(ui::win32::PluginResources(), Name)),
          FNative(ui::win32::NativeImageOf(*FImage)) {
        Pixels = {FNative.Pixels.data(), FNative.Width, FNative.Width, FNative.Height / Frames};
    }
    TStripPixels Pixels;

private:
    std::shared_ptr<ui::TPngImage> FImage;
    const ui::win32::TNativeImage& FNative;
};

// The per-user skin setting (HKEY_CURRENT_USER\Software\Ostrik88\Kandrel,
// "Config"/"Style") for a test's lifetime: written as the test asks, put back
// exactly as it was when the test ends, so later instances read what they would have.
class TStoredSkin {
public:
    TStoredSkin() {
        DWORD type = 0, bytes = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, L"Style", RRF_RT_ANY, &type, nullptr, &bytes) != ERROR_SUCCESS)
            return;
        std::vector<BYTE> data(bytes);
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, L"Style", RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &bytes) ==
            ERROR_SUCCESS)
            FOriginal = std::pair{type, std::move(data)};
    }
    ~TStoredSkin() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
        if (FOriginal)
            RegSetValueExW(key, L"Style", 0, FOriginal->first, FOriginal->second.data(),
                           static_cast<DWORD>(FOriginal->second.size()));
        else
            RegDeleteValueW(key, L"Style");
        RegCloseKey(key);
    }
    TStoredSkin(const TStoredSkin&) = delete;
    TStoredSkin& operator=(const TStoredSkin&) = delete;

    void Write(int32_t Skin) {
        const std::wstring text = std::to_wstring(Skin);
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Style", REG_SZ, text.c_str(),
                                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    // The stored text; empty when there is none.
    std::wstring Read() const {
        wchar_t text[64] = {};
        DWORD bytes = sizeof text;
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, L"Style", RRF_RT_REG_SZ, nullptr, text, &bytes) != ERROR_SUCCESS)
            return {};
        return text;
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\Ostrik88\\Kandrel\\Config";
    std::optional<std::pair<DWORD, std::vector<BYTE>>> FOriginal;
};

// The skin a module created now uses: the stored number, Carbon for anything else.
const TSkin& StoredSkinOf(const TStoredSkin& Stored) {
    const std::wstring text = Stored.Read();
    for (const TSkin& skin : kSkins)
        if (text == std::to_wstring(skin.Index)) return skin;
    return kSkins[0];
}

// Moves the pointer to screen point P and clicks there, as the user's hand would.
void ClickOnScreen(POINT P) {
    for (const DWORD button : {0ul, static_cast<DWORD>(MOUSEEVENTF_LEFTDOWN), static_cast<DWORD>(MOUSEEVENTF_LEFTUP)}) {
        InjectMouse(P, button);
        Sleep(40);
    }
}

// Finds the item captioned Caption in any open menu of this process and
// answers its place on the screen.
std::optional<RECT> OpenMenuItem(const std::wstring& Caption) {
    struct TSearch {
        const std::wstring& Caption;
        std::optional<RECT> Found;
    } search{Caption, std::nullopt};
    EnumWindows(
        [](HWND Window, LPARAM Param) -> BOOL {
            auto& s = *reinterpret_cast<TSearch*>(Param);
            wchar_t name[16] = {};
            DWORD process = 0;
            GetWindowThreadProcessId(Window, &process);
            if (process != GetCurrentProcessId() || !IsWindowVisible(Window) || !GetClassNameW(Window, name, 16) ||
                std::wstring(name) != L"#32768")
                return TRUE;
            DWORD_PTR menu = 0;
            if (!SendMessageTimeoutW(Window, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 500, &menu) || menu == 0) return TRUE;
            const auto handle = reinterpret_cast<HMENU>(menu);
            for (int i = 0; i < GetMenuItemCount(handle); ++i) {
                wchar_t caption[64] = {};
                RECT place{};
                if (GetMenuStringW(handle, static_cast<UINT>(i), caption, 64, MF_BYPOSITION) > 0 &&
                    s.Caption == caption && GetMenuItemRect(Window, handle, static_cast<UINT>(i), &place)) {
                    s.Found = place;
                    return FALSE;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The user's hand, on a thread of its own while the test's thread runs the
// editor's menu loop: a click on the menu button, then on the item named at
// each menu level. Gives up on an item that does not show within 3 seconds.
class TMenuHand {
public:
    TMenuHand(POINT Button, std::vector<std::wstring> Path)
        : FThread([this, Button, Path = std::move(Path)] { Run(Button, Path); }) {}
    ~TMenuHand() { Finish(); }
    bool Done() const { return FDone.load(); }
    // Waits for the hand; answers the item that did not show (empty when all were clicked).
    std::wstring Finish() {
        if (FThread.joinable()) FThread.join();
        return FMissing;
    }

private:
    void Run(POINT Button, const std::vector<std::wstring>& Path) {
        ClickOnScreen(Button);
        for (const std::wstring& caption : Path) {
            std::optional<RECT> item;
            for (int tries = 0; tries < 150 && !item; ++tries) {
                Sleep(20);
                item = OpenMenuItem(caption);
            }
            if (!item) {
                FMissing = caption;
                break;
            }
            ClickOnScreen({(item->left + item->right) / 2, (item->top + item->bottom) / 2});
        }
        FDone = true;
    }

    std::wstring FMissing;
    std::atomic<bool> FDone{false};
    std::thread FThread;  // last: starts once the fields above exist
};

host::TCapture Capture(HWND Editor) {
    UpdateWindow(Editor);
    return host::CaptureClientArea(Editor);
}

TEST(EditorSkins, EachSkinDrawsTheEditorInItsOwnColours) {
    // The probes tell every skin from every other.
    for (const TSkin& a : kSkins)
        for (const TSkin& b : kSkins) {
            if (a.Index >= b.Index) continue;
            const TSkinColours ca = ColoursOf(a.Style), cb = ColoursOf(b.Style);
            int32_t apart = 0;
            for (const TPlace& p : kBandProbes)
                apart = std::max(apart, ColorDistance(ca.BandAt(p.x, p.y), cb.BandAt(p.x, p.y)));
            EXPECT_GT(apart, 2 * kTolerance) << a.Style << " and " << b.Style << " look alike at the probes";
        }

    TStoredSkin stored;
    const TStrip dial("Dial100_Center", 101), toggle("Switch", 2);
    host::THostFrame frame(L"kandrel skins");
    frame.SetClientSize(kEditorWidth, kEditorHeight);
    frame.Show();
    for (const TSkin& skin : kSkins) {
        SCOPED_TRACE(skin.Style);
        stored.Write(skin.Index);
        host::THostedPlugin plugin(KandrelLibrary());  // reads the stored skin as it is made
        plugin.SetParameter(kBand1VelocityScale, 0.75f);  // +50 %: frame 75 of the centred dial
        ASSERT_EQ(plugin.Dispatch(vst2::effEditOpen, 0, 0, frame.Hwnd()), 1);
        vst2::ERect* rect = nullptr;
        ASSERT_EQ(plugin.Dispatch(vst2::effEditGetRect, 0, 0, &rect), 1);
        EXPECT_EQ(rect->right - rect->left, kEditorWidth);
        EXPECT_EQ(rect->bottom - rect->top, kEditorHeight);
        HWND editor = frame.FirstChild();
        Pump(50ms);

        const TSkinColours colours = ColoursOf(skin.Style);
        const host::TCapture off = Capture(editor);
        ASSERT_EQ(off.Width, kEditorWidth);
        ASSERT_EQ(off.Height, kEditorHeight);
        EXPECT_LE(PanelDistance(off, colours), kTolerance) << "main and band panels";
        EXPECT_LE(StripDistance(off, kBand1ScaleDialCorner, dial.Pixels, 75, colours), kTolerance)
            << "the Band1 Scale dial at +50 %";
        EXPECT_LE(StripDistance(off, kBand2SwitchCorner, toggle.Pixels, 0, colours), kTolerance)
            << "the Band2 switch off";

        plugin.SetParameter(kBand2Active, 1.0f);
        plugin.Dispatch(vst2::effEditIdle);
        const host::TCapture on = Capture(editor);
        EXPECT_LE(StripDistance(on, kBand2SwitchCorner, toggle.Pixels, 1, colours), kTolerance)
            << "the Band2 switch on";
        EXPECT_LE(PanelDistance(on, colours), kTolerance);
        plugin.Dispatch(vst2::effEditClose);
        Pump(20ms);
    }
}

TEST(EditorSkins, ASkinPickedInTheMenuIsStoredAndShowsWhenTheEditorOpensAgain) {
    TStoredSkin stored;
    const TSkin& current = StoredSkinOf(stored);
    const TSkin& chosen = kSkins[current.Index == 3 ? 2 : 3];  // Luna, or Light when Luna shows already
    SCOPED_TRACE(std::string(current.Style) + " -> " + chosen.Style);
    host::THostFrame frame(L"kandrel skin menu");
    frame.SetClientSize(kEditorWidth, kEditorHeight);
    frame.Show();
    host::THostedPlugin plugin(KandrelLibrary());  // closed before its frame goes
    ASSERT_EQ(plugin.Dispatch(vst2::effEditOpen, 0, 0, frame.Hwnd()), 1);
    HWND editor = frame.FirstChild();
    Pump(50ms);
    EXPECT_LE(PanelDistance(Capture(editor), ColoursOf(current.Style)), kTolerance) << "the stored skin at first";

    std::wstring missing;
    std::string boxes;
    {
        TMessageBoxWatcher watcher;
        // Should the hand miss, the menu must still end.
        const UINT_PTR watchdog = SetTimer(nullptr, 0, 8000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
        POINT button = kMenuButton;
        ClientToScreen(editor, &button);
        {
            TMenuHand hand(button, {L"Skin", win32::Widen(chosen.MenuCaption)});
            Pump(10s, [&hand] { return hand.Done(); });
            Pump(300ms, [&watcher] { return !watcher.Captured().empty(); });
            missing = hand.Finish();
        }
        KillTimer(nullptr, watchdog);
        boxes = watcher.Captured();
    }
    ASSERT_EQ(missing, L"") << "no such menu item: " << win32::Narrow(missing);
    EXPECT_EQ(boxes, "Change Skin: Please close and re-open the plugin window for skin changes to take effect.\n");
    EXPECT_EQ(stored.Read(), std::to_wstring(chosen.Index)) << "the choice is stored";
    EXPECT_LE(PanelDistance(Capture(editor), ColoursOf(current.Style)), kTolerance) << "the open window keeps its look";

    plugin.Dispatch(vst2::effEditClose);
    Pump(20ms);
    ASSERT_EQ(plugin.Dispatch(vst2::effEditOpen, 0, 0, frame.Hwnd()), 1);
    editor = frame.FirstChild();
    Pump(50ms);
    EXPECT_LE(PanelDistance(Capture(editor), ColoursOf(chosen.Style)), kTolerance)
        << "the chosen skin at the next opening";
    plugin.Dispatch(vst2::effEditClose);
}

}  // namespace
}  // namespace kandrel::test
