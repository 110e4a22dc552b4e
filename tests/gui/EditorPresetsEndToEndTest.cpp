// Presets through the editor as a musician handles them: the menu's "Save
// Preset" with a name typed into the text dialog, the preset browser opened
// from the presets button to load or delete a preset, a click outside the
// browser, and a host closing the editor while the browser's delete question
// is open. A user thread acts through the system's input queue (SendInput:
// clicks at the places the windows show, typed characters, Enter) and waits
// for what a person would wait to see; the test's thread meanwhile runs the
// editor's message loops, its modal ones included. What changed is read back
// through the host interface and from the presets folder.
//
// The plug-in is Kandrel.dll through its entry point, except where a test
// reads what only the editor's internals show (the presets button's caption)
// or ends the modal loops from a watchdog: there the same module is made in
// this process with the real editor.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/ModalLoops.h"
#include "editor/Editor.h"
#include "editor/ModuleEditorLink.h"
#include "host/PluginHost.h"
#include "host/Utf8Path.h"
#include "host/win32/HostFrame.h"
#include "plugin/VSTPluginBaseDM.h"
#include "tests/gui/EditorPlaces.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RealEditorFactory.h"
#include "tests/support/ChunkBytes.h"
#include "tests/support/KandrelLibrary.h"
#include "tests/support/TestPresetsFolder.h"
#include "ui/win32/BackendCounters.h"
#include "ui/win32/ModuleResources.h"
#include "ui/win32/Win32Platform.h"
#include "vst2/EditorFactory.h"
#include "vst2/ModuleRegistry.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

// The browser's layout inside its window (panel at 1, 1; list at 12, 36 in
// the panel, items 20 high; OK 80 by 26, 10 pixels from Cancel and the bottom).
constexpr int kListLeft = 1 + 12, kListTop = 1 + 36, kItemHeight = 20;

const std::string kExtension = ".ostrik88p";

// ---- the real editor, made in this process

intptr_t InProcessHostCallback(vst2::AEffect*, int32_t Opcode, int32_t, intptr_t, void*, float) {
    return Opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// ---- finding what the screen shows

std::wstring ClassOf(HWND Window) {
    wchar_t name[64] = {};
    GetClassNameW(Window, name, 64);
    return name;
}

std::wstring TextOf(HWND Window) {
    wchar_t text[128] = {};
    GetWindowTextW(Window, text, 128);
    return text;
}

// The visible top-level window of this process that Match accepts.
HWND FindTopLevel(const std::function<bool(HWND)>& Match) {
    struct TSearch {
        const std::function<bool(HWND)>* Match;
        HWND Found = nullptr;
    } search{&Match};
    EnumWindows(
        [](HWND Window, LPARAM Param) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(Param);
            DWORD process = 0;
            GetWindowThreadProcessId(Window, &process);
            if (process != GetCurrentProcessId() || !IsWindowVisible(Window) || !(*s->Match)(Window)) return TRUE;
            s->Found = Window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The editor's own modal forms are top-level windows of its window class:
// the text dialog carries its caption, the frameless browser none.
HWND FindEditorDialog(const std::wstring& Caption) {
    return FindTopLevel([&](HWND W) { return ClassOf(W) == L"KandrelEditorWindow" && TextOf(W) == Caption; });
}
HWND FindBrowser() { return FindEditorDialog(L""); }
HWND FindMessageBox(const std::wstring& Title) {
    return FindTopLevel([&](HWND W) { return ClassOf(W) == L"#32770" && TextOf(W) == Title; });
}
HWND FindPopupMenu() {
    return FindTopLevel([](HWND W) { return ClassOf(W) == L"#32768"; });
}

POINT CentreOf(const RECT& R) { return {(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }

// The screen point of item Index (first column) of the browser's list.
POINT BrowserItem(HWND Browser, int Index) {
    RECT r{};
    GetWindowRect(Browser, &r);
    return {r.left + kListLeft + 40, r.top + kListTop + Index * kItemHeight + kItemHeight / 2};
}

POINT BrowserOK(HWND Browser) {
    RECT r{};
    GetWindowRect(Browser, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int cancelLeft = kListLeft + (width - 24) - 80 - 1;
    return {r.left + cancelLeft - 10 - 80 + 40, r.top + 1 + height - 26 - 10 + 13};
}

// The cell of list item Index (first column) in the browser's window,
// inside the item's edges.
RECT ItemCell(int Index) {
    const int top = kListTop + 1 + Index * kItemHeight;
    return {kListLeft + 4, top + 3, kListLeft + 150, top + kItemHeight - 3};
}

// True when the window shows Area (window coordinates) in one colour: no
// item text is drawn there.
bool IsPlain(HWND Window, const RECT& Area) {
    const int width = Area.right - Area.left, height = Area.bottom - Area.top;
    HDC window = GetDC(Window);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, window, Area.left, Area.top, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(Window, window);
    for (const uint32_t pixel : pixels)
        if ((pixel & 0xFFFFFF) != (pixels.front() & 0xFFFFFF)) return false;
    return true;
}

// ---- the user

struct TGaveUp : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A person at the keyboard and mouse, on a thread of its own. Every wait
// gives up after a while (TGaveUp), so a fault fails the test instead of
// hanging it.
class TUser {
public:
    explicit TUser(std::atomic<bool>& Stop) : FStop(Stop) {}

    void MoveTo(POINT Screen) { Mouse(Screen, 0); }
    // Held: how much longer than a quick tap the button stays down.
    void Click(POINT Screen, std::chrono::milliseconds Held = 0ms) {
        MoveTo(Screen);
        Mouse(Screen, MOUSEEVENTF_LEFTDOWN);
        std::this_thread::sleep_for(Held);
        Mouse(Screen, MOUSEEVENTF_LEFTUP);
    }
    void RightClick(POINT Screen) {
        MoveTo(Screen);
        Mouse(Screen, MOUSEEVENTF_RIGHTDOWN);
        Mouse(Screen, MOUSEEVENTF_RIGHTUP);
    }
    // Typed as characters, the way a keyboard layout delivers them.
    void Type(const std::wstring& Text) {
        for (const wchar_t c : Text) {
            INPUT keys[2]{};
            for (INPUT& key : keys) {
                key.type = INPUT_KEYBOARD;
                key.ki.wScan = c;
                key.ki.dwFlags = KEYEVENTF_UNICODE;
            }
            keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
            SendInput(2, keys, sizeof(INPUT));
            Pause();
        }
    }
    void Press(WORD VirtualKey) {
        INPUT keys[2]{};
        for (INPUT& key : keys) {
            key.type = INPUT_KEYBOARD;
            key.ki.wVk = VirtualKey;
            key.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VirtualKey, MAPVK_VK_TO_VSC));
        }
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
        Pause();
    }

    // Waits until Find answers a window; What names it in the failure.
    HWND WaitFor(const std::function<HWND()>& Find, const std::string& What) {
        HWND found = nullptr;
        Until([&] { return (found = Find()) != nullptr; }, What);
        return found;
    }
    void Until(const std::function<bool()>& Done, const std::string& What) {
        const auto deadline = std::chrono::steady_clock::now() + 4s;
        while (!Done()) {
            if (FStop.load() || std::chrono::steady_clock::now() > deadline)
                throw TGaveUp("waited in vain for " + What);
            std::this_thread::sleep_for(10ms);
        }
    }

    // Clicks the item captioned Caption of the open popup menu.
    void ChooseFromMenu(const std::wstring& Caption) {
        const HWND window = WaitFor(FindPopupMenu, "the popup menu");
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            RECT item{};
            if (Caption == text && GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item)) {
                Click(CentreOf(item));
                return;
            }
        }
        throw TGaveUp("no menu item \"" + std::string(Caption.begin(), Caption.end()) + "\"");
    }
    // Clicks the button Id of a message box.
    void Answer(HWND Box, int Id) {
        RECT button{};
        GetWindowRect(GetDlgItem(Box, Id), &button);
        Click(CentreOf(button));
    }

private:
    void Mouse(POINT P, DWORD Flags) {
        InjectMouse(P, Flags);
        Pause();
    }
    // Time for the window's thread to take the input, as a hand would leave it.
    static void Pause() { std::this_thread::sleep_for(40ms); }

    std::atomic<bool>& FStop;
};

using TScript = std::function<void(TUser&)>;

// ---- the fixture

// The plug-in through Kandrel.dll, its editor open in a host frame.
class EditorPresets : public ::testing::Test {
protected:
    // The same module made in this process with the real editor, which a
    // test can then read (gOpened).
    virtual bool InProcess() const { return false; }

    void SetUp() override {
        if (!Presets.Available()) GTEST_SKIP() << "no presets folder for tests outside the wine set-up";
        Frame.SetClientSize(650, 349);
        SetWindowPos(Frame.Hwnd(), nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Frame.Show();
        if (InProcess()) {
            Factory.emplace();
            Effect = vst2::CreateEffect(&InProcessHostCallback);
        } else {
            Plugin.emplace(KandrelLibrary());
            Effect = Plugin->Effect();
        }
        ASSERT_NE(Effect, nullptr);
        WindowsWithoutEditor = ThreadWindows();
        gOpened = nullptr;
        ASSERT_EQ(Dispatch(vst2::effEditOpen, Frame.Hwnd()), 1);
        Editor = Frame.FirstChild();
        ASSERT_NE(Editor, nullptr);
        Pump(100ms);
    }
    ~EditorPresets() override {
        if (Effect != nullptr) {
            Dispatch(vst2::effEditClose);
            Pump(20ms);
            if (!Plugin) Dispatch(vst2::effClose);  // the library's host closes its own
        }
        for (const std::string& name : Written) Presets.RemoveFile(name);
    }

    intptr_t Dispatch(int32_t Opcode, void* Ptr = nullptr) {
        return Effect->dispatcher(Effect, Opcode, 0, 0, Ptr, 0.0f);
    }
    float Parameter(int32_t Index) { return Effect->getParameter(Effect, Index); }
    void SetParameter(int32_t Index, float Value) { Effect->setParameter(Effect, Index, Value); }
    void SetState(const std::map<int32_t, float>& State) {
        for (const auto& [index, value] : State) SetParameter(index, value);
    }
    std::vector<float> Parameters() {
        std::vector<float> values;
        for (int32_t i = 0; i < Effect->numParams; ++i) values.push_back(Parameter(i));
        return values;
    }

    POINT OnEditor(POINT P) const {
        ClientToScreen(Editor, &P);
        return P;
    }
    std::filesystem::path PresetFile(const std::string& Name) {
        return host::PathFromUtf8(Presets.Path() + Name + kExtension);
    }
    std::vector<uint8_t> FileBytes(const std::string& Name) {
        std::ifstream file(PresetFile(Name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // A preset file written straight into the folder, with the bytes the
    // module hands the host for its state now.
    void WritePreset(const std::string& Name) {
        Presets.WriteFile(Name + kExtension, GetChunkBytes(Effect));
    }

    // Plays Script on a user thread while this thread runs the editor's
    // message loops, until the script has ended. A watchdog ends every loop
    // still open shortly after the user is done (a step that failed leaves
    // its dialog open), or after 8 seconds. Answers what went wrong, or nothing.
    std::string Play(const TScript& Script) {
        std::atomic<bool> stop{false};
        std::string failure;
        const DWORD windowThread = GetCurrentThreadId();
        TWatchdog::Arm(Plugin ? Effect : nullptr);
        std::thread user([&] {
            TUser person(stop);
            try {
                Script(person);
            } catch (const std::exception& error) {
                failure = error.what();
            }
            TWatchdog::UserDone = true;
            PostThreadMessageW(windowThread, WM_NULL, 0, 0);  // wakes the pump
        });
        Pump(10s, [] { return TWatchdog::UserDone.load() || TWatchdog::Fired; });
        stop = true;
        Pump(10s, [] { return TWatchdog::UserDone.load(); });
        user.join();
        Pump(100ms);  // what the last input started
        TWatchdog::Disarm();
        if (TWatchdog::Fired) failure += " (the watchdog ended the loops)";
        return failure;
    }

    struct TWatchdog {
        static inline UINT_PTR Timer = 0;
        static inline vst2::AEffect* LibraryEffect = nullptr;
        static inline std::atomic<bool> UserDone{false};
        static inline int Ticks = 0, TicksSinceUserDone = 0;
        static inline bool Fired = false;

        static void Arm(vst2::AEffect* EffectOfLibrary) {
            LibraryEffect = EffectOfLibrary;
            UserDone = false;
            Ticks = TicksSinceUserDone = 0;
            Fired = false;
            Timer = SetTimer(nullptr, 0, 100, &Tick);
        }
        static void Disarm() { KillTimer(nullptr, Timer); }
        static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
            const bool userLeft = UserDone.load() && ++TicksSinceUserDone > 3;
            if (Fired || (!userLeft && ++Ticks < 80)) return;
            Fired = true;
            EndMenu();
            EndModalLoops(1);  // the loops of an editor made in this process
            // Kandrel.dll keeps its own loops: the host's close ends them.
            if (LibraryEffect != nullptr)
                LibraryEffect->dispatcher(LibraryEffect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
        }
    };

    // Save Preset from the menu, typing Name and Enter into the text dialog.
    void SaveThroughTheMenu(const std::wstring& Name) {
        EXPECT_EQ(Play([&](TUser& User) {
                      User.Click(OnEditor(kMenuButton));
                      User.ChooseFromMenu(L"Save Preset");
                      User.WaitFor([] { return FindEditorDialog(L"Save Preset"); }, "the text dialog");
                      User.Type(Name);
                      User.Press(VK_RETURN);
                      User.Until([] { return FindEditorDialog(L"Save Preset") == nullptr; }, "the dialog to close");
                  }),
                  "");
    }

    TTestPresetsFolder Presets;
    std::vector<std::string> Written;  // preset files the editor may have written, removed afterwards
    host::THostFrame Frame{L"kandrel presets"};
    std::optional<TRealEditorFactory> Factory;
    std::optional<host::THostedPlugin> Plugin;
    vst2::AEffect* Effect = nullptr;
    HWND Editor = nullptr;
    int32_t WindowsWithoutEditor = 0;
};

class EditorPresetsInProcess : public EditorPresets {
protected:
    bool InProcess() const override { return true; }
};

// Host-side changes that give a state apart from the defaults in several places.
const std::map<int32_t, float> kSongState{
    {kFilterType, 0.0f}, {kBand1VelocityScale, 0.75f}, {kBand2Active, 1.0f}, {kBand3RangeFrom, 0.5f}};
const std::map<int32_t, float> kOtherState{
    {kFilterType, 1.0f}, {kBand1VelocityScale, 0.2f}, {kBand2Active, 0.0f}, {kBand3RangeFrom, 0.1f}};

TEST_F(EditorPresetsInProcess, SavePresetThroughTheMenuWritesTheHostsChunkAndShowsTheName) {
    SetState(kSongState);
    Written.push_back("My Song" + kExtension);

    SaveThroughTheMenu(L"My Song");

    ASSERT_TRUE(std::filesystem::exists(PresetFile("My Song"))) << "the preset file is in the presets folder";
    EXPECT_EQ(FileBytes("My Song"), GetChunkBytes(Effect)) << "the file holds what the host gets for this state";
    ASSERT_NE(gOpened, nullptr);
    EXPECT_EQ(gOpened->btnPresets.Caption(), "My Song");
}

TEST_F(EditorPresets, LoadingTheSavedPresetInTheBrowserRestoresItsState) {
    SetState(kSongState);
    const std::vector<float> saved = Parameters();
    Written.push_back("My Song" + kExtension);
    SaveThroughTheMenu(L"My Song");
    ASSERT_TRUE(std::filesystem::exists(PresetFile("My Song")));
    SetState(kOtherState);
    ASSERT_NE(Parameters(), saved);

    EXPECT_EQ(Play([&](TUser& User) {
                  User.Click(OnEditor(kPresetsButton));
                  const HWND browser = User.WaitFor(FindBrowser, "the preset browser");
                  User.Click(BrowserItem(browser, 0));
                  User.Click(BrowserOK(browser));
                  User.Until([] { return FindBrowser() == nullptr; }, "the browser to close");
              }),
              "");
    EXPECT_EQ(Parameters(), saved);
}

TEST_F(EditorPresets, DeletingAPresetInTheBrowserRemovesItsFileAndItsItem) {
    SetState(kOtherState);
    const std::vector<float> kept = Parameters();
    WritePreset("A Song");
    SetState(kSongState);
    WritePreset("My Song");

    EXPECT_EQ(Play([&](TUser& User) {
                  User.Click(OnEditor(kPresetsButton));
                  const HWND browser = User.WaitFor(FindBrowser, "the preset browser");
                  User.Until([&] { return !IsPlain(browser, ItemCell(1)); }, "the second item to be shown");
                  User.RightClick(BrowserItem(browser, 1));
                  User.ChooseFromMenu(L"Delete");
                  const HWND box = User.WaitFor([] { return FindMessageBox(L"Delete Preset"); }, "the question");
                  User.Answer(box, IDYES);
                  User.Until([&] { return IsPlain(browser, ItemCell(1)); }, "the item to leave the list");
                  // The selection has moved to the item that is left.
                  User.Click(BrowserOK(browser));
                  User.Until([] { return FindBrowser() == nullptr; }, "the browser to close");
              }),
              "");
    EXPECT_FALSE(std::filesystem::exists(PresetFile("My Song"))) << "the file is deleted";
    EXPECT_TRUE(std::filesystem::exists(PresetFile("A Song")));
    EXPECT_EQ(Parameters(), kept) << "OK then loaded the preset left in the list";
}

TEST_F(EditorPresets, AClickOutsideTheBrowserCancelsItAndActsOnTheEditorBelow) {
    SetState(kSongState);
    WritePreset("My Song");  // what OK would load: Band2 on
    SetParameter(kBand2Active, 0.0f);
    ASSERT_EQ(Parameter(kFilterType), 0.0f);

    EXPECT_EQ(Play([&](TUser& User) {
                  User.Click(OnEditor(kPresetsButton));
                  User.WaitFor(FindBrowser, "the preset browser");
                  // The browser looks at the buttons every 100 ms: a press held
                  // that long is seen whatever the timer's phase.
                  User.Click(OnEditor(kFilterByVelocityLeftEnd), 150ms);
                  User.Until([] { return FindBrowser() == nullptr; }, "the browser to close");
              }),
              "");
    Pump(1s, [this] { return Parameter(kFilterType) == 1.0f; });
    EXPECT_EQ(Parameter(kFilterType), 1.0f) << "the click went on to the velocity filter button";
    EXPECT_EQ(Parameter(kBand2Active), 0.0f) << "closed as a cancel: nothing was loaded";
}

// The host, closing the editor from its own timer once the user has the
// delete question in front of him.
struct THostClose {
    static inline vst2::AEffect* Effect = nullptr;
    static inline std::atomic<bool> Asked{false};
    static inline int Fired = 0;
    static inline size_t DepthAtFire = 0;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR Id, DWORD) {
        if (!Asked.load()) return;
        KillTimer(nullptr, Id);
        ++Fired;
        DepthAtFire = ModalDepth();
        Effect->dispatcher(Effect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
    }
};

TEST_F(EditorPresetsInProcess, HostClosingTheEditorDuringTheDeleteQuestionEndsBothAndDeletesNothing) {
    WritePreset("My Song");
    THostClose::Effect = Effect;
    THostClose::Asked = false;
    THostClose::Fired = 0;
    const UINT_PTR host = SetTimer(nullptr, 0, 20, &THostClose::Tick);

    EXPECT_EQ(Play([&](TUser& User) {
                  User.Click(OnEditor(kPresetsButton));
                  const HWND browser = User.WaitFor(FindBrowser, "the preset browser");
                  User.RightClick(BrowserItem(browser, 0));
                  User.ChooseFromMenu(L"Delete");
                  User.WaitFor([] { return FindMessageBox(L"Delete Preset"); }, "the question");
                  THostClose::Asked = true;
                  User.Until([] { return FindMessageBox(L"Delete Preset") == nullptr && FindBrowser() == nullptr; },
                             "the question and the browser to end");
              }),
              "");
    KillTimer(nullptr, host);

    EXPECT_EQ(THostClose::Fired, 1);
    EXPECT_EQ(THostClose::DepthAtFire, 2u) << "the browser's and the question's loops were running";
    EXPECT_EQ(ModalDepth(), 0u);
    Pump(2s, [] { return ui::win32::BackendCounters().Windows == 0; });
    EXPECT_EQ(ui::win32::BackendCounters().Windows, 0) << "no editor or browser window is left";
    EXPECT_EQ(Frame.ChildCount(), 0) << "the editor left the host's window";
    Pump(2s, [this] { return ThreadWindows() == WindowsWithoutEditor; });
    EXPECT_EQ(ThreadWindows(), WindowsWithoutEditor) << "no window of this thread is left";
    EXPECT_TRUE(std::filesystem::exists(PresetFile("My Song"))) << "an unanswered question deletes nothing";

    SetParameter(kBand2Active, 1.0f);
    EXPECT_EQ(Parameter(kBand2Active), 1.0f) << "the module keeps working";
    ASSERT_EQ(Dispatch(vst2::effEditOpen, Frame.Hwnd()), 1) << "and opens its editor again";
    EXPECT_EQ(Frame.ChildCount(), 1);
}

}  // namespace
}  // namespace kandrel::test
