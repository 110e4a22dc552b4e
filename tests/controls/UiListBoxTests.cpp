/*
 * Tests a multi-column list box inside a test window. The tests cover how items are laid out
 * column by column, when a horizontal scroll bar appears and how it moves the first shown column,
 * selection, mouse clicks, the context menu, and what painting draws. The fixture parents the list
 * and sets its geometry before each test and detaches it afterwards. Mouse and wheel input goes
 * through the window, so those points are in window coordinates, while ItemRect and ItemAtPos use
 * the list's own coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "ui/ListBox.h"
#include "ui/PopupMenu.h"
#include "ui/RecordingCanvas.h"
#include "ui/StyleManager.h"

namespace kandrel::ui {
namespace {

using kandrel::testing::TTestWindow;

// A list of 517 x 202 at (10, 10) with items 20 high in three columns: the
// inside is 515 x 200, so a column is 171 wide and holds 10 items, or 9 once
// the scroll bar (16 high) takes its share.
class ListBoxTest : public ::testing::Test {
protected:
    // Parent, bounds, item height and columns are all set here; the geometry derived in the
    // comment above depends on all four.
    ListBoxTest() {
        List.SetParent(&W.Window);
        List.SetBounds(10, 10, 517, 202);
        List.SetItemHeight(20);
        List.SetColumns(3);
    }
    // The list is detached from the window before either member is destroyed.
    ~ListBoxTest() override { List.SetParent(nullptr); }

    void Fill(int32_t Count) {
        // Each item's data is 100 plus its index, so item 24 carries 124.
        for (int32_t i = 0; i < Count; ++i) List.AddItem("Item " + std::to_string(i), 100 + i);
    }
    // The window point at the middle of item Index as it lies now.
    TPoint Middle(int32_t Index) const {
        // ItemRect is in list coordinates; adding the list's position 10,10 gives the window
        // point.
        const TRect r = List.ItemRect(Index);
        return {10 + (r.Left + r.Right) / 2, 10 + (r.Top + r.Bottom) / 2};
    }

    TTestWindow W{600, 300};
    TListBox List;
};

TEST_F(ListBoxTest, ItemsFillColumnByColumnFromTopToBottom) {
    Fill(25);
    EXPECT_FALSE(List.ScrollBarVisible());
    EXPECT_EQ(List.RowsPerColumn(), 10);
    struct Case {
        int32_t Index;
        TRect Rect;
    };
    // Item 9 is the last row of column 0, at top 1 + 9 * 20 = 181. Item 10 opens column 1 at left
    // 1 + 171 = 172. Item 24 is column 2, row 4, at left 343 and top 81. FromBounds takes left,
    // top, width and height.
    for (const Case& c : {Case{0, TRect::FromBounds(1, 1, 171, 20)}, Case{9, TRect::FromBounds(1, 181, 171, 20)},
                          Case{10, TRect::FromBounds(172, 1, 171, 20)},
                          Case{24, TRect::FromBounds(343, 81, 171, 20)}}) {
        EXPECT_EQ(List.ItemRect(c.Index), c.Rect) << "item " << c.Index;
        const TRect r = c.Rect;
        EXPECT_EQ(List.ItemAtPos({r.Left, r.Top}), c.Index) << "top-left of item " << c.Index;
        EXPECT_EQ(List.ItemAtPos({r.Right - 1, r.Bottom - 1}), c.Index) << "bottom-right of item " << c.Index;
    }
    // Point 400,150 lies in column 2, row 7, which would be item 27, past the last item 24.
    EXPECT_EQ(List.ItemAtPos({400, 150}), -1) << "below the last item of the third column";
    EXPECT_EQ(List.ItemAtPos({0, 5}), -1) << "on the frame";
    EXPECT_EQ(List.ItemData(24), 124);
}

TEST_F(ListBoxTest, MoreItemsThanColumnsScrollSideways) {
    Fill(35);
    ASSERT_TRUE(List.ScrollBarVisible());
    // With the bar, 200 - 16 = 184 pixels hold 9 rows of 20.
    EXPECT_EQ(List.RowsPerColumn(), 9) << "the bar takes its height from every column";
    EXPECT_EQ(List.MaxTopColumn(), 1) << "35 items in columns of 9 need 4 columns";

    List.SetItemIndex(34);
    EXPECT_EQ(List.TopColumn(), 1) << "selecting scrolls the item into view";
    // Item 34 is column 3, row 7. With column 1 shown first, it sits in the third place, at left
    // 343 and top 1 + 7 * 20 = 141.
    EXPECT_EQ(List.ItemRect(34), TRect::FromBounds(343, 141, 171, 20));
    EXPECT_EQ(List.ItemAtPos({2, 2}), 9) << "the first shown column is the second one";
    List.SetItemIndex(0);
    EXPECT_EQ(List.TopColumn(), 0);

    // Each wheel notch moves one column, and the top column stays between 0 and MaxTopColumn.
    W.Wheel({100, 100}, -kWheelDeltaPerNotch);
    EXPECT_EQ(List.TopColumn(), 1) << "wheel down scrolls right";
    W.Wheel({100, 100}, -kWheelDeltaPerNotch);
    EXPECT_EQ(List.TopColumn(), 1) << "no further than the last column";
    W.Wheel({100, 100}, kWheelDeltaPerNotch);
    EXPECT_EQ(List.TopColumn(), 0);

    // The bar lies along the bottom, inside the frame: rows 195 .. 210 of the window.
    const int32_t barY = 10 + 202 - 1 - 8;
    W.Press({500, barY});
    W.Release({500, barY});
    EXPECT_EQ(List.TopColumn(), 1) << "a press right of the thumb scrolls one column right";
    W.Press({15, barY});
    W.Release({15, barY});
    EXPECT_EQ(List.TopColumn(), 0) << "a press left of the thumb scrolls one column left";
    EXPECT_EQ(List.ItemIndex(), 0) << "the bar does not select";

    List.SetTopColumn(1);
    // The inside becomes 360 pixels, 18 rows, so 35 items need only two columns. That is fewer
    // than the three shown, so the bar goes and the top column falls back to 0.
    List.SetHeight(362);
    EXPECT_EQ(List.TopColumn(), 0) << "18 rows hold every item in two columns: nothing to scroll";

    List.Clear();
    EXPECT_FALSE(List.ScrollBarVisible());
    EXPECT_EQ(List.ItemIndex(), -1);
    W.Wheel({100, 100}, -kWheelDeltaPerNotch);
    EXPECT_EQ(List.TopColumn(), 0);
}

TEST_F(ListBoxTest, SelectionOutsideTheItemsSelectsNothing) {
    Fill(3);
    // Negative and past-the-end indices alike clear the selection instead of keeping the old one.
    for (const int32_t value : {-5, 3, 100}) {
        List.SetItemIndex(1);
        List.SetItemIndex(value);
        EXPECT_EQ(List.ItemIndex(), -1) << value;
    }
}

TEST_F(ListBoxTest, MouseSelectsClicksAndDoubleClicks) {
    Fill(12);
    int clicks = 0;
    int doubleClicks = 0;
    std::vector<int32_t> downAt;  // the selection each OnMouseDown saw
    List.OnClick = [&](TControl&) { ++clicks; };
    List.OnDblClick = [&](TControl&) { ++doubleClicks; };
    List.OnMouseDown = [&](TControl&, TMouseButton, TShiftState, int32_t, int32_t) {
        downAt.push_back(List.ItemIndex());
    };

    // Item 11 is the second row of column 1.
    W.Press(Middle(11));
    W.Release(Middle(11));
    EXPECT_EQ(List.ItemIndex(), 11);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downAt, std::vector<int32_t>{11}) << "the item is selected before OnMouseDown";

    W.Press({400, 150});
    W.Release({400, 150});
    EXPECT_EQ(List.ItemIndex(), 11) << "a press on the empty area keeps the selection";

    W.Press(Middle(3), TMouseButton::mbRight);
    W.Release(Middle(3), TMouseButton::mbRight);
    EXPECT_EQ(List.ItemIndex(), 11) << "the right button does not select";

    EXPECT_EQ(doubleClicks, 0);
    W.Press(Middle(2));
    W.Release(Middle(2));
    // The second press carries ssDouble, which fires OnDblClick once and leaves item 2 selected.
    W.Press(Middle(2), TMouseButton::mbLeft, ssDouble);
    W.Release(Middle(2));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(List.ItemIndex(), 2);
}

TEST_F(ListBoxTest, RightReleaseOpensTheContextMenu) {
    Fill(2);
    TPopupMenu menu;
    int popups = 0;
    menu.OnPopup = [&](TPopupMenu&) { ++popups; };
    List.PopupMenu = &menu;
    W.Press(Middle(1), TMouseButton::mbRight);
    W.Release(Middle(1), TMouseButton::mbRight);
    EXPECT_EQ(popups, 1);
    ASSERT_EQ(W.Backend.MenuPoints.size(), 1u);
    // The menu opens at the release point moved by 1000, 500 into screen coordinates.
    EXPECT_EQ(W.Backend.MenuPoints[0], (TPoint{1000 + Middle(1).X, 500 + Middle(1).Y}));
}

TEST_F(ListBoxTest, PaintsTheShownItemsWithTheSelectionColours) {
    Fill(35);
    List.SetItemIndex(20);
    List.SetTopColumn(1);
    std::vector<std::pair<int32_t, TOwnerDrawState>> drawn;
    // The handler replaces the default drawing, so only the index and state of each drawn item are
    // recorded.
    List.OnDrawItem = [&](TListBox&, ICanvas&, int32_t Index, const TRect&, TOwnerDrawState State) {
        drawn.emplace_back(Index, State);
    };
    TRecordingCanvas canvas;
    W.Window.HandlePaint(canvas);
    ASSERT_EQ(drawn.size(), 26u) << "columns 1 to 3: items 9 .. 34";
    EXPECT_EQ(drawn.front().first, 9);
    EXPECT_EQ(drawn.back().first, 34);
    for (const auto& [index, state] : drawn) {
        // Only item 20 gets odSelected; every other drawn item has no state flags.
        EXPECT_EQ(state, index == 20 ? odSelected : 0u) << index;
    }

    // The default drawing: the item's fill, then its text 2 pixels in.
    List.OnDrawItem = nullptr;
    TRecordingCanvas plain;
    W.Window.HandlePaint(plain);
    const TColor highlight = TStyleManager::GetSystemColor(TSystemColor::clHighlight);
    // Offset by the list's position 10,10, because the canvas calls are in window coordinates.
    const TRect selected = List.ItemRect(20).Offset(10, 10);
    bool filled = false;
    bool texted = false;
    for (const TCanvasCall& call : plain.Calls) {
        // The last fill of the selected item's rectangle decides the result, and it must use the
        // highlight colour.
        if (call.Op == TCanvasCall::TOp::FillRect && call.Rect == selected) filled = call.Color == highlight;
        if (call.Op == TCanvasCall::TOp::DrawText && call.Text == "Item 20") {
            texted = true;
            // The text is inset 2 pixels on each side and keeps the item's full height.
            EXPECT_EQ(call.Rect, (TRect{selected.Left + 2, selected.Top, selected.Right - 2, selected.Bottom}));
            EXPECT_EQ(call.Flags, tfSingleLine | tfVCenter | tfNoPrefix);
            EXPECT_EQ(call.Font.Color, TStyleManager::GetSystemColor(TSystemColor::clHighlightText));
        }
        if (call.Op == TCanvasCall::TOp::DrawText) {
            EXPECT_NE(call.Text, "Item 8") << "scrolled away";
        }
    }
    EXPECT_TRUE(filled);
    EXPECT_TRUE(texted);
}

}  // namespace
}  // namespace kandrel::ui
