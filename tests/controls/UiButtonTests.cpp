// The push button and the form's dialog keys: which button Enter and Escape
// press, the modal result a click sets, the windowless button (clicks and
// face), and the native peer kept in step with the button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/HeadlessPlatform.h"
#include "ui/Keys.h"
#include "ui/RecordingCanvas.h"
#include "ui/StyleManager.h"

namespace kandrel::testing {
namespace {

using namespace kandrel::ui;
using Log = std::vector<std::string>;

// OK (default, result 1) and Cancel (cancel, result 2) on a panel at the
// bottom of a 300 x 100 form.
class TDialogForm : public TForm {
public:
    // Places the panel at y 60 and the buttons at x 130 and 214 inside it, so in window
    // coordinates OK covers 130,68 to 210,94 and Cancel 214,68 to 294,94 (button top 8 plus panel
    // top 60); the tests below press and look up those window rects.
    TDialogForm() {
        SetBounds(0, 0, 300, 100);
        Panel.SetParent(this);
        Panel.SetBounds(0, 60, 300, 40);
        OK.SetParent(&Panel);
        OK.SetBounds(130, 8, 80, 26);
        OK.SetCaption("OK");
        OK.SetDefault(true);
        OK.SetModalResult(1);
        // The handler logs ModalResult as it stands when OnClick runs, so "OK with result 1" shows
        // the result is already set before the handler is called.
        OK.OnClick = [this](TControl&) { Clicks.push_back("OK with result " + std::to_string(ModalResult)); };
        Cancel.SetParent(&Panel);
        Cancel.SetBounds(214, 8, 80, 26);
        Cancel.SetCaption("Cancel");
        Cancel.SetCancel(true);
        Cancel.SetModalResult(2);
        Cancel.OnClick = [this](TControl&) { Clicks.push_back("Cancel"); };
    }

    // A plain control holding both buttons, so the cases can disable or hide the parent and check
    // that the dialog keys then press neither button.
    TControl Panel;
    TButton OK;
    TButton Cancel;
    Log Clicks;
    // Run from FormShow; the ShowModal test uses it to disable OK once the form is shown and
    // before the scripted key is sent.
    std::function<void()> OnShow;

protected:
    void FormShow() override {
        if (OnShow) OnShow();
    }
};

// Each case builds a fresh form, applies its Arrange step, sends one key and checks DialogKey's
// return value, the ModalResult and the click log; a key that presses nothing leaves ModalResult
// at 0 and the log empty.
TEST(UiButton, DialogKeysPressTheDefaultOrCancelButtonOnlyWhenItCanBePressed) {
    struct TCase {
        const char* Name;
        uint16_t Key;
        std::function<void(TDialogForm&)> Arrange;
        bool Pressed;
        int32_t Result;
        Log Clicks;
    };
    const TCase cases[] = {
        {"Enter", vkReturn, {}, true, 1, {"OK with result 1"}},
        {"Escape", vkEscape, {}, true, 2, {"Cancel"}},
        {"another key", vkTab, {}, false, 0, {}},
        {"Enter, OK disabled", vkReturn, [](TDialogForm& F) { F.OK.SetEnabled(false); }, false, 0, {}},
        {"Enter, OK hidden", vkReturn, [](TDialogForm& F) { F.OK.SetVisible(false); }, false, 0, {}},
        {"Escape, the buttons' panel disabled", vkEscape, [](TDialogForm& F) { F.Panel.SetEnabled(false); }, false,
         0, {}},
        {"Escape, the panel hidden", vkEscape, [](TDialogForm& F) { F.Panel.SetVisible(false); }, false, 0, {}},
        {"Enter, no default button", vkReturn, [](TDialogForm& F) { F.OK.SetDefault(false); }, false, 0, {}},
        {"Enter, the first default button disabled",
         vkReturn,
         [](TDialogForm& F) {
             // With OK disabled and Cancel also made default, Enter goes to Cancel: the expected
             // result is 2 and the log shows only "Cancel".
             F.OK.SetEnabled(false);
             F.Cancel.SetDefault(true);
         },
         true, 2, {"Cancel"}},
    };
    for (const TCase& c : cases) {
        TDialogForm form;
        // An empty Arrange means the form is used just as the constructor built it.
        if (c.Arrange) c.Arrange(form);
        EXPECT_EQ(form.DialogKey(c.Key), c.Pressed) << c.Name;
        EXPECT_EQ(form.ModalResult, c.Result) << c.Name;
        EXPECT_EQ(form.Clicks, c.Clicks) << c.Name;
    }
}

// A button with no modal result must leave the form's preset 7 untouched and still run its OnClick
// exactly once.
TEST(UiButton, AClickSetsTheFormsResultWhenTheButtonHasOne) {
    TDialogForm form;
    TButton plain(&form.Panel);
    int plainClicks = 0;
    plain.OnClick = [&](TControl&) { ++plainClicks; };
    form.ModalResult = 7;
    plain.Click();
    EXPECT_EQ(form.ModalResult, 7) << "a button without a result leaves the form's";
    EXPECT_EQ(plainClicks, 1);

    // With no form above it, a button that has a modal result still runs its OnClick on Click.
    TButton alone;  // in no form
    alone.SetModalResult(1);
    int aloneClicks = 0;
    alone.OnClick = [&](TControl&) { ++aloneClicks; };
    alone.Click();
    EXPECT_EQ(aloneClicks, 1);
}

TEST(UiButton, ShowModalEndsWithTheResultOfTheButtonTheDialogKeysPress) {
    // The headless platform calls RunModalScript in place of a real message loop, so each
    // ShowModal runs the script once and returns the result it left.
    TScopedHeadlessPlatform platform;
    TDialogForm form;
    platform.Headless.RunModalScript = [](TForm& Form) { Form.DialogKey(vkReturn); };
    EXPECT_EQ(form.ShowModal(nullptr), 1);
    // OnShow stays set for the Escape run as well; OK stays disabled, which does not affect Escape
    // pressing Cancel.
    form.OnShow = [&] { form.OK.SetEnabled(false); };
    EXPECT_EQ(form.ShowModal(nullptr), 2) << "Enter did nothing; the window was closed";
    platform.Headless.RunModalScript = [](TForm& Form) { Form.DialogKey(vkEscape); };
    EXPECT_EQ(form.ShowModal(nullptr), 2);
    // Only two clicks are logged across the three runs, so the second run's Enter pressed no
    // button.
    EXPECT_EQ(form.Clicks, (Log{"OK with result 1", "Cancel"}));
}

// The fake backend offers no native factory, so the buttons have no peers; (150,80) lies inside
// OK's window rect, so the press and release make one click.
TEST(UiButton, WithoutAPeerTheButtonIsClickedByTheMouseAndDrawsItsFace) {
    TFakeBackend backend;
    TDialogForm form;
    form.SetBackend(&backend);
    form.HandleMouseDown(TMouseButton::mbLeft, 0, {150, 80});
    form.HandleMouseUp(TMouseButton::mbLeft, 0, {150, 80});
    EXPECT_EQ(form.ModalResult, 1);
    EXPECT_EQ(form.Clicks, Log{"OK with result 1"});

    // Cancel is disabled before painting so its caption is drawn in the disabled font colour.
    form.Cancel.SetEnabled(false);
    TRecordingCanvas canvas;
    form.HandlePaint(canvas);
    const TRect okRect{130, 68, 210, 94};
    const TRect cancelRect{214, 68, 294, 94};
    const TColor face = TStyleManager::GetSystemColor(TSystemColor::clBtnFace);
    const TColor frame = TStyleManager::GetSystemColor(TSystemColor::clWindowFrame);
    const TColor greyed = TStyleManager::GetStyleFontColor(TStyleFont::sfButtonTextDisabled);
    // Returns the first recorded call with this operation and exactly this rect, or null if the
    // paint made none.
    const auto find = [&](TCanvasCall::TOp Op, const TRect& Rect) -> const TCanvasCall* {
        for (const TCanvasCall& call : canvas.Calls)
            if (call.Op == Op && call.Rect == Rect) return &call;
        return nullptr;
    };
    for (const TRect& rect : {okRect, cancelRect}) {
        const TCanvasCall* fill = find(TCanvasCall::TOp::FillRect, rect);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->Color, face);
        const TCanvasCall* border = find(TCanvasCall::TOp::FrameRect, rect);
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->Color, frame);
        // OK is the default button, so it expects a frame 2 wide against Cancel's 1.
        EXPECT_EQ(border->PenWidth, rect == okRect ? 2 : 1) << "the default button's frame is thicker";
    }
    const TCanvasCall* ok = find(TCanvasCall::TOp::DrawText, okRect);
    const TCanvasCall* cancel = find(TCanvasCall::TOp::DrawText, cancelRect);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->Text, "OK");
    EXPECT_EQ(ok->Font.Color, form.OK.Font().Color);
    EXPECT_EQ(cancel->Text, "Cancel");
    EXPECT_EQ(cancel->Font.Color, greyed) << "disabled";
    form.SetBackend(nullptr);
}

// Native buttons that log what their controls push into them.
class TButtonFactory final : public INativeControlFactory {
public:
    // Each peer adds itself to its factory's Live list on construction and removes itself on
    // destruction, so Live shows which peers exist at any time; every setter is logged as text,
    // with bools as 1 or 0.
    class TPeer final : public IButtonPeer {
    public:
        TPeer(TButtonFactory& Owner, IButtonPeerEvents& Events) : Events(Events), FOwner(Owner) {
            FOwner.Live.push_back(this);
        }
        ~TPeer() override { std::erase(FOwner.Live, this); }
        void SetCaption(const std::string& Value) override { Calls.push_back("caption " + Value); }
        void SetBounds(const TRect& R) override {
            Calls.push_back("bounds " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," +
                          std::to_string(R.Right) + "," + std::to_string(R.Bottom));
        }
        void SetVisible(bool Value) override { Calls.push_back("visible " + std::to_string(Value)); }
        void SetEnabled(bool Value) override { Calls.push_back("enabled " + std::to_string(Value)); }
        void SetFont(const TFont& Value) override { Calls.push_back("font " + Value.Name); }
        void SetDefault(bool Value) override { Calls.push_back("default " + std::to_string(Value)); }
        void SetFocus() override {}
        void* Handle() const override { return nullptr; }

        IButtonPeerEvents& Events;
        Log Calls;

    private:
        TButtonFactory& FOwner;
    };

    // Only buttons are expected here, so creating an edit box throws.
    std::unique_ptr<IEditPeer> CreateEdit(IEditPeerEvents&, const TEditStyle&) override {
        throw std::runtime_error("no edit boxes here");
    }
    std::unique_ptr<IButtonPeer> CreateButton(IButtonPeerEvents& Events) override {
        return std::make_unique<TPeer>(*this, Events);
    }

    std::vector<TPeer*> Live;
};

TEST(UiButton, ANativePeerFollowsTheButtonAndReportsItsClicks) {
    TButtonFactory factory;
    TFakeBackend backend;
    backend.NativeFactory = &factory;
    TDialogForm form;
    form.SetBackend(&backend);
    // Attaching a backend that has a native factory makes one peer per button; Live[0] is OK's
    // because OK is parented first.
    ASSERT_EQ(factory.Live.size(), 2u);
    TButtonFactory::TPeer& ok = *factory.Live[0];
    EXPECT_EQ(form.OK.Peer(), &ok);
    // The initial push order is caption, font, default, enabled, bounds, visible, and bounds are
    // already in window coordinates.
    EXPECT_EQ(ok.Calls, (Log{"caption OK", "font Segoe UI", "default 1", "enabled 1", "bounds 130,68,210,94",
                           "visible 1"}));

    // Setting the same caption twice is logged once, so an unchanged value is not pushed again;
    // moving the panel top from 60 to 50 shifts OK's bounds up by 10.
    ok.Calls.clear();
    form.OK.SetCaption("Save");
    form.OK.SetCaption("Save");
    form.OK.SetEnabled(false);
    form.OK.SetVisible(false);
    form.OK.SetDefault(false);
    form.OK.SetFont({"Tahoma", 11, false, 0});
    form.Panel.SetTop(50);  // the button moves with its panel
    EXPECT_EQ(ok.Calls, (Log{"caption Save", "enabled 0", "visible 0", "default 0", "font Tahoma",
                           "bounds 130,58,210,84"}));

    // A click coming from the native peer runs the same path as Click: Cancel's result 2 is set
    // and its handler logs.
    factory.Live[1]->Events.PeerClick();
    EXPECT_EQ(form.ModalResult, 2);
    EXPECT_EQ(form.Clicks, Log{"Cancel"});

    // A button with a peer draws no caption of its own during the form's paint.
    TRecordingCanvas canvas;
    form.HandlePaint(canvas);
    for (const TCanvasCall& call : canvas.Calls)
        EXPECT_NE(call.Op, TCanvasCall::TOp::DrawText) << "the native buttons draw themselves";

    // Removing the button from the window destroys its peer; detaching the backend destroys the
    // rest and clears OK's peer pointer.
    form.Cancel.SetParent(nullptr);
    EXPECT_EQ(factory.Live.size(), 1u) << "a button leaving the window drops its peer";
    EXPECT_EQ(form.Cancel.Peer(), nullptr);
    form.SetBackend(nullptr);
    EXPECT_TRUE(factory.Live.empty());
    EXPECT_EQ(form.OK.Peer(), nullptr);
}

}  // namespace
}  // namespace kandrel::testing
