/*
 * Exercises the editor's menu frame: the heading, info line, MIDI learn modes, CC assignment
 * removal, skins, init, preset save and load, browser placement, control presses and updates, the
 * about box and closing. A shared fixture supplies the form, the module with its parameters and CC
 * list, a presets folder, settings and queued answers for message boxes and text and number
 * prompts. The form's subclass records requested parameter infos instead of showing them. Tests
 * call handlers directly, or open the popup through the fixture's backend with a chooser that
 * picks the item. They then check module values, captions, files and the recorded boxes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "controls/JovGuiStitchedDial.h"
#include "controls/JovGuiStitchedSwitch.h"
#include "editor/PresetsForm.h"
#include "editor/VSTEditorMenu.h"
#include "ui/GuiStitchedPNGList.h"
#include "tests/editor/EditorFormFixture.h"

namespace kandrel::editor {
namespace {

// The frame with a record of the parameter infos it was asked for.
class TRecordingMenuForm final : public TfrmVSTEditorMenu {
public:
    using TfrmVSTEditorMenu::TfrmVSTEditorMenu;
    // Records the name instead of showing anything, so tests can count infos.
    void ShowParameterInfo(const std::string& Name) override { Infos.push_back(Name); }
    std::vector<std::string> Infos;
};

// Reads the whole file as bytes; an unopened stream yields an empty vector.
std::vector<uint8_t> FileBytes(const std::filesystem::path& Path) {
    std::ifstream file(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Captions of the direct children, in menu order.
std::vector<std::string> Captions(const ui::TMenuItem& Parent) {
    std::vector<std::string> result;
    for (int32_t i = 0; i < Parent.Count(); ++i) result.push_back(Parent.Items(i).Caption);
    return result;
}

// Answers the first exact caption match, or null, which the chooser passes on as a dismissed menu.
ui::TMenuItem* FindByCaption(ui::TMenuItem& Parent, const std::string& Caption) {
    for (int32_t i = 0; i < Parent.Count(); ++i)
        if (Parent.Items(i).Caption == Caption) return &Parent.Items(i);
    return nullptr;
}

class EditorMenuTest : public ::testing::Test, public test::TEditorFormFixture<TRecordingMenuForm> {
protected:
    // Opens the menu and chooses the item Choose picks (null: dismissed).
    void OpenMenu(std::function<ui::TMenuItem*(ui::TMenuItem& Root)> Choose = nullptr) {
        // The chooser is installed before Popup so the popup sees it; an empty one dismisses the
        // menu.
        Backend.ChooseMenuItem = std::move(Choose);
        Form->ddmMenu.Popup(*Form, {0, 0});
    }
    // Path text of a preset file, as the browser hands it back.
    std::string PresetPath(const std::string& Name) { return Presets.Text(Name + ".ostrik88p"); }
};

TEST_F(EditorMenuTest, HeadingShowsTheProductAndTheFittedPresetName) {
    EXPECT_EQ(Form->lblName.Caption(), "Kandrel");
    EXPECT_EQ(Form->ClientRect(), ui::TRect::FromBounds(0, 0, 656, 396));
    EXPECT_EQ(Form->panHeading.BoundsRect(), ui::TRect::FromBounds(0, 0, 656, 41));
    EXPECT_EQ(Form->panMain.BoundsRect(), ui::TRect::FromBounds(3, 45, 650, 348));
    // The headless metric: 13-pixel font, 6.5 pixels a character; room 205 - 8 = 197, so 30 characters.
    const struct {
        std::string Name;
        std::string Shown;
    } cases[] = {{"", "-"},
                 {"Short", "Short"},
                 {std::string(30, 'x'), std::string(30, 'x')},
                 {std::string(31, 'y'), std::string(30, 'y')},
                 {std::string(60, 'z'), std::string(30, 'z')}};
    for (const auto& c : cases) {
        // An empty name shows "-".
        Module().PresetName = c.Name;
        Form->UpdatePresetName();
        EXPECT_EQ(Form->btnPresets.Caption(), c.Shown) << "name of " << c.Name.size() << " characters";
    }
}

TEST_F(EditorMenuTest, InfoLineClearsAfterThreeSecondsButLearnPromptsStay) {
    // Ordinary info clears after one 3000 ms tick. Learn prompts survive three ticks and clear
    // only when the mode ends.
    Form->ShowInfo("Band1 Active = CC# 7");
    EXPECT_EQ(Form->lblInfo.Caption(), "Band1 Active = CC# 7");
    ASSERT_TRUE(Form->timInfo.Running());
    EXPECT_EQ(Form->timInfo.Interval(), 3000u);
    FireTimers();
    EXPECT_EQ(Form->lblInfo.Caption(), "");
    EXPECT_FALSE(Form->timInfo.Running());

    // Mode 1 is CC learn and mode 2 is set CC, matching the menu checks in the next test.
    Form->ddmMenu_MidiCCLearnClick();
    EXPECT_EQ(Module().MidiLearnMode(), 1);
    // In learn mode the press returns false and records the parameter instead of acting on it.
    EXPECT_FALSE(Form->ControlMouseDown("Band1 Active", nullptr, kShiftLeft)) << "the press is swallowed";
    EXPECT_EQ(Module().MidiLearnParameter(), "Band1 Active");
    for (int i = 0; i < 3; ++i) FireTimers();
    EXPECT_EQ(Form->lblInfo.Caption(), "MIDI Learn: Move MIDI controller");
    // Choosing the active mode again turns it off.
    Form->ddmMenu_MidiCCLearnClick();
    EXPECT_EQ(Module().MidiLearnMode(), 0);
    EXPECT_EQ(Form->lblInfo.Caption(), "");

    Form->ddmMenu_MidiSetCCClick();
    FireTimers();
    EXPECT_EQ(Form->lblInfo.Caption(), "MIDI Set CC: Click control");
    Form->ddmMenu_MidiCCLearnClick();
    EXPECT_EQ(Module().MidiLearnMode(), 1) << "choosing the other learn mode switches straight to it";
    // A click on the main panel also ends learn mode.
    Form->panMainClick();
    EXPECT_EQ(Module().MidiLearnMode(), 0);
    EXPECT_EQ(Form->lblInfo.Caption(), "");
}

TEST_F(EditorMenuTest, MenuOpeningMarksSkinAndLearnModeAndSortsAssignments) {
    // Only skin item 3 may be checked, and only the set-CC item is checked and bold.
    Module().Skin = 3;
    Module().SetMidiLearnMode(2);
    OpenMenu();
    for (int32_t i = 0; i < Form->ddmMain_Skin->Count(); ++i)
        EXPECT_EQ(Form->ddmMain_Skin->Items(i).Checked, i == 3) << "skin item " << i;
    EXPECT_FALSE(Form->ddmMenu_MidiCCLearn->Checked || Form->ddmMenu_MidiCCLearn->Bold);
    EXPECT_TRUE(Form->ddmMenu_MidiSetCC->Checked && Form->ddmMenu_MidiSetCC->Bold);
    EXPECT_TRUE(Captions(*Form->ddmMenu_MidiCCRemove).empty());
    EXPECT_FALSE(Form->ddmMenu_MidiCCRemove->Enabled);

    // Added in this order, the entries get list places 0 to 3. The menu sorts by CC number, then
    // name, so "CC# 7 - Band1 Active" comes first with tag 2.
    Module().MidiCCList->AssignCC("Band2 Active", 74);
    Module().MidiCCList->AssignCC("Band1 Velocity Scale", 7);
    Module().MidiCCList->AssignCC("Band1 Active", 7);
    Module().MidiCCList->AssignCC("Band3 Range To", 100);
    OpenMenu();
    EXPECT_EQ(Captions(*Form->ddmMenu_MidiCCRemove),
              (std::vector<std::string>{"CC# 7 - Band1 Active", "CC# 7 - Band1 Velocity Scale",
                                        "CC# 74 - Band2 Active", "CC# 100 - Band3 Range To"}));
    EXPECT_EQ(Form->ddmMenu_MidiCCRemove->Items(0).Tag, 2) << "the tag is the entry's place in the list";
    EXPECT_TRUE(Form->ddmMenu_MidiCCRemove->Enabled);
}

// The chosen caption decides which entry is removed, not just the tag. After an earlier entry is
// deleted, the right one still goes. Re-assigning the shown entry to another CC, or replacing the
// list, removes nothing.
TEST_F(EditorMenuTest, RemoveTakesExactlyTheShownAssignment) {
    TMidiCCList& list = *Module().MidiCCList;
    const auto assigned = [&list] {
        std::vector<std::string> names;
        for (int32_t i = 0; i < list.Count(); ++i)
            names.push_back(list.GetItem(i).ParameterName() + "=" + std::to_string(list.GetItem(i).CC()));
        return names;
    };
    const auto reset = [&list] {
        list.Clear();
        list.AssignCC("Band2 Active", 74);
        list.AssignCC("Band1 Velocity Scale", 7);
        list.AssignCC("Band1 Active", 7);
    };
    // Whatever happens to the list while the menu is open, before the choice.
    const struct {
        const char* What;
        std::string Caption;
        std::function<void()> Meanwhile;
        std::vector<std::string> Left;
    } cases[] = {
        {"unchanged list", "CC# 7 - Band1 Velocity Scale", [] {}, {"Band2 Active=74", "Band1 Active=7"}},
        {"an earlier entry removed meanwhile", "CC# 7 - Band1 Active", [&list] { list.Delete(0); },
         {"Band1 Velocity Scale=7"}},
        {"the shown entry re-assigned meanwhile", "CC# 74 - Band2 Active", [&list] { list.AssignCC("Band2 Active", 5); },
         {"Band2 Active=5", "Band1 Velocity Scale=7", "Band1 Active=7"}},
        {"the list replaced meanwhile", "CC# 7 - Band1 Active",
         [&list] {
             list.Clear();
             list.AssignCC("Band4 Active", 7);
         },
         {"Band4 Active=7"}},
    };
    for (const auto& c : cases) {
        reset();
        // Meanwhile runs inside the chooser, after the captions were built and before the choice
        // takes effect.
        OpenMenu([&](ui::TMenuItem&) {
            c.Meanwhile();
            return FindByCaption(*Form->ddmMenu_MidiCCRemove, c.Caption);
        });
        EXPECT_EQ(assigned(), c.Left) << c.What;
    }
}

TEST_F(EditorMenuTest, SkinChoiceAsksForReopeningOnlyWhenItChanges) {
    Module().Skin = 1;
    // Choosing the skin already set asks nothing.
    OpenMenu([this](ui::TMenuItem&) { return &Form->ddmMain_Skin->Items(1); });
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Module().Skin, 1);
    OpenMenu([this](ui::TMenuItem&) { return &Form->ddmMain_Skin->Items(4); });
    EXPECT_EQ(Module().Skin, 4);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Title, "Change Skin");
    EXPECT_EQ(Boxes[0].Text, "Please close and re-open the plugin window for skin changes to take effect.");
    // The new skin is stored in the settings as text.
    EXPECT_EQ(Settings.StoredStyle(), "4");
}

TEST_F(EditorMenuTest, InitAnsweredNoChangesNothing) {
    Module().SetParameterByName("Band1 Velocity Scale", 40);
    // Each box takes the next queued answer.
    BoxAnswers = {mrNo};
    Form->ddmMenu_InitClick();
    EXPECT_EQ(Value("Band1 Velocity Scale"), 40);
    BoxAnswers = {mrYes};
    Form->ddmMenu_InitClick();
    // Yes resets the value to its default of 0.
    EXPECT_EQ(Value("Band1 Velocity Scale"), 0);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, "Initialize preset?");
    EXPECT_EQ(Boxes[1].Title, "Init");
}

TEST_F(EditorMenuTest, SaveCleansTheNameAndWritesTheFile) {
    Module().SetParameterByName("Band1 Velocity Scale", 25);
    // "/" in the name becomes "_" in both the file name and the preset name.
    TextAnswers = {"a/b"};
    Form->SavePresetAs();
    EXPECT_TRUE(std::filesystem::is_regular_file(Presets.PathOf("a_b.ostrik88p")));
    EXPECT_EQ(Module().PresetName, "a_b");
    EXPECT_EQ(Form->btnPresets.Caption(), "a_b");
    EXPECT_TRUE(Boxes.empty()) << "a new name asks nothing";

    // Cancelled prompt: nothing happens.
    Form->SavePresetAs();
    EXPECT_EQ(Module().PresetName, "a_b");
}

TEST_F(EditorMenuTest, SaveOverExistingPresetOnlyAfterConfirmation) {
    TextAnswers = {"Keep"};
    Form->SavePresetAs();
    // Kept to prove that a No answer leaves the file byte for byte.
    const std::vector<uint8_t> original = FileBytes(Presets.PathOf("Keep.ostrik88p"));
    ASSERT_FALSE(original.empty());
    Module().SetPresetName("Other");
    Form->UpdatePresetName();
    // A new value makes the next save write different bytes.
    Module().SetParameterByName("Band1 Velocity Scale", -60);

    TextAnswers = {"Keep"};
    BoxAnswers = {mrNo};
    Form->SavePresetAs();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Overwrite existing preset?");
    EXPECT_EQ(Boxes[0].Title, "Preset Exists");
    EXPECT_EQ(FileBytes(Presets.PathOf("Keep.ostrik88p")), original);
    // After No, the name and caption keep the earlier preset's name.
    EXPECT_EQ(Module().PresetName, "Other");
    EXPECT_EQ(Form->btnPresets.Caption(), "Other");

    TextAnswers = {"Keep"};
    BoxAnswers = {mrYes};
    Form->SavePresetAs();
    // Yes overwrites the file and takes over the name.
    EXPECT_NE(FileBytes(Presets.PathOf("Keep.ostrik88p")), original);
    EXPECT_EQ(Module().PresetName, "Keep");
}

TEST_F(EditorMenuTest, SaveFailureIsReported) {
    // A folder where the file would go: the write cannot replace it.
    std::filesystem::create_directories(Presets.PathOf("Busy.ostrik88p"));
    TextAnswers = {"Busy"};
    Form->SavePresetAs();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Title, "Save Preset");
    // The text starts with the message and a quoted file name; the rest is not pinned.
    EXPECT_EQ(Boxes[0].Text.rfind("Error saving preset to file.\r\n\r\n\"", 0), 0u) << Boxes[0].Text;
    // The failed save leaves the directory as it was.
    EXPECT_TRUE(std::filesystem::is_directory(Presets.PathOf("Busy.ostrik88p")));
}

TEST_F(EditorMenuTest, PresetBrowserIsCentredAndLoadsTheChosenFile) {
    Module().SetParameterByName("Band2 Velocity Scale", 33);
    TextAnswers = {"Chosen"};
    Form->SavePresetAs();
    Module().SetParameterByName("Band2 Velocity Scale", -10);
    Module().SetPresetName("");

    std::vector<ui::TRect> shownAt;
    std::string offeredFolder;
    Form->PresetBrowser = [&](ui::TRect Bounds, const std::string& Folder, const std::string&, std::string& File) {
        shownAt.push_back(Bounds);
        offeredFolder = Folder;
        File = PresetPath("Chosen");
        return true;
    };
    Form->btnPresetsClick();
    ASSERT_EQ(shownAt.size(), 1u);
    // The browser is inset 16 pixels on each side of the editor placed at (1000, 500), so 656 - 32
    // = 624 wide.
    EXPECT_EQ(shownAt[0], ui::TRect::FromBounds(1000 + 16, 500 + 16, 656 - 32, 396 - 32));
    EXPECT_EQ(offeredFolder, Presets.Text());
    // Loading restored the saved 33 over the -10 set after saving.
    EXPECT_EQ(Value("Band2 Velocity Scale"), 33);
    EXPECT_EQ(Module().PresetName, "Chosen");

    // A file that cannot be read: the box, then every value back to its default.
    Form->PresetBrowser = [&](ui::TRect, const std::string&, const std::string&, std::string& File) {
        File = PresetPath("Missing");
        return true;
    };
    Form->ddmMenu_LoadPresetClick();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Title, "Load Preset");
    EXPECT_EQ(Boxes[0].Text.rfind("Error loading preset from file.\r\n\r\n\"", 0), 0u) << Boxes[0].Text;
    // A failed load puts every value back to its default, here 0, yet keeps the preset name.
    EXPECT_EQ(Value("Band2 Velocity Scale"), 0);
    EXPECT_EQ(Module().PresetName, "Chosen") << "the name stays";

    // Cancelled after the current preset's file was deleted in the browser.
    Form->PresetBrowser = [&](ui::TRect, const std::string&, const std::string&, std::string&) {
        std::filesystem::remove(Presets.PathOf("Chosen.ostrik88p"));
        return false;
    };
    Form->btnPresetsClick();
    // Cancelling after the current preset's file was deleted clears the name, so the heading falls
    // back to "-".
    EXPECT_EQ(Module().PresetName, "");
    EXPECT_EQ(Form->btnPresets.Caption(), "-");
}

TEST_F(EditorMenuTest, TheBrowserOpensOverTheEditorAndLoadsTheFileChosenInIt) {
    // Two presets saved with different scales, so the loaded value shows which file was taken.
    for (const auto& [name, scale] : {std::pair{"First", 12.0f}, std::pair{"Second", 44.0f}}) {
        Module().SetParameterByName("Band1 Velocity Scale", scale);
        TextAnswers = {name};
        Form->SavePresetAs();
    }
    std::vector<std::string> listed;
    std::string selected;
    ui::TPoint position;
    ui::TRect client;
    // Here the real browser dialog runs, scripted to record what it shows and then pick row 0.
    Platform.Headless.RunModalScript = [&](ui::TForm& Shown) {
        auto& browser = dynamic_cast<editor::TfrmPresets&>(Shown);
        position = browser.Position;
        client = browser.ClientRect();
        for (int32_t i = 0; i < browser.lstPresets.Count(); ++i) listed.push_back(browser.lstPresets.ItemText(i));
        selected = browser.lstPresets.ItemText(browser.lstPresets.ItemIndex());
        browser.lstPresets.SetItemIndex(0);
        browser.btnOK.Click();
    };
    Form->btnPresetsClick();
    EXPECT_EQ(listed, (std::vector<std::string>{"First", "Second"}));
    // "Second" was saved last, so it is the current preset and arrives selected.
    EXPECT_EQ(selected, "Second") << "the current preset is selected";
    EXPECT_EQ(position, (ui::TPoint{1000 + 16, 500 + 16}));
    EXPECT_EQ(client, ui::TRect::FromBounds(0, 0, 656 - 32, 396 - 32));
    EXPECT_EQ(Value("Band1 Velocity Scale"), 12);
    EXPECT_EQ(Module().PresetName, "First");
}

TEST_F(EditorMenuTest, SetCCAsksWithTheCurrentNumberAndRoundsTheAnswer) {
    Form->ddmMenu_MidiSetCCClick();
    // 21.5 lies halfway between 21 and 22; the result 22 is the even neighbour.
    NumberAnswers = {21.5};
    EXPECT_FALSE(Form->ControlMouseDown("Band3 Active", nullptr, kShiftLeft));
    ASSERT_EQ(NumberPrompts.size(), 1u);
    EXPECT_EQ(NumberPrompts[0].Caption, "MIDI Set CC: Band3 Active");
    // With no assignment the prompt offers 1.
    EXPECT_EQ(NumberPrompts[0].Offered, 1.0) << "no assignment yet offers 1";
    const int32_t index = Module().MidiCCList->IndexOfParameter("Band3 Active");
    ASSERT_GE(index, 0);
    EXPECT_EQ(Module().MidiCCList->GetItem(index).CC(), 22) << "halves round to even";
    EXPECT_EQ(Form->lblInfo.Caption(), "Band3 Active = CC# 22");
    EXPECT_EQ(Module().MidiLearnMode(), 0);

    Form->ddmMenu_MidiSetCCClick();
    // The number answers are used up, so this prompt counts as cancelled. The assignment stays 22,
    // the info line is cleared and the mode still ends.
    Form->ControlMouseDown("Band3 Active", nullptr, kShiftLeft);  // cancelled
    ASSERT_EQ(NumberPrompts.size(), 2u);
    EXPECT_EQ(NumberPrompts[1].Offered, 22.0);
    EXPECT_EQ(Form->lblInfo.Caption(), "");
    EXPECT_EQ(Module().MidiLearnMode(), 0);
    EXPECT_EQ(Module().MidiCCList->GetItem(index).CC(), 22);
}

TEST_F(EditorMenuTest, PressesWithoutLearnMode) {
    Module().SetParameterByName("Band1 Velocity Scale", 50);
    int updates = 0;
    const TControlUpdateProc update = [&updates] { ++updates; };

    // This press is passed on (true) and changes nothing.
    EXPECT_TRUE(Form->ControlMouseDown("Band1 Velocity Scale", update, 0x10)) << "right button";
    EXPECT_EQ(Value("Band1 Velocity Scale"), 50);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(Form->Infos.empty());

    // A plain left press shows the parameter's info and also returns true.
    EXPECT_TRUE(Form->ControlMouseDown("Band1 Velocity Scale", update, kShiftLeft));
    EXPECT_EQ(Value("Band1 Velocity Scale"), 50);
    EXPECT_EQ(Form->Infos, std::vector<std::string>{"Band1 Velocity Scale"});

    // Ctrl+left is consumed (false), resets the value to its default and calls the update proc
    // once.
    EXPECT_FALSE(Form->ControlMouseDown("Band1 Velocity Scale", update, kShiftLeft | kShiftCtrl));
    EXPECT_EQ(Value("Band1 Velocity Scale"), 0) << "Ctrl+left resets to the default";
    EXPECT_EQ(updates, 1);
}

TEST_F(EditorMenuTest, UpdateControlRoundsSwitchValuesAndEchoesNothing) {
    ui::TGuiStitchedPNGList strips;
    // A two-frame strip, so the switch has an off and an on state.
    strips.Add("Switch", std::make_shared<ui::TBitmap>(24, 48), 2);
    controls::TJovGuiStitchedSwitch onOff;
    onOff.SetImageList(&strips);
    onOff.SetImageIndex(0);
    // OnChange forwards every switch change as if from the user, so echoes from UpdateControl
    // would show up in Infos and in the stored value.
    onOff.OnChange = [this, &onOff](ui::TControl&) { Form->ControlChanged("Band2 Active", onOff, 0); };
    TVSTParameterValue& stored = Module().ParameterValues->GetItem("Band2 Active");
    const struct {
        float Stored;
        bool Start, On;
    } cases[] = {{0.6f, false, true}, {0.5f, true, false}, {1.0f, false, true}, {0.0f, true, false}};
    for (const auto& c : cases) {
        onOff.SetValue(c.Start);
        Form->Infos.clear();
        stored.SetValue(c.Stored);
        Form->UpdateControl("Band2 Active", onOff);
        EXPECT_EQ(onOff.Value(), c.On) << "stored " << c.Stored;
        EXPECT_EQ(stored.Value(), c.Stored) << "nothing is sent back";
        EXPECT_TRUE(Form->Infos.empty());
        // Updating is cleared again after each update.
        EXPECT_FALSE(Form->Updating);
    }

    // A change by the user is sent, once the value differs.
    stored.SetValue(0.0f);
    // Switching to on while 0 is stored sends 1.0 and one info.
    onOff.SetValue(true);
    EXPECT_EQ(Value("Band2 Active"), 1.0f);
    EXPECT_EQ(Form->Infos, std::vector<std::string>{"Band2 Active"});
}

TEST_F(EditorMenuTest, DialChangesReachTheModuleExceptWhileUpdating) {
    controls::TJovGuiStitchedDial dial;
    dial.SetMin(-100);
    dial.SetMax(100);
    dial.OnChange = [this, &dial](ui::TControl&) { Form->ControlChanged("Band1 Velocity Scale", dial, 0); };
    dial.SetValue(30);
    EXPECT_EQ(Value("Band1 Velocity Scale"), 30);
    // While Updating is set, a dial change neither reaches the module nor asks for an info; the
    // one info came from the earlier change.
    Form->Updating = true;
    dial.SetValue(-30);
    Form->Updating = false;
    EXPECT_EQ(Value("Band1 Velocity Scale"), 30);
    EXPECT_EQ(Form->Infos.size(), 1u) << "no parameter info while updating";
}

TEST_F(EditorMenuTest, AboutNamesVersionAndBuildDate) {
    Form->ddmMenu_AboutClick();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Title, "About");
    // The about text separates its lines with bare "\r", unlike the "\r\n" in the error boxes,
    // ends with "\r" and contains no "\n".
    EXPECT_EQ(Boxes[0].Text.rfind("Kandrel v1.00\r\rBuild date: " + GetBuildDate() + "\r\r", 0), 0u);
    EXPECT_EQ(Boxes[0].Text.back(), '\r');
    EXPECT_EQ(Boxes[0].Text.find('\n'), std::string::npos);
}

TEST_F(EditorMenuTest, ClosingTheWindowEndsLearnMode) {
    Form->ddmMenu_MidiCCLearnClick();
    // Closing ends learn mode and stops the info timer, so no prompt tick outlives the window.
    Form->CloseForm();
    EXPECT_EQ(Module().MidiLearnMode(), 0);
    EXPECT_FALSE(Form->timInfo.Running());
}

}  // namespace
}  // namespace kandrel::editor
