// The numeric box: clamping and change reports, drag and wheel steps, the
// press hook, focus on hover, painting, skin colours and the value menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ControlsStyleSupport.h"
#include "ControlsTestSupport.h"
#include "common/JovCommon.h"
#include "controls/JovNumericInput.h"
#include "ui/RecordingCanvas.h"
#include "ui/StyleManager.h"

namespace kandrel::testing {
namespace {

using namespace kandrel::ui;
using controls::TJovNumericInput;
using controls::TJovPopupMenu;

constexpr TColor kBlack = RGB(0, 0, 0);

// A value as the events list shows it: 6 significant digits.
std::string Fmt(float Value) {
    // %g keeps 6 significant digits and drops trailing zeros, so 126.9f prints as 126.9 and 127.0f
    // as 127. Expected strings are built with this same function, so float digits beyond the sixth
    // cannot make them differ.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(Value));
    return text;
}

// A range box of the main editor (0..127, WheelStep 0.4, 44 x 24) on a band
// panel, recording its events in order.
class ControlsNumericInput : public ::testing::Test {
protected:
    // Resets the style manager first so a style left active by another test cannot reach this box.
    // The band sits at (10, 10) in the window and the box at (20, 30) in the band, so the box
    // covers window pixels 30..74 by 40..64. The step expectations below are computed from
    // MaxValue 127 and WheelStep 0.4.
    ControlsNumericInput() {
        TStyleManager::Reset();
        band.SetBounds(10, 10, 120, 100);
        band.SetParent(&w.Window);
        box.SetParent(&band);
        box.SetBounds(20, 30, 44, 24);
        box.SetMaxValue(127);
        box.SetWheelStep(0.4f);
        // Value() is read inside the handler, so the entry carries the value after the write, e.g.
        // "change 126.9". The other handlers record only the event name, which makes the order of
        // change reports against mouse events checkable.
        box.OnChange = [this](TControl&) { events.push_back("change " + Fmt(box.Value())); };
        box.OnMouseDown = [this](TControl&, TMouseButton, TShiftState, int32_t, int32_t) { events.push_back("down"); };
        box.OnMouseMove = [this](TControl&, TShiftState, int32_t, int32_t) { events.push_back("move"); };
        box.OnMouseUp = [this](TControl&, TMouseButton, TShiftState, int32_t, int32_t) { events.push_back("up"); };
        box.OnMouseWheel = [this](TControl&, TShiftState, int32_t, TPoint, bool&) { events.push_back("wheel"); };
    }
    // Resetting again keeps a style registered or activated here out of later tests.
    ~ControlsNumericInput() override { TStyleManager::Reset(); }

    // An empty loading pass. The tests below show that this pass fills the value menu and applies
    // the skin colours.
    void Load() {
        box.BeginLoading();
        box.EndLoading();
    }
    // A right click on the box: press, release, then its context menu.
    void RightClick() {
        // The menu is expected to open on the release, and the backend records the point where it
        // was shown.
        w.Press(kAt, TMouseButton::mbRight);
        w.Release(kAt, TMouseButton::mbRight);
    }
    // 22 and 12 are half of the box's 44 x 24, added to the band's and the box's offsets. That
    // gives (52, 52) in window coordinates, which is (22, 12) in the box's own coordinates.
    static constexpr TPoint kAt{10 + 20 + 22, 10 + 30 + 12};  // the box's centre in the window

    // Test window whose backend records invalidations, the last cursor, focus requests and context
    // menu points, and can pick a menu item.
    TTestWindow w;
    TControl band;
    TJovNumericInput box;
    std::vector<std::string> events;
};

// Paints straight into a recording canvas, so the result is the ordered list of drawing calls
// without needing a shown window.
std::vector<TCanvasCall> PaintCalls(TControl& Control) {
    TRecordingCanvas canvas;
    Control.Paint(canvas);
    return canvas.Calls;
}

// Every item below Root, depth first.
void CollectItems(TMenuItem& Root, std::vector<TMenuItem*>& Items) {
    // Pre-order walk: a submenu is pushed before its children, and items with no children end the
    // recursion.
    for (int32_t i = 0; i < Root.Count(); ++i) {
        Items.push_back(&Root.Items(i));
        CollectItems(Root.Items(i), Items);
    }
}

TEST_F(ControlsNumericInput, StartsWithTheSystemColoursAndItsValueMenuAsContextMenu) {
    // A fresh, unparented box shows the defaults. The fixture's box is used only for the menu,
    // which both boxes have from construction.
    const TJovNumericInput fresh;
    EXPECT_EQ(fresh.Width(), 42);
    EXPECT_EQ(fresh.Height(), 21);
    EXPECT_EQ(fresh.MinValue(), 0);
    EXPECT_EQ(fresh.MaxValue(), 100);
    EXPECT_EQ(fresh.Value(), 0.0f);
    EXPECT_EQ(fresh.WheelStep(), 0.2f);
    EXPECT_TRUE(fresh.ShowPopup());
    EXPECT_FALSE(fresh.Highlight());
    EXPECT_EQ(fresh.BorderWidth(), 1);
    EXPECT_EQ(fresh.BorderColor(), TStyleManager::GetSystemColor(TSystemColor::clWindowFrame));
    EXPECT_EQ(fresh.Color(), TStyleManager::GetSystemColor(TSystemColor::clWindow));
    EXPECT_EQ(fresh.Font().Color, TStyleManager::GetSystemColor(TSystemColor::clWindowText));
    EXPECT_TRUE(fresh.Font().Bold);
    // The context menu is the box's own value menu from the start, but it stays empty until a
    // loading pass.
    EXPECT_EQ(box.PopupMenu, &box.ValueMenu());
    EXPECT_EQ(box.ValueMenu().Items.Count(), 0);  // filled only when loaded
}

TEST_F(ControlsNumericInput, WritingValueClampsAndReportsOnlyRealChanges) {
    // Each write comes with the value it should leave and whether it counts as a change. 200
    // clamps to 127, a second 127 is no change, -5 clamps to 0, and repeating 64.4 is no change.
    struct Step {
        float write;
        float stored;
        bool changes;
    };
    const Step steps[] = {{200, 127, true}, {127, 127, false}, {126.6f, 126.6f, true}, {-5, 0, true},
                          {0, 0, false},    {64.4f, 64.4f, true}, {64.4f, 64.4f, false}};
    for (const Step& s : steps) {
        // Both logs are cleared per step, so each expectation sees only that write's events and
        // repaint requests.
        events.clear();
        w.Backend.Invalidated.clear();
        box.SetValue(s.write);
        EXPECT_EQ(box.Value(), s.stored) << "writing " << s.write;
        EXPECT_EQ(events.size(), s.changes ? 1u : 0u) << "writing " << s.write;
        // A repaint request is made exactly when the value changes, and never for a write that
        // leaves it equal.
        EXPECT_EQ(w.Backend.Invalidated.empty(), !s.changes) << "writing " << s.write;
    }
    // Bounds the wrong way round: the upper one wins.
    box.SetMinValue(100);
    // With MinValue 100 and MaxValue 90, writing 95 leaves 90 rather than 100, so the upper clamp
    // is the one that holds.
    box.SetMaxValue(90);
    box.SetValue(95);
    EXPECT_EQ(box.Value(), 90);
}

TEST_F(ControlsNumericInput, MovingABoundPullsTheValueInWithoutOnChange) {
    box.SetValue(80);
    events.clear();
    w.Backend.Invalidated.clear();
    // Lowering the upper bound below 80 moves the value to 50 and requests a repaint, yet records
    // no change event (checked at the end).
    box.SetMaxValue(50);
    EXPECT_EQ(box.Value(), 50);
    EXPECT_FALSE(w.Backend.Invalidated.empty());
    box.SetMinValue(60);  // above the value (and the upper bound): pulled up
    EXPECT_EQ(box.Value(), 60);
    box.SetMinValue(0);
    box.SetMaxValue(127);
    EXPECT_EQ(box.Value(), 60);  // widening leaves it where it is
    // None of the four bound writes fired OnChange, although two of them moved the value.
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlsNumericInput, ValueAsIntegerRoundsHalvesToEven) {
    // The lower bound is moved to -10 so the negative halves can be stored unclamped. Exact halves
    // go to the even neighbour: 2.5 to 2, 3.5 to 4, -0.5 to 0, -1.5 to -2. Other fractions round
    // to nearest, so 2.6 gives 3.
    box.SetMinValue(-10);
    const std::pair<float, int32_t> cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {-0.5f, 0}, {-1.5f, -2}};
    for (const auto& [value, rounded] : cases) {
        box.SetValue(value);
        EXPECT_EQ(box.ValueAsInteger(), rounded) << value;
    }
}

TEST_F(ControlsNumericInput, DragStepsOncePerVerticalMoveAndShiftMakesItAFifth) {
    struct Case {
        const char* name;
        std::vector<int32_t> moves;  // pointer Y relative to the press
        TShiftState shift;
        float result;
    };
    // Each move to a new pointer height steps by WheelStep, whatever the distance. Three upward
    // moves from 10 give 10 + 3 x 0.4 = 11.2, a repeated height adds nothing, two downward moves
    // give 9.2, and up then back gives 10.4 then 10.0. Shift scales the step to 0.08, so one move
    // gives 10.08.
    const Case cases[] = {
        {"one up", {-1}, 0, 10.4f},
        {"three up, any distance", {-1, -5, -40}, 0, 11.2f},
        {"same height twice", {-1, -1}, 0, 10.4f},
        {"with Shift", {-1}, ssShift, 10.08f},
        {"down", {3, 9}, 0, 9.2f},
        {"up and back", {-2, 0}, 0, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.SetValue(10);
        // Pressing starts the drag and switches to the vertical resize cursor; the release puts
        // the default cursor back.
        w.Press(kAt, TMouseButton::mbLeft, c.shift);
        EXPECT_EQ(w.Backend.LastCursor, TCursor::crSizeNS);
        // Moves carry ssLeft as the held button. The move after the release omits it and must
        // leave the value alone.
        for (const int32_t dy : c.moves) w.Move({kAt.X, kAt.Y + dy}, ssLeft | c.shift);
        EXPECT_FLOAT_EQ(box.Value(), c.result);
        w.Release({kAt.X, kAt.Y + c.moves.back()}, TMouseButton::mbLeft, c.shift);
        EXPECT_EQ(w.Backend.LastCursor, TCursor::crDefault);
        w.Move({kAt.X, kAt.Y - 50}, c.shift);  // no button held: no drag
        EXPECT_FLOAT_EQ(box.Value(), c.result);
    }

    // Each step reports the change before the move; the top bound stops it.
    box.SetValue(126.5f);
    events.clear();
    w.Press(kAt);
    for (const int32_t dy : {-1, -2, -3}) w.Move({kAt.X, kAt.Y + dy}, ssLeft);
    w.Release({kAt.X, kAt.Y - 3});
    EXPECT_EQ(box.Value(), 127);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "change 126.9", "move", "change 127", "move", "move", "up"}));
}

TEST_F(ControlsNumericInput, AVetoedPressSetsNoCursorStartsNoDragAndFiresNoMouseDown) {
    // The hook receives the sender, button, shift state and client position, and clears Continue
    // to veto the press.
    std::vector<std::string> hook;
    box.OnBeforeMouseDown = [&](TControl& Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y,
                                bool& Continue) {
        hook.push_back(std::to_string(&Sender == &box) + " " + std::to_string(static_cast<int>(Button)) + " " +
                       std::to_string(Shift) + " " + std::to_string(X) + "," + std::to_string(Y));
        Continue = false;
    };
    box.SetValue(10);
    events.clear();
    // The expected hook entry reads: sender is the box, the left button, the shift state as an
    // integer, and client point (22, 12).
    w.Press(kAt, TMouseButton::mbLeft, ssShift);
    EXPECT_EQ(w.Backend.LastCursor, TCursor::crDefault);
    w.Move({kAt.X, kAt.Y - 5}, ssLeft);
    w.Move({kAt.X, kAt.Y - 9}, ssLeft);
    EXPECT_EQ(w.Backend.LastCursor, TCursor::crDefault);
    w.Release({kAt.X, kAt.Y - 9});
    EXPECT_EQ(box.Value(), 10);
    // The vetoed press fires no OnMouseDown, but the moves and the release are still reported, and
    // the value stays at 10.
    EXPECT_EQ(events, (std::vector<std::string>{"move", "move", "up"}));
    EXPECT_EQ(hook, (std::vector<std::string>{"1 0 9 22,12"}));

    box.OnBeforeMouseDown = nullptr;  // the next press is the box's again
    w.Press(kAt);
    w.Move({kAt.X, kAt.Y - 1}, ssLeft);
    // A single upward move again steps by 0.4, so the veto left no drag state behind.
    EXPECT_FLOAT_EQ(box.Value(), 10.4f);
}

TEST_F(ControlsNumericInput, WheelMovesHalfAStepPerNotificationBySignOnly) {
    struct Case {
        int32_t delta;
        TShiftState shift;
        float result;
    };
    // A wheel notification moves by half the WheelStep, 0.2, in the sign's direction only. Deltas
    // of 1, 120 and 360 all give 10.2, -120 gives 9.8, Shift changes nothing, and a zero delta
    // leaves 10.
    const Case cases[] = {{120, 0, 10.2f},  {3 * 120, 0, 10.2f}, {1, 0, 10.2f},
                          {-120, 0, 9.8f},  {120, ssShift, 10.2f}, {0, 0, 10.0f}};
    for (const Case& c : cases) {
        box.SetValue(10);
        events.clear();
        w.Wheel(kAt, c.delta, c.shift);
        EXPECT_FLOAT_EQ(box.Value(), c.result) << c.delta << " shift " << c.shift;
        // The change report comes before the wheel event; a zero delta produces only the wheel
        // event.
        const std::vector<std::string> expected =
            c.delta == 0 ? std::vector<std::string>{"wheel"}
                         : std::vector<std::string>{"change " + Fmt(c.result), "wheel"};
        EXPECT_EQ(events, expected) << c.delta;
    }
}

TEST_F(ControlsNumericInput, FocusFollowsThePointerBeforeEnterAndLeaveFire) {
    std::vector<std::string> hover;
    // The handlers sample focus at the moment they run. This shows the box is focused before
    // OnMouseEnter fires and the band before OnMouseLeave fires.
    box.OnMouseEnter = [&](TControl&) { hover.push_back(box.Focused() ? "enter focused" : "enter"); };
    box.OnMouseLeave = [&](TControl&) { hover.push_back(band.Focused() ? "leave band focused" : "leave"); };
    w.Move(kAt);
    EXPECT_TRUE(box.Focused());
    w.Move({15, 15});  // onto the band
    EXPECT_TRUE(band.Focused());
    EXPECT_EQ(hover, (std::vector<std::string>{"enter focused", "leave band focused"}));
}

TEST_F(ControlsNumericInput, HoverAsksForTheKeyboardOnlyWhileTheTopLevelWindowIsActive) {
    // With the top-level window inactive, hovering in and out must not ask the backend for focus
    // at all.
    w.Backend.TopLevelActive = false;
    w.Move(kAt);
    w.Move({15, 15});
    EXPECT_EQ(w.Backend.FocusRequests, 0) << "an inactive window is left alone";
    w.Backend.TopLevelActive = true;
    // Once the window is active, one entry into the box makes exactly one focus request.
    w.Move(kAt);
    EXPECT_TRUE(box.Focused());
    EXPECT_EQ(w.Backend.FocusRequests, 1);
}

TEST_F(ControlsNumericInput, PaintsFillOutlineAndCentredText) {
    struct Case {
        int32_t borderWidth;
        bool highlight;
        TRect outline;  // none when empty
    };
    // The frame is inset by BorderWidth / 2 on the left and top and by (BorderWidth - 1) / 2 on
    // the right and bottom. Width 3 gives (1, 1, 43, 23), width 2 gives (1, 1, 44, 24) and width 4
    // gives (2, 2, 43, 23). Zero or negative widths draw no frame, even when highlighted.
    const Case cases[] = {{1, false, {0, 0, 44, 24}}, {3, false, {1, 1, 43, 23}}, {2, true, {1, 1, 44, 24}},
                          {4, false, {2, 2, 43, 23}}, {0, true, {}},              {-1, false, {}}};
    // Distinct colours and font let each recorded call be matched to the property it came from.
    box.SetColor(RGB(1, 2, 3));
    box.SetBorderColor(RGB(4, 5, 6));
    TFont font;
    font.Height = 14;
    font.Color = RGB(7, 8, 9);
    box.SetFont(font);
    box.SetValue(2.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.borderWidth) + (c.highlight ? " highlighted" : ""));
        box.SetBorderWidth(c.borderWidth);
        box.SetHighlight(c.highlight);
        const std::vector<TCanvasCall> calls = PaintCalls(box);
        // Fill and text are always drawn; the frame appears only for a positive border width.
        ASSERT_EQ(calls.size(), c.outline.IsEmpty() ? 2u : 3u);
        EXPECT_EQ(calls[0].Op, TCanvasCall::TOp::FillRect);
        EXPECT_EQ(calls[0].Rect, (TRect{0, 0, 44, 24}));
        // Highlight swaps the fill for a fixed colour, while the frame keeps the border colour.
        EXPECT_EQ(calls[0].Color, c.highlight ? RGB(50, 142, 4) : RGB(1, 2, 3));
        if (!c.outline.IsEmpty()) {
            EXPECT_EQ(calls[1].Op, TCanvasCall::TOp::FrameRect);
            EXPECT_EQ(calls[1].Rect, c.outline);
            EXPECT_EQ(calls[1].PenWidth, c.borderWidth);
            EXPECT_EQ(calls[1].Color, RGB(4, 5, 6));
        }
        const TCanvasCall& text = calls.back();
        EXPECT_EQ(text.Op, TCanvasCall::TOp::DrawText);
        // The default text is the value as the number formatter gives it, drawn over the whole
        // client rectangle with the box's font and fixed flags.
        EXPECT_EQ(text.Text, "2.5");
        EXPECT_EQ(text.Rect, (TRect{0, 0, 44, 24}));
        EXPECT_EQ(text.Flags, 0x25u);
        EXPECT_EQ(text.Font, font);
    }

    // The owner's text replaces the number; an empty one draws nothing.
    std::vector<float> asked;
    std::string shown = "2";
    // The handler receives the value and the default text, and whatever it leaves in Text is
    // drawn.
    box.OnGetText = [&](TControl&, float Value, std::string& Text) {
        asked.push_back(Value);
        EXPECT_EQ(Text, "2.5");
        Text = shown;
    };
    EXPECT_EQ(PaintCalls(box).back().Text, "2");
    shown.clear();
    // With an empty text the last call is the fill. The last table case left BorderWidth at -1, so
    // no frame is drawn either.
    EXPECT_EQ(PaintCalls(box).back().Op, TCanvasCall::TOp::FillRect);
    // The handler was asked once per paint.
    EXPECT_EQ(asked, (std::vector<float>{2.5f, 2.5f}));
}

TEST_F(ControlsNumericInput, TakesTheSkinColoursWhenLoadedWithBlackTextOnTheLightBoxes) {
    struct Case {
        const char* style;  // "" for none
        uint8_t seed;
    };
    // An empty name keeps the default style; the others are registered with seeded colours. The
    // lowercase name differs from a black-text name only in case, so it tests that the black-text
    // match is case-sensitive.
    const Case cases[] = {{"", 0},       {"Luna", 10},  {"Smokey Quartz Kamri", 20},
                          {"luna", 30},  {"Carbon", 40}, {"Other", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Each case starts from the default style, so one case's registration cannot leak into the
        // next.
        TStyleManager::Reset();
        if (*c.style != '\0') {
            // DistinctScheme builds a style whose colours DistinctColor reproduces from the same
            // seed, which is how the expectations name each colour.
            TStyleManager::RegisterStyle(DistinctScheme(c.style, c.seed));
            TStyleManager::SetActiveStyle(c.style);
        }
        TJovNumericInput fresh;
        // Border width and colours set before loading act as layout values, and only the default
        // style keeps them.
        fresh.SetBorderWidth(3);  // the layout's colours
        fresh.SetBorderColor(RGB(1, 1, 1));
        fresh.SetColor(RGB(2, 2, 2));
        TFont font = fresh.Font();
        font.Color = RGB(3, 3, 3);
        fresh.SetFont(font);
        fresh.BeginLoading();
        fresh.EndLoading();
        const std::string style = c.style;
        if (style.empty()) {
            EXPECT_EQ(fresh.BorderWidth(), 3);
            EXPECT_EQ(fresh.BorderColor(), RGB(1, 1, 1));
            EXPECT_EQ(fresh.Color(), RGB(2, 2, 2));
            EXPECT_EQ(fresh.Font().Color, RGB(3, 3, 3));
            continue;
        }
        // Under any registered style, the border width becomes 1. The border takes the style's
        // disabled button text colour and the fill its disabled button colour.
        EXPECT_EQ(fresh.BorderWidth(), 1);
        EXPECT_EQ(fresh.BorderColor(), DistinctColor(c.seed, TStyleFont::sfButtonTextDisabled));
        EXPECT_EQ(fresh.Color(), DistinctColor(c.seed, TStyleColor::scButtonDisabled));
        // Only these two exact names force black text; every other style takes its caption text
        // colour.
        const bool black = style == "Luna" || style == "Smokey Quartz Kamri";
        EXPECT_EQ(fresh.Font().Color,
                  black ? kBlack : DistinctColor(c.seed, TStyleFont::sfCaptionTextNormal));
        // Bold survives the font colour change.
        EXPECT_TRUE(fresh.Font().Bold);
    }

    // A skin chosen after loading leaves the box alone.
    TStyleManager::Reset();
    box.SetColor(RGB(2, 2, 2));
    Load();
    // The active style changes after the loading pass, and the colour written before it is still
    // there.
    TStyleManager::SetActiveStyle("Carbon");
    EXPECT_EQ(box.Color(), RGB(2, 2, 2));
}

TEST_F(ControlsNumericInput, ValueMenuGroupsDecadesAndChecksTheRoundedValueWhenOpened) {
    std::vector<std::string> loading;
    // Called once per value from 0 to 127 with an empty Group. The name the handler leaves decides
    // the value's submenu.
    box.OnGetPopupGroup = [&](TControl& Sender, int32_t Value, std::string& Group) {
        EXPECT_EQ(&Sender, &box);
        EXPECT_TRUE(Group.empty());
        loading.push_back("group " + std::to_string(Value));
        Group = GetCCGroupText(Value);
    };
    // Called per value with the default text. The '#' prefix shows that the menu captions come
    // from what this handler leaves.
    box.OnGetText = [&](TControl&, float Value, std::string& Text) {
        loading.push_back("text " + SingleToText(Value, false) + " " + Text);
        Text = "#" + Text;
    };
    TMenuItem* extra = nullptr;
    // Called once after the value items exist, so Count() is 13 here. The owner appends a
    // separator and an item tagged 64.
    box.OnPopulatePopupMenu = [&](TControl&, TJovPopupMenu& Popup) {
        loading.push_back("populate " + std::to_string(Popup.Items.Count()));
        Popup.Items.Add(std::make_unique<TSeparatorItem>());
        extra = &Popup.Items.Add(std::make_unique<TMenuItem>("Learn 64", 64));
    };
    Load();
    // Two calls for each of the 128 values, group then text, plus one populate call at the end.
    ASSERT_EQ(loading.size(), 2u * 128 + 1);
    EXPECT_EQ(std::vector<std::string>(loading.begin(), loading.begin() + 4),
              (std::vector<std::string>{"group 0", "text 0 0", "group 1", "text 1 1"}));
    EXPECT_EQ(loading.back(), "populate 13");

    TJovPopupMenu& menu = box.ValueMenu();
    // 13 decade submenus plus the separator and the owner's item.
    ASSERT_EQ(menu.Items.Count(), 13 + 2);
    for (int32_t g = 0; g < 13; ++g) {
        TMenuItem& group = menu.Items.Items(g);
        EXPECT_TRUE(group.IsSubmenu());
        // Decade entries carry tag -999 instead of a value.
        EXPECT_EQ(group.Tag, -999);
        EXPECT_EQ(group.Caption, GetCCGroupText(g * 10));
        // Decades 0..11 hold ten values each; the last, 120..127, holds eight.
        ASSERT_EQ(group.Count(), g < 12 ? 10 : 8);
        for (int32_t i = 0; i < group.Count(); ++i) {
            EXPECT_EQ(group.Items(i).Kind(), TMenuItemKind::Command);
            EXPECT_EQ(group.Items(i).Tag, g * 10 + i);
            EXPECT_EQ(group.Items(i).Caption, "#" + std::to_string(g * 10 + i));
        }
    }

    // Opening (also after a vetoed press) checks 64, its decade and the owner's item of the same tag.
    box.OnBeforeMouseDown = [](TControl&, TMouseButton, TShiftState, int32_t, int32_t, bool& Continue) {
        Continue = false;
    };
    std::vector<TMenuItem*> all;
    CollectItems(menu.Items, all);
    // Every item is checked beforehand, so the test can see that opening clears all marks but the
    // right ones.
    for (TMenuItem* item : all) item->Checked = true;
    std::vector<bool> opened;  // the owner's item's mark when the menu opened: set before
    // OnPopupPopupMenu runs once per opening with the box's own menu. Recording the owner's item
    // here shows its mark is already set when the event fires.
    box.OnPopupPopupMenu = [&](TControl&, TJovPopupMenu& Popup) {
        EXPECT_EQ(&Popup, &menu);
        opened.push_back(extra->Checked);
    };
    // 64.4 rounds to 64. Its item, its decade and the owner's item with the same tag should be the
    // checked ones.
    box.SetValue(64.4f);
    RightClick();
    EXPECT_EQ(opened, (std::vector<bool>{true}));
    ASSERT_EQ(w.Backend.MenuPoints.size(), 1u);
    // The expected menu point is the press position in window coordinates offset by (1000, 500).
    EXPECT_EQ(w.Backend.MenuPoints[0], (TPoint{1000 + kAt.X, 500 + kAt.Y}));
    for (TMenuItem* item : all)
        EXPECT_EQ(item->Checked, item->Caption == "#64" || item->Caption == "60 - 69" || item == extra)
            << item->Caption;

    // Choosing an item writes its value; the same value again changes nothing.
    box.OnBeforeMouseDown = nullptr;
    // On every opening, the backend picks the first item of the eleventh decade, the value 100.
    w.Backend.ChooseMenuItem = [](TMenuItem& Root) { return &Root.Items(10).Items(0); };
    events.clear();
    // The first right click writes 100 and reports it after the release. The second chooses 100
    // again and reports nothing.
    RightClick();
    RightClick();
    EXPECT_EQ(box.Value(), 100);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "change 100", "down", "up"}));
    // The owner's tag-64 item was marked at the first two openings, with value 64, and unmarked at
    // the third, with value 100.
    EXPECT_EQ(opened, (std::vector<bool>{true, true, false}));
}

TEST_F(ControlsNumericInput, ValueMenuKeepsTheOrderOfValuesAndIsBuiltOnlyOnceWhenShown) {
    // A group that returns after another (or after none) starts a new submenu.
    const char* groups[] = {"A", "A", "", "A", "B", "A"};
    box.SetMaxValue(5);
    // Without OnGetText the captions are the plain numbers.
    box.OnGetPopupGroup = [&](TControl&, int32_t Value, std::string& Group) { Group = groups[Value]; };
    Load();
    Load();  // a second loading pass adds nothing
    TJovPopupMenu& menu = box.ValueMenu();
    std::vector<std::string> shape;
    for (int32_t i = 0; i < menu.Items.Count(); ++i) {
        TMenuItem& item = menu.Items.Items(i);
        std::string s = item.Caption;
        for (int32_t j = 0; j < item.Count(); ++j) s += " " + item.Items(j).Caption;
        shape.push_back(s);
    }
    // Group A appears three times, each time as a separate submenu.
    EXPECT_EQ(shape, (std::vector<std::string>{"A 0 1", "2", "A 3", "B 4", "A 5"}));
    // Moving a bound afterwards does not rebuild it.
    box.SetMaxValue(127);
    // Still five entries: raising MaxValue after loading adds no values to the menu.
    EXPECT_EQ(menu.Items.Count(), 5);

    // Without ShowPopup, or with an empty range, the menu stays empty and opening it fires nothing.
    for (const bool emptyRange : {false, true}) {
        TJovNumericInput other;
        other.SetParent(&w.Window);
        // Placed at (200, 0) in the window, so the press at (210, 10) reaches this box and not the
        // fixture's.
        other.SetBounds(200, 0, 44, 24);
        // The first pass turns ShowPopup off over 0..127. The second turns it on over the empty
        // range 10..9, where the menu still gets no items but populate and open each fire once.
        other.SetShowPopup(emptyRange);
        other.SetMinValue(emptyRange ? 10 : 0);
        other.SetMaxValue(emptyRange ? 9 : 127);
        int populated = 0, opened = 0;
        other.OnPopulatePopupMenu = [&](TControl&, TJovPopupMenu&) { ++populated; };
        other.OnPopupPopupMenu = [&](TControl&, TJovPopupMenu&) { ++opened; };
        other.BeginLoading();
        other.EndLoading();
        w.Press({210, 10}, TMouseButton::mbRight);
        w.Release({210, 10}, TMouseButton::mbRight);
        EXPECT_EQ(other.ValueMenu().Items.Count(), 0);
        EXPECT_EQ(populated, emptyRange ? 1 : 0);
        EXPECT_EQ(opened, emptyRange ? 1 : 0);
    }
}

}  // namespace
}  // namespace kandrel::testing
