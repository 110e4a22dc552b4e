/*
 * Tests the text and number input dialogs by scripting the headless modal loop: each modal run
 * hands the dialog to the next scripted step, which inspects it and ends it by clicking, typing or
 * pressing keys. The text dialog keeps OK disabled while the text is blank and cuts input to
 * MaxLength. The number dialog refuses values outside Min to Max, and after a pause it opens again
 * holding the entered text, until a value is accepted or the dialog is cancelled. Both dialogs are
 * centred over the window that asks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/JovNumericEdit.h"
#include "editor/InputDlg.h"
#include "editor/InputDlgNumeric.h"
#include "ui/HeadlessPlatform.h"
#include "ui/Keys.h"

namespace kandrel::editor {
namespace {

// Plays the user: each modal run of a dialog takes the next step.
class InputDialogTest : public ::testing::Test {
protected:
    // Steps run in order, one per modal run, and an extra run fails the test. Script does not
    // reset Runs, so tests that loop set it back to 0 themselves.
    void Script(std::vector<std::function<void(ui::TForm&)>> Steps) {
        FSteps = std::move(Steps);
        Platform.Headless.RunModalScript = [this](ui::TForm& Form) {
            ASSERT_LT(Runs, FSteps.size()) << "the dialog was shown more often than expected";
            FSteps[Runs++](Form);
        };
    }

    ui::TScopedHeadlessPlatform Platform;
    // Fixes the decimal separator while the fixture lives, so number texts do not depend on the
    // machine's settings.
    controls::TScopedDecimalSeparator Separator{U'.'};
    size_t Runs = 0;

private:
    std::vector<std::function<void(ui::TForm&)>> FSteps;
};

// dynamic_cast to a reference throws std::bad_cast if the form is the other dialog kind, which
// fails the step.
TfrmInputDlg& TextDialog(ui::TForm& Form) { return dynamic_cast<TfrmInputDlg&>(Form); }
TfrmInputDlgNumeric& NumberDialog(ui::TForm& Form) { return dynamic_cast<TfrmInputDlgNumeric&>(Form); }

TEST_F(InputDialogTest, TextDialogArrangesItsControlsWhenShown) {
    std::string value = "Init";
    Script({[](ui::TForm& Form) {
        TfrmInputDlg& dialog = TextDialog(Form);
        EXPECT_EQ(dialog.lblPrompt.Left(), 6);
        EXPECT_EQ(dialog.txtValue.BoundsRect(), ui::TRect::FromBounds(6, 23, 288, 23));
        EXPECT_EQ(dialog.btnCancel.BoundsRect(), ui::TRect::FromBounds(214, 70, 80, 26));
        EXPECT_EQ(dialog.btnOK.BoundsRect(), ui::TRect::FromBounds(128, 70, 80, 26));
        EXPECT_EQ(dialog.ClientRect(), ui::TRect::FromBounds(0, 0, 300, 102));
        EXPECT_TRUE(dialog.btnOK.Enabled()) << "a dialog opened with 'Init' can be confirmed at once";
        EXPECT_EQ(dialog.Caption(), "Save Preset");
        EXPECT_EQ(dialog.lblPrompt.Caption(), "Preset name:");
        dialog.btnCancel.Click();
    }});
    // Cancel answers false and leaves value as it was passed in.
    EXPECT_FALSE(InputText(nullptr, "Save Preset", "Preset name:", value, 50));
    EXPECT_EQ(value, "Init");
}

TEST_F(InputDialogTest, BlankTextKeepsOkDisabledAndEnterDoesNothing) {
    // Every start value is blank once whitespace, tabs included, is ignored.
    for (const std::string start : {"", "   ", " \t "}) {
        std::string value = start;
        Script({[](ui::TForm& Form) {
            TfrmInputDlg& dialog = TextDialog(Form);
            EXPECT_FALSE(dialog.btnOK.Enabled());
            dialog.txtValue.PressKey(ui::vkReturn);
            // 0 keeps the dialog open; these tests see 1 after OK and 2 after Escape or Cancel.
            EXPECT_EQ(dialog.ModalResult, 0) << "Enter must not confirm a blank name";
            // The caret goes to the start, so the typed A makes the text non-blank; the backspace
            // then removes it again.
            dialog.txtValue.SetSelection(0, 0);
            dialog.txtValue.TypeChar(U'A');
            EXPECT_TRUE(dialog.btnOK.Enabled());
            dialog.txtValue.TypeChar(ui::chBack);
            EXPECT_FALSE(dialog.btnOK.Enabled()) << "deleting the character again disables OK";
            dialog.txtValue.PressKey(ui::vkEscape);
            EXPECT_EQ(dialog.ModalResult, 2);
        }});
        // Runs is reset because the same fixture serves each loop pass.
        Runs = 0;
        EXPECT_FALSE(InputText(nullptr, "Save Preset", "Name", value, 50)) << "start '" << start << "'";
        EXPECT_EQ(value, start);
    }
}

TEST_F(InputDialogTest, OkAnswersTheTypedTextWithinMaxLength) {
    std::string value = "Old";
    Script({[](ui::TForm& Form) {
        TfrmInputDlg& dialog = TextDialog(Form);
        dialog.txtValue.SelectAll();
        dialog.txtValue.TypeText("Strings and more");
        dialog.txtValue.PressKey(ui::vkReturn);
        EXPECT_EQ(dialog.ModalResult, 1);
    }});
    EXPECT_TRUE(InputText(nullptr, "Save Preset", "Name", value, 7));
    // MaxLength 7 cuts "Strings and more" to its first 7 characters.
    EXPECT_EQ(value, "Strings") << "the box takes at most MaxLength characters";
}

TEST_F(InputDialogTest, DialogsStandCentredOnTheWindowThatAsks) {
    ui::TWindow owner;
    owner.SetClientSize({650, 349});
    // The frame adds 8 and 31 to each dialog's client size, e.g. the text dialog's 300 by 102
    // becomes 308 by 133 in the centring sums below.
    Platform.Headless.FrameExtra = {8, 31};
    std::string text;
    double number = 0;
    // Both steps cancel at once; only the positions matter here.
    Script({[](ui::TForm& Form) { Form.ModalResult = 2; }, [](ui::TForm& Form) { Form.ModalResult = 2; }});
    InputText(&owner, "c", "p", text, 50);
    InputNumber(&owner, "c", "p", number, 0, 0, 127);
    ASSERT_EQ(Platform.Headless.ModalPositions.size(), 2u);
    // (650 - 308) / 2, (349 - 133) / 2; then (650 - 236) / 2, (349 - 135) / 2
    EXPECT_EQ(Platform.Headless.ModalPositions[0], (ui::TPoint{171, 108}));
    EXPECT_EQ(Platform.Headless.ModalPositions[1], (ui::TPoint{207, 107}));
}

TEST_F(InputDialogTest, NumericDialogArrangesItsControlsWhenShown) {
    double value = 12;
    Script({[](ui::TForm& Form) {
        TfrmInputDlgNumeric& dialog = NumberDialog(Form);
        EXPECT_EQ(dialog.lblPrompt.Left(), 6);
        EXPECT_EQ(dialog.txtNumeric.BoundsRect(), ui::TRect::FromBounds(6, 28, 75, 24));
        EXPECT_EQ(dialog.btnCancel.BoundsRect(), ui::TRect::FromBounds(142, 73, 80, 25));
        EXPECT_EQ(dialog.btnOK.BoundsRect(), ui::TRect::FromBounds(56, 73, 80, 25));
        EXPECT_EQ(dialog.txtNumeric.Text(), "12");
        EXPECT_EQ(dialog.txtNumeric.MaxLength(), 12);
        dialog.txtNumeric.SelectAll();
        dialog.txtNumeric.TypeText("1234567890123456");
        EXPECT_EQ(dialog.txtNumeric.Text(), "123456789012") << "at most 12 characters";
        // Escape typed as a character cancels, so the call answers false.
        dialog.txtNumeric.TypeChar(ui::chEscape);
    }});
    EXPECT_FALSE(InputNumber(nullptr, "MIDI CC", "Number", value, 0, 0, 127));
}

TEST_F(InputDialogTest, NumberOutOfRangeAsksAgainAfterAPause) {
    double value = 0;
    std::string textAtSecondRun;
    Script({[](ui::TForm& Form) {
                TfrmInputDlgNumeric& dialog = NumberDialog(Form);
                dialog.txtNumeric.SelectAll();
                dialog.txtNumeric.TypeText("200");
                // Return confirms 200, but 200 is above the Max of 127, so the dialog is shown
                // again.
                dialog.txtNumeric.TypeChar(ui::chReturn);
                EXPECT_EQ(dialog.ModalResult, 1);
            },
            [&](ui::TForm& Form) {
                TfrmInputDlgNumeric& dialog = NumberDialog(Form);
                textAtSecondRun = dialog.txtNumeric.Text();
                dialog.txtNumeric.SelectAll();
                dialog.txtNumeric.TypeText("64");
                dialog.btnOK.Click();
            }});
    EXPECT_TRUE(InputNumber(nullptr, "MIDI CC", "Number", value, 0, 0, 127));
    EXPECT_EQ(value, 64);
    EXPECT_EQ(Runs, 2u);
    EXPECT_EQ(textAtSecondRun, "200") << "the dialog comes back with the entered number in it";
    // A single pause of 250 is taken between the refused run and the next.
    EXPECT_EQ(Platform.Headless.Paused, (std::vector<uint32_t>{250}));
}

TEST_F(InputDialogTest, NumberRangeRules) {
    struct TCase {
        double Min, Max;
        std::string Typed;
        bool Answer;
        double Value;
    };
    // Cancel after an out-of-range entry answers false; equal bounds check nothing.
    const TCase cases[] = {{0, 127, "127", true, 127}, {0, 127, "0", true, 0}, {5, 5, "900", true, 900}};
    for (const TCase& c : cases) {
        double value = 1;
        Runs = 0;
        Script({[&](ui::TForm& Form) {
            TfrmInputDlgNumeric& dialog = NumberDialog(Form);
            dialog.txtNumeric.SelectAll();
            dialog.txtNumeric.TypeText(c.Typed);
            dialog.btnOK.Click();
        }});
        EXPECT_EQ(InputNumber(nullptr, "c", "p", value, 0, c.Min, c.Max), c.Answer) << c.Typed;
        EXPECT_EQ(value, c.Value) << c.Typed;
    }
    double value = 3;
    Runs = 0;
    // The out-of-range 128 reopens the dialog, and Cancel on the second run answers false.
    Script({[](ui::TForm& Form) {
                TfrmInputDlgNumeric& dialog = NumberDialog(Form);
                dialog.txtNumeric.SelectAll();
                dialog.txtNumeric.TypeText("128");
                dialog.btnOK.Click();
            },
            [](ui::TForm& Form) { NumberDialog(Form).btnCancel.Click(); }});
    EXPECT_FALSE(InputNumber(nullptr, "c", "p", value, 0, 0, 127));
    EXPECT_EQ(Runs, 2u);
}

}  // namespace
}  // namespace kandrel::editor
