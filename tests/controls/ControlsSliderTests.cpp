// The slider: its scale, clicks and drags for the value and (with Alt) the
// random amount, the coupling of the two, the wheel, painting, skin colours,
// the value menu, and scales without extent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsStyleSupport.h"
#include "ControlsTestSupport.h"
#include "common/JovCommon.h"
#include "controls/JovSlider.h"
#include "ui/RecordingCanvas.h"
#include "ui/StyleManager.h"

namespace kandrel::testing {
namespace {

using namespace kandrel::ui;
using controls::TJovPopupMenu;
using controls::TJovSlider;

using TOp = TCanvasCall::TOp;

// A 100 x 24 slider (BorderWidth 1, so 98 pixels for 0..100) at (10, 10),
// recording its events in order.
class ControlsSlider : public ::testing::Test {
protected:
    // Resets the style manager so a style left active elsewhere cannot reach the slider, then
    // places the slider at (10, 10) directly in the window. The change and random handlers record
    // only their names, so the event order is what gets checked.
    ControlsSlider() {
        TStyleManager::Reset();
        slider.SetParent(&w.Window);
        slider.SetBounds(10, 10, 100, 24);
        slider.OnChange = [this](TControl&) { events.push_back("change"); };
        slider.OnChangeRandom = [this](TControl&) { events.push_back("random"); };
        slider.OnMouseDown = [this](TControl&, TMouseButton, TShiftState, int32_t, int32_t) { events.push_back("down"); };
        slider.OnMouseMove = [this](TControl&, TShiftState, int32_t, int32_t) { events.push_back("move"); };
        slider.OnMouseUp = [this](TControl&, TMouseButton, TShiftState, int32_t, int32_t) { events.push_back("up"); };
        slider.OnMouseWheel = [this](TControl&, TShiftState, int32_t, TPoint, bool&) { events.push_back("wheel"); };
    }
    // Reset again so styles set here do not leak into later tests.
    ~ControlsSlider() override { TStyleManager::Reset(); }

    // Client X to window coordinates.
    static TPoint At(int32_t X) { return {10 + X, 22}; }
    // Press and release at the same client X on the vertical centre.
    void Click(int32_t X, TShiftState Shift = 0) {
        w.Press(At(X), TMouseButton::mbLeft, Shift);
        w.Release(At(X), TMouseButton::mbLeft, Shift);
    }
    void RightClick() {
        // Right button at client X 50, where the context menu would open.
        w.Press(At(50), TMouseButton::mbRight);
        w.Release(At(50), TMouseButton::mbRight);
    }
    // An empty loading pass, which is when the value menu and the skin colours are applied.
    void Load() {
        slider.BeginLoading();
        slider.EndLoading();
    }
    std::vector<TCanvasCall> PaintCalls() {
        // Paints into a recording canvas; the calls come back in drawing order.
        TRecordingCanvas canvas;
        slider.Paint(canvas);
        return canvas.Calls;
    }
    // The fills of the bars: every fill but the background's.
    std::vector<TCanvasCall> BarFills() {
        std::vector<TCanvasCall> fills;
        for (const TCanvasCall& c : PaintCalls())
            if (c.Op == TOp::FillRect && c.Rect != slider.ClientRect()) fills.push_back(c);
        return fills;
    }

    TTestWindow w;
    TJovSlider slider;
    std::vector<std::string> events;
};

TEST_F(ControlsSlider, StartsWithoutValueMenuAndWithTheSystemColours) {
    // Unlike the numeric box, a fresh slider has no context menu at all.
    const TJovSlider fresh;
    EXPECT_EQ(fresh.Width(), 100);
    EXPECT_EQ(fresh.Height(), 24);
    EXPECT_EQ(fresh.WheelStep(), 0.4f);
    EXPECT_FALSE(fresh.ShowPopup());
    EXPECT_TRUE(fresh.ShowText());
    EXPECT_FALSE(fresh.UseRandom());
    EXPECT_EQ(fresh.RandomColor(), RGB(192, 220, 192));
    EXPECT_EQ(fresh.ValueColor(), TStyleManager::GetSystemColor(TSystemColor::clActiveCaption));
    EXPECT_EQ(fresh.BorderColor(), TStyleManager::GetSystemColor(TSystemColor::clWindowFrame));
    EXPECT_EQ(fresh.Color(), TStyleManager::GetSystemColor(TSystemColor::clWindow));
    EXPECT_EQ(fresh.PopupMenu, nullptr);
}

TEST_F(ControlsSlider, ClicksInsideTheInnerWidthSetThePixelsValue) {
    struct Case {
        int32_t x;
        float value;  // 50: ignored
    };
    // X - 1 of 98 pixels for 0..100, halves to even; X = 99 lies outside 0 .. 98.
    const Case cases[] = {{49, 49}, {0, 0}, {1, 0}, {99, 50}, {98, 99}, {50, 50}, {51, 51}};
    for (const Case& c : cases) {
        slider.SetValue(50);
        events.clear();
        Click(c.x);
        EXPECT_EQ(slider.Value(), c.value) << "X " << c.x;
        // The base's press event never fires; the release's does.
        const std::vector<std::string> expected =
            c.value == 50 ? std::vector<std::string>{"up"} : std::vector<std::string>{"change", "up"};
        EXPECT_EQ(events, expected) << "X " << c.x;
    }

    // A drag follows the pointer beyond the bar, the writers clamping.
    w.Press(At(49));
    for (const auto& [x, value] : {std::pair{150, 100.0f}, {-20, 0.0f}, {74, 74.0f}}) {
        w.Move(At(x), ssLeft);
        EXPECT_EQ(slider.Value(), value) << "X " << x;
    }
    w.Release(At(74));
    // A move after the release, with no button held, leaves 74.
    w.Move(At(20));
    EXPECT_EQ(slider.Value(), 74);

    // Right presses and vetoed presses set nothing, nor does the drag after a veto.
    slider.OnBeforeMouseDown = [](TControl&, TMouseButton, TShiftState, int32_t, int32_t, bool& Continue) {
        Continue = false;
    };
    // The vetoed press and the drag that follows set nothing. After the hook is cleared, a right
    // press sets nothing either.
    w.Press(At(10));
    w.Move(At(30), ssLeft);
    w.Release(At(30));
    slider.OnBeforeMouseDown = nullptr;
    w.Press(At(10), TMouseButton::mbRight);
    w.Release(At(10), TMouseButton::mbRight);
    EXPECT_EQ(slider.Value(), 74);
}

TEST_F(ControlsSlider, RandomStaysWithinTheScaleAndAHigherValueLowersItFirst) {
    slider.SetValue(80);
    events.clear();
    // With value 80 and MaxValue 100, the random amount is capped at 100 - 80 = 20. Raising the
    // value to 90 lowers it to 10 first, so its report comes before the change report.
    slider.SetRandom(30);
    EXPECT_EQ(slider.Random(), 20);
    slider.SetValue(90);
    EXPECT_EQ(slider.Random(), 10);
    EXPECT_EQ(events, (std::vector<std::string>{"random", "random", "change"}));

    events.clear();
    // -5 clamps to 0 and reports. Writing 0 again reports nothing, and with no amount to lower,
    // the value write reports only the change.
    slider.SetRandom(-5);
    EXPECT_EQ(slider.Random(), 0);
    slider.SetRandom(0);
    slider.SetValue(95);  // no random amount to lower
    EXPECT_EQ(events, (std::vector<std::string>{"random", "change"}));

    // A lower bound pulls the value in silently and leaves the random amount.
    slider.SetRandom(5);
    events.clear();
    // Lowering MaxValue to 60 moves the value from 95 to 60 with no report. The random amount
    // stays at 5, though value plus random now passes the bound.
    slider.SetMaxValue(60);
    EXPECT_EQ(slider.Value(), 60);
    EXPECT_EQ(slider.Random(), 5);
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlsSlider, AltPressAndDragSetTheRandomAmountFromThePixel) {
    slider.SetValue(50);
    events.clear();
    // With Alt, the pixel's value, 69 x 100 / 98 = 70.4, becomes value plus random, so random is
    // 20. At X 90 the pixel gives 90.8, so random is 41; at X 200 it is capped at 100 - 50 = 50.
    w.Press(At(70), TMouseButton::mbLeft, ssAlt);  // the pixel of 70
    EXPECT_EQ(slider.Random(), 20);
    w.Move(At(90), ssLeft);  // Alt may be let go: the drag stays on the random amount
    EXPECT_EQ(slider.Random(), 41);
    w.Move(At(200), ssLeft);
    EXPECT_EQ(slider.Random(), 50);
    w.Release(At(200));
    EXPECT_EQ(slider.Value(), 50);
    // Only random reports and the release appear, because the value itself never changed.
    EXPECT_EQ(events, (std::vector<std::string>{"random", "random", "random", "up"}));

    // Pixel 30 maps to 29.6, below the value 50, so the random amount drops to 0.
    Click(30, ssAlt);  // left of the value bar
    EXPECT_EQ(slider.Random(), 0);
    // Pixel 60 maps to 60.2 and pixel 65 to 65.3. Without Alt the press and drag move the value,
    // and the random amount stays 0.
    w.Press(At(60));  // after the release, a plain drag is the value's again
    w.Move(At(65), ssLeft);
    EXPECT_EQ(slider.Value(), 65);
    EXPECT_EQ(slider.Random(), 0);
}

TEST_F(ControlsSlider, WheelStepsTheValueOrWithAltTheRandomAmountBySignOnly) {
    struct Case {
        int32_t delta;
        TShiftState shift;
        float value;
        float random;
    };
    // Each notification moves the full WheelStep of 0.4 by sign only: 120 and 360 both give 10.4,
    // and -120 gives 9.6. With Alt the random amount moves instead and cannot go below 0. A zero
    // delta moves nothing.
    const Case cases[] = {{120, 0, 10.4f, 0},     {3 * 120, 0, 10.4f, 0}, {-120, 0, 9.6f, 0},
                          {120, ssAlt, 10, 0.4f}, {-120, ssAlt, 10, 0},   {0, ssAlt, 10, 0}};
    for (const Case& c : cases) {
        slider.SetValue(10);
        slider.SetRandom(0);
        events.clear();
        w.Wheel(At(50), c.delta, c.shift);
        EXPECT_FLOAT_EQ(slider.Value(), c.value) << c.delta << " shift " << c.shift;
        EXPECT_FLOAT_EQ(slider.Random(), c.random) << c.delta << " shift " << c.shift;
        // Whatever moved, the wheel event is recorded last.
        EXPECT_EQ(events.back(), "wheel");
    }
    slider.SetValue(99.75f);
    // Value 99.75 leaves room for only 0.25 of random amount, less than one step.
    w.Wheel(At(50), 120, ssAlt);
    EXPECT_EQ(slider.Random(), 0.25f);  // only up to MaxValue
}

TEST_F(ControlsSlider, PaintsTheValueBarTheRandomSegmentAndTheText) {
    slider.SetColor(RGB(1, 1, 1));
    slider.SetBorderColor(RGB(2, 2, 2));
    slider.SetValueColor(RGB(3, 3, 3));
    slider.SetRandomColor(RGB(4, 4, 4));
    slider.SetValue(50);
    slider.SetRandom(20);
    slider.SetUseRandom(true);
    std::vector<std::string> asked;
    slider.OnGetText = [&](TControl&, float Value, float Random, std::string& Text) {
        asked.push_back(Text + " " + SingleToText(Value, false) + " " + SingleToText(Random, false));
        Text = "50 +20";
    };
    // Five calls in order: background, frame, value bar, random segment and text.
    std::vector<TCanvasCall> calls = PaintCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].Op, TOp::FillRect);
    EXPECT_EQ(calls[0].Rect, (TRect{0, 0, 100, 24}));
    EXPECT_EQ(calls[0].Color, RGB(1, 1, 1));
    EXPECT_EQ(calls[1].Op, TOp::FrameRect);
    EXPECT_EQ(calls[1].Rect, (TRect{0, 0, 100, 24}));
    EXPECT_EQ(calls[1].Color, RGB(2, 2, 2));
    EXPECT_EQ(calls[2].Op, TOp::FillRect);
    // The inner width of 98 pixels starts after the 1-pixel border, so value 50 spans 49 pixels,
    // from 1 to 50.
    EXPECT_EQ(calls[2].Rect, (TRect{1, 1, 50, 23}));  // 49 of 98 pixels
    EXPECT_EQ(calls[2].Color, RGB(3, 3, 3));
    EXPECT_EQ(calls[3].Op, TOp::FillRect);
    // The segment runs from the value bar's end to value plus random. 70 x 0.98 = 68.6 pixels,
    // plus the 1-pixel border, gives 69.6, drawn to 70.
    EXPECT_EQ(calls[3].Rect, (TRect{50, 1, 70, 23}));  // up to 70: 68.6 pixels
    EXPECT_EQ(calls[3].Color, RGB(4, 4, 4));
    EXPECT_EQ(calls[4].Op, TOp::DrawText);
    EXPECT_EQ(calls[4].Text, "50 +20");
    EXPECT_EQ(calls[4].Rect, (TRect{0, 0, 100, 24}));
    // The text covers the whole client rectangle with the same fixed flags as the numeric box.
    EXPECT_EQ(calls[4].Flags, 0x25u);
    // OnGetText gets the default text "50", the value and the random amount.
    EXPECT_EQ(asked, (std::vector<std::string>{"50 50 20"}));

    // Without UseRandom the segment goes, the amount stays and still reaches the text.
    slider.SetUseRandom(false);
    // Without UseRandom only the value bar is filled, but the random amount still reaches
    // OnGetText.
    ASSERT_EQ(BarFills().size(), 1u);
    EXPECT_EQ(asked.back(), "50 50 20");

    // The segment ends at MaxValue - MinValue.
    slider.SetUseRandom(true);
    // With MinValue 20 the scale's extent is 80, and the segment's end is capped there. 80 x 0.98
    // = 78.4 pixels, plus the border, so it ends at 79.
    slider.SetMinValue(20);
    slider.SetRandom(40);
    ASSERT_EQ(BarFills().size(), 2u);
    EXPECT_EQ(BarFills()[1].Rect, (TRect{50, 1, 79, 23}));  // to 80: 78.4 pixels

    // Without text: no text and no question.
    slider.SetShowText(false);
    asked.clear();
    // With ShowText off, the last call is the random segment's fill and OnGetText is never called.
    EXPECT_EQ(PaintCalls().back().Op, TOp::FillRect);
    EXPECT_TRUE(asked.empty());
}

// A scale without extent must neither divide by zero nor draw or click.
TEST_F(ControlsSlider, AScaleWithoutExtentDrawsNoBarsAndIgnoresClicks) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t borderWidth;
        int32_t minValue;
        int32_t maxValue;
        float value;
    };
    // Each case leaves the scale without extent. Either MaxValue is at or below 0, or the borders
    // use all of the width or more (6 wide with 4-pixel borders leaves -2).
    const Case cases[] = {{"MaxValue 0", 100, 1, -10, 0, -5},
                          {"negative MaxValue", 100, 1, -20, -10, -10},
                          {"width of two borders", 2, 1, 0, 100, 50},
                          {"narrower than the borders", 6, 4, 0, 100, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider.SetBounds(10, 10, c.width, 24);
        slider.SetBorderWidth(c.borderWidth);
        slider.SetMinValue(c.minValue);
        slider.SetMaxValue(c.maxValue);
        slider.SetValue(c.value);
        slider.SetRandom(1);
        slider.SetUseRandom(true);
        // Read back after SetRandom, since a case may clamp it; the clicks below must not change
        // it.
        const float random = slider.Random();
        // No bars are drawn, so nothing divides by the zero or negative extent.
        EXPECT_TRUE(BarFills().empty());
        // Each X is tried with a plain click, an Alt click and a plain 5-pixel drag.
        for (const int32_t x : {0, 1, c.width / 2}) {
            Click(x);
            Click(x, ssAlt);
            w.Press(At(x));
            w.Move(At(x + 5), ssLeft);
            w.Release(At(x + 5));
        }
        EXPECT_EQ(slider.Value(), c.value);
        EXPECT_EQ(slider.Random(), random);
    }
}

TEST_F(ControlsSlider, TakesTheSkinColoursWhenLoaded) {
    using C = TStyleColor;
    using F = TStyleFont;
    constexpr TColor kBlack = RGB(0, 0, 0);
    constexpr TColor kPale = RGB(255, 251, 240);
    struct Case {
        const char* style;  // "" for none
        uint8_t seed;
        TColor font, value, random;
    };
    // Some styles get fixed text, value and random colours, and some a mix of fixed and scheme
    // colours. Other names, including the lowercase one, take the caption text colour, the focused
    // button colour and the hint gradient end.
    const Case cases[] = {
        {"", 0, RGB(3, 3, 3), RGB(4, 4, 4), RGB(5, 5, 5)},
        {"Carbon", 10, kPale, RGB(37, 95, 120), RGB(80, 117, 29)},
        {"Amakrits", 20, kPale, RGB(61, 177, 160), RGB(104, 204, 189)},
        {"Light", 30, DistinctColor(30, F::sfCaptionTextNormal), DistinctColor(30, C::scButtonPressed),
         DistinctColor(30, C::scButtonFocused)},
        {"Luna", 40, kBlack, RGB(250, 210, 98), RGB(252, 223, 144)},
        {"Smokey Quartz Kamri", 50, kBlack, RGB(237, 112, 59), DistinctColor(50, C::scButtonFocused)},
        {"Other", 60, DistinctColor(60, F::sfCaptionTextNormal), DistinctColor(60, C::scButtonFocused),
         DistinctColor(60, C::scHintGradientEnd)},
        {"luna", 70, DistinctColor(70, F::sfCaptionTextNormal), DistinctColor(70, C::scButtonFocused),
         DistinctColor(70, C::scHintGradientEnd)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TStyleManager::Reset();
        const std::string style = c.style;
        if (!style.empty()) {
            TStyleManager::RegisterStyle(DistinctScheme(style, c.seed));
            TStyleManager::SetActiveStyle(style);
        }
        TJovSlider fresh;
        // Layout values set before loading; only the default style keeps them.
        fresh.SetBorderWidth(2);  // the layout's colours
        fresh.SetBorderColor(RGB(1, 1, 1));
        fresh.SetColor(RGB(2, 2, 2));
        TFont font = fresh.Font();
        font.Color = RGB(3, 3, 3);
        fresh.SetFont(font);
        fresh.SetValueColor(RGB(4, 4, 4));
        fresh.SetRandomColor(RGB(5, 5, 5));
        fresh.BeginLoading();
        fresh.EndLoading();
        // Every registered style forces border width 1 and takes the border and fill colours from
        // the scheme, as the numeric box does.
        EXPECT_EQ(fresh.BorderWidth(), style.empty() ? 2 : 1);
        EXPECT_EQ(fresh.BorderColor(), style.empty() ? RGB(1, 1, 1) : DistinctColor(c.seed, F::sfButtonTextDisabled));
        EXPECT_EQ(fresh.Color(), style.empty() ? RGB(2, 2, 2) : DistinctColor(c.seed, C::scButtonDisabled));
        EXPECT_EQ(fresh.Font().Color, c.font);
        EXPECT_EQ(fresh.ValueColor(), c.value);
        EXPECT_EQ(fresh.RandomColor(), c.random);
    }
}

TEST_F(ControlsSlider, ValueMenuIsMadeWhenLoadedWithShowPopupAndChecksTheRoundedValue) {
    // Loading with ShowPopup off makes no menu, and the right click opens nothing.
    Load();  // ShowPopup off: no menu at all
    RightClick();
    EXPECT_EQ(slider.PopupMenu, nullptr);
    EXPECT_TRUE(w.Backend.MenuPoints.empty());

    TJovSlider boxed;
    boxed.SetParent(&w.Window);
    // A second slider below the first; the press at (60, 110) is client point (50, 10) in it.
    boxed.SetBounds(10, 100, 100, 24);
    boxed.SetMaxValue(127);
    boxed.SetShowPopup(true);
    std::vector<std::string> texts;
    boxed.OnGetPopupGroup = [](TControl&, int32_t Value, std::string& Group) { Group = GetCCGroupText(Value); };
    boxed.OnGetText = [&](TControl&, float Value, float Random, std::string& Text) {
        texts.push_back(SingleToText(Value, false) + " " + SingleToText(Random, false) + " " + Text);
        // Called for each of the 128 values with random amount 0 and the default text. The menu
        // captions carry the 'v' prefix this handler adds.
        Text = "v" + Text;
    };
    boxed.BeginLoading();
    boxed.EndLoading();
    ASSERT_NE(boxed.ValueMenu(), nullptr);
    EXPECT_EQ(boxed.PopupMenu, boxed.ValueMenu());
    TJovPopupMenu& menu = *boxed.ValueMenu();
    // 13 decade submenus and no owner items.
    ASSERT_EQ(menu.Items.Count(), 13);
    EXPECT_EQ(texts.size(), 128u);
    EXPECT_EQ(texts[7], "7 0 7");
    TMenuItem& decade60 = menu.Items.Items(6);
    EXPECT_EQ(decade60.Caption, "60 - 69");
    // Decade entries carry tag -1 here, where the numeric box uses -999.
    EXPECT_EQ(decade60.Tag, -1);
    EXPECT_EQ(decade60.Items(4).Caption, "v64");
    EXPECT_EQ(decade60.Items(4).Tag, 64);

    boxed.SetValue(64.5f);  // rounds to 64
    // The backend chooses the last item of the last decade, the value 127.
    w.Backend.ChooseMenuItem = [](TMenuItem& Root) { return &Root.Items(12).Items(7); };
    w.Press({60, 110}, TMouseButton::mbRight);
    w.Release({60, 110}, TMouseButton::mbRight);
    int checked = 0;
    for (int32_t g = 0; g < menu.Items.Count(); ++g) {
        checked += menu.Items.Items(g).Checked;
        for (int32_t i = 0; i < menu.Items.Items(g).Count(); ++i) checked += menu.Items.Items(g).Items(i).Checked;
    }
    // Opening checked exactly the rounded value's item and its decade, and choosing then wrote
    // 127.
    EXPECT_EQ(checked, 2);
    EXPECT_TRUE(decade60.Checked);
    EXPECT_TRUE(decade60.Items(4).Checked);
    EXPECT_EQ(boxed.Value(), 127);  // the chosen item's value
}

TEST_F(ControlsSlider, OwnersItemsReplaceTheValueItemsAndKeepTheirCheckMarks) {
    // ShowPopup is on and the value is 64, matching the Learn item's tag.
    slider.SetShowPopup(true);
    slider.SetValue(64);
    int groups = 0;
    slider.OnGetPopupGroup = [&](TControl&, int32_t, std::string&) { ++groups; };
    TMenuItem* learn = nullptr;
    TMenuItem* reset = nullptr;
    // When the owner adds items, they take the place of the value items. OnGetPopupGroup is never
    // asked, and the menu holds only these two.
    slider.OnPopulatePopupMenu = [&](TControl& Sender, TJovPopupMenu& Popup) {
        EXPECT_EQ(&Sender, &slider);
        learn = &Popup.Items.Add(std::make_unique<TMenuItem>("Learn", 64));
        reset = &Popup.Items.Add(std::make_unique<TMenuItem>("Reset", 5));
        reset->Checked = true;
    };
    Load();
    ASSERT_NE(slider.ValueMenu(), nullptr);
    EXPECT_EQ(slider.ValueMenu()->Items.Count(), 2);
    EXPECT_EQ(groups, 0);
    RightClick();
    EXPECT_EQ(w.Backend.MenuPoints.size(), 1u);
    // Opening leaves the owner's marks as they are: Learn, tagged with the value 64, stays
    // unchecked, and Reset stays checked.
    EXPECT_FALSE(learn->Checked);
    EXPECT_TRUE(reset->Checked);
}

}  // namespace
}  // namespace kandrel::testing
