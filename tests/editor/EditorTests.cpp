/*
 * Tests the band editor window through the headless fixture. It covers the fixed layout and checks
 * that each band's controls write their own module parameters. It checks that showing or
 * refreshing the window copies module values into the controls without sending automation. It also
 * covers the info line texts, the two filter buttons, and note and CC learning. The helpers press
 * a control by sending mouse down and up to the window at the control's centre, and open a value
 * menu by setting the fake backend's menu choice before the popup runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "editor/Editor.h"
#include "tests/editor/EditorFormFixture.h"

namespace kandrel::editor {
namespace {

using P = TBandParameter;

// The fixture base is built anew for each test, so every test gets a fresh window and module.
class EditorTest : public ::testing::Test, public test::TEditorFormFixture<TfrmEditor> {
protected:
    // Number counts from 1, so Band(1) is Bands[0]; no range check is made.
    TfrmEditor::TBand& Band(int32_t Number) { return Form->Bands[static_cast<size_t>(Number - 1)]; }
    // Where a control's top-left corner lies in the window.
    static ui::TPoint InWindow(const ui::TControl& Control) {
        ui::TPoint p{0, 0};
        // Adds each control's offset up to the root, which has no parent. For example, a control
        // at 8,187 inside a parent at 10,49 that sits on the window gives 18,236.
        for (const ui::TControl* c = &Control; c->Parent() != nullptr; c = c->Parent()) {
            p.X += c->Left();
            p.Y += c->Top();
        }
        return p;
    }
    void Press(ui::TControl& Control, ui::TShiftState Shift = ui::ssLeft,
               ui::TMouseButton Button = ui::TMouseButton::mbLeft) {
        const ui::TPoint p = InWindow(Control);
        // Presses the centre, e.g. 24,24 past the corner of a 48 by 48 dial.
        const ui::TPoint at{p.X + Control.Width() / 2, p.Y + Control.Height() / 2};
        Form->HandleMouseDown(Button, Shift, at);
        // The release drops the held-button flags from Shift, because no button is down after a
        // mouse-up; keys such as Ctrl stay in it.
        Form->HandleMouseUp(Button, Shift & ~(ui::ssLeft | ui::ssRight), at);
    }
    // Opens the input's value menu; Choose picks an item (null: dismissed).
    void OpenValueMenu(controls::TJovNumericInput& Input, std::function<ui::TMenuItem*(ui::TMenuItem&)> Choose) {
        // The choice is set before Popup because the fake backend uses it while the popup opens.
        Backend.ChooseMenuItem = std::move(Choose);
        Input.ValueMenu().Popup(*Form, {0, 0});
    }
    void ClickLearn(controls::TJovNumericInput& Input) {
        // Item 0 of a range input's value menu is Learn, as the learn-menu test checks.
        OpenValueMenu(Input, [](ui::TMenuItem& Root) { return &Root.Items(0); });
    }
    void UseNoteFilter() {
        Form->btnFilterNote.Click();
        // A failed ASSERT here returns only from this helper; the calling test carries on but is
        // marked failed.
        ASSERT_EQ(Value("Filter Type"), 0);
    }
};

TEST_F(EditorTest, LayoutFollowsTheBandNumber) {
    EXPECT_EQ(Form->ClientRect(), ui::TRect::FromBounds(0, 0, 650, 349));
    EXPECT_EQ(Form->panMain.BoundsRect(), ui::TRect::FromBounds(3, 45, 644, 301));
    EXPECT_TRUE(Form->panMain.BorderVisible());
    EXPECT_EQ(Form->panHeading.Width(), 650);
    EXPECT_EQ(Form->panInfo.BoundsRect(), ui::TRect::FromBounds(441, 8, 203, 26));
    EXPECT_EQ(Form->lblInfo.BoundsRect(), ui::TRect::FromBounds(4, 6, 192, 14));
    EXPECT_EQ(Form->btnFilterVelocity.BoundsRect(), ui::TRect::FromBounds(10, 11, 182, 28));
    EXPECT_EQ(Form->btnFilterNote.BoundsRect(), ui::TRect::FromBounds(201, 11, 182, 28));
    // Panel lefts step by 126 from band to band. The scale dial and random label lefts differ by a
    // pixel in some bands, so each band lists its own.
    const struct {
        int32_t Band, PanelLeft, ScaleLeft, RandomLabelLeft;
        const char* Caption;
    } cases[] = {{1, 10, 9, 63, "Band 1"},
                 {2, 136, 8, 63, "Band 2"},
                 {3, 262, 8, 62, "Band 3"},
                 {4, 388, 8, 63, "Band 4"},
                 {5, 514, 8, 63, "Band 5"}};
    for (const auto& c : cases) {
        TfrmEditor::TBand& b = Band(c.Band);
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(b.panBand.BoundsRect(), ui::TRect::FromBounds(c.PanelLeft, 49, 120, 242));
        EXPECT_EQ(b.dialScale.BoundsRect(), ui::TRect::FromBounds(c.ScaleLeft, 187, 48, 48));
        EXPECT_EQ(b.lblRandom.BoundsRect(), ui::TRect::FromBounds(c.RandomLabelLeft, 164, 55, 21));
        EXPECT_EQ(b.dialRandom.BoundsRect(), ui::TRect::FromBounds(63, 187, 48, 48));
        EXPECT_EQ(b.switchBand.BoundsRect(), ui::TRect::FromBounds(8, 9, 24, 24));
        EXPECT_EQ(b.inputRangeTo.BoundsRect(), ui::TRect::FromBounds(67, 65, 44, 24));
        EXPECT_EQ(b.inputVelocityMin.BoundsRect(), ui::TRect::FromBounds(8, 128, 44, 24));
        EXPECT_EQ(b.lblBand.Caption(), c.Caption);
        EXPECT_EQ(b.dialScale.ImageIndex(), TfrmEditor::kStripDialCenter);
        EXPECT_EQ(b.dialScale.Min(), -100);
        EXPECT_EQ(b.dialRandom.Max(), 200);
        EXPECT_EQ(b.inputRangeTo.MaxValue(), 127);
        EXPECT_FLOAT_EQ(b.inputRangeFrom.WheelStep(), 0.4f);
        // Both dials of a band share transparency, scroll range and wheel step.
        for (const controls::TJovGuiStitchedDial* dial : {&b.dialScale, &b.dialRandom}) {
            EXPECT_TRUE(dial->Transparent()) << "the band panel shows around the dial";
            EXPECT_FLOAT_EQ(dial->ScrollRange(), 600.0f);
            EXPECT_FLOAT_EQ(dial->WheelStep(), 0.2f);
        }
        EXPECT_TRUE(b.switchBand.Transparent());
    }
}

TEST_F(EditorTest, EveryBandControlDrivesItsOwnParameter) {
    // Each set value includes the band number, e.g. band 3 sets Range From to 13 and Velocity
    // Scale to -30, so two bands writing one parameter cannot both pass.
    for (int32_t band = 1; band <= TfrmEditor::kBandCount; ++band) {
        const struct {
            P Parameter;
            float Set;
        } cases[] = {{P::RangeFrom, 10.0f + band}, {P::RangeTo, 100.0f + band}, {P::VelocityMin, 20.0f + band},
                     {P::VelocityMax, 110.0f + band}, {P::VelocityScale, -10.0f * band}, {P::ScaleRandom, 7.0f * band}};
        for (const auto& c : cases) {
            const std::string name = TfrmEditor::ParameterName(band, c.Parameter);
            // ControlOf gives a variant of control pointers; the switch is skipped because it
            // takes a bool, and Active is checked below by flipping the switch.
            std::visit(
                [&](auto* Control) {
                    if constexpr (!std::is_same_v<decltype(Control), controls::TJovGuiStitchedSwitch*>)
                        Control->SetValue(c.Set);
                },
                Form->ControlOf(band, c.Parameter));
            EXPECT_EQ(Value(name), c.Set) << name;
        }
        // Flipping from the current state keeps the check independent of the default; On is 1 and
        // Off is 0.
        const bool was = Band(band).switchBand.Value();
        Band(band).switchBand.SetValue(!was);
        EXPECT_EQ(Value(TfrmEditor::ParameterName(band, P::Active)), was ? 0.0f : 1.0f) << band;
    }
}

TEST_F(EditorTest, UpdateControlsShowsTheModuleValuesWithoutEcho) {
    Module().SetParameterByName("Band4 Range To", 90);
    Module().SetParameterByName("Band5 Velocity Scale", -55);
    Module().SetParameterByName("Band2 Active", 1);
    Module().SetParameterByName("Filter Type", 0);
    // The automation count is taken before Show, so any value the window echoed back while filling
    // its controls would raise it.
    const size_t automated = Host.Automation().size();
    Form->Show();
    EXPECT_EQ(Band(4).inputRangeTo.Value(), 90);
    EXPECT_EQ(Band(5).dialScale.Value(), -55);
    EXPECT_TRUE(Band(2).switchBand.Value());
    EXPECT_TRUE(Form->btnFilterNote.Checked());
    EXPECT_FALSE(Form->btnFilterVelocity.Checked());
    EXPECT_EQ(Host.Automation().size(), automated) << "setting controls sends nothing back";
    EXPECT_EQ(Form->lblInfo.Caption(), "");
    Module().SetParameterByName("Filter Type", 1);
    // UpdateControls repeats the refresh on demand once the window is shown.
    Form->UpdateControls();
    EXPECT_TRUE(Form->btnFilterVelocity.Checked());
}

TEST_F(EditorTest, ScaleSpanTexts) {
    // The span runs from Scale to Scale plus Random, capped at +100%: 80 with 50 gives +80% <=>
    // +100%. A Random of 0 shows Scale alone, and 0 carries no sign.
    const struct {
        float Scale, Random;
        const char* Text;
    } cases[] = {{20, 0, "Velocity Scale: +20%"},
                 {20, 50, "Velocity Scale: +20% <=> +70%"},
                 {80, 50, "Velocity Scale: +80% <=> +100%"},
                 {0, 30, "Velocity Scale: 0% <=> +30%"},
                 {-40, 10, "Velocity Scale: -40% <=> -30%"}};
    // Bands 1 and 4 show that the text comes from the named band.
    for (int32_t band : {1, 4}) {
        for (const auto& c : cases) {
            Module().SetParameterByName(TfrmEditor::ParameterName(band, P::ScaleRandom), c.Random);
            Module().SetParameterByName(TfrmEditor::ParameterName(band, P::VelocityScale), c.Scale);
            Form->UpdateControls();
            Form->ShowParameterInfo(TfrmEditor::ParameterName(band, P::VelocityScale));
            EXPECT_EQ(Form->lblInfo.Caption(), c.Text) << "band " << band;
        }
    }
}

TEST_F(EditorTest, InfoTextsOfTheOtherParameters) {
    // Each control change writes its parameter's info text at once, so the label shows the last
    // control moved.
    Band(2).dialRandom.SetValue(30);
    EXPECT_EQ(Form->lblInfo.Caption(), "Scale Random: 30");
    Band(3).switchBand.SetValue(true);
    EXPECT_EQ(Form->lblInfo.Caption(), "Active: On");
    Band(1).inputRangeFrom.SetValue(36);
    EXPECT_EQ(Form->lblInfo.Caption(), "Range From: 36");
    Band(5).inputRangeTo.SetValue(99);
    EXPECT_EQ(Form->lblInfo.Caption(), "Range To: 99");
    Band(5).inputVelocityMin.SetValue(12);
    EXPECT_EQ(Form->lblInfo.Caption(), "Velocity Min: 12");
    for (int32_t band = 1; band <= TfrmEditor::kBandCount; ++band) {
        Band(band).inputVelocityMax.SetValue(static_cast<float>(100 + band));
        EXPECT_EQ(Form->lblInfo.Caption(), "Velocity Max: " + std::to_string(100 + band)) << band;
    }
    // These names get no info text (Filter Type, wrong case, a band past the count), so the
    // previous text stays: band 5's "Velocity Max: 105".
    for (const char* name : {"Filter Type", "Band1 velocity max", "Band6 Active"}) {
        Form->ShowParameterInfo(name);
        EXPECT_EQ(Form->lblInfo.Caption(), "Velocity Max: 105") << name;
    }
}

TEST_F(EditorTest, FilterButtonsSendOnlyAChange) {
    Form->UpdateControls();
    const float start = Value("Filter Type");
    // Works from whichever filter the module starts with.
    ui::TSpeedButton& checked = start != 0 ? Form->btnFilterVelocity : Form->btnFilterNote;
    ui::TSpeedButton& other = start != 0 ? Form->btnFilterNote : Form->btnFilterVelocity;
    ASSERT_TRUE(checked.Checked());
    const size_t automated = Host.Automation().size();
    Press(checked);
    EXPECT_EQ(Host.Automation().size(), automated) << "the checked button sends nothing";
    Press(other);
    EXPECT_GT(Host.Automation().size(), automated) << "a change is sent";
    EXPECT_EQ(Value("Filter Type"), start != 0 ? 0.0f : 1.0f);
    EXPECT_TRUE(other.Checked());
    EXPECT_FALSE(checked.Checked());
}

TEST_F(EditorTest, LearnItemIsFirstAndEnabledOnlyUnderTheNoteFilter) {
    // Under the velocity filter, Learn is listed on every range input but disabled.
    Form->btnFilterVelocity.Click();
    for (int32_t band = 1; band <= TfrmEditor::kBandCount; ++band) {
        for (controls::TJovNumericInput* input : {&Band(band).inputRangeFrom, &Band(band).inputRangeTo}) {
            bool enabled = true;
            OpenValueMenu(*input, [&enabled](ui::TMenuItem& Root) {
                EXPECT_EQ(Root.Items(0).Caption, "Learn");
                EXPECT_EQ(Root.Items(1).Kind(), ui::TMenuItemKind::Separator);
                enabled = Root.Items(0).Enabled;
                // Returning null dismisses the menu, so no item runs.
                return nullptr;
            });
            EXPECT_FALSE(enabled) << "band " << band;
        }
    }
    UseNoteFilter();
    bool enabled = false;
    OpenValueMenu(Band(4).inputRangeTo, [&enabled](ui::TMenuItem& Root) {
        enabled = Root.Items(0).Enabled;
        return nullptr;
    });
    EXPECT_TRUE(enabled);
    OpenValueMenu(Band(4).inputVelocityMax, [](ui::TMenuItem& Root) {
        EXPECT_NE(Root.Items(0).Caption, "Learn") << "only the range inputs learn notes";
        return nullptr;
    });
}

TEST_F(EditorTest, LearnedNoteGoesIntoTheWaitingInput) {
    UseNoteFilter();
    controls::TJovNumericInput& from = Band(1).inputRangeFrom;
    from.SetValue(20);
    ClickLearn(from);
    // Mode 3 is note learning here, against 1 for CC learn and 2 for Set CC below; 0 is off.
    EXPECT_EQ(Module().MidiLearnMode(), 3);
    EXPECT_TRUE(from.Highlight());
    EXPECT_EQ(Form->NoteLearnInput(), &from);
    // The note arrives as if played: the waiting input takes it, writes its parameter and the info
    // line, and learning ends.
    Form->NoteLearned(60);
    EXPECT_EQ(from.Value(), 60);
    EXPECT_EQ(Value("Band1 Range From"), 60);
    EXPECT_EQ(Form->lblInfo.Caption(), "Range From: 60");
    EXPECT_FALSE(from.Highlight());
    EXPECT_EQ(Module().MidiLearnMode(), 0);

    // The same note again changes nothing but still ends learning.
    ClickLearn(from);
    Form->NoteLearned(60);
    EXPECT_FALSE(from.Highlight());
    EXPECT_EQ(Module().MidiLearnMode(), 0);
}

// A second Learn on the same input turns learning off, and Learn on another input while one waits
// also stops, arming neither.
TEST_F(EditorTest, LearnTwiceStopsAndAnotherInputArmsNothing) {
    UseNoteFilter();
    controls::TJovNumericInput& waiting = Band(2).inputRangeFrom;
    ClickLearn(waiting);
    ClickLearn(waiting);
    EXPECT_EQ(Module().MidiLearnMode(), 0);
    EXPECT_FALSE(waiting.Highlight());

    ClickLearn(waiting);
    ClickLearn(Band(3).inputRangeTo);
    EXPECT_EQ(Module().MidiLearnMode(), 0);
    EXPECT_FALSE(waiting.Highlight());
    EXPECT_FALSE(Band(3).inputRangeTo.Highlight());
}

TEST_F(EditorTest, EveryWayOutOfNoteLearningSwitchesTheHighlightOff) {
    UseNoteFilter();
    controls::TJovNumericInput& input = Band(5).inputRangeTo;
    // ModeAfter is the learn mode each exit leaves; choosing a CC learn item switches to that mode
    // instead of off.
    const struct {
        const char* What;
        std::function<void()> End;
        uint8_t ModeAfter;
    } cases[] = {
        {"main panel click", [this] { Form->panMainClick(); }, 0},
        {"MIDI CC Learn chosen", [this] { Form->ddmMenu_MidiCCLearnClick(); }, 1},
        {"MIDI Set CC chosen", [this] { Form->ddmMenu_MidiSetCCClick(); }, 2},
        {"filter button pressed", [this] { Press(Form->btnFilterNote); }, 0},
        {"another control pressed", [this] { Press(Band(1).switchBand, ui::ssRight, ui::TMouseButton::mbRight); }, 0},
    };
    for (const auto& c : cases) {
        // Each case re-arms from mode 0, so one exit's mode cannot carry into the next.
        Module().SetMidiLearnMode(0);
        ClickLearn(input);
        ASSERT_TRUE(input.Highlight());
        c.End();
        EXPECT_FALSE(input.Highlight()) << c.What;
        EXPECT_EQ(Module().MidiLearnMode(), c.ModeAfter) << c.What;
    }
}

TEST_F(EditorTest, PressOnADialWhileWaitingCancelsThenWorks) {
    UseNoteFilter();
    Module().SetParameterByName("Band1 Velocity Scale", 40);
    Form->UpdateControls();
    ClickLearn(Band(1).inputRangeFrom);
    // A Ctrl+left press on the dial cancels the waiting learn and still resets the dial to 0, so
    // the cancel does not swallow the press.
    Press(Band(1).dialScale, ui::ssLeft | ui::ssCtrl);
    EXPECT_EQ(Module().MidiLearnMode(), 0);
    EXPECT_FALSE(Band(1).inputRangeFrom.Highlight());
    EXPECT_EQ(Value("Band1 Velocity Scale"), 0) << "Ctrl+click resets";
    EXPECT_EQ(Band(1).dialScale.Value(), 0);
    EXPECT_EQ(Form->lblInfo.Caption(), "Velocity Scale: 0%");
}

TEST_F(EditorTest, LearnModeOnePressAssignsTheControlsParameter) {
    // After MIDI CC Learn is chosen, one press makes that control's parameter the learn target; a
    // controller move then binds it.
    Form->ddmMenu_MidiCCLearnClick();
    Press(Band(4).dialRandom);
    EXPECT_EQ(Module().MidiLearnParameter(), "Band4 Scale Random");
    EXPECT_EQ(Form->lblInfo.Caption(), "MIDI Learn: Move MIDI controller");
    // 0xB0 is the MIDI control change status on channel 1, here for controller 33 with value 64.
    Host.Play(0xB0, 33, 64);
    const int32_t index = Module().MidiCCList->IndexOfParameter("Band4 Scale Random");
    ASSERT_GE(index, 0);
    EXPECT_EQ(Module().MidiCCList->GetItem(index).CC(), 33);
}

}  // namespace
}  // namespace kandrel::editor
