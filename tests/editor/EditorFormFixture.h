// An editor window over a real Kandrel module, headless: a private settings
// store and presets folder, the fake window backend, and scripted answers for
// message boxes and prompts (each call takes the next answer and is logged).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/VSTEditorMenu.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/engine/PluginFixture.h"
#include "tests/engine/SettingsScratch.h"
#include "tests/support/TempFolder.h"
#include "ui/HeadlessPlatform.h"

namespace kandrel::test {

// One message box the window asked to show, kept in call order so a test can check what the user
// would have read.
struct TShownBox {
    std::string Text;
    std::string Title;
};

template <class TForm>
class TEditorFormFixture {
public:
    // The form is built from Host's module and Resources, so the presets folder and the image
    // resources are set first; the backend and the prompt hooks can only be attached once Form
    // exists.
    TEditorFormFixture() {
        Host.Plugin().PresetsFolder = Presets.Text();
        Resources.Bitmaps["EditorBackground"] = kandrel::testing::BmpBytes(ui::TBitmap(16, 16, 0x202020));
        Resources.Pngs["Dial100"] = kandrel::testing::PngHeaderBytes(48, 4848);
        Resources.Pngs["Dial100_Center"] = kandrel::testing::PngHeaderBytes(48, 4848);
        Resources.Pngs["Switch"] = kandrel::testing::PngHeaderBytes(24, 48);
        Form = editor::MakeEditorForm<TForm>(Host.Plugin(), Resources);
        Form->SetBackend(&Backend);
        // Every message box is logged first, then answered from BoxAnswers; once that queue is
        // empty the answer is mrOk.
        Form->MessageBox = [this](const std::string& Text, const std::string& Title, TMsgDlgType, TMsgDlgButtons) {
            Boxes.push_back({Text, Title});
            return Take(BoxAnswers, mrOk);
        };
        // Text prompts are not logged; an empty TextAnswers queue answers false, as a cancel
        // would, and leaves Value as the editor offered it.
        Form->AskText = [this](const std::string&, const std::string&, std::string& Value, int32_t) {
            if (TextAnswers.empty()) return false;
            Value = TextAnswers.front();
            TextAnswers.pop_front();
            return true;
        };
        Form->AskNumber = [this](const std::string& Caption, const std::string&, double& Value, int32_t, double,
                                 double) {
            // The offered value is recorded before it is overwritten, so tests can check what the
            // editor proposed.
            NumberPrompts.push_back({Caption, Value});
            if (NumberAnswers.empty()) return false;
            Value = NumberAnswers.front();
            NumberAnswers.pop_front();
            return true;
        };
    }
    // The window is closed while the fake backend is still attached, then detached so the form
    // holds no pointer to this fixture's Backend.
    ~TEditorFormFixture() {
        Form->CloseForm();
        Form->SetBackend(nullptr);
    }

    TVSTPlugin& Module() { return Host.Plugin(); }
    float Value(const std::string& Name) { return Host.Value(Name); }
    // Fires every running timer of the window once.
    void FireTimers() {
        // The timer table is copied first because handling a timer may start or stop timers, which
        // would change Backend.Timers during the loop.
        const auto running = Backend.Timers;
        for (const auto& [id, interval] : running) Form->HandleTimer(id);
    }

    // Members are built in declaration order, so the headless platform, settings scratch and
    // presets folder exist before Host creates the module; Form, declared last, is destroyed
    // first.
    ui::TScopedHeadlessPlatform Platform;
    TSettingsScratch Settings;
    TTempFolder Presets;
    TPluginFixture Host;
    kandrel::testing::TFakeBackend Backend;
    kandrel::testing::TMemoryResources Resources;
    std::unique_ptr<TForm> Form;

    std::vector<TShownBox> Boxes;
    std::deque<int32_t> BoxAnswers;
    std::deque<std::string> TextAnswers;
    struct TNumberPrompt {
        std::string Caption;
        double Offered;
    };
    std::vector<TNumberPrompt> NumberPrompts;
    std::deque<double> NumberAnswers;

private:
    // Hands out the front answer and removes it; an empty queue yields Otherwise, e.g. an empty
    // BoxAnswers with mrOk gives mrOk.
    static int32_t Take(std::deque<int32_t>& Answers, int32_t Otherwise) {
        if (Answers.empty()) return Otherwise;
        const int32_t answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

}  // namespace kandrel::test
