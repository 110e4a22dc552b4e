// The Linux editor's learning end to end, with the module made inside the
// test program (as the Windows learning tests make it) so that what only the
// window shows can be read: the info line, a range box's value and highlight,
// the learn state. The editor is the one Kandrel.so opens (its own thread and
// display connection, in a host's window under Xvfb); every user action is
// real input through XTest, and notes and controllers come from a host's
// processing thread. What the editor holds is read on its own thread, under
// the module's lock, as the editor thread itself reads it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/Editor.h"
#include "editor/UiStyleManager.h"
#include "editor/x11/X11EditorLink.h"
#include "plugin/StyleManager.h"
#include "plugin/VSTPluginBaseDM.h"
#include "tests/engine/SettingsScratch.h"
#include "tests/gui/EditorPlaces.h"
#include "tests/x11/X11TestHost.h"
#include "vst2/EditorFactory.h"
#include "vst2/ModuleRegistry.h"
#include "vst2/VSTModule.h"

namespace kandrel::test {
namespace {

using namespace std::chrono_literals;

editor::TX11EditorLink* gLink = nullptr;

// The Linux editor as Kandrel.so's registration makes it, the link kept at hand.
std::unique_ptr<vst2::IModuleEditor> OpenLinuxEditor(vst2::TVSTModule& Module, void* ParentWindow) {
    auto link = std::make_unique<editor::TX11EditorLink>(dynamic_cast<TVSTPluginBase&>(Module), ParentWindow);
    gLink = link.get();
    return link;
}

intptr_t HostCallback(vst2::AEffect*, int32_t Opcode, int32_t, intptr_t, void*, float) {
    return Opcode == vst2::audioMasterVersion ? 2400 : 0;
}

class LinuxEditorLearning : public ::testing::Test {
protected:
    LinuxEditorLearning() : FPreviousStyles(SetStyleManager(&FStyles)), FPreviousFactory(vst2::EditorFactory()) {
        vst2::RegisterEditorFactory(&OpenLinuxEditor, true);
        Effect = vst2::CreateEffect(&HostCallback);
        gLink = nullptr;
        if (Effect != nullptr && Effect->dispatcher(Effect, vst2::effEditOpen, 0, 0, Host.ParentArgument(), 0.0f) == 1)
            Link = gLink;
    }
    ~LinuxEditorLearning() override {
        if (Effect != nullptr) {
            Effect->dispatcher(Effect, vst2::effEditClose, 0, 0, nullptr, 0.0f);
            Effect->dispatcher(Effect, vst2::effClose, 0, 0, nullptr, 0.0f);
        }
        vst2::RegisterEditorFactory(FPreviousFactory);
        SetStyleManager(FPreviousStyles);
    }
    void SetUp() override {
        ASSERT_NE(Link, nullptr);
        ASSERT_TRUE(Host.IdleUntilPainted(Idle));
    }

    // Reads (or does) What on the editor thread with the module's lock held.
    template <class TResult>
    TResult OnEditorThread(const std::function<TResult(editor::TfrmEditor&)>& What) {
        TResult result{};
        Link->Thread().Run(&Module().UiLock(), [&] { result = What(dynamic_cast<editor::TfrmEditor&>(*Link->Form())); });
        return result;
    }
    std::string InfoLine() {
        return OnEditorThread<std::string>([](editor::TfrmEditor& Form) { return Form.lblInfo.Caption(); });
    }
    TVSTPluginBase& Module() { return dynamic_cast<TVSTPluginBase&>(*vst2::TVSTModule::FromEffect(Effect)); }

    void Settle() { Host.IdleFor(Idle, 80ms, 20ms); }
    void Click(TPlace P, unsigned int Button = Button1) {
        Host.Click(P.x, P.y, Button);
        Settle();
    }

    // One block on a host's processing thread: one MIDI message, then the block's audio.
    void ProcessMidi(uint8_t StatusByte, uint8_t Data1, uint8_t Data2) {
        std::thread([this, StatusByte, Data1, Data2] {
            vst2::VstMidiEvent event{};
            event.type = vst2::kVstMidiType;
            event.byteSize = vst2::kMidiEventByteSize;
            event.midiData[0] = static_cast<char>(StatusByte);
            event.midiData[1] = static_cast<char>(Data1);
            event.midiData[2] = static_cast<char>(Data2);
            vst2::VstEvents list{};
            list.numEvents = 1;
            list.events[0] = reinterpret_cast<vst2::VstEvent*>(&event);
            Effect->dispatcher(Effect, vst2::effProcessEvents, 0, 0, &list, 0.0f);
            std::vector<float> left(64), right(64);
            float* outputs[] = {left.data(), right.data()};
            Effect->processReplacing(Effect, nullptr, outputs, 64);
        }).join();
    }

    TSettingsScratch Settings;  // the skin is read from a private folder
    TX11TestHost Host;
    editor::TUiStyleManager FStyles;
    IStyleManager* FPreviousStyles;
    vst2::TEditorFactory FPreviousFactory;
    vst2::AEffect* Effect = nullptr;
    editor::TX11EditorLink* Link = nullptr;
    const TX11TestHost::TIdle Idle = [this] { Effect->dispatcher(Effect, vst2::effEditIdle, 0, 0, nullptr, 0.0f); };
};

TEST_F(LinuxEditorLearning, NoteLearningTakesThePlayedNoteIntoTheRangeBox) {
    Click(kFilterByNote);
    ASSERT_EQ(Effect->getParameter(Effect, kFilterType), 0.0f) << "the bands filter by note number";

    Host.Click(kBand1RangeFromInput.x, kBand1RangeFromInput.y, Button3);
    ASSERT_TRUE(Host.ChooseMenuItem(Idle, "Learn"));
    ASSERT_TRUE(Host.IdleUntilMenusClosed(Idle));
    EXPECT_EQ(Module().MidiLearnMode(), 3);
    EXPECT_TRUE(OnEditorThread<bool>([](editor::TfrmEditor& Form) {
        return Form.NoteLearnInput() == &Form.Bands[0].inputRangeFrom && Form.Bands[0].inputRangeFrom.Highlight();
    })) << "Band1 From waits for a note, highlighted";

    ProcessMidi(0x90, 60, 100);
    Settle();
    EXPECT_EQ(OnEditorThread<float>([](editor::TfrmEditor& Form) { return Form.Bands[0].inputRangeFrom.Value(); }),
              60.0f);
    EXPECT_FALSE(OnEditorThread<bool>([](editor::TfrmEditor& Form) { return Form.Bands[0].inputRangeFrom.Highlight(); }))
        << "the highlight is off";
    EXPECT_EQ(Module().MidiLearnMode(), 0);
    EXPECT_FLOAT_EQ(Effect->getParameter(Effect, kBand1RangeFrom), 60.0f / 127.0f) << "the module has it too";
    EXPECT_EQ(InfoLine(), "Range From: 60");

    ProcessMidi(0x90, 72, 100);
    Settle();
    EXPECT_EQ(OnEditorThread<float>([](editor::TfrmEditor& Form) { return Form.Bands[0].inputRangeFrom.Value(); }),
              60.0f) << "learning is over: the next note is played, not learned";
}

TEST_F(LinuxEditorLearning, MidiCCLearnFromTheMenuAssignsTheNextControllerToTheClickedDial) {
    Host.Click(kMenuButton.x, kMenuButton.y);
    ASSERT_TRUE(Host.ChooseMenuItem(Idle, "MIDI CC Learn"));
    ASSERT_TRUE(Host.IdleUntilMenusClosed(Idle));
    EXPECT_EQ(Module().MidiLearnMode(), 1);
    EXPECT_EQ(InfoLine(), "MIDI Learn: Click control");

    const float scale = Effect->getParameter(Effect, kBand1VelocityScale);
    Click(kBand1ScaleDial);
    EXPECT_EQ(InfoLine(), "MIDI Learn: Move MIDI controller");
    EXPECT_EQ(Module().MidiLearnMode(), 1) << "still waiting, now for a controller";
    EXPECT_EQ(Module().MidiLearnParameter(), "Band1 Velocity Scale");

    ProcessMidi(0xB4, 74, 100);  // controller 74 on channel 5
    Settle();
    EXPECT_EQ(InfoLine(), "Band1 Velocity Scale = CC# 74") << "shown after the host's idle calls";
    EXPECT_EQ(Module().MidiLearnMode(), 0) << "learning is over";
    const int32_t item = Module().MidiCCList->IndexOfParameter("Band1 Velocity Scale");
    ASSERT_GE(item, 0);
    EXPECT_EQ(Module().MidiCCList->GetItem(item).CC(), 74);
    EXPECT_EQ(Module().MidiCCList->Count(), 1);
    EXPECT_EQ(Effect->getParameter(Effect, kBand1VelocityScale), scale) << "learning keeps the value";

    // The assignment drives the parameter now, and the dial follows.
    ProcessMidi(0xB0, 74, 127);
    EXPECT_EQ(Effect->getParameter(Effect, kBand1VelocityScale), 1.0f);
    Settle();
    EXPECT_EQ(OnEditorThread<float>([](editor::TfrmEditor& Form) { return Form.Bands[0].dialScale.Value(); }), 100.0f);
    EXPECT_EQ(Module().MidiCCList->Count(), 1) << "a further controller learns nothing";
}

}  // namespace
}  // namespace kandrel::test
