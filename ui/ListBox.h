// A windowless list box of fixed-height items, each a text with an attached
// number, drawn by the list itself or by its owner (OnDrawItem).
//
// Columns: with Columns = N the items fill the first column from top to
// bottom, then the next, and N columns show side by side, each a whole
// fraction (ClientWidth / N) of the inside. When the items need more
// columns, the list scrolls sideways by whole columns (TopColumn): a
// horizontal scroll bar appears along the bottom (a press left of its thumb
// scrolls one column left, right of it one column right; the thumb is not
// dragged) and the wheel scrolls one column per notch (down: right). A
// column holds as many whole items as fit above the scroll bar (at least one).
//
// Mouse: a left press on an item selects it (a press elsewhere keeps the
// selection); a double click anywhere on the list but its scroll bar fires
// OnDblClick after OnMouseDown, whether or not an item lies there; the right button does not select (the owner may, in
// OnMouseDown). The context menu is PopupMenu, as for any control. The list
// takes no keys.
//
// Painting: the inside in Color, a one-pixel frame in the window-frame
// colour, then each visible item. OnDrawItem gets the item's rectangle and
// state; the list has chosen ItemColor/ItemFont for that state (the
// highlight colours for the selected item), which the default drawing and an
// owner's drawing use alike.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace kandrel::ui {

class TListBox;

using TOwnerDrawState = uint32_t;
inline constexpr TOwnerDrawState odSelected = 1;

using TDrawItemEvent =
    std::function<void(TListBox& Sender, ICanvas& Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State)>;

class TListBox : public TControl {
public:
    static constexpr int32_t kBorder = 1;
    static constexpr int32_t kScrollBarHeight = 16;

    explicit TListBox(TControl* AParent = nullptr);

    // --- items
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // Throws std::out_of_range outside 0 .. Count - 1.
    const std::string& ItemText(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)).Text; }
    int64_t ItemData(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)).Data; }
    void AddItem(const std::string& Text, int64_t Data);
    // Removes every item; nothing is selected and the list scrolls home.
    void Clear();

    // --- selection: -1 for none; any value outside the items selects none.
    // Selecting scrolls the item into view.
    int32_t ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int32_t Value);

    // --- layout
    int32_t ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int32_t Value);  // below 1 counts as 1
    int32_t Columns() const { return FColumns; }
    void SetColumns(int32_t Value);     // below 1 counts as 1
    // The first column shown (0 .. MaxTopColumn).
    int32_t TopColumn() const { return FTopColumn; }
    void SetTopColumn(int32_t Value);   // clamped
    int32_t MaxTopColumn() const;
    int32_t RowsPerColumn() const;
    bool ScrollBarVisible() const;
    // Where item Index lies now (client coordinates; possibly outside the
    // visible area when scrolled away).
    TRect ItemRect(int32_t Index) const;
    // The visible item at client point P; -1 when none lies there.
    int32_t ItemAtPos(TPoint P) const;

    // --- look
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The fill and the font an item in State is drawn with.
    TColor ItemColor(TOwnerDrawState State) const;
    TFont ItemFont(TOwnerDrawState State) const;

    TNotifyEvent OnDblClick;
    TDrawItemEvent OnDrawItem;

    void Paint(ICanvas& Canvas) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
    // A taller or wider list needs fewer columns: no scrolling past the last one.
    void Resize() override;
    // The default drawing: fill, then the text 2 pixels in, on one line,
    // vertically centred, "&" as an ordinary character.
    virtual void DrawItem(ICanvas& Canvas, int32_t Index, const TRect& Rect, TOwnerDrawState State);

private:
    struct TItem {
        std::string Text;
        int64_t Data = 0;
    };

    // The area the items share (inside the frame, above the scroll bar).
    TRect ItemsArea() const;
    TRect ScrollBarRect() const;
    TRect ThumbRect() const;
    int32_t ColumnWidth() const;
    int32_t ColumnsNeeded(int32_t Rows) const;
    void MakeVisible(int32_t Index);
    void PaintScrollBar(ICanvas& Canvas);

    std::vector<TItem> FItems;
    int32_t FItemIndex = -1;
    int32_t FItemHeight = 13;
    int32_t FColumns = 1;
    int32_t FTopColumn = 0;
    TFont FFont;
    TColor FColor;
};

}  // namespace kandrel::ui
