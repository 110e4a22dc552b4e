// The real editor opened and closed again and again while a second thread
// keeps processing MIDI through the same module, as a host's audio thread
// does. The module is made in-process (vst2::CreateEffect with the real
// editor), so the backend's GDI+ counts and the editor's learn menu are at
// hand. Afterwards no window, GDI object or GDI+ object is left, and a learn
// mode started before a close ends with the window: the controllers and notes
// that follow learn nothing.
#include "ui/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/Editor.h"
#include "editor/ModuleEditorLink.h"
#include "host/win32/HostFrame.h"
#include "plugin/VSTPluginBaseDM.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/RealEditorFactory.h"
#include "ui/win32/BackendCounters.h"
#include "ui/win32/ModuleResources.h"
#include "ui/win32/Win32Platform.h"
#include "vst2/EditorFactory.h"
#include "vst2/ModuleRegistry.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t kController = 20;  // assigned to nothing until something learns it

// Note-ons the module sent to the host, from the processing thread.
std::atomic<int64_t> gNotesOut{0};

intptr_t HostCallback(vst2::AEffect*, int32_t Opcode, int32_t, intptr_t, void* Ptr, float) {
    if (Opcode == vst2::audioMasterProcessEvents && Ptr != nullptr) {
        const auto* events = static_cast<const vst2::VstEvents*>(Ptr);
        for (int32_t i = 0; i < events->numEvents; ++i) {
            const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(events->events[i]);
            if (midi->type == vst2::kVstMidiType && (static_cast<uint8_t>(midi->midiData[0]) & 0xF0) == 0x90)
                ++gNotesOut;
        }
    }
    return Opcode == vst2::audioMasterVersion ? 2400 : 0;
}

// The host's processing thread: blocks of 64 frames without pause, each with a
// note-on and a controller (none while kept quiet), through effProcessEvents
// and processReplacing.
class TProcessingThread {
public:
    explicit TProcessingThread(vst2::AEffect* Effect) : FEffect(Effect), FThread([this] { Run(); }) {}
    ~TProcessingThread() { Stop(); }

    void Stop() {
        FStop = true;
        if (FThread.joinable()) FThread.join();
    }

    // Returns once a whole block has run as asked.
    void SetQuiet(bool Quiet) {
        FQuiet = Quiet;
        const int64_t start = FBlocks.load();
        for (int waited = 0; FBlocks.load() < start + 2 && waited < 2000; ++waited) Sleep(1);
    }
    // Note-ons sent to the module so far.
    int64_t NotesIn() const { return FNotesIn.load(); }

private:
    void Run() {
        vst2::VstMidiEvent records[2]{};
        vst2::VstEvents list{};
        for (int i = 0; i < 2; ++i) {
            records[i].type = vst2::kVstMidiType;
            records[i].byteSize = vst2::kMidiEventByteSize;
            list.events[i] = reinterpret_cast<vst2::VstEvent*>(&records[i]);
        }
        std::vector<std::vector<float>> channels(static_cast<size_t>(std::max(FEffect->numOutputs, 2)),
                                                 std::vector<float>(64));
        std::vector<float*> outputs;
        for (auto& channel : channels) outputs.push_back(channel.data());
        FEffect->dispatcher(FEffect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
        for (int64_t block = 0; !FStop.load(); ++block) {
            const bool quiet = FQuiet.load();
            records[0].midiData[0] = static_cast<char>(0x90);
            records[0].midiData[1] = static_cast<char>(36 + block % 48);
            records[0].midiData[2] = 100;
            records[1].midiData[0] = static_cast<char>(0xB0);
            records[1].midiData[1] = static_cast<char>(kController);
            records[1].midiData[2] = static_cast<char>(block % 128);
            list.numEvents = quiet ? 0 : 2;
            FEffect->dispatcher(FEffect, vst2::effProcessEvents, 0, 0, &list, 0.0f);
            FEffect->processReplacing(FEffect, nullptr, outputs.data(), 64);
            if (!quiet) ++FNotesIn;
            ++FBlocks;
        }
        FEffect->dispatcher(FEffect, vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
    }

    vst2::AEffect* FEffect;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FQuiet{false};
    std::atomic<int64_t> FBlocks{0};
    std::atomic<int64_t> FNotesIn{0};
    std::thread FThread;  // last: starts once the fields above exist
};

std::vector<float> ParameterValues(vst2::AEffect* Effect) {
    std::vector<float> values;
    for (int32_t i = 0; i < Effect->numParams; ++i) values.push_back(Effect->getParameter(Effect, i));
    return values;
}

TEST(EditorCycles, OpenCloseWhileMidiIsProcessedLeavesNothingBehindAndNoLearnModeRunning) {
    const TRealEditorFactory factory;
    host::THostFrame frame(L"kandrel cycles");
    frame.Show();
    vst2::AEffect* effect = vst2::CreateEffect(&HostCallback);
    ASSERT_NE(effect, nullptr);
    const std::unique_ptr<vst2::AEffect, void (*)(vst2::AEffect*)> closing(
        effect, [](vst2::AEffect* E) { E->dispatcher(E, vst2::effClose, 0, 0, nullptr, 0.0f); });
    auto& module = dynamic_cast<TVSTPluginBase&>(*vst2::TVSTModule::FromEffect(effect));

    // Wine makes some objects on the first uses (fonts, caches) and keeps them:
    // count after two cycles.
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        ASSERT_EQ(effect->dispatcher(effect, vst2::effEditOpen, 0, 0, frame.Hwnd(), 0.0f), 1);
        UpdateWindow(frame.FirstChild());
        Pump(5ms);
        effect->dispatcher(effect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
    }
    const int32_t gdiBefore = ProcessGdiObjects();
    const int32_t windowsBefore = ThreadWindows();
    ASSERT_GT(gdiBefore, 0);
    const std::vector<float> parameters = ParameterValues(effect);
    const int32_t assignments = module.MidiCCList->Count();
    gNotesOut = 0;

    int64_t notesIn = 0;
    {
        TProcessingThread processing(effect);
        for (int cycle = 0; cycle < 20; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            // Every fourth cycle learns a controller, every fourth a note;
            // nothing may arrive meanwhile, or it would be learned before the close.
            const uint8_t learn = cycle % 4 == 1 ? 1 : cycle % 4 == 3 ? 3 : 0;
            if (learn != 0) processing.SetQuiet(true);
            gOpened = nullptr;
            ASSERT_EQ(effect->dispatcher(effect, vst2::effEditOpen, 0, 0, frame.Hwnd(), 0.0f), 1);
            ASSERT_NE(gOpened, nullptr);
            UpdateWindow(frame.FirstChild());
            Pump(5ms);
            if (learn == 1) {
                gOpened->ddmMenu_MidiCCLearnClick();
                gOpened->LearnParameter("Band3 Velocity Scale");  // what a click on its dial does now
            } else if (learn == 3) {
                // "Learn" in the Band2 Range From box's menu.
                const auto input = reinterpret_cast<intptr_t>(&gOpened->Bands[1].inputRangeFrom);
                ui::TMenuItem item("Learn", static_cast<int64_t>(input));
                gOpened->LearnItemClick(item);
            }
            ASSERT_EQ(module.MidiLearnMode(), learn);
            effect->dispatcher(effect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
            EXPECT_EQ(module.MidiLearnMode(), 0) << "closing ends the learn mode";
            processing.SetQuiet(false);  // controllers and notes arrive again
            EXPECT_EQ(ui::win32::BackendCounters().Windows, 0);
        }
        processing.Stop();
        notesIn = processing.NotesIn();
    }
    EXPECT_GT(notesIn, 20);
    EXPECT_EQ(gNotesOut.load(), notesIn) << "every note played through; none was taken by a learn mode";
    EXPECT_EQ(module.MidiCCList->Count(), assignments) << "no controller was learned";
    EXPECT_EQ(ParameterValues(effect), parameters) << "no parameter changed";

    Pump(50ms);
    EXPECT_EQ(ThreadWindows(), windowsBefore) << "no window of this thread is left";
    EXPECT_EQ(ProcessGdiObjects(), gdiBefore) << "no GDI object is left";
    const ui::win32::TBackendCounters counters = ui::win32::BackendCounters();
    EXPECT_EQ(counters.GdiplusObjects, 0) << "no GDI+ object is left";
    EXPECT_EQ(counters.GdiplusReferences, 0);
    EXPECT_EQ(counters.Windows, 0);
}

}  // namespace
}  // namespace kandrel::test
