/*
 * Drives the presets browser dialog headlessly and checks its list, selection, buttons, popup
 * menu, deletion, click-outside watch, layout, warning beep and painting. Each test builds a
 * TfrmPresets on a temporary folder through Show. Show routes the dialog's message boxes and
 * mouse-button queries to fixture fields, then installs a modal script so the test's lambda runs
 * while ShowModal is in progress. The chosen file is read back only after the modal loop returns.
 * Table-driven tests rebuild fixture state per case and stream the case name into each failure
 * message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/JovCommon.h"
#include "editor/PresetsForm.h"
#include "tests/support/TempFolder.h"
#include "ui/HeadlessPlatform.h"
#include "ui/RecordingCanvas.h"
#include "ui/StyleManager.h"

namespace kandrel::editor {
namespace {

// The tile as a bitmap resource: one 24-bit pixel, bottom-up, no file header.
class TTileResources final : public ui::IResourceProvider {
public:
    // Only "EditorBackground" gets bytes; any other name gets an empty vector. put32 writes each
    // word low byte first, so put32(1) pushes 1, 0, 0, 0.
    std::vector<uint8_t> BitmapBytes(const std::string& Name) override {
        if (Name != "EditorBackground") return {};
        std::vector<uint8_t> b;
        const auto put32 = [&b](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        put32(40);
        put32(1);
        put32(1);
        b.insert(b.end(), {1, 0, 24, 0});  // planes, bits per pixel
        // Six zero words complete the header ahead of the single pixel row.
        for (int i = 0; i < 6; ++i) put32(0);
        b.insert(b.end(), {0x30, 0x20, 0x10, 0});  // one pixel and its row padding
        return b;
    }
    std::vector<uint8_t> PngBytes(const std::string&) override { return {}; }
};

// One recorded call to the dialog's MessageBox hook, kept so tests can check text, title, kind and
// buttons after the dialog has closed.
struct TQuestion {
    std::string Text;
    std::string Title;
    TMsgDlgType Kind;
    TMsgDlgButtons Buttons;
};

// A global, because RecordStart is handed to SetStartProgram as a plain function and cannot
// capture. Each call appends "Program|Parameters" and reports success, and tests clear the vector
// before use.
std::vector<std::string> gStarted;
bool RecordStart(const std::string& Program, const std::string& Parameters) {
    gStarted.push_back(Program + "|" + Parameters);
    return true;
}

// Window points of the dialog's controls at the stored layout: the panel
// lies at (1, 1), the list at (12, 36) in it, items 20 high from 1 pixel in.
constexpr ui::TPoint kListOrigin{1 + 12, 1 + 36};
// The point lies 20 pixels into the list and halfway down the row. Row 1 gives (13 + 20, 37 + 1 +
// 20 + 10) = (33, 68), and row 5 falls below a two-item list.
ui::TPoint ItemPoint(int32_t Row) { return {kListOrigin.X + 20, kListOrigin.Y + 1 + Row * 20 + 10}; }

class PresetsFormTest : public ::testing::Test {
protected:
    void AddFiles(const std::vector<std::string>& Names) {
        // Each file holds one byte; the browser only needs the file to exist.
        for (const std::string& name : Names) std::ofstream(Folder.PathOf(name)) << "x";
    }
    bool Exists(const std::string& Name) const { return std::filesystem::exists(Folder.PathOf(Name)); }

    // Shows a browser on Folder with PresetName; Play plays the user while it
    // is open. Answers ShowModal's result; the file chosen goes to Chosen.
    int32_t Show(const std::string& PresetName, const std::function<void(TfrmPresets&)>& Play) {
        // The dialog lives only for this call, so every Show starts from a fresh list, timer and
        // selection.
        TfrmPresets dialog(Resources);
        dialog.PresetsFolder = Folder.Text();
        dialog.PresetName = PresetName;
        // The hook answers the fixture's Answer, mrYes unless a test changes it, so deletion cases
        // can pick the reply per case.
        dialog.MessageBox = [this](const void*, const std::string& Text, const std::string& Title, TMsgDlgType Kind,
                                   TMsgDlgButtons Buttons) {
            Questions.push_back({Text, Title, Kind, Buttons});
            return Answer;
        };
        // The click-outside timer reads these flags instead of the real mouse state, so tests set
        // LeftDown and RightDown before the timer fires.
        dialog.LeftButtonDown = [this] { return LeftDown; };
        dialog.RightButtonDown = [this] { return RightDown; };
        // Play is captured by reference and only used during the ShowModal call below.
        Platform.Headless.RunModalScript = [&](ui::TForm& Form) { Play(dynamic_cast<TfrmPresets&>(Form)); };
        const int32_t result = dialog.ShowModal(nullptr);
        // Read after the modal loop on every ending, including Cancel, where the missing-folder
        // test expects it empty.
        Chosen = dialog.GetSelectedFileName();
        return result;
    }

    // Titles in list order, which is the order the dialog sorted them.
    static std::vector<std::string> Texts(const TfrmPresets& Dialog) {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < Dialog.lstPresets.Count(); ++i) texts.push_back(Dialog.lstPresets.ItemText(i));
        return texts;
    }

    // Members are built in declaration order and destroyed in reverse, so the headless platform
    // outlives anything the others hold.
    ui::TScopedHeadlessPlatform Platform;
    TTileResources Resources;
    test::TTempFolder Folder;
    std::vector<TQuestion> Questions;
    int32_t Answer = mrYes;
    bool LeftDown = false;
    bool RightDown = false;
    std::string Chosen;
};

// Only files with the preset extension are listed, with the extension stripped and "A" sorted
// before "b". FileNames runs parallel to the rows, and ItemData holds each row's index into it.
// The timer runs at 100 ms while shown.
TEST_F(PresetsFormTest, ListsThePresetTitlesAndSelectsTheCurrentOne) {
    AddFiles({"b.ostrik88p", "A.ostrik88p", "c.txt"});
    struct Case {
        std::string PresetName;
        int32_t Selected;
    };
    // The preset name matches a title ignoring case, so "B" selects row 1. Both "" and "Missing"
    // fall back to row 0.
    for (const Case& c : {Case{"", 0}, Case{"b", 1}, Case{"B", 1}, Case{"a", 0}, Case{"Missing", 0}}) {
        Show(c.PresetName, [&](TfrmPresets& Dialog) {
            EXPECT_EQ(Texts(Dialog), (std::vector<std::string>{"A", "b"}));
            EXPECT_EQ(Dialog.FileNames, (std::vector<std::string>{"A.ostrik88p", "b.ostrik88p"}));
            EXPECT_EQ(Dialog.lstPresets.ItemData(0), 0);
            EXPECT_EQ(Dialog.lstPresets.ItemData(1), 1);
            EXPECT_EQ(Dialog.lstPresets.ItemIndex(), c.Selected) << "PresetName '" << c.PresetName << "'";
            EXPECT_TRUE(Dialog.btnOK.Enabled());
            EXPECT_TRUE(Dialog.Timer.Enabled()) << "the click-outside watch runs while shown";
            EXPECT_EQ(Dialog.Timer.Interval(), 100u);
        });
    }
}

// Each way first single-clicks row 1, so the choice is "b" even though "A" was preselected. A
// result of 1 with the folder text plus the file name shows that Folder.Text() already ends in a
// separator.
TEST_F(PresetsFormTest, ChoosingAPresetAnswersOkWithItsFile) {
    AddFiles({"A.ostrik88p", "b.ostrik88p"});
    const std::vector<std::pair<const char*, std::function<void(TfrmPresets&)>>> ways = {
        {"OK button", [](TfrmPresets& D) { D.btnOK.Click(); }},
        {"menu Open", [](TfrmPresets& D) { D.popMenu_Open->Click(); }},
        {"double click",
         [](TfrmPresets& D) {
             D.HandleMouseDown(ui::TMouseButton::mbLeft, ui::ssLeft | ui::ssDouble, ItemPoint(1));
             D.HandleMouseUp(ui::TMouseButton::mbLeft, 0, ItemPoint(1));
         }},
    };
    for (const auto& [name, choose] : ways) {
        const int32_t result = Show("A", [&](TfrmPresets& D) {
            D.HandleMouseDown(ui::TMouseButton::mbLeft, ui::ssLeft, ItemPoint(1));
            D.HandleMouseUp(ui::TMouseButton::mbLeft, 0, ItemPoint(1));
            choose(D);
        });
        EXPECT_EQ(result, 1) << name;
        EXPECT_EQ(Chosen, Folder.Text() + "b.ostrik88p") << name;
    }
    // Cancel ends the dialog with 2.
    EXPECT_EQ(Show("b", [](TfrmPresets& D) { D.btnCancel.Click(); }), 2);
}

TEST_F(PresetsFormTest, AnEmptyOrMissingFolderOffersOnlyTheExplorer) {
    // The whole folder is removed, not just emptied, so the folder-showing item must create it.
    std::filesystem::remove_all(Folder.Path());
    // The start hook is swapped for the recorder and put back below, so later tests get the
    // previous hook.
    const TStartProgram previous = SetStartProgram(&RecordStart);
    gStarted.clear();
    const int32_t result = Show("A", [](TfrmPresets& D) {
        EXPECT_EQ(D.lstPresets.Count(), 0);
        EXPECT_FALSE(D.btnOK.Enabled());
        // OnPopup is called by hand because the menu's enabled states are only set when it pops
        // up.
        D.popMenu.OnPopup(D.popMenu);
        EXPECT_FALSE(D.popMenu_Open->Enabled);
        EXPECT_FALSE(D.popMenu_Delete->Enabled);
        EXPECT_TRUE(D.popMenu_Explorer->Enabled);
        D.HandleMouseDown(ui::TMouseButton::mbLeft, ui::ssLeft | ui::ssDouble, ItemPoint(0));
        D.HandleMouseUp(ui::TMouseButton::mbLeft, 0, ItemPoint(0));
        // With no rows the double click selects nothing, so the dialog stays open.
        EXPECT_EQ(D.ModalResult, 0) << "a double click with nothing selected does not close";
        D.popMenu_Explorer->Click();
    });
    SetStartProgram(previous);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Chosen, "");
    // One recorded start after the folder exists.
    EXPECT_TRUE(std::filesystem::is_directory(Folder.Path())) << "Show in Explorer makes the folder first";
    EXPECT_EQ(gStarted.size(), 1u);
}

// After a confirmed delete the selection stays at the same row if one is left there, otherwise it
// moves to the new last row. For example, deleting row 2 of three selects row 1, and deleting the
// only row leaves -1 with OK disabled. No and Cancel keep the list and its selection.
TEST_F(PresetsFormTest, DeleteAsksAndSelectsTheItemAtTheSamePlace) {
    struct Case {
        const char* Name;
        std::vector<std::string> Files;
        int32_t Row;  // right-clicked
        int32_t Answer;
        std::vector<std::string> After;
        int32_t Selected;
        bool OkEnabled;
    };
    const std::vector<Case> cases = {
        {"last of three", {"A", "b", "c"}, 2, mrYes, {"A", "b"}, 1, true},
        {"middle of three", {"A", "b", "c"}, 1, mrYes, {"A", "c"}, 1, true},
        {"the only one", {"A"}, 0, mrYes, {}, -1, false},
        {"answered No", {"A", "b", "c"}, 2, mrNo, {"A", "b", "c"}, 2, true},
        {"box cancelled", {"A", "b", "c"}, 2, mrCancel, {"A", "b", "c"}, 2, true},
    };
    for (const Case& c : cases) {
        // The folder is rebuilt per case so files left by an earlier case do not leak into this
        // one.
        std::filesystem::remove_all(Folder.Path());
        std::filesystem::create_directories(Folder.Path());
        for (const std::string& f : c.Files) AddFiles({f + ".ostrik88p"});
        Questions.clear();
        Answer = c.Answer;
        Show("", [&](TfrmPresets& D) {
            // The right button selects the item under the pointer for the menu.
            D.HandleMouseDown(ui::TMouseButton::mbRight, ui::ssRight, ItemPoint(c.Row));
            D.HandleMouseUp(ui::TMouseButton::mbRight, 0, ItemPoint(c.Row));
            // ASSERT returns from the lambda, so the delete below never runs on a wrong row.
            ASSERT_EQ(D.lstPresets.ItemIndex(), c.Row) << c.Name;
            D.popMenu.OnPopup(D.popMenu);
            ASSERT_TRUE(D.popMenu_Delete->Enabled);
            D.popMenu_Delete->Click();
            EXPECT_EQ(Texts(D), c.After) << c.Name;
            EXPECT_EQ(D.lstPresets.ItemIndex(), c.Selected) << c.Name;
            EXPECT_EQ(D.btnOK.Enabled(), c.OkEnabled) << c.Name;
            EXPECT_EQ(D.ModalResult, 0) << c.Name;
        });
        ASSERT_EQ(Questions.size(), 1u) << c.Name;
        // The question quotes the title without the extension.
        EXPECT_EQ(Questions[0].Text, "Delete \"" + c.Files[static_cast<size_t>(c.Row)] + "\"?");
        EXPECT_EQ(Questions[0].Title, "Delete Preset");
        EXPECT_EQ(Questions[0].Kind, TMsgDlgType::Confirmation);
        EXPECT_EQ(Questions[0].Buttons, mbYesNo);
        // The file is gone only when the answer was mrYes.
        EXPECT_EQ(Exists(c.Files[static_cast<size_t>(c.Row)] + ".ostrik88p"), c.Answer != mrYes) << c.Name;
    }
}

// Row 5 is empty space below the two items, so the right press must leave row 1 selected.
TEST_F(PresetsFormTest, RightClickBelowTheItemsKeepsTheSelection) {
    AddFiles({"A.ostrik88p", "b.ostrik88p"});
    Show("b", [](TfrmPresets& D) {
        D.HandleMouseDown(ui::TMouseButton::mbRight, ui::ssRight, ItemPoint(5));
        D.HandleMouseUp(ui::TMouseButton::mbRight, 0, ItemPoint(5));
        EXPECT_EQ(D.lstPresets.ItemIndex(), 1);
    });
}

TEST_F(PresetsFormTest, ResizingMovesTheButtonsAndSizesTheList) {
    TfrmPresets dialog(Resources);
    EXPECT_TRUE(dialog.Frameless);
    // Stored layout; FromBounds takes left, top, width and height, as the 80 x 26 buttons show.
    EXPECT_EQ(dialog.ClientRect(), ui::TRect::FromBounds(0, 0, 544, 289));
    EXPECT_EQ(dialog.lstPresets.BoundsRect(), ui::TRect::FromBounds(12, 36, 517, 202)) << "the stored layout";
    EXPECT_EQ(dialog.btnOK.BoundsRect(), ui::TRect::FromBounds(363, 244, 80, 26));
    EXPECT_EQ(dialog.btnCancel.BoundsRect(), ui::TRect::FromBounds(449, 244, 80, 26));

    // At 600 x 300 the panel fills the client less one pixel on each side (598 x 298). Cancel's
    // right edge sits 11 pixels inside the panel (507 + 80 = 587), and OK ends 10 pixels before
    // Cancel (417 + 80 = 497).
    dialog.SetClientSize({600, 300});
    EXPECT_EQ(dialog.panMain.BoundsRect(), ui::TRect::FromBounds(1, 1, 598, 298));
    EXPECT_EQ(dialog.lblCaption.BoundsRect(), ui::TRect::FromBounds(0, 6, 598, 19));
    EXPECT_EQ(dialog.lstPresets.BoundsRect(), ui::TRect::FromBounds(12, 36, 576, 218));
    EXPECT_EQ(dialog.btnCancel.BoundsRect(), ui::TRect::FromBounds(507, 264, 80, 26));
    EXPECT_EQ(dialog.btnOK.BoundsRect(), ui::TRect::FromBounds(417, 264, 80, 26));

    // A non-zero frame size is set, so equal outer and client sizes show that the frameless form
    // adds no frame.
    Platform.Headless.FrameExtra = {8, 31};
    ui::TWindowGeometry placed;
    dialog.OnPlace = [&placed](const ui::TWindowGeometry& Window) {
        placed = Window;
        return ui::TPoint{};
    };
    dialog.ShowModal(nullptr);
    EXPECT_EQ(placed.OuterSize, (ui::TSize{600, 300})) << "no frame around the browser";
}

TEST_F(PresetsFormTest, APressOutsideClosesAsCancelAndIsSentOn) {
    // With the dialog at the origin, x = 544 and y = 289 are the first pixels outside and (543,
    // 288) the last inside. An outside press closes with 2, stops the timer and re-sends that
    // button's click once; with no button held, nothing happens even far outside.
    AddFiles({"A.ostrik88p"});
    // The headless dialog stands at the screen's origin, 544 x 289.
    struct Case {
        const char* Name;
        ui::TPoint Pointer;
        bool Left;
        bool Right;
        int32_t Result;  // 0: still open
        std::vector<ui::TMouseButton> Sent;
    };
    const std::vector<Case> cases = {
        {"left outside", {544, 100}, true, false, 2, {ui::TMouseButton::mbLeft}},
        {"right outside", {-1, 100}, false, true, 2, {ui::TMouseButton::mbRight}},
        {"left below", {10, 289}, true, false, 2, {ui::TMouseButton::mbLeft}},
        {"left inside", {543, 288}, true, false, 0, {}},
        {"no button", {900, 900}, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        Platform.Headless.SentClicks.clear();
        Platform.Headless.Cursor = c.Pointer;
        LeftDown = c.Left;
        RightDown = c.Right;
        Show("", [&](TfrmPresets& D) {
            // One poll of the watch, fired by hand instead of waiting 100 ms.
            D.Timer.OnTimer(D.Timer);
            EXPECT_EQ(D.ModalResult, c.Result) << c.Name;
            EXPECT_EQ(D.Timer.Enabled(), c.Result == 0) << c.Name;
        });
        EXPECT_EQ(Platform.Headless.SentClicks, c.Sent) << c.Name;
    }
}

TEST_F(PresetsFormTest, APressThatBeganInsideIsNoClickOutside) {
    AddFiles({"A.ostrik88p"});
    // Middle of OK in window points: panel offset 1 plus left 363 plus half of 80 gives 404, and 1
    // + 244 + 13 gives 258.
    const ui::TPoint onOK{1 + 363 + 40, 1 + 244 + 13};
    const ui::TPoint outside{700, 100};
    Platform.Headless.Cursor = outside;
    LeftDown = true;
    Show("", [&](TfrmPresets& D) {
        D.HandleMouseDown(ui::TMouseButton::mbLeft, ui::ssLeft, onOK);
        D.HandleMouseMove(ui::ssLeft, outside);
        // The left button is down outside, but the press began inside, so the poll must not treat
        // it as a click outside.
        D.Timer.OnTimer(D.Timer);
        EXPECT_EQ(D.ModalResult, 0) << "dragged out of OK";
        D.HandleMouseUp(ui::TMouseButton::mbLeft, 0, outside);
        EXPECT_FALSE(D.MouseDownInside);
        EXPECT_EQ(D.ModalResult, 0) << "released outside OK: no click";
    });
    EXPECT_TRUE(Platform.Headless.SentClicks.empty());
}

// The beep is switched off while the browser is open and restored to its earlier setting on
// Cancel, OK, a click outside and an exception out of the script.
TEST_F(PresetsFormTest, TheWarningBeepIsRestoredAsItWasHoweverTheBrowserEnds) {
    AddFiles({"A.ostrik88p"});
    const std::vector<std::pair<const char*, std::function<void(TfrmPresets&)>>> endings = {
        {"Cancel", [](TfrmPresets& D) { D.btnCancel.Click(); }},
        {"OK", [](TfrmPresets& D) { D.btnOK.Click(); }},
        {"click outside",
         [this](TfrmPresets& D) {
             Platform.Headless.Cursor = {900, 900};
             LeftDown = true;
             D.Timer.OnTimer(D.Timer);
         }},
        {"exception", [](TfrmPresets&) { throw std::runtime_error("host closed the editor"); }},
    };
    for (const bool before : {false, true}) {
        for (const auto& [name, end] : endings) {
            Platform.Headless.Beep = before;
            // Reset because the click-outside ending leaves LeftDown set for the next pass.
            LeftDown = false;
            // The exception ending propagates out of Show and is swallowed here, so the restore
            // check still runs.
            try {
                Show("", [&](TfrmPresets& D) {
                    EXPECT_FALSE(Platform.Headless.Beep) << "off while the browser is open";
                    end(D);
                });
            } catch (const std::runtime_error&) {
            }
            EXPECT_EQ(Platform.Headless.Beep, before) << name << ", beep " << (before ? "on" : "off") << " before";
        }
    }
}

TEST_F(PresetsFormTest, PaintsTheTileAndTheItemsInset) {
    // The "&" in the first title checks that the text is drawn without prefix handling.
    AddFiles({"A&B.ostrik88p", "c.ostrik88p"});
    Show("", [](TfrmPresets& D) {
        ui::TRecordingCanvas canvas;
        D.HandlePaint(canvas);
        ASSERT_FALSE(canvas.Calls.empty());
        EXPECT_EQ(canvas.Calls[0].Op, ui::TCanvasCall::TOp::FillPattern);
        // The first call tiles the resource bitmap from the window origin under everything else.
        EXPECT_EQ(canvas.Calls[0].Image, D.Background.get());
        EXPECT_EQ(canvas.Calls[0].Origin, (ui::TPoint{0, 0}));
        // ItemRect is relative to the list, so it is moved by the list's window origin to compare
        // with canvas coordinates.
        const ui::TRect item = D.lstPresets.ItemRect(0).Offset(kListOrigin.X, kListOrigin.Y);
        bool drawn = false;
        for (const ui::TCanvasCall& call : canvas.Calls) {
            if (call.Op != ui::TCanvasCall::TOp::DrawText || call.Text != "A&B") continue;
            drawn = true;
            // The text is inset 4 pixels on each side, full row height. The highlight text colour
            // shows that row 0 is selected by default.
            EXPECT_EQ(call.Rect, (ui::TRect{item.Left + 4, item.Top, item.Right - 4, item.Bottom}));
            EXPECT_EQ(call.Flags, ui::tfSingleLine | ui::tfVCenter | ui::tfNoPrefix);
            EXPECT_EQ(call.Font.Color, ui::TStyleManager::GetSystemColor(ui::TSystemColor::clHighlightText));
        }
        EXPECT_TRUE(drawn);
    });
}

}  // namespace
}  // namespace kandrel::editor
