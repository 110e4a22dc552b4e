// The editor's learning and automation paths end to end, as a musician and a
// host meet them: the real editor open in a host frame, every user action a
// mouse event in the system's input queue (SendInput) at the control's place
// or at the chosen item of the native popup menu, and the host's processing
// thread sending parameters, controllers and notes. What the processing thread
// hands over must show in the window at the host's next idle call. The module
// is made in-process so the test can read what only the window shows (the
// info line, a control's value, a box's highlight) and the learn state.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/ModalLoops.h"
#include "editor/Editor.h"
#include "editor/ModuleEditorLink.h"
#include "host/win32/HostFrame.h"
#include "host/win32/WindowCapture.h"
#include "plugin/VSTPluginBaseDM.h"
#include "tests/gui/EditorPlaces.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RealEditorFactory.h"
#include "ui/win32/ModuleResources.h"
#include "ui/win32/Win32Platform.h"
#include "vst2/EditorFactory.h"
#include "vst2/ModuleRegistry.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

// The band switches' squares (24 x 24), for pictures.
constexpr RECT kBand2SwitchArea{3 + 136 + 8, 45 + 49 + 9, 3 + 136 + 8 + 24, 45 + 49 + 9 + 24};
constexpr RECT kBand3SwitchArea{3 + 262 + 8, 45 + 49 + 9, 3 + 262 + 8 + 24, 45 + 49 + 9 + 24};

// What the host was told: parameter changes the plug-in reported (any thread).
std::atomic<int32_t> gAutomations{0};

intptr_t HostCallback(vst2::AEffect*, int32_t Opcode, int32_t, intptr_t, void*, float) {
    if (Opcode == vst2::audioMasterAutomate) ++gAutomations;
    return Opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// Ends a popup menu left open, so a fault fails the test instead of hanging it.
std::atomic<bool> gWatchdogFired{false};
void CALLBACK Watchdog(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    gWatchdogFired = true;
    EndMenu();
    EndModalLoops(1);
}

HWND OpenMenuWindow() {
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

// Runs on a second thread while the menu's loop runs on the test's thread:
// waits for the popup menu, then clicks its item Caption with the mouse.
// Answers what went wrong, empty when the click was made.
std::string ClickMenuItemWhenOpen(const std::wstring& Caption) {
    HWND window = nullptr;
    for (int tries = 0; tries < 150 && window == nullptr; ++tries) {
        window = OpenMenuWindow();
        if (window == nullptr) Sleep(20);
    }
    if (window == nullptr) return "no popup menu opened";
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        if (Caption != text) continue;
        RECT item{};
        if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &item)) return "the item has no place on the screen";
        const POINT middle{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        InjectMouse(middle, 0);
        Sleep(40);
        InjectMouse(middle, MOUSEEVENTF_LEFTDOWN);
        Sleep(40);
        InjectMouse(middle, MOUSEEVENTF_LEFTUP);
        return {};
    }
    return "the menu has no item with that caption";
}

class EditorLearnEndToEnd : public ::testing::Test {
protected:
    EditorLearnEndToEnd() : Frame(L"kandrel editor learning") {
        Frame.SetClientSize(editor::TfrmEditor::kEditorClientWidth, editor::TfrmEditor::kEditorClientHeight);
        Frame.Show();
        Effect = vst2::CreateEffect(&HostCallback);
        gOpened = nullptr;
        if (Effect != nullptr && Effect->dispatcher(Effect, vst2::effEditOpen, 0, 0, Frame.Hwnd(), 0.0f) == 1)
            Form = gOpened;
        Editor = Frame.FirstChild();
        Pump(100ms);
        gWatchdogFired = false;
    }
    ~EditorLearnEndToEnd() override {
        if (Effect != nullptr) {
            Effect->dispatcher(Effect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
            Effect->dispatcher(Effect, vst2::effClose, 0, 0, nullptr, 0.0f);
        }
        Pump(20ms);
    }
    void SetUp() override {
        ASSERT_NE(Form, nullptr);
        ASSERT_NE(Editor, nullptr);
    }

    TVSTPluginBase& Module() const { return Form->Module(); }
    std::string InfoLine() const { return Form->lblInfo.Caption(); }

    // The mouse at the editor's point P, as the user moves and presses it.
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
    void RightClick(POINT P) {
        Mouse(P);
        Mouse(P, MOUSEEVENTF_RIGHTDOWN);
        Mouse(P, MOUSEEVENTF_RIGHTUP);
    }

    // Opens a popup menu with the user's click Open and chooses its item
    // Caption with the mouse.
    void ChooseFromMenu(const std::function<void()>& Open, const std::wstring& Caption) {
        std::string failure = "the menu was not driven";
        std::atomic<bool> clicked{false};
        std::thread picker([&] {
            failure = ClickMenuItemWhenOpen(Caption);
            clicked = true;
        });
        const UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, &Watchdog);
        Open();
        Pump(5s, [&clicked] { return clicked.load() && OpenMenuWindow() == nullptr && ModalDepth() == 0; });
        KillTimer(nullptr, watchdog);
        picker.join();
        EXPECT_EQ(failure, "");
        EXPECT_FALSE(gWatchdogFired) << "the menu was ended by the watchdog, not by the chosen item";
        EXPECT_EQ(ModalDepth(), 0u);
    }

    // The host's processing thread: a call of Work there, finished before this returns.
    static void OnProcessingThread(const std::function<void()>& Work) { std::thread(Work).join(); }

    // One block on the processing thread: the host delivers one MIDI message
    // (effProcessEvents), then asks for the block's audio.
    void ProcessMidi(uint8_t Status, uint8_t Data1, uint8_t Data2) {
        OnProcessingThread([this, Status, Data1, Data2] {
            vst2::VstMidiEvent event{};
            event.type = vst2::kVstMidiType;
            event.byteSize = vst2::kMidiEventByteSize;
            event.midiData[0] = static_cast<char>(Status);
            event.midiData[1] = static_cast<char>(Data1);
            event.midiData[2] = static_cast<char>(Data2);
            vst2::VstEvents list{};
            list.numEvents = 1;
            list.events[0] = reinterpret_cast<vst2::VstEvent*>(&event);
            Effect->dispatcher(Effect, vst2::effProcessEvents, 0, 0, &list, 0.0f);

            constexpr int32_t frames = 64;
            std::vector<std::vector<float>> buffers(static_cast<size_t>(Effect->numInputs + Effect->numOutputs),
                                                    std::vector<float>(frames, 0.0f));
            std::vector<float*> channels;
            for (auto& buffer : buffers) channels.push_back(buffer.data());
            Effect->processReplacing(Effect, channels.data(), channels.data() + Effect->numInputs, frames);
        });
    }

    // The host's idle call; nothing else is dispatched, so the window's own
    // delivery timer cannot have run before it.
    void HostIdle() { Effect->dispatcher(Effect, vst2::effEditIdle, 0, 0, nullptr, 0.0f); }

    // What the editor shows inside Area (window coordinates), drawn now.
    std::vector<uint32_t> PictureOf(const RECT& Area) {
        UpdateWindow(Editor);
        const host::TCapture shot = host::CaptureClientArea(Editor);
        std::vector<uint32_t> pixels;
        for (LONG y = Area.top; y < Area.bottom; ++y)
            for (LONG x = Area.left; x < Area.right; ++x) pixels.push_back(shot.At(x, y));
        return pixels;
    }

    const TRealEditorFactory Factory;
    host::THostFrame Frame;
    vst2::AEffect* Effect = nullptr;
    editor::TfrmEditor* Form = nullptr;
    HWND Editor = nullptr;
};

TEST_F(EditorLearnEndToEnd, HostAutomationShowsOnTheControlsAtTheNextIdleCallWithoutEchoingBack) {
    editor::TfrmEditor::TBand& band1 = Form->Bands[0];
    editor::TfrmEditor::TBand& band2 = Form->Bands[1];
    ASSERT_FALSE(band2.switchBand.Value());
    ASSERT_EQ(band1.dialScale.Value(), 0.0f);
    const std::vector<uint32_t> switchOff = PictureOf(kBand2SwitchArea);
    const std::vector<uint32_t> band3Before = PictureOf(kBand3SwitchArea);

    OnProcessingThread([this] {
        Effect->setParameter(Effect, kBand2Active, 1.0f);
        Effect->setParameter(Effect, kBand1VelocityScale, 0.75f);  // +50 of -100 ... 100
    });
    EXPECT_FALSE(band2.switchBand.Value()) << "no control is touched from the processing thread";
    EXPECT_EQ(band1.dialScale.Value(), 0.0f);

    gAutomations = 0;
    HostIdle();
    EXPECT_TRUE(band2.switchBand.Value()) << "the Band2 switch shows the automated value";
    EXPECT_EQ(band1.dialScale.Value(), 50.0f) << "and so does band 1's Scale dial";
    EXPECT_EQ(gAutomations.load(), 0) << "setting the controls sends nothing back to the host";
    EXPECT_EQ(InfoLine(), "") << "nor does it describe a parameter";
    EXPECT_EQ(Effect->getParameter(Effect, kBand2Active), 1.0f);

    EXPECT_NE(PictureOf(kBand2SwitchArea), switchOff) << "the switch is drawn in its on look";
    EXPECT_EQ(PictureOf(kBand3SwitchArea), band3Before) << "band 3's switch stays as it was";
}

TEST_F(EditorLearnEndToEnd, MidiCCLearnFromTheMenuAssignsTheNextControllerToTheClickedDial) {
    ChooseFromMenu([this] { Click(kMenuButton); }, L"MIDI CC Learn");
    EXPECT_EQ(Module().MidiLearnMode(), 1);
    EXPECT_EQ(InfoLine(), "MIDI Learn: Click control");

    const float scale = Effect->getParameter(Effect, kBand1VelocityScale);
    Click(kBand1ScaleDial);
    EXPECT_EQ(InfoLine(), "MIDI Learn: Move MIDI controller");
    EXPECT_EQ(Module().MidiLearnMode(), 1) << "still waiting, now for a controller";
    EXPECT_EQ(Module().MidiLearnParameter(), "Band1 Velocity Scale");

    ProcessMidi(0xB4, 74, 100);  // controller 74 on channel 5
    EXPECT_EQ(InfoLine(), "MIDI Learn: Move MIDI controller") << "nothing is shown from the processing thread";
    HostIdle();
    EXPECT_EQ(InfoLine(), "Band1 Velocity Scale = CC# 74") << "the host's idle call delivers the notice";
    EXPECT_EQ(Module().MidiLearnMode(), 0) << "learning is over";
    const int32_t item = Module().MidiCCList->IndexOfParameter("Band1 Velocity Scale");
    ASSERT_GE(item, 0);
    EXPECT_EQ(Module().MidiCCList->GetItem(item).CC(), 74);
    EXPECT_EQ(Module().MidiCCList->Count(), 1);
    EXPECT_EQ(Effect->getParameter(Effect, kBand1VelocityScale), scale) << "learning keeps the value";

    // The assignment drives the parameter now, and the dial follows at idle.
    ProcessMidi(0xB0, 74, 127);
    EXPECT_EQ(Effect->getParameter(Effect, kBand1VelocityScale), 1.0f);
    HostIdle();
    EXPECT_EQ(Form->Bands[0].dialScale.Value(), 100.0f);
    EXPECT_EQ(Module().MidiCCList->Count(), 1) << "a further controller learns nothing";
}

TEST_F(EditorLearnEndToEnd, NoteLearningTakesThePlayedNoteIntoTheRangeInputAtTheNextIdleCall) {
    controls::TJovNumericInput& from = Form->Bands[0].inputRangeFrom;
    Click(kFilterByNote);
    ASSERT_EQ(Effect->getParameter(Effect, kFilterType), 0.0f) << "the bands filter by note number";
    ASSERT_TRUE(Form->btnFilterNote.Checked());
    ASSERT_EQ(from.Value(), 0.0f);

    ChooseFromMenu([this] { RightClick(kBand1RangeFromInput); }, L"Learn");
    EXPECT_EQ(Module().MidiLearnMode(), 3);
    EXPECT_EQ(Form->NoteLearnInput(), &from);
    EXPECT_TRUE(from.Highlight()) << "the waiting box is highlighted";

    ProcessMidi(0x90, 60, 100);
    EXPECT_EQ(from.Value(), 0.0f) << "no control is touched from the processing thread";
    EXPECT_TRUE(from.Highlight());
    HostIdle();
    EXPECT_EQ(from.Value(), 60.0f) << "the host's idle call delivers the note";
    EXPECT_FALSE(from.Highlight());
    EXPECT_EQ(Module().MidiLearnMode(), 0);
    EXPECT_FLOAT_EQ(Effect->getParameter(Effect, kBand1RangeFrom), 60.0f / 127.0f) << "the module has it too";
    EXPECT_EQ(InfoLine(), "Range From: 60");

    // Learning is over: the next note is played, not learned.
    ProcessMidi(0x90, 72, 100);
    HostIdle();
    EXPECT_EQ(from.Value(), 60.0f);
}

}  // namespace
}  // namespace kandrel::test
